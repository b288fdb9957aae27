/*
 * Declares which implementations make up the document, its commands, spreads, layers, pages and
 * page items, and registers these tables while the program's statics are initialised. The main
 * table defines classes and adds document utilities to kUtilsBoss. A second, smaller table holds
 * what needs a user interface and goes through a registration call of its own.
 */
#include "layout/LayoutSetup.h"

#include "layout/ILayoutUIUtils.h"
#include "layout/LayoutIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/SessionIDs.h"

namespace {

// Fills the main table. Each class entry gives the class, its parent class (kInvalidClass for
// none) and pairs of interface and implementation. An interface missing from a class's pairs makes
// a query for it come back null, unless an add-in supplies it.
PlugInResources MakeResources()
{
    PlugInResources r;
    r.fPluginID = kHostPluginID;
    r.fName = "host layout";
    // The same implementation can serve under several interface IDs: kIntDataImpl is
    // IID_IUIFLAGDATA on the open command and IID_IINTDATA on the thread command. The interface ID
    // therefore tells what the number is for. IID_IHIERARCHY on spreads, spread layers, pages and
    // items is what joins them into one tree.
    r.fClasses = {
        {kDocBoss,
         kInvalidClass,
         {{IID_IDOCUMENT, kDocumentImpl},
          {IID_ISPREADLIST, kSpreadListImpl},
          {IID_ILAYERLIST, kLayerListImpl},
          {IID_ICOMMANDMGR, kCommandMgrImpl},
          {IID_ISUBJECT, kCSubjectImpl},
          {IID_ILAYOUTWINDOWCOUNT, kLayoutWindowCountImpl},
          {IID_IMETADATAACCESS, kMetaDataAccessImpl}}},
        {kOpenDocCmdBoss,
         kInvalidClass,
         {{IID_ICOMMAND, kOpenDocCmdImpl}, {IID_IFILEDATA, kFileDataImpl}, {IID_IUIFLAGDATA, kIntDataImpl}}},
        {kSaveDocCmdBoss, kInvalidClass, {{IID_ICOMMAND, kSaveDocCmdImpl}, {IID_IUIFLAGDATA, kIntDataImpl}}},
        {kSaveAsDocCmdBoss,
         kInvalidClass,
         {{IID_ICOMMAND, kSaveAsDocCmdImpl}, {IID_IFILEDATA, kFileDataImpl}, {IID_IUIFLAGDATA, kIntDataImpl}}},
        {kCloseDocCmdBoss,
         kInvalidClass,
         {{IID_ICOMMAND, kCloseDocCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}, {IID_IUIFLAGDATA, kIntDataImpl}}},
        {kDocWorkspaceBoss, kInvalidClass, {{IID_ISUBJECT, kCSubjectImpl}}},
        {kDocLayerBoss, kInvalidClass, {{IID_IDOCUMENTLAYER, kDocLayerImpl}}},
        {kSpreadBoss, kInvalidClass, {{IID_ISPREAD, kSpreadImpl}, {IID_IHIERARCHY, kHierarchyImpl}}},
        {kSpreadLayerBoss, kInvalidClass, {{IID_ISPREADLAYER, kSpreadLayerImpl}, {IID_IHIERARCHY, kHierarchyImpl}}},
        {kPageBoss,
         kInvalidClass,
         {{IID_IHIERARCHY, kHierarchyImpl},
          {IID_IGEOMETRY, kGeometryImpl},
          {IID_ITRANSFORM, kTransformImpl},
          {IID_IMARGINS, kMarginsImpl}}},
        {kSplineItemBoss,
         kInvalidClass,
         {{IID_IHIERARCHY, kHierarchyImpl},
          {IID_IGEOMETRY, kGeometryImpl},
          {IID_ITRANSFORM, kTransformImpl},
          {IID_IGRAPHICFRAMEDATA, kGraphicFrameDataImpl},
          {IID_ITEXTONPATHDATA, kTextOnPathDataImpl}}},
        {kMultiColumnItemBoss,
         kInvalidClass,
         {{IID_IHIERARCHY, kHierarchyImpl}, {IID_IMULTICOLUMNTEXTFRAME, kMultiColumnTextFrameImpl}}},
        {kTOPFrameItemBoss,
         kInvalidClass,
         {{IID_IHIERARCHY, kHierarchyImpl}, {IID_IMULTICOLUMNTEXTFRAME, kMultiColumnTextFrameImpl}}},
        {kNewPageItemCmdBoss,
         kInvalidClass,
         {{IID_ICOMMAND, kNewPageItemCmdImpl}, {IID_INEWPAGEITEMCMDDATA, kNewPageItemCmdDataImpl}}},
        {kThreadTextFrameCmdBoss,
         kInvalidClass,
         {{IID_ICOMMAND, kThreadTextFrameCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}, {IID_IINTDATA, kIntDataImpl}}},
    };
    // kUtilsBoss is extended here and not defined, so its interfaces from other tables stay beside
    // these.
    r.fAddIns = {{kUtilsBoss,
                  {{IID_IDOCUMENTCOMMANDS, kDocumentCommandsImpl},
                   {IID_IDOCUMENTUTILS, kDocumentUtilsImpl},
                   {IID_IDOCFILEHANDLER, kDocFileHandlerImpl}}}};
    return r;
}

// Which document the user looks at exists only where there is a user to look.
const PlugInResources& LayoutUserInterfaceResources()
{
    // The values are given by position and must follow the order in which the members are
    // declared. Empty braces leave a member without entries; this table only adds one interface to
    // kUtilsBoss.
    static const PlugInResources resources{kHostPluginID,
                                           "host layout user interface",
                                           {},
                                           {{kUtilsBoss, {{IID_ILAYOUTUIUTILS, kLayoutUIUtilsImpl}}}},
                                           {},
                                           {}};
    return resources;
}

}  // namespace

namespace LayoutSetup {

const PlugInResources& GetResources()
{
    // Built once, on the first call; later calls return the same object.
    static const PlugInResources resources = MakeResources();
    return resources;
}

}  // namespace LayoutSetup

// The variable exists only so that its initialiser runs the registration. It passes the function
// and not the table.
[[maybe_unused]] static const bool gLayoutResourcesAdded = AddHostResources(&LayoutSetup::GetResources);
[[maybe_unused]] static const bool gLayoutUIResourcesAdded =
    AddHostUserInterfaceResources(&LayoutUserInterfaceResources);
