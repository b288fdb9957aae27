// The classes of geometry, frame content and text frame columns, and their add-ins to the
// layout module's page items, spreads and the utility boss.

#include "layout/LayoutIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// Builds the declaration of a command class: no parent class, the command implementation under
// IID_ICOMMAND, then the interfaces that carry its parameters. Without `data`, as for
// kFitContentToFrameCmdBoss, the class has the command interface alone.
ClassDeclaration Command(ClassID cls, ImplementationID impl, std::vector<InterfaceImplPair> data = {})
{
    ClassDeclaration declaration{cls, kInvalidClass, {{IID_ICOMMAND, impl}}};
    // Appended rather than merged: an IID given twice would appear twice in the declaration, so
    // `data` must not name IID_ICOMMAND again.
    declaration.fInterfaces.insert(declaration.fInterfaces.end(), data.begin(), data.end());
    return declaration;
}

// The table is a function-local static, built on the first call and kept until the program ends,
// so the returned reference stays valid for whoever holds it.
const PlugInResources& GeometryResources()
{
    // The lambda runs once, and its result becomes the static; later calls skip it. A change to
    // the table must therefore be made inside the lambda.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host layout geometry";
        // Classes declared whole. A command often carries its parameters under the same IID that
        // page items use, so callers fill the command as they would an item. The implementation
        // behind the IID may differ: image items have kGraphicAttributesImpl, which is stored with
        // the item, while kApplyGraphicAttributesCmdBoss has kGraphicAttributesCmdDataImpl, a
        // plain holder. kSetStrokeCmdBoss does reuse the item's kGraphicStyleImpl and adds an
        // IIntData that tells which stroke property was set.
        r.fClasses = {
            {kImageItemBoss,
             kInvalidClass,
             {{IID_IHIERARCHY, kHierarchyImpl},
              {IID_IGEOMETRY, kGeometryImpl},
              {IID_ITRANSFORM, kTransformImpl},
              {IID_IIMAGEPIXELBOUNDS, kImagePixelBoundsImpl},
              {IID_IIMAGEMETADATA, kImageMetadataImpl},
              {IID_IGRAPHICATTRIBUTES, kGraphicAttributesImpl},
              {IID_IIMAGECLIPSETTINGS, kImageClipSettingsImpl},
              {IID_IIMAGEPATHSETTINGS, kImagePathSettingsImpl},
              {IID_IIMAGEATTRIBUTES, kImageAttributesImpl},
              {IID_ICLIPPINGOUTLINE, kClippingOutlineImpl}}},
            {kTextColumnItemBoss,
             kInvalidClass,
             {{IID_IHIERARCHY, kHierarchyImpl},
              {IID_ITEXTFRAMECOLUMN, kTextFrameColumnImpl},
              {IID_IGEOMETRY, kTextColumnGeometryImpl}}},
            Command(kApplyGraphicAttributesCmdBoss, kApplyGraphicAttributesCmdImpl,
                    {{IID_IGRAPHICATTRIBUTES, kGraphicAttributesCmdDataImpl}}),
            Command(kSetClipSettingsCmdBoss, kSetClipSettingsCmdImpl,
                    {{IID_ICLIPSETTINGSCMDDATA, kClipSettingsCmdDataImpl}}),
            Command(kSetPathSettingsCmdBoss, kSetPathSettingsCmdImpl,
                    {{IID_IIMAGEPATHSETTINGS, kImagePathSettingsDataImpl}}),
            Command(kSetClippingOutlineCmdBoss, kSetClippingOutlineCmdImpl, {{IID_ICLIPPINGOUTLINE, kClippingOutlineDataImpl}}),
            Command(kSetImageAttributesCmdBoss, kSetImageAttributesCmdImpl,
                    {{IID_IIMAGEATTRIBUTES, kImageAttributesDataImpl}}),
            Command(kSetImageMetadataCmdBoss, kSetImageMetadataCmdImpl, {{IID_IINTDATA, kIntDataImpl}}),
            Command(kNewImageItemCmdBoss, kNewImageItemCmdImpl, {{IID_IIMAGEPIXELBOUNDS, kImagePixelBoundsImpl}}),
            Command(kSetStrokeCmdBoss, kSetStrokeCmdImpl,
                    {{IID_IGRAPHICSTYLE, kGraphicStyleImpl}, {IID_IINTDATA, kIntDataImpl}}),
            Command(kChangeNumOfColumnsCmdBoss, kChangeNumOfColumnsCmdImpl, {{IID_ITEXTCOLUMNS, kTextColumnsImpl}}),
            Command(kPlaceItemInFrameCmdBoss, kPlaceItemInFrameCmdImpl, {{IID_IPLACEPIDATA, kPlacePIDataImpl}}),
            Command(kSetTransformMatrixCmdBoss, kSetTransformMatrixCmdImpl,
                    {{IID_ISETMATRIXCMDDATA, kSetMatrixCmdDataImpl}}),
            Command(kResizeItemsCmdBoss, kResizeItemsCmdImpl, {{IID_IRESIZEITEMSCMDDATA, kResizeItemsCmdDataImpl}}),
            Command(kFitFrameToContentCmdBoss, kFitFrameToContentCmdImpl,
                    {{IID_IINTDATA, kIntDataImpl}, {IID_IFITFRAMETOCONTENTOPTION, kBoolDataImpl}}),
            Command(kFitContentToFrameCmdBoss, kFitContentToFrameCmdImpl),
            Command(kFitContentPropCmdBoss, kFitContentPropCmdImpl, {{IID_IPROPORTIONALFITDATA, kBoolDataImpl}}),
            Command(kCenterContentInFrameCmdBoss, kCenterContentInFrameCmdImpl),
            Command(kAlignContentInFrameCmdBoss, kAlignContentInFrameCmdImpl,
                    {{IID_IALIGNCONTENTDATA, kAlignContentDataImpl}}),
            Command(kTransformPageItemsCmdBoss, kTransformPageItemsCmdImpl,
                    {{IID_ITRANSFORMCMDDATA, kTransformCmdDataImpl}}),
            Command(kSetTextInsetCmdBoss, kSetTextInsetCmdImpl, {{IID_ITEXTINSET, kTextInsetImpl}}),
            Command(kContentAwareFitCmdBoss, kContentAwareFitCmdImpl),
            Command(kFitPageItemInWindowCmdBoss, kFitPageItemInWindowCmdImpl, {{IID_IVIEWDATA, kPointerDataImpl}}),
        };
        // Interfaces added to classes that this table does not declare itself. An interface listed
        // here is what makes a query on such an object succeed: the stroke getters, for example,
        // find IID_IGRAPHICSTYLE on a spline through this entry, while the image item declared
        // above has graphic attributes but no graphic style in its list.
        r.fAddIns = {
            {kSplineItemBoss,
             {{IID_IGRAPHICSTYLE, kGraphicStyleImpl},
              {IID_IPATHGEOMETRY, kPathGeometryImpl},
              {IID_IFRAMETYPE, kFrameTypeImpl},
              {IID_ITEXTINSET, kTextInsetImpl},
              {IID_IGRAPHICATTRIBUTES, kGraphicAttributesImpl}}},
            {kMultiColumnItemBoss, {{IID_ITEXTCOLUMNS, kTextColumnsImpl}}},
            {kSpreadBoss, {{IID_ITRANSFORM, kSpreadTransformImpl}}},
            {kUtilsBoss,
             {{IID_IGEOMETRYFACADE, kGeometryFacadeImpl},
              {IID_ITRANSFORMFACADE, kTransformFacadeImpl},
              {IID_IPASTEBOARDUTILS, kPasteboardUtilsImpl},
              {IID_IGRAPHICATTRIBUTEUTILS, kGraphicAttributeUtilsImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// The variable exists for its initializer, which adds the table while static objects are set up;
// nothing reads it, hence maybe_unused. A function is handed over rather than a table, so this
// does not depend on the order in which other files' statics are initialized.
[[maybe_unused]] static const bool gGeometryResourcesAdded = AddHostResources(&GeometryResources);
