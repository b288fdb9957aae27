/*
 * Answers a widget's questions about its view by finding the panel's own utilities and asking
 * them. Each forwarding method calls QueryTarget, which climbs to the enclosing holder and
 * searches down from there for the marked widget, and gives nil or an empty reference when any
 * link is missing. QueryTableController takes a further step through the view utilities.
 */
#include "TBUIPanelUtilsWalkParentWidgetHier.h"

#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBUIPanelUtilities.h"
#include "TBID.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIPanelUtilsWalkParentWidgetHier, kTBUIPanelUtilsWalkParentWidgetHierImpl)

ITBPanelUtils* TBUIPanelUtilsWalkParentWidgetHier::QueryTarget() const
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> holder(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    // The search starts at the holder's own control view, so the holder itself can be the marked
    // widget.
    InterfacePtr<IControlView> root(holder, IID_ICONTROLVIEW);
    Utils<ITBUIPanelUtilities> panels;
    if (!root || !panels) return nullptr;
    IControlView* marked = panels->FindVisibleWidgetWithInterface(root.get(), IID_IPANELUTILSMARKER);
    // The marked widget is borrowed, while forget() passes the one reference on the utilities to
    // the caller.
    return marked ? InterfacePtr<ITBPanelUtils>(marked, IID_ITBPANELUTILS).forget() : nullptr;
}

ITBProject* TBUIPanelUtilsWalkParentWidgetHier::QueryProject() const
{
    InterfacePtr<ITBPanelUtils> target(QueryTarget());
    return target ? target->QueryProject() : nullptr;
}

UIDRef TBUIPanelUtilsWalkParentWidgetHier::GetDSVUIDRef() const
{
    InterfacePtr<ITBPanelUtils> target(QueryTarget());
    return target ? target->GetDSVUIDRef() : UIDRef();
}

ITBDSVFieldViewList* TBUIPanelUtilsWalkParentWidgetHier::QueryDSVFieldViewList() const
{
    InterfacePtr<ITBPanelUtils> target(QueryTarget());
    return target ? target->QueryDSVFieldViewList() : nullptr;
}

ITBDSVUtils* TBUIPanelUtilsWalkParentWidgetHier::QueryDSVUtils() const
{
    InterfacePtr<ITBPanelUtils> target(QueryTarget());
    return target ? target->QueryDSVUtils() : nullptr;
}

ITBProjectUtils* TBUIPanelUtilsWalkParentWidgetHier::QueryProjectUtils() const
{
    InterfacePtr<ITBPanelUtils> target(QueryTarget());
    return target ? target->QueryProjectUtils() : nullptr;
}

ITBTableController* TBUIPanelUtilsWalkParentWidgetHier::QueryTableController() const
{
    // This goes by way of QueryDSVUtils, so a missing target and a view without utilities both end
    // in nil.
    InterfacePtr<ITBDSVUtils> utils(QueryDSVUtils());
    return utils ? utils->QueryTableController() : nullptr;
}
