#pragma once
// Keeps the custom field tab live: the kind of custom field shows its group, a chosen
// command shows its description and can be appended to the content, the Lua script is tried
// on the dialog's sample record, and the two command references are written and opened.

#include "base/PMString.h"
#include "ui/AbstractDialogObserver.h"

class ITBUIUtils;

class TBUICustomFieldPanelObserver : public AbstractDialogObserver {
public:
    explicit TBUICustomFieldPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    struct CommandInfo {
        PMString fName;
        PMString fDescription;
        PMString fParameters;
        PMString fExample;
    };
    // The command chosen in the command list; false for the list's own leading entries, which
    // also disable the insert button.
    static bool GetSelectedCommandInfo(ITBUIUtils* utils, CommandInfo& info);
    void ShowCommandDescription(ITBUIUtils* utils);
    void InsertCommand(ITBUIUtils* utils);
    void RunScriptTest(ITBUIUtils* utils);
};
