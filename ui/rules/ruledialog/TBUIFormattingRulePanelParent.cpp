/*
 * Lets a panel reach the dialog around it without knowing its class: the typed queries go through
 * one helper that asks the panel's IWidgetParent for an interface further up. The button handler
 * stands apart and works from the subject of a notification alone.
 */
#include "TBUIFormattingRulePanelParent.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBReports.h"
#include "ITBRuleData.h"
#include "ITBUIFormattingRuleSelDlgUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

namespace {

constexpr WidgetID kRulePanelLuaReferenceButton{0x146c93};

// A panel without IWidgetParent gives nil, so callers have to test the result.
IPMUnknown* RulePanelQueryParentFor(const IPMUnknown* panel, PMIID iid)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? parent->QueryParentFor(iid) : nullptr;
}

}  // namespace

ITBRuleData* TBUIFormattingRulePanelParent::QueryRuleData(const IPMUnknown* panel)
{
    // The cast is unchecked, so the interface ID asked for and the type cast to must be changed
    // together.
    return static_cast<ITBRuleData*>(RulePanelQueryParentFor(panel, IID_ITBRULEDATA));
}

ITBPaginationPageItemAttributes* TBUIFormattingRulePanelParent::QueryAttributes(const IPMUnknown* panel)
{
    return static_cast<ITBPaginationPageItemAttributes*>(
        RulePanelQueryParentFor(panel, IID_ITBPAGINATIONPAGEITEMATTRIBUTES));
}

ITBUIFormattingRuleSelDlgUtils* TBUIFormattingRulePanelParent::QueryOperators(const IPMUnknown* panel)
{
    return static_cast<ITBUIFormattingRuleSelDlgUtils*>(
        RulePanelQueryParentFor(panel, IID_ITBUIFORMATTINGRULESELDLGUTILS));
}

ISelectableDialogSwitcher* TBUIFormattingRulePanelParent::QuerySwitcher(const IPMUnknown* panel)
{
    return static_cast<ISelectableDialogSwitcher*>(RulePanelQueryParentFor(panel, IID_ISELECTABLEDIALOGSWITCHER));
}

ITBUIUtils* TBUIFormattingRulePanelParent::QueryParentUtils(const IPMUnknown* panel)
{
    return static_cast<ITBUIUtils*>(RulePanelQueryParentFor(panel, IID_ITBUIUTILS));
}

bool TBUIFormattingRulePanelParent::HandleLuaReferenceButton(MessageID message, ISubject* subject)
{
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view || view->GetWidgetID() != kRulePanelLuaReferenceButton) return false;
    // Other messages of this button also count as handled, so the caller need not look at them
    // further; a press alone goes on to write the reference.
    if (message != kTrueStateMessage) return true;
    if (Utils<ITBReports> reports; reports) reports->ReportLUACommands();
    return true;
}
