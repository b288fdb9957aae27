#pragma once
// The table dialog's widgets: every change brings the working copy up to date first; the kind
// shows its panel, the width mode and the source type enable their boxes, the strategy shows
// its widgets, and the two buttons edit the XSL template and show the source XML.

#include "ui/CDialogObserver.h"

class TBUITableDialogObserver : public CDialogObserver {
public:
    explicit TBUITableDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    // Entry 0 prototype, 1 new table, 2 in place, 3 through a formatting rule.
    void ShowStrategyWidgets(int32 entry);
    // Writes the XML the template will transform into "source.xml" of the workspace and opens it.
    void ShowSourceXML();
};
