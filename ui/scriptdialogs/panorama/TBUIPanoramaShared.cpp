/*
 * Climbs from a widget through its parents to the Panorama data or panel, and looks down from the
 * panel for a scroll bar. A missing link on the way gives nil.
 */
#include "TBUIPanoramaShared.h"

#include "ITBEPanoramaData.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"

namespace TBUIPanoramaShared {

ITBEPanoramaData* QueryData(const IPMUnknown* view)
{
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    return parent ? static_cast<ITBEPanoramaData*>(parent->QueryParentFor(IID_ITBEPANORAMADATA)) : nullptr;
}

IPanelControlData* QueryPanel(const IPMUnknown* view)
{
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    return parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr;
}

ICounterControlData* QueryBar(const IPanelControlData* panel, const WidgetID& id)
{
    IControlView* bar = panel ? panel->FindWidget(id, 9999) : nullptr;
    // The temporary pointer would release the counter at the end of the statement; forget passes
    // that reference to the caller, who must release it.
    return bar ? InterfacePtr<ICounterControlData>(bar, IID_ICOUNTERCONTROLDATA).forget() : nullptr;
}

}  // namespace TBUIPanoramaShared
