// The drawing module's classes: the recording port with its drawing mode and display list.

#include "drawing/DrawingIDs.h"

#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

const PlugInResources& DrawingResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host drawing";
        r.fClasses = {
            {kRecordingGraphicsPortBoss,
             kInvalidClass,
             {{IID_IGRAPHICSPORT, kRecordingGraphicsPortImpl},
              {IID_IDRAWINGMODE, kRecordingDrawingModeImpl},
              {IID_IDISPLAYLIST, kDisplayListImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

[[maybe_unused]] static const bool gDrawingResourcesAdded = AddHostResources(&DrawingResources);
