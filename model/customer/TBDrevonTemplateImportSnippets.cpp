// One snippet of a template frame: inserted, given its element's settings, found again and
// deleted.

#include "TBDrevonTemplateImport.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBGraphicUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBSnippetImportContext.h"
#include "ITBXMLClassMapper.h"
#include "TBError.h"
#include "TBGraphicUtils.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/PMMatrix.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ITransform.h"
#include "layout/ITransformFacade.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include <cmath>
#include <string>

namespace {

constexpr double kDrevonRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The linear part scale . skew . rotation, as the host's matrices decompose.
PMMatrix DrevonLinearPart(PMReal xScale, PMReal yScale, PMReal skewDegrees, PMReal angleDegrees)
{
    PMMatrix rotation;
    rotation.Rotate(angleDegrees);
    const PMReal shear = std::tan(skewDegrees.GetValue() * kDrevonRadiansPerDegree);
    return PMMatrix(xScale, 0.0, 0.0, yScale, 0.0, 0.0) * PMMatrix(1.0, 0.0, shear, 1.0, 0.0, 0.0) * rotation;
}

// The item's angle (or skew) set to `degrees` about the centre of its bounds, its scale and
// the other angle kept: one undoable transformation.
void DrevonTransformTo(const UIDRef& item, PMReal degrees, bool rotation)
{
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    Utils<ITransformFacade> facade;
    if (!transform || !facade) return;
    const PMMatrix now = transform->GetInnerToPasteboardMatrix();
    const PMMatrix linear(now[PMMatrix::kA], now[PMMatrix::kB], now[PMMatrix::kC], now[PMMatrix::kD], 0.0, 0.0);
    PMMatrix inverse = linear;
    if (!inverse.Invert()) return;
    const PMMatrix wanted = DrevonLinearPart(now.GetXScale(), now.GetYScale(), rotation ? now.GetSkewAngle() : degrees,
                                             rotation ? degrees : now.GetRotationAngle());
    if (facade->TransformItems(UIDList(item), Transform::PasteboardCoordinates(),
                               Transform::TransformOrigin::Relative(0.5, 0.5),
                               Transform::TransformValue::Matrix(inverse * wanted)) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void DrevonResize(const UIDRef& item, PMReal width, PMReal height)
{
    if (width < 0.0 && height < 0.0) return;
    Utils<IGeometryFacade> geometry;
    if (!geometry) return;
    const Geometry::ResizeValue size = width >= 0.0 && height >= 0.0 ? Geometry::ResizeValue::To(width, height)
                                       : width >= 0.0                ? Geometry::ResizeValue::ToWidth(width)
                                                                     : Geometry::ResizeValue::ToHeight(height);
    if (geometry->ResizeItems(UIDList(item), Transform::PasteboardCoordinates(), Geometry::kPathBounds,
                              Transform::TransformOrigin::Relative(0.0, 0.0), size) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

bool DrevonIsPlainName(const PMString& name)
{
    const std::string text = name.GetUTF8String();
    return text.find_first_of("/\\:") == std::string::npos && text != "." && text != "..";
}

void DrevonThrowIfFailed(const TBError& status)
{
    if (status.GetErrorCode() != 0) throw status;
}

}  // namespace

void TBDrevonTemplateImport::InsertSnippet(ITBXMLClassMapper* element, ITBProject* project, ITBField* field,
                                           ITBRecord* record, ITextModel* frameText, int32 position,
                                           const UIDRef& document, bool16 insertReturn)
{
    const PMString fieldName = field ? field->GetName() : PMString();
    if (Utils<ITBDebugUtils> log; log && log->IsLogging())
        log->SuperLog(ITBDebugUtils::kLogNormal, "TBDrevonTemplateImport::InsertSnippet:  record:%s  field:%s\r\n",
                      record ? record->GetUniqueIdentifier().GetUTF8String().c_str() : "",
                      fieldName.GetUTF8String().c_str());
    InterfacePtr<ITBProductGroupWrapperFactory> factory(project, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(
        factory && record ? factory->QueryWrapperForRecordAndField(record, field) : nullptr, kFalse);
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    PMString filename;
    element->ReadWriteAttribute(Untranslatable("filename"), filename, kTrue);
    // The name comes from field content: a snippet file is one of the snippet folder, named
    // plainly, never a path to anywhere else (library items are looked up by name alone).
    if ((!options || static_cast<int32>(options->GetAssetType()) != 0) && !DrevonIsPlainName(filename))
        throw TBError(kTBSnippetFileErr, filename);
    InterfacePtr<ITBSnippetImportContext> context(
        static_cast<ITBSnippetImportContext*>(CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
    if (!context) throw TBError(__FILE__, __LINE__);
    DrevonThrowIfFailed(context->ImportSnippetOrLibraryItem(options.get(), field, filename, document));
    if (GetInsertType(element) == Untranslatable("Content")) {
        DrevonThrowIfFailed(context->Populate(wrapper.get()));
        DrevonThrowIfFailed(context->CopyContentIntoTextFlow(frameText, position, nullptr));
        return;
    }
    const PMReal xScale = GetXScale(element, fieldName);
    const PMReal yScale = GetYScale(element, fieldName);
    const bool16 scaleContent = GetScaleContent(element);
    UIDRef placed;
    DrevonThrowIfFailed(context->PopulateAndAnchorSnippet(filename, frameText, position, insertReturn ? 1 : 0,
                                                          wrapper.get(), placed, xScale, yScale, scaleContent));
    if (!placed.GetDataBase()) return;
    SetAnchoredItemID(element, static_cast<int32>(placed.GetUID().Get()));
    UpdateSnippet(element, document.GetDataBase(), placed.GetUID(), fieldName);
}

bool16 TBDrevonTemplateImport::UpdateSnippet(ITBXMLClassMapper* element, IDataBase* database, UID item,
                                             const PMString& fieldName)
{
    const UIDRef ref(database, item);
    AnchoredHorizontal horizontal1 = IAnchoredObjectData::kRight;
    AnchoredVertical vertical1 = IAnchoredObjectData::kTop;
    AnchoredHorizontal horizontal2 = IAnchoredObjectData::kRight;
    AnchoredVertical vertical2 = IAnchoredObjectData::kTop;
    PMReal x = 0.0;
    PMReal y = 0.0;
    int32 mask = 0;
    if (GetAnchoredPosition(element, horizontal1, vertical1))
        mask |= IAnchoredObjectData::kChangeAnchorHorizontal | IAnchoredObjectData::kChangeAnchorVertical;
    if (GetAnchoredMasterPosition(element, horizontal2, vertical2))
        mask |= IAnchoredObjectData::kChangeReferenceHorizontal | IAnchoredObjectData::kChangeReferenceVertical;
    if (GetAnchorXYPosition(element, fieldName, x, y))
        mask |= IAnchoredObjectData::kChangeXOffset | IAnchoredObjectData::kChangeYOffset;
    if (mask != 0)
        TBGraphicUtils::ChangeAnchoredObject(ref, mask, x, y, horizontal1, vertical1, horizontal2, vertical2);

    if (const PMString label = GetScriptLabel(element); !label.IsEmpty())
        if (InterfacePtr<IScriptLabel> labels(ref, IID_ISCRIPTLABEL); labels)
            labels->SetTag(Untranslatable(IScriptLabel::kDefaultScriptLabelKey), label);
    if (const PMString style = GetObjectStyle(element); !style.IsEmpty())
        if (Utils<ITBGraphicUtils> graphics; graphics) graphics->ApplyObjectStyle(ref, style, kTrue, nullptr);

    DrevonResize(ref, GetWidth(ref, element), GetHeight(ref, element));
    PMReal degrees = 0.0;
    if (GetRotation(element, degrees)) DrevonTransformTo(ref, degrees, true);
    if (GetSheer(element, degrees)) DrevonTransformTo(ref, degrees, false);
    ShapeType shape = PageItemCommandUtils::kShapeRectangle;
    if (GetShapeType(element, shape)) ApplyShapeType(ref, shape);
    return kTrue;
}

bool16 TBDrevonTemplateImport::SnippetStillOnPage(IDataBase* database, ITBXMLClassMapper* element)
{
    const int32 id = GetAnchoredItemID(element);
    if (id <= 0 || !database) return kFalse;
    return database->IsValidUID(UID(static_cast<uint32>(id))) ? kTrue : kFalse;
}

ITextModel* TBDrevonTemplateImport::QueryTextModelAndInsertionPointForSnippet(ITBXMLClassMapper* element,
                                                                              IDataBase* database, int32& textIndex)
{
    const int32 id = GetAnchoredItemID(element);
    if (id <= 0 || !database || !database->IsValidUID(UID(static_cast<uint32>(id)))) return nullptr;
    for (InterfacePtr<IHierarchy> at(database, UID(static_cast<uint32>(id)), IID_IHIERARCHY); at;
         at = InterfacePtr<IHierarchy>(at->QueryParent())) {
        InterfacePtr<IOwnedItem> owned(at, IID_IOWNEDITEM);
        if (!owned) continue;
        ITextModel* story = owned->QueryTextModel();
        if (story) textIndex = owned->GetTextIndex();
        return story;
    }
    return nullptr;
}

void TBDrevonTemplateImport::DeleteSnippet(ITBXMLClassMapper* element, IDataBase* database)
{
    const int32 id = GetAnchoredItemID(element);
    if (id <= 0 || !database || !database->IsValidUID(UID(static_cast<uint32>(id)))) return;
    // An anchored snippet goes with its anchor character, which would otherwise stay behind
    // in the story as an empty anchor.
    int32 index = -1;
    InterfacePtr<ITextModel> story(QueryTextModelAndInsertionPointForSnippet(element, database, index));
    if (story && index >= 0) {
        TBTextUtils::DeleteText(story.get(), index, 1);
        if (!database->IsValidUID(UID(static_cast<uint32>(id)))) return;
    }
    Utils<ITBCommands> commands;
    if (!commands) return;
    InterfacePtr<ICommand> remove(commands->QueryDeleteCmd(UIDList(UIDRef(database, UID(static_cast<uint32>(id))))));
    if (remove && commands->ProcessCommand(remove.get()) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBDrevonTemplateImport::ApplyShapeType(const UIDRef& item, ShapeType shape)
{
    InterfacePtr<ICommand> convert(PageItemCommandUtils::CreateConvertShapeCmd(UIDList(item), shape, 6));
    if (!convert || CmdUtils::ProcessCommand(convert) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
