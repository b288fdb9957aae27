#pragma once
// The formatting rule dialog's post-processing panel: the script a snippet rule runs after it
// was filled with data, and its language (Lua: a Snippet rule, JavaScript: a SnippetJavascript
// rule). Written on OK, and only into snippet rules: the function script of DidizEdoruri and
// Function rules is theirs.

#include "ui/AbstractDialogObserver.h"
#include "ui/CDialogController.h"

class TBUIFormattingRulesPostProcessingPanelController : public CDialogController {
public:
    explicit TBUIFormattingRulesPostProcessingPanelController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};

// The Lua reference button.
class TBUIFormattingRulesPostProcessingPanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIFormattingRulesPostProcessingPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
