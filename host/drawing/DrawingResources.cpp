// The drawing module's classes: the recording port with its drawing mode, display list and
// view port; a drag's items; the host's exchange handlers; the layout view drops land on;
// library assets as drag sources; the PDF export commands; the session's interface fonts,
// colours and drag and drop controller, and the workspace's PDF export presets.

#include "drawing/DrawingIDs.h"

#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"

#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/SessionIDs.h"

namespace {

ClassDeclaration ExchangeHandler(ClassID cls, ImplementationID handler)
{
    return {cls,
            kInvalidClass,
            {{IID_IK2SERVICEPROVIDER, kExchangeHandlerProviderImpl}, {IID_IDATAEXCHANGEHANDLER, handler}}};
}

// Both export commands take the same data: the preset's settings are the caller's to copy in.
ClassDeclaration PDFExportCommand(ClassID cls)
{
    return {cls,
            kInvalidClass,
            {{IID_ICOMMAND, kPDFExportCmdImpl},
             {IID_IOUTPUTPAGES, kOutputPagesImpl},
             {IID_IPDFEXPORTPREFS, kPDFExportPrefsImpl},
             {IID_IPDFEXPORTRESULT, kPDFExportResultImpl},
             {IID_IFILEDATA, kFileDataImpl},
             {IID_IUIFLAGDATA, kIntDataImpl}}};
}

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
              {IID_IDISPLAYLIST, kDisplayListImpl},
              {IID_IVIEWPORT, kRecordingViewPortImpl}}},
            {kPMDataObjectBoss, kInvalidClass, {{IID_IPMDATAOBJECT, kPMDataObjectImpl}}},
            ExchangeHandler(kTextExchangeHandlerBoss, kTextExchangeHandlerImpl),
            ExchangeHandler(kUnicodeTextExchangeHandlerBoss, kUnicodeTextExchangeHandlerImpl),
            // Page items of a library drag say which library they come from.
            {kPageItemExchangeHandlerBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kExchangeHandlerProviderImpl},
              {IID_IDATAEXCHANGEHANDLER, kPageItemExchangeHandlerImpl},
              {IID_ILIBRARYASSETDRAGDATA, kLibraryAssetDragDataImpl}}},
            {kLayoutViewBoss,
             kInvalidClass,
             {{IID_ILAYOUTCONTROLDATA, kLayoutControlDataImpl},
              {IID_ISUBJECT, kCSubjectImpl},
              {IID_IDRAGDROPTARGET, kLayoutDropTargetImpl},
              {IID_ITEXTHIT, kTextHitImpl}}},
            PDFExportCommand(kPDFExportCmdBoss),
            PDFExportCommand(kPDFExportNoPresetCmdBoss),
            {kLibraryAssetDragSourceBoss,
             kInvalidClass,
             {{IID_IDRAGDROPSOURCE, kLibraryAssetDragSourceImpl},
              {IID_ILIBRARYASSETDRAGDATA, kLibraryAssetDragDataImpl}}},
            {kLayoutSelectionDragSourceBoss, kInvalidClass, {{IID_IDRAGDROPSOURCE, kLayoutSelectionDragSourceImpl}}},
        };
        r.fAddIns = {
            {kSessionBoss,
             {{IID_IINTERFACEFONTS, kInterfaceFontsImpl},
              {IID_IINTERFACECOLORS, kInterfaceColorsImpl},
              {IID_IDRAGDROPCONTROLLER, kDragDropControllerImpl}}},
            {kWorkspaceBoss, {{IID_IPDFEXPORTSTYLELIST, kPDFExportStyleListImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

[[maybe_unused]] static const bool gDrawingResourcesAdded = AddHostResources(&DrawingResources);
