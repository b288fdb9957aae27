// The layout structure's classes (groups, master spreads, sections, the page and page-item
// commands) and its add-ins to the document, pages, page items and the utility boss.

#include "layout/LayoutIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// Builds the row for one command class: the ICommand implementation first, then whatever data
// interfaces the command takes its arguments through. For example, kGroupCmdBoss with one data
// pair becomes {kGroupCmdBoss, kInvalidClass, {{IID_ICOMMAND, kGroupCmdImpl}, {IID_IGROUPCMDDATA,
// kGroupCmdDataImpl}}}. With `data` left out, the row holds the ICommand pair alone, as for
// kDeleteCmdBoss.
ClassDeclaration StructureCommand(ClassID cls, ImplementationID impl, std::vector<InterfaceImplPair> data = {})
{
    // `data` is taken by value, so the insertion changes this call's own copy and the vector can
    // then be moved into the row. Callers must not list IID_ICOMMAND themselves, or the row would
    // hold it twice.
    data.insert(data.begin(), {IID_ICOMMAND, impl});
    return {cls, kInvalidClass, std::move(data)};
}

// The table is built on the first call and kept until the program ends, so the returned reference
// stays good and later calls give the same object. C++ makes the initialization of the local
// static run once even if threads race to it.
const PlugInResources& StructureResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host layout structure";
        // A command's row must name every data interface that its callers fill in or its
        // implementation reads, since the row is what gives the class its interfaces. Generic data
        // implementations are shared between rows: kBoolDataImpl serves seven commands here and
        // kUIDDataImpl two. Sharing joins only the implementation; each row still pairs it with
        // its own class. Groups, master spreads and sections are document objects rather than
        // commands, so they are written out in full instead of going through StructureCommand.
        r.fClasses = {
            {kGroupItemBoss,
             kInvalidClass,
             {{IID_IHIERARCHY, kHierarchyImpl},
              {IID_IGEOMETRY, kGroupGeometryImpl},
              {IID_ITRANSFORM, kTransformImpl},
              {IID_IPAGEITEMVISIBILITY, kPageItemVisibilityImpl},
              {IID_IPAGEITEMLOCK, kPageItemLockImpl}}},
            {kMasterPagesBoss,
             kInvalidClass,
             {{IID_ISPREAD, kSpreadImpl}, {IID_IHIERARCHY, kHierarchyImpl}, {IID_IMASTERSPREAD, kMasterSpreadImpl}}},
            {kSectionBoss, kInvalidClass, {{IID_ISECTION, kSectionImpl}}},

            StructureCommand(kDeleteCmdBoss, kDeleteCmdImpl),
            StructureCommand(kDeletePageItemCmdBoss, kDeletePageItemCmdImpl),
            StructureCommand(kDeleteUIDsCmdBoss, kDeleteUIDsCmdImpl),
            StructureCommand(kGroupCmdBoss, kGroupCmdImpl, {{IID_IGROUPCMDDATA, kGroupCmdDataImpl}}),
            StructureCommand(kUngroupCmdBoss, kUngroupCmdImpl),
            StructureCommand(kRemoveFromHierarchyCmdBoss, kRemoveFromHierarchyCmdImpl),
            StructureCommand(kBringToFrontCmdBoss, kBringToFrontCmdImpl),
            StructureCommand(kBringForwardCmdBoss, kBringForwardCmdImpl),
            StructureCommand(kSendBackwardCmdBoss, kSendBackwardCmdImpl),
            StructureCommand(kSendToBackCmdBoss, kSendToBackCmdImpl),
            StructureCommand(kReplacePageItemCmdBoss, kReplacePageItemCmdImpl,
                             {{IID_IREPLACEPAGEITEMCMDDATA, kReplacePageItemCmdDataImpl}}),
            StructureCommand(kConvertItemToFrameCmdBoss, kConvertItemToFrameCmdImpl),
            StructureCommand(kMoveToSpreadCmdBoss, kMoveToSpreadCmdImpl, {{IID_IUIDDATA, kUIDDataImpl}}),
            StructureCommand(kShowHidePageItemsCmdBoss, kShowHidePageItemsCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            StructureCommand(kLockPageItemsCmdBoss, kLockPageItemsCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            StructureCommand(kSetFrameContentTypeCmdBoss, kSetFrameContentTypeCmdImpl,
                             {{IID_IBOOLDATA, kBoolDataImpl}}),

            StructureCommand(kDuplicateItemsCmdBoss, kDuplicateItemsCmdImpl,
                             {{IID_IHIERARCHYCMDDATA, kHierarchyCmdDataImpl},
                              {IID_IDUPLICATEITEMSCMDDATA, kDuplicateItemsCmdDataImpl}}),

            StructureCommand(kNewLayerCmdBoss, kNewLayerCmdImpl, {{IID_ISTRINGDATA, kStringDataImpl}}),
            StructureCommand(kShowLayerCmdBoss, kShowLayerCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            StructureCommand(kLockLayerCmdBoss, kLockLayerCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            StructureCommand(kDeleteLayerCmdBoss, kDeleteLayerCmdImpl),
            StructureCommand(kSetActiveLayerCmdBoss, kSetActiveLayerCmdImpl),
            StructureCommand(kSetLayerColorCmdBoss, kSetLayerColorCmdImpl, {{IID_IINTDATA, kIntDataImpl}}),

            StructureCommand(kNewSpreadCmdBoss, kNewSpreadCmdImpl, {{IID_INEWSPREADCMDDATA, kNewSpreadCmdDataImpl}}),
            StructureCommand(kDeletePageCmdBoss, kDeletePageCmdImpl),
            StructureCommand(kDeleteSpreadCmdBoss, kDeleteSpreadCmdImpl),
            StructureCommand(kDuplicateSpreadCmdBoss, kDuplicateSpreadCmdImpl,
                             {{IID_IDUPLICATESPREADCMDDATA, kDuplicateSpreadCmdDataImpl}}),
            StructureCommand(kSectionCmdBoss, kSectionCmdImpl,
                             {{IID_ISECTIONCMDDATA, kSectionCmdDataImpl}, {IID_IBOOLDATA, kBoolDataImpl}}),
            StructureCommand(
                kNewMasterSpreadCmdBoss, kNewMasterSpreadCmdImpl,
                {{IID_INEWMASTERSPREADCMDDATA, kNewMasterSpreadCmdDataImpl}, {IID_IBOOLDATA, kBoolDataImpl}}),
            StructureCommand(kApplyMasterSpreadCmdBoss, kApplyMasterSpreadCmdImpl, {{IID_IUIDDATA, kUIDDataImpl}}),
            StructureCommand(kOverrideMasterPageItemCmdBoss, kOverrideMasterPageItemCmdImpl,
                             {{IID_IOVERRIDEMASTERPAGEITEMCMDDATA, kOverrideMasterPageItemCmdDataImpl}}),
            StructureCommand(kRemoveLocalOverridesCmdBoss, kRemoveLocalOverridesCmdImpl),
        };
        // These rows give more interfaces to classes that fClasses above does not declare. Spline
        // items receive visibility and lock here with the same implementations that kGroupItemBoss
        // lists in its own row, so a change to either implementation reaches both kinds of item.
        // kMarkerImpl is likewise used twice, under IID_IPAGEMARKER on pages and
        // IID_ITEXTCONTENTMARKER on multi-column items; the interface ID tells the two uses apart.
        r.fAddIns = {
            {kDocBoss,
             {{IID_IPAGELIST, kPageListImpl},
              {IID_ISECTIONLIST, kSectionListImpl},
              {IID_IMASTERSPREADLIST, kMasterSpreadListImpl}}},
            {kPageBoss,
             {{IID_IMASTERPAGE, kMasterPageImpl},
              {IID_IMASTEROVERRIDELIST, kMasterOverrideListImpl},
              {IID_IMASTERPAGETRANSFORM, kMasterPageTransformImpl},
              {IID_IPAGEMARKER, kMarkerImpl}}},
            {kSplineItemBoss,
             {{IID_IPAGEITEMVISIBILITY, kPageItemVisibilityImpl},
              {IID_IPAGEITEMLOCK, kPageItemLockImpl},
              {IID_IFRAMECONTENTTYPE, kFrameContentTypeImpl}}},
            {kMultiColumnItemBoss, {{IID_ITEXTCONTENTMARKER, kMarkerImpl}}},
            {kUtilsBoss,
             {{IID_ILAYOUTUTILS, kLayoutUtilsImpl},
              {IID_IOVERRIDEGEOMETRYUTILS, kOverrideGeometryUtilsImpl},
              {IID_IMASTERITEMUTILS, kMasterItemUtilsImpl},
              {IID_IPAGEITEMTYPEUTILS, kPageItemTypeUtilsImpl},
              {IID_IPAGEITEMVISIBILITYFACADE, kPageItemVisibilityFacadeImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// Registration happens as a side effect of initializing this variable, whose value is not read,
// hence maybe_unused. It hands over the function's address rather than the table. The order of
// such initializers between source files is not fixed by the language, so StructureResources must
// not rely on another file's registration having run. Everything here has internal linkage, so a
// build that puts this object in a static library has to make sure the linker keeps it.
[[maybe_unused]] static const bool gStructureResourcesAdded = AddHostResources(&StructureResources);
