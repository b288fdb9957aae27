/*
 * Links a data source view to its panel: it names the resource a panel is built from and finds the
 * panel that now shows this view.
 */
#include "TBUIDSVResourceDefs.h"

#include "ITBUIPanelUtilities.h"
#include "TBUIID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"

REGISTER_IMPLEMENTATION(TBUIDSVResourceDefs, kTBUIDSVResourceDefsImpl)

void TBUIDSVResourceDefs::GetPanelResource(RsrcSpec& resource) const
{
    resource = RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIDataSourcePanelRsrcID);
}

IControlView* TBUIDSVResourceDefs::FindPanelView() const
{
    Utils<ITBUIPanelUtilities> utilities;
    InterfacePtr<IPanelMgr> panels(utilities ? utilities->QueryPanelManager() : nullptr);
    ActionID action;
    WidgetID widget;
    // A panel manager can only have come from the utilities, so testing it first also covers the
    // call on them. The result is null when no panel shows this view.
    if (!panels || !utilities->FindPanelOfView(::GetUIDRef(this), action, widget)) return nullptr;
    return panels->GetPanelFromWidgetID(widget);
}
