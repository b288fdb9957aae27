#pragma once
// The formatting rule editor: its controller, which tells the opener that the user cancelled;
// the creator of the dialog and of its panels; and the provider that files the dialog under
// the selectable dialogs and its panels under the editor's panel service. Its one panel so far
// says that the editor's tabs are not available yet: the rule's data travels unchanged.

#include "objectmodel/CServiceProvider.h"
#include "ui/CDialogCreator.h"
#include "ui/CPanelCreator.h"
#include "ui/CSelectableDialogController.h"

class TBUIFormattingRuleSelDlgController : public CSelectableDialogController {
public:
    explicit TBUIFormattingRuleSelDlgController(IPMUnknown* boss) : CSelectableDialogController(boss) {}
    void UserCancelled() override;
};

class TBUIFormattingRuleSelDlgCreator : public CDialogCreator {
public:
    explicit TBUIFormattingRuleSelDlgCreator(IPMUnknown* boss) : CDialogCreator(boss) {}

    IDialog* CreateDialog() override;
    RsrcID GetOrderedPanelsRsrcID() const override;
    void GetOrderedPanelIDs(K2Vector<ClassID>& classes) const override;
};

class TBUIFormattingRuleGeneralPanelCreator : public CPanelCreator {
public:
    explicit TBUIFormattingRuleGeneralPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    RsrcID GetPanelRsrcID() const override;
};

class TBUIFormattingRulePanelsProvider : public CServiceProvider {
public:
    explicit TBUIFormattingRulePanelsProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override;
};
