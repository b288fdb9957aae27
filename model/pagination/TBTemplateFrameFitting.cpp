#include "TBTemplateFrameFitting.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBUtils.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"
#include "TBFitBoxToText.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "TBTemplateKeys.h"
#include "TBTextFitting.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ITransform.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "services/IMeasurementSystem.h"
#include "services/IUnitOfMeasure.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <cstdlib>
#include <string>

const PMReal TBTemplateFrameFitting::kNoMaximumDepth(8.98846567431158e307);

namespace {

bool IsFitting(const PMString& value, const char* key)
{
    return value.IsEqual(TemplateKey(key), false);
}

struct Anchor {
    const char* fKey;
    PMRect::PointIndex fCode;
};
// In the order the attribute is compared with them.
constexpr Anchor kAnchors[] = {
    {"0x92100kTBTLStringKey", PMRect::kTopLeft},     {"0x92100kTBTRStringKey", PMRect::kTopRight},
    {"0x92100kTBTCStringKey", PMRect::kTopCenter},   {"0x92100kTBCLStringKey", PMRect::kLeftCenter},
    {"0x92100kTBCStringKey", PMRect::kCenter},       {"0x92100kTBCRStringKey", PMRect::kRightCenter},
    {"0x92100kTBBLStringKey", PMRect::kBottomLeft},  {"0x92100kTBBCStringKey", PMRect::kBottomCenter},
    {"0x92100kTBBRStringKey", PMRect::kBottomRight},
};

// Column (left 0, centre 0.5, right 1) and row (top 0, middle 0.5, bottom 1) of an anchor.
double ColumnOf(PMRect::PointIndex anchor)
{
    switch (anchor) {
        case PMRect::kLeftCenter:
        case PMRect::kTopLeft:
        case PMRect::kBottomLeft:
            return 0.0;
        case PMRect::kRightCenter:
        case PMRect::kTopRight:
        case PMRect::kBottomRight:
            return 1.0;
        default:
            return 0.5;
    }
}

double RowOf(PMRect::PointIndex anchor)
{
    switch (anchor) {
        case PMRect::kTopCenter:
        case PMRect::kTopLeft:
        case PMRect::kTopRight:
            return 0.0;
        case PMRect::kBottomCenter:
        case PMRect::kBottomRight:
        case PMRect::kBottomLeft:
            return 1.0;
        default:
            return 0.5;
    }
}

PMRect FrameBounds(const UIDRef& frame)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) throw TBError(__FILE__, __LINE__);
    return geometry->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds);
}

// 0, or the host's code with its text in `error` and the global error code cleared.
ErrorCode ResizeFrame(const UIDRef& frame, const Transform::TransformOrigin& origin, const Geometry::ResizeValue& value,
                      PMString& error)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) throw TBError(__FILE__, __LINE__);
    const ErrorCode result = geometry->ResizeItems(UIDList(frame), Transform::PasteboardCoordinates(),
                                                   Geometry::kOuterStrokeBounds, origin, value);
    if (result == kSuccess) return kSuccess;
    error = ErrorUtils::PMGetErrorString(result);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

PMReal RoundUpToMultiple(const PMReal& value, const PMReal& multiple)
{
    Utils<ITBUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    return utils->RoundHeightForFittingUsingMultiple(value, multiple);
}

// The numbered limit's text as a length: field commands run for the product's first field
// when it has one, then read with an optional unit.
PMReal LengthAttribute(const UIDRef& frame, ITBProductGroupWrapper* product, int16 number, const PMReal& fallback,
                       const char* name)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes) throw TBError(__FILE__, __LINE__);
    PMString text = attributes->GetIndexedAttribute(number);
    if (text.IsEmpty()) return fallback;
    ITBRecord* record = product ? product->GetRecordForFieldByIndex(0) : nullptr;
    ITBField* field = product ? product->GetFieldByIndex(0) : nullptr;
    ITBProject* project = product ? product->GetProjectForFieldByIndex(0) : nullptr;
    if (record && field && project) {
        TBEmbeddedCommandParser parser(field->GetName());
        PMString result, error;
        if (parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, &error)) text = result;
    }
    PMReal points = fallback;
    if (TBStringUtils::ConvertStringToPoints(text, points, kFalse, frame.GetDataBase()) != kSuccess)
        throw TBError(kTBFittingLengthErr, TemplateKeyText(name), text);
    return points;
}

[[noreturn]] void FittingFailed(const char* fitting, const PMString& why)
{
    throw TBError(kTBFittingFailedErr, TemplateKeyText(fitting), why);
}

enum class FrameKind { kText, kGraphic, kNeither };

FrameKind KindOf(IHierarchy* frame, IGraphicFrameData* data)
{
    if (data->GetTextContentUID().IsValid()) return FrameKind::kText;
    return data->HasContent() && frame->GetChildCount() > 0 ? FrameKind::kGraphic : FrameKind::kNeither;
}

InterfacePtr<IGraphicFrameData> FrameDataOf(IHierarchy* frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    if (!data) throw TBError(__FILE__, __LINE__);
    return data;
}

}  // namespace

PMRect::PointIndex TBTemplateFrameFitting::GetAttributeAsPointIndex(ITBPaginationPageItemAttributes* attributes,
                                                                    const char* key)
{
    PMString value;
    if (!attributes || !attributes->GetAttribute(TemplateKey(key), value))
        throw TBError(kTBAttributeMissingErr, TemplateKeyText(key));
    for (const Anchor& anchor : kAnchors)
        if (value == TemplateKey(anchor.fKey)) return anchor.fCode;
    return PMRect::kTopLeft;
}

PMReal TBTemplateFrameFitting::GetAttributeAsReal(ITBPaginationPageItemAttributes* attributes, const char* key)
{
    PMString value;
    if (!attributes || !attributes->GetAttribute(TemplateKey(key), value))
        throw TBError(kTBAttributeMissingErr, TemplateKeyText(key));
    if (value.IsEmpty()) throw TBError(kTBNumberAttributeEmptyErr, TemplateKeyText(key));
    value.SetTranslatable(kFalse);
    // Read as a plain number, no units; what follows it is told apart from no number at all.
    const std::string text = value.GetUTF8String();
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) throw TBError(kTBNumberAttributeNotNumberErr, TemplateKeyText(key), value);
    while (*end == ' ') ++end;
    if (*end) throw TBError(kTBNumberAttributeTrailingErr, TemplateKeyText(key), value);
    return PMReal(number);
}

Transform::TransformOrigin TBTemplateFrameFitting::PointIndexToTransformOrigin(PMRect::PointIndex anchor)
{
    if (anchor < PMRect::kTopCenter || anchor > PMRect::kCenter) return Transform::TransformOrigin::Relative(0.0, 0.0);
    return Transform::TransformOrigin::Relative(ColumnOf(anchor), RowOf(anchor));
}

int32 TBTemplateFrameFitting::PointIndexToFrameFitVariant(PMRect::PointIndex anchor)
{
    static constexpr int32 kVariants[] = {2, 8, 6, 4, 1, 3, 5, 7, 0};
    return anchor >= 0 && anchor <= 8 ? kVariants[anchor] : 0;
}

int32 TBTemplateFrameFitting::PointIndexToAlignContentInFrameCmdData(PMRect::PointIndex anchor)
{
    static constexpr int32 kCodes[] = {1, 3, 7, 5, 0, 2, 8, 6, 4};
    return anchor >= 0 && anchor <= 8 ? kCodes[anchor] : 4;
}

PMReal TBTemplateFrameFitting::GetMinimumFittingDepth(const UIDRef& frame, ITBProductGroupWrapper* product)
{
    return GetMinOrMaxFittingDepth(frame, product, kMinimumDepth);
}

PMReal TBTemplateFrameFitting::GetMaximumFittingDepth(const UIDRef& frame, ITBProductGroupWrapper* product)
{
    return GetMinOrMaxFittingDepth(frame, product, kMaximumDepth);
}

PMReal TBTemplateFrameFitting::GetMinOrMaxFittingDepth(const UIDRef& frame, ITBProductGroupWrapper* product,
                                                       int16 number)
{
    const bool maximum = number == kMaximumDepth;
    return LengthAttribute(frame, product, number, maximum ? kNoMaximumDepth : PMReal(0.0),
                           maximum ? "0x92100kTBMaxHeightStringKey" : "0x92100kTBMinHeightStringKey");
}

void TBTemplateFrameFitting::GetMaxAndMinFittingDepth(const UIDRef& frame, PMReal& max, PMReal& min,
                                                      ITBProductGroupWrapper* product)
{
    max = GetMaximumFittingDepth(frame, product);
    min = GetMinimumFittingDepth(frame, product);
    if (max < min)
        throw TBError(kTBFittingDepthLimitsErr, TemplateKeyText("0x92100kTBMaxHeightStringKey"),
                      TemplateKeyText("0x92100kTBMinHeightStringKey"));
}

PMReal TBTemplateFrameFitting::GetFittingMultiple(const UIDRef& frame, ITBProductGroupWrapper* product)
{
    return LengthAttribute(frame, product, kFittingMultiple, PMReal(0.0),
                           "0x92100kTBPaginationRoundToNearesetStringKey");
}

PMReal TBTemplateFrameFitting::GetFrameWidth(const UIDRef& frame)
{
    return FrameBounds(frame).Width();
}

PMReal TBTemplateFrameFitting::GetFrameHeight(const UIDRef& frame)
{
    return FrameBounds(frame).Height();
}

ErrorCode TBTemplateFrameFitting::SetFrameHeight(const UIDRef& frame, const PMReal& height, PMString& error,
                                                 PMRect::PointIndex anchor)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy) throw TBError(__FILE__, __LINE__);
    return ResizeFrame(frame, PointIndexToTransformOrigin(anchor), Geometry::ResizeValue::ToHeight(height), error);
}

ErrorCode TBTemplateFrameFitting::SetFrameWidth(const UIDRef& frame, const PMReal& width, PMString& error)
{
    const PMRect bounds = FrameBounds(frame);
    if (bounds.Width() == width) return kSuccess;
    return ResizeFrame(frame, Transform::TransformOrigin::At(bounds.GetPoint(PMRect::kCenter)),
                       Geometry::ResizeValue::ToWidth(width), error);
}

ErrorCode TBTemplateFrameFitting::SetFrameWidth2(const UIDRef& frame, const PMReal& width, PMString& error,
                                                 PMRect::PointIndex anchor)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy) throw TBError(__FILE__, __LINE__);
    return ResizeFrame(frame, PointIndexToTransformOrigin(anchor), Geometry::ResizeValue::ToWidth(width), error);
}

void TBTemplateFrameFitting::GetValueFromField(const PMString& fieldName, ITBField* field, PMReal& value)
{
    PMString text = field ? field->GetFormattedContent() : PMString();
    text.SetTranslatable(kFalse);
    StripUserDecimal(text);
    value = ConvertWithSessionUnits(text);
    if (value == PMReal(-1.0)) throw TBError(kTBFieldValueNotALengthErr, fieldName, text);
}

void TBTemplateFrameFitting::StripUserDecimal(PMString& text)
{
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    if (!environment) return;
    PMString separator = environment->GetDecimalSeparator();
    separator.SetTranslatable(kFalse);
    int32 at = separator.IsEmpty() ? -1 : text.IndexOfString(separator);
    if (at < 0) {
        separator = PMString("localizedDecimal");
        separator.Translate();
        separator.SetTranslatable(kFalse);
        at = separator.IsEmpty() ? -1 : text.IndexOfString(separator);
    }
    if (at < 0) return;
    const PMString before = text.Substring(0, at);
    bool conversionError = false;
    if (!before.IsEmpty()) before.GetAsNumber(&conversionError);
    if (conversionError) return;
    text.Remove(at, separator.CharCount());
    text.Insert(PMString(".", PMString::kDontTranslateDuringCall), at);
}

PMReal TBTemplateFrameFitting::ConvertWithSessionUnits(const PMString& text)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IMeasurementSystem> system(
        session ? static_cast<IMeasurementSystem*>(session->QueryInterface(IID_IMEASUREMENTSYSTEM)) : nullptr);
    if (!system) throw TBError(__FILE__, __LINE__);
    PMReal value(-1.0);
    for (int32 index = 0; index < system->GetNumberOfUnits() && value == PMReal(-1.0); ++index) {
        const IUnitOfMeasure* unit = system->GetUnitOfMeasure(index);
        if (!unit) throw TBError(__FILE__, __LINE__);
        if (!unit->StringToPoints(text, value)) value = PMReal(-1.0);
    }
    return value;
}

namespace {

// The fitting-field attribute's text: 0x53536 when absent, 0x53535 when empty and `refuseEmpty`.
PMString FittingFieldAttribute(IHierarchy* frame, bool refuseEmpty)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    InterfacePtr<ITBPageItemData> tagData(frame, IID_ITBPAGEITEMDATA);
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    if (!attributes || !tagData || !data) throw TBError(__FILE__, __LINE__);
    using Attributes = ITBPaginationPageItemAttributes;
    PMString name;
    if (!attributes->GetAttribute(TemplateKey(Attributes::kFittingFieldKey), name))
        throw TBError(kTBAttributeMissingErr, TemplateKeyText(Attributes::kFittingFieldKey));
    if (refuseEmpty && name.IsEmpty()) throw TBError(kTBFittingFieldsEmptyErr);
    return name;
}

ITBField* FirstRecordsField(ITBProductGroupWrapper* product, const PMString& name, const PMString& named)
{
    ITBProductGroupWrapper* record = product ? product->GetFirstRecordWrapper() : nullptr;
    if (!record) throw TBError(__FILE__, __LINE__);
    ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(name);
    if (!field) throw TBError(kTBFittingFieldNotFoundErr, named);
    return field;
}

PMString StrippedContent(ITBField* field)
{
    PMString text = field->GetFormattedContent();
    text.SetTranslatable(kFalse);
    TBTemplateFrameFitting::StripUserDecimal(text);
    return text;
}

void FitWidthFromField(const PMString& name, IHierarchy* frame, ITBProductGroupWrapper* product, bool refuseEmpty)
{
    const PMString attribute = FittingFieldAttribute(frame, refuseEmpty);
    ITBField* field = FirstRecordsField(product, name, attribute);
    const PMString text = StrippedContent(field);
    const PMReal width = TBTemplateFrameFitting::ConvertWithSessionUnits(text);
    if (width == PMReal(-1.0)) throw TBError(kTBFieldValueNotALengthErr, attribute, text);
    PMString error;
    if (TBTemplateFrameFitting::SetFrameWidth(::GetUIDRef(frame), width, error) != kSuccess)
        FittingFailed(ITBPaginationPageItemAttributes::kFittingFrameDepthToContentDepth, error);
}

}  // namespace

void TBTemplateFrameFitting::FitFrameToFieldDepth(IHierarchy* frame, ITBProductGroupWrapper* product,
                                                  PMRect::PointIndex anchor) const
{
    const PMString name = FittingFieldAttribute(frame, true);
    ITBField* field = FirstRecordsField(product, name, name);
    const PMString text = StrippedContent(field);
    int32 at = text.IndexOfString(PMString(" x ", PMString::kDontTranslateDuringCall));
    if (at < 0) at = text.IndexOfString(PMString(" X ", PMString::kDontTranslateDuringCall));
    const PMString widthText = at >= 0 ? text.Substring(0, at) : PMString();
    const PMString depthText = at >= 0 ? text.Substring(at + 3) : text;
    const PMReal depth = ConvertWithSessionUnits(depthText);
    if (depth == PMReal(-1.0)) throw TBError(kTBFieldValueNotALengthErr, name, depthText);
    const UIDRef ref = ::GetUIDRef(frame);
    PMString error;
    using Attributes = ITBPaginationPageItemAttributes;
    if (SetFrameHeight(ref, depth, error, anchor) != kSuccess)
        FittingFailed(Attributes::kFittingFrameDepthToContentDepth, error);
    if (widthText.IsEmpty()) return;
    const PMReal width = ConvertWithSessionUnits(widthText);
    if (width == PMReal(-1.0)) throw TBError(kTBFieldValueNotALengthErr, name, field->GetFormattedContent());
    if (SetFrameWidth2(ref, width, error, anchor) != kSuccess)
        FittingFailed(Attributes::kFittingFrameDepthToContentDepth, error);
}

void TBTemplateFrameFitting::FitFrameToFieldWidth(const PMString& name, IHierarchy* frame,
                                                  ITBProductGroupWrapper* product, PMRect::PointIndex) const
{
    FitWidthFromField(name, frame, product, true);
}

void TBTemplateFrameFitting::FitFrameToFieldWidth2(const PMString& name, IHierarchy* frame,
                                                   ITBProductGroupWrapper* product, PMRect::PointIndex) const
{
    FitWidthFromField(name, frame, product, false);
}

bool16 TBTemplateFrameFitting::GetAttributeAsPoints(ITBPaginationPageItemAttributes* attributes, const char* key,
                                                    int16 type, PMReal& value)
{
    value = PMReal(-1.0);
    PMString text;
    if (!attributes || !attributes->GetAttribute(TemplateKey(key), text))
        throw TBError(kTBAttributeMissingErr, TemplateKeyText(key));
    text.SetTranslatable(kFalse);
    text.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    if (text.IsEmpty()) return kFalse;
    IDataBase* database = ::GetDataBase(attributes);
    if (TBStringUtils::ConvertStringToPoints(text, value, type, database) != kSuccess)
        throw TBError(kTBNumberAttributeNotNumberErr, TemplateKeyText(key), text);
    return kTrue;
}

ITBField* TBTemplateFrameFitting::FindField(const PMString& name, ITBProductGroupWrapper* product, int16)
{
    return product ? product->GetFieldByName(name) : nullptr;
}

bool16 TBTemplateFrameFitting::ActionSendToBack(IHierarchy* item)
{
    Utils<ITBCommands> commands;
    if (!commands || !item) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> command(commands->QuerySendToBackCmd(::GetUIDRef(item)));
    if (!command) throw TBError(__FILE__, __LINE__);
    PMString error;
    if (commands->ProcessCommand(command, kFalse, &error) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    return kTrue;
}

void TBTemplateFrameFitting::_ApplyPrePopulateFitting(ITBPaginationPageItemAttributes* attributes, IHierarchy* frame,
                                                      ITBProductGroupWrapper* product) const
{
    const PMRect::PointIndex anchor = GetAttributeAsPointIndex(attributes, kAnchorKey);
    PMString value;
    if (!attributes->GetAttribute(TemplateKey(ITBPaginationPageItemAttributes::kFittingKey), value)) return;
    if (IsFitting(value, ITBPaginationPageItemAttributes::kFittingFrameDepthToFieldDepth))
        FitFrameToFieldDepthWidth(frame, product, anchor);
    if (fUsageContext != 2 || !IsFitting(value, ITBPaginationPageItemAttributes::kFittingPageFlow)) return;
    const UIDRef ref = ::GetUIDRef(frame);
    const PMReal minimum = GetMinimumFittingDepth(ref, product);
    if (!(minimum > PMReal(0.0))) return;
    PMString error;
    if (SetFrameHeight(ref, minimum, error, anchor) != kSuccess)
        FittingFailed(ITBPaginationPageItemAttributes::kFittingFrameDepthToContentDepth, error);
}

bool16 TBTemplateFrameFitting::_ApplyFitting(const PMString& value, ITBPaginationPageItemAttributes* attributes,
                                             IGraphicFrameData* frameData, IHierarchy* frame,
                                             ITBProductGroupWrapper* product, bool16 reapplyAlignment) const
{
    const bool graphic = frameData && !frameData->GetTextContentUID().IsValid();
    bool fitted = false;
    const PMRect::PointIndex anchor = GetAttributeAsPointIndex(attributes, kAnchorKey);
    using Attributes = ITBPaginationPageItemAttributes;
    if (IsFitting(value, Attributes::kFittingFrameDepthToFieldDepth)) {
        PMString field;
        if (attributes->GetAttribute(TemplateKey(Attributes::kFittingFieldKey), field) &&
            field == TemplateKey("TEST")) {
            FitFrameToContent(frame, anchor, product);
            FitFrameToFieldDepthWidth(frame, product, anchor);
        }
    } else if (IsFitting(value, kFittingFrameWH)) {
        FitFrameToContentWH(frame, anchor, product);
        fitted = true;
    } else if (IsFitting(value, kFittingFrameToContent)) {
        FitFrameToContent(frame, anchor, product);
        fitted = true;
    } else if (IsFitting(value, kFittingContentToFrame)) {
        const PMReal minSize = GetAttributeAsReal(attributes, kMinimumTextSizeKey);
        const PMReal maxSize = GetAttributeAsReal(attributes, kMaximumTextSizeKey);
        const PMReal minScale = GetAttributeAsReal(attributes, kMinimumTextHScaleKey);
        const PMReal maxScale = GetAttributeAsReal(attributes, kMaximumTextHScaleKey);
        FitContentToFrame(frame, minSize, maxSize, minScale, maxScale);
    } else if (IsFitting(value, Attributes::kFittingFrameDepthToContentDepth)) {
        FitFrameToContentVertically(frame, anchor, product, kFalse);
        fitted = true;
    } else if (IsFitting(value, kFittingFrameWidthToContentWidth)) {
        FitFrameToContentHorizontally(frame, anchor, product);
        fitted = true;
    } else if (IsFitting(value, Attributes::kFittingPageFlow)) {
        if (fUsageContext == 0 || fUsageContext == 1) {
            FitFrameToContentVertically(frame, anchor, product, kTrue);
            fitted = true;
        }
    }
    if (reapplyAlignment && graphic && fitted && product) ReapplyAlignmentPictureOption(frame, product);
    return kTrue;
}

void TBTemplateFrameFitting::FitFrameToFieldDepthWidth(IHierarchy* frame, ITBProductGroupWrapper* product,
                                                       PMRect::PointIndex anchor) const
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    InterfacePtr<ITBPageItemData> tagData(frame, IID_ITBPAGEITEMDATA);
    if (!attributes || !tagData) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    if (!data) return;
    using Attributes = ITBPaginationPageItemAttributes;
    PMString depthField, widthField;
    if (!attributes->GetAttribute(TemplateKey(Attributes::kFittingFieldKey), depthField))
        throw TBError(kTBAttributeMissingErr, TemplateKeyText(Attributes::kFittingFieldKey));
    ITBProductGroupWrapper* record = product ? product->GetFirstRecordWrapper() : nullptr;
    if (!record) throw TBError(__FILE__, __LINE__);
    if (!attributes->GetAttribute(TemplateKey(Attributes::kFittingFieldWidthKey), widthField))
        throw TBError(kTBAttributeMissingErr, TemplateKeyText(Attributes::kFittingFieldWidthKey));
    if (depthField.IsEmpty() && widthField.IsEmpty()) throw TBError(kTBFittingFieldsEmptyErr);
    const UIDRef ref = ::GetUIDRef(frame);
    PMString error;
    for (const bool depth : {true, false}) {
        const PMString& name = depth ? depthField : widthField;
        if (name.IsEmpty()) continue;
        ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(name);
        if (!field) throw TBError(kTBFittingFieldNotFoundErr, name);
        PMReal value = 0.0;
        GetValueFromField(name, field, value);
        const ErrorCode result =
            depth ? SetFrameHeight(ref, value, error, anchor) : SetFrameWidth2(ref, value, error, anchor);
        if (result != kSuccess) FittingFailed(Attributes::kFittingFrameDepthToContentDepth, error);
    }
}

void TBTemplateFrameFitting::FitFrameToContent(IHierarchy* frame, PMRect::PointIndex anchor,
                                               ITBProductGroupWrapper* product) const
{
    InterfacePtr<IGraphicFrameData> data = FrameDataOf(frame);
    const UIDRef ref = ::GetUIDRef(frame);
    PMString error;
    ErrorCode result = kSuccess;
    switch (KindOf(frame, data)) {
        case FrameKind::kText:
            result = FitTextFrameToContent(ref, error, anchor, product);
            break;
        case FrameKind::kGraphic:
            result = FitGraphicFrameToContent(ref, error, anchor, product);
            break;
        case FrameKind::kNeither:
            return;
    }
    if (result != kSuccess) FittingFailed(kFittingFrameToContent, error);
}

void TBTemplateFrameFitting::FitFrameToContentWH(IHierarchy* frame, PMRect::PointIndex anchor,
                                                 ITBProductGroupWrapper* product) const
{
    InterfacePtr<IGraphicFrameData> data = FrameDataOf(frame);
    const UIDRef ref = ::GetUIDRef(frame);
    PMString error;
    ErrorCode result = kSuccess;
    switch (KindOf(frame, data)) {
        case FrameKind::kText:
            result = FitTextFrameToContentWH(ref, error, anchor);
            break;
        case FrameKind::kGraphic:
            result = FitGraphicFrameToContent(ref, error, anchor, product);
            break;
        case FrameKind::kNeither:
            return;
    }
    if (result != kSuccess) FittingFailed(kFittingFrameToContent, error);
}

void TBTemplateFrameFitting::FitFrameToContentVertically(IHierarchy* frame, PMRect::PointIndex anchor,
                                                         ITBProductGroupWrapper* product, bool16 pageFlow) const
{
    InterfacePtr<IGraphicFrameData> data = FrameDataOf(frame);
    const UIDRef ref = ::GetUIDRef(frame);
    PMString error;
    ErrorCode result = kSuccess;
    switch (KindOf(frame, data)) {
        case FrameKind::kText:
            result = FitTextFrameToContentVertically(ref, pageFlow, error, anchor, product);
            break;
        case FrameKind::kGraphic:
            result = FitGraphicFrameToContentVorH(ref, error, anchor, product, kVertical);
            break;
        case FrameKind::kNeither:
            return;
    }
    if (result != kSuccess) FittingFailed(ITBPaginationPageItemAttributes::kFittingFrameDepthToContentDepth, error);
}

void TBTemplateFrameFitting::FitFrameToContentHorizontally(IHierarchy* frame, PMRect::PointIndex anchor,
                                                           ITBProductGroupWrapper* product) const
{
    InterfacePtr<IGraphicFrameData> data = FrameDataOf(frame);
    const UIDRef ref = ::GetUIDRef(frame);
    PMString error;
    ErrorCode result = kSuccess;
    switch (KindOf(frame, data)) {
        case FrameKind::kText: {
            const double column = ColumnOf(anchor);
            const int32 code = column == 0.0   ? PMRect::kLeftCenter
                               : column == 1.0 ? PMRect::kRightCenter
                                               : PMRect::kCenter;
            result = FitTextFrameToContentWH(ref, error, code);
            break;
        }
        case FrameKind::kGraphic:
            result = FitGraphicFrameToContentVorH(ref, error, anchor, product, kHorizontal);
            break;
        case FrameKind::kNeither:
            return;
    }
    if (result != kSuccess) FittingFailed(kFittingFrameWidthToContentWidth, error);
}

ErrorCode TBTemplateFrameFitting::FitTextFrameToContent(const UIDRef& frame, PMString& error, PMRect::PointIndex anchor,
                                                        ITBProductGroupWrapper* product)
{
    TBFitBoxToText fit(frame, TBFitBoxToText::kFitSingleLine, PointIndexToTransformOrigin(anchor));
    PMReal max, min;
    GetMaxAndMinFittingDepth(frame, max, min, product);
    fit.SetMaxHeight(max);
    fit.SetMinHeight(min);
    int16 canFit = 0;
    ErrorCode result = fit.CanFit(canFit, error);
    if (result == kSuccess && canFit) result = fit.Fit(error);
    return result;
}

ErrorCode TBTemplateFrameFitting::FitTextFrameToContentVertically(const UIDRef& frame, bool16 pageFlow, PMString& error,
                                                                  PMRect::PointIndex anchor,
                                                                  ITBProductGroupWrapper* product)
{
    TBFitBoxToText fit(frame, pageFlow ? TBFitBoxToText::kFitOnlyWhenOverset : 0, PointIndexToTransformOrigin(anchor));
    PMReal max, min;
    GetMaxAndMinFittingDepth(frame, max, min, product);
    fit.SetMaxHeight(max);
    fit.SetMinHeight(min);
    fit.SetFittingMultiple(GetFittingMultiple(frame, product));
    int16 canFit = 0;
    ErrorCode result = fit.CanFit(canFit, error);
    if (result == kSuccess && canFit) result = fit.Fit(error);
    return result;
}

ErrorCode TBTemplateFrameFitting::FitTextFrameToContentWH(const UIDRef& frame, PMString& error, int32 code)
{
    const bool centred = code == PMRect::kTopCenter || code == PMRect::kBottomCenter || code == PMRect::kCenter;
    const PMReal height = centred ? GetFrameHeight(frame) : PMReal(0.0);
    Utils<ITBCommands> commands;
    if (!commands) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> fit(commands->QueryFitFrameToContentCmd(frame));
    if (!fit) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IBoolData> option(fit, IID_IFITFRAMETOCONTENTOPTION);
    InterfacePtr<IIntData> variant(fit, IID_IINTDATA);
    if (!option || !variant) throw TBError(__FILE__, __LINE__);
    option->Set(kFalse);
    variant->Set(PointIndexToFrameFitVariant(static_cast<PMRect::PointIndex>(code)));
    const ErrorCode result = commands->ProcessCommand(fit, kFalse, &error);
    if (result != kSuccess || !centred) return result;
    // A centred anchor changes the width only: the height goes back to what it was.
    return ResizeFrame(frame, Transform::TransformOrigin::Relative(0.5, 0.0), Geometry::ResizeValue::ToHeight(height),
                       error);
}

ErrorCode TBTemplateFrameFitting::FitGraphicFrameToContent(const UIDRef& frame, PMString& error,
                                                           PMRect::PointIndex anchor, ITBProductGroupWrapper*)
{
    Utils<ITBCommands> commands;
    Utils<ITBGraphicUtils> graphics;
    if (!commands || !graphics) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> fit(commands->QueryFitFrameToContentCmd(frame));
    if (!fit) throw TBError(__FILE__, __LINE__);
    UIDRef content;
    if (!graphics->GetContentUIDRef(frame, content)) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> align(
        commands->QueryAlignContentInFrameCmd(content, PointIndexToAlignContentInFrameCmdData(anchor)));
    if (!align) throw TBError(__FILE__, __LINE__);
    const ErrorCode aligned = commands->ProcessCommand(align, kFalse, &error);
    if (aligned != kSuccess) return aligned;
    return commands->ProcessCommand(fit, kFalse, &error);
}

ErrorCode TBTemplateFrameFitting::FitGraphicFrameToContentVorH(const UIDRef& frame, PMString& error,
                                                               PMRect::PointIndex anchor,
                                                               ITBProductGroupWrapper* product,
                                                               eFittingDirection direction)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() < 1) throw TBError(__FILE__, __LINE__);
    const UIDRef content(frame.GetDataBase(), hierarchy->GetChildUID(0));
    InterfacePtr<IGeometry> geometry(content, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(content, IID_ITRANSFORM);
    if (!geometry || !transform) throw TBError(__FILE__, __LINE__);
    const PMRect box = geometry->GetPathBoundingBox(transform->GetInnerToParentMatrix());
    PMRect bounds = FrameBounds(frame);
    PMReal max, min;
    GetMaxAndMinFittingDepth(frame, max, min, product);
    const PMReal multiple = GetFittingMultiple(frame, product);
    if (direction == kHorizontal) {
        bounds.Right() = bounds.Left() + RoundUpToMultiple(box.Width(), multiple);
        if (bounds.Width() == GetFrameWidth(frame)) return kSuccess;
        return ResizeFrame(frame, Transform::TransformOrigin::Relative(ColumnOf(anchor), 0.0),
                           Geometry::ResizeValue::ToWidth(bounds.Width()), error);
    }
    bounds.Bottom() = bounds.Top() + RoundUpToMultiple(box.Height(), multiple);
    if (bounds.Height() > max) bounds.Bottom() = bounds.Top() + max;
    if (bounds.Height() < min) bounds.Bottom() = bounds.Top() + min;
    if (bounds.Height() == GetFrameHeight(frame)) return kSuccess;
    return ResizeFrame(frame, Transform::TransformOrigin::Relative(0.0, RowOf(anchor)),
                       Geometry::ResizeValue::ToHeight(bounds.Height()), error);
}

void TBTemplateFrameFitting::FitContentToFrame(IHierarchy* frame, const PMReal& minSize, const PMReal& maxSize,
                                               const PMReal& minHScale, const PMReal& maxHScale)
{
    InterfacePtr<IGraphicFrameData> data = FrameDataOf(frame);
    if (!data->GetTextContentUID().IsValid()) return;
    const UIDRef text(::GetDataBase(frame), data->GetTextContentUID());
    PMString error;
    if (!TBTextFitting::FitTextToBoxWithConstraints(text, minSize, maxSize, minHScale, maxHScale, &error))
        FittingFailed(kFittingContentToFrame, error);
}

void TBTemplateFrameFitting::ReapplyAlignmentPictureOption(IHierarchy* frame, ITBProductGroupWrapper* product)
{
    InterfacePtr<ITBPageItemData> tagData(frame, IID_ITBPAGEITEMDATA);
    if (!tagData || !product) return;
    ITBField* field = product->GetFieldByNameIgnoringWhiteSpace(tagData->GetFieldName());
    if (!field) return;
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) throw TBError(__FILE__, __LINE__);
    Utils<ITBGraphicUtils> graphics;
    Utils<ITBImageFieldImport> images;
    Utils<ITBCommands> commands;
    if (!graphics || !images || !commands) throw TBError(__FILE__, __LINE__);
    UIDRef content;
    if (!graphics->GetContentUIDRef(::GetUIDRef(frame), content)) return;
    InterfacePtr<ICommand> align(images->QueryAlignCommand(definition->GetPictureOptions(), content));
    if (!align) return;
    PMString error;
    if (commands->ProcessCommand(align, kFalse, &error) != kSuccess) throw TBError(kTBRealignPictureErr, error);
}
