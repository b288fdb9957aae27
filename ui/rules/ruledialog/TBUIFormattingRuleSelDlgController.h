#pragma once
// The formatting rule dialog's frame: its controller (the rule's name, checked to be given and
// not another rule's, and the document's default data source for rules), which tells the
// opener that the user cancelled; the creator of the dialog, which orders its panels; and the
// provider that files the dialog under the selectable dialogs and its panels under the
// dialog's panel service.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/CServiceProvider.h"
#include "ui/CDialogCreator.h"
#include "ui/CSelectableDialogController.h"

class TBUIFormattingRuleSelDlgController : public CSelectableDialogController {
public:
    explicit TBUIFormattingRuleSelDlgController(IPMUnknown* boss) : CSelectableDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // An empty name, or the name of another rule of the document, is refused with an alert
    // and keeps the dialog open on the name.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    // The name into the rule; a changed default data source into the document (undoable).
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;

    // The names the data source list offers: those of data sources with open panels, sorted
    // (or a single "-" when none has: a separator, which cannot be chosen), then the
    // workspace's others, sorted; `proposed` the front panel's data source, else the one with
    // most panels (the earlier on a tie), else the first name.
    static K2Vector<PMString> BuildDataSourceList(PMString& proposed);

private:
    PMString fNameAtOpen;
};

class TBUIFormattingRuleSelDlgCreator : public CDialogCreator {
public:
    explicit TBUIFormattingRuleSelDlgCreator(IPMUnknown* boss) : CDialogCreator(boss) {}

    IDialog* CreateDialog() override;
    RsrcID GetOrderedPanelsRsrcID() const override;
    void GetOrderedPanelIDs(K2Vector<ClassID>& classes) const override;
};

class TBUIFormattingRulePanelsProvider : public CServiceProvider {
public:
    explicit TBUIFormattingRulePanelsProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override;
};
