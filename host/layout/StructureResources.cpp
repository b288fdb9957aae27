// The layout structure's classes (groups, master spreads, sections, the page and page-item
// commands) and its add-ins to the document, pages, page items and the utility boss.

#include "layout/LayoutIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

ClassDeclaration Command(ClassID cls, ImplementationID impl, std::vector<InterfaceImplPair> data = {})
{
    data.insert(data.begin(), {IID_ICOMMAND, impl});
    return {cls, kInvalidClass, std::move(data)};
}

const PlugInResources& StructureResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host layout structure";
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

            Command(kDeleteCmdBoss, kDeleteCmdImpl),
            Command(kDeletePageItemCmdBoss, kDeletePageItemCmdImpl),
            Command(kDeleteUIDsCmdBoss, kDeleteUIDsCmdImpl),
            Command(kGroupCmdBoss, kGroupCmdImpl, {{IID_IGROUPCMDDATA, kGroupCmdDataImpl}}),
            Command(kUngroupCmdBoss, kUngroupCmdImpl),
            Command(kRemoveFromHierarchyCmdBoss, kRemoveFromHierarchyCmdImpl),
            Command(kBringToFrontCmdBoss, kBringToFrontCmdImpl),
            Command(kBringForwardCmdBoss, kBringForwardCmdImpl),
            Command(kSendBackwardCmdBoss, kSendBackwardCmdImpl),
            Command(kSendToBackCmdBoss, kSendToBackCmdImpl),
            Command(kReplacePageItemCmdBoss, kReplacePageItemCmdImpl,
                    {{IID_IREPLACEPAGEITEMCMDDATA, kReplacePageItemCmdDataImpl}}),
            Command(kConvertItemToFrameCmdBoss, kConvertItemToFrameCmdImpl),
            Command(kMoveToSpreadCmdBoss, kMoveToSpreadCmdImpl, {{IID_IUIDDATA, kUIDDataImpl}}),
            Command(kShowHidePageItemsCmdBoss, kShowHidePageItemsCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            Command(kLockPageItemsCmdBoss, kLockPageItemsCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            Command(kSetFrameContentTypeCmdBoss, kSetFrameContentTypeCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            Command(kSetPageItemHyperlinkCmdBoss, kSetPageItemHyperlinkCmdImpl,
                    {{IID_ISTRINGDATA, kStringDataImpl}}),

            Command(kNewLayerCmdBoss, kNewLayerCmdImpl, {{IID_ISTRINGDATA, kStringDataImpl}}),
            Command(kShowLayerCmdBoss, kShowLayerCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            Command(kLockLayerCmdBoss, kLockLayerCmdImpl, {{IID_IBOOLDATA, kBoolDataImpl}}),
            Command(kDeleteLayerCmdBoss, kDeleteLayerCmdImpl),
            Command(kSetActiveLayerCmdBoss, kSetActiveLayerCmdImpl),

            Command(kNewSpreadCmdBoss, kNewSpreadCmdImpl, {{IID_INEWSPREADCMDDATA, kNewSpreadCmdDataImpl}}),
            Command(kDeletePageCmdBoss, kDeletePageCmdImpl),
            Command(kDeleteSpreadCmdBoss, kDeleteSpreadCmdImpl),
            Command(kDuplicateSpreadCmdBoss, kDuplicateSpreadCmdImpl,
                    {{IID_IDUPLICATESPREADCMDDATA, kDuplicateSpreadCmdDataImpl}}),
            Command(kSectionCmdBoss, kSectionCmdImpl,
                    {{IID_ISECTIONCMDDATA, kSectionCmdDataImpl}, {IID_IBOOLDATA, kBoolDataImpl}}),
            Command(kNewMasterSpreadCmdBoss, kNewMasterSpreadCmdImpl,
                    {{IID_INEWMASTERSPREADCMDDATA, kNewMasterSpreadCmdDataImpl}, {IID_IBOOLDATA, kBoolDataImpl}}),
            Command(kApplyMasterSpreadCmdBoss, kApplyMasterSpreadCmdImpl, {{IID_IUIDDATA, kUIDDataImpl}}),
            Command(kOverrideMasterPageItemCmdBoss, kOverrideMasterPageItemCmdImpl,
                    {{IID_IOVERRIDEMASTERPAGEITEMCMDDATA, kOverrideMasterPageItemCmdDataImpl}}),
            Command(kRemoveLocalOverridesCmdBoss, kRemoveLocalOverridesCmdImpl),
        };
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
              {IID_IFRAMECONTENTTYPE, kFrameContentTypeImpl},
              {IID_IPAGEITEMHYPERLINK, kPageItemHyperlinkImpl}}},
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

[[maybe_unused]] static const bool gStructureResourcesAdded = AddHostResources(&StructureResources);
