#pragma once
// Sizing a product template's frames to what they were populated with, as their pagination
// attributes ask: the depth (or width, or both) fitted to the text or picture, kept between
// a minimum and a maximum depth and rounded up to a multiple, about the anchor point the
// frame names; or the depth and width taken from field values; or the text scaled to the
// frame. Limits may be lengths with units or field commands that compute them. Every change
// is an undoable host command; a failure raises a TBError and leaves the resizes the same
// operation made before it (text fitting takes its own back).

#include "ITBProductStyle.h"

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "layout/TransformTypes.h"

class IGraphicFrameData;
class IHierarchy;
class ITBField;
class ITBPaginationPageItemAttributes;
class ITBProductGroupWrapper;

class TBTemplateFrameFitting {
public:
    // Keys of the attributes read here and the fitting values.
    static constexpr const char* kAnchorKey = "0x92100kTBAnchorPointStringKey";
    static constexpr const char* kFittingFrameWH = "0x92100kFittingAttributeValueFrameWH";
    static constexpr const char* kFittingFrameToContent = "0x92100kFittingAttributeValueFrameToContent";
    static constexpr const char* kFittingContentToFrame = "0x92100kFittingAttributeValueContentToFrame";
    static constexpr const char* kFittingFrameWidthToContentWidth =
        "0x92100kFittingAttributeValueFrameWidthToContentWidth";
    static constexpr const char* kMinimumTextSizeKey = "0x92100kMinimumTextSizeAttributeStringKey";
    static constexpr const char* kMaximumTextSizeKey = "0x92100kMaximumTextSizeAttributeStringKey";
    static constexpr const char* kMinimumTextHScaleKey = "0x92100kMinimumTextHScaleAttributeStringKey";
    static constexpr const char* kMaximumTextHScaleKey = "0x92100kMaximumTextHScaleAttributeStringKey";
    // The numbered attributes of the depth limits and the rounding multiple.
    static constexpr int16 kMinimumDepth = 42;
    static constexpr int16 kMaximumDepth = 43;
    static constexpr int16 kFittingMultiple = 44;
    // The maximum depth that stands for none.
    static const PMReal kNoMaximumDepth;

    explicit TBTemplateFrameFitting(ITBProductStyle::eUsageContext context) : fUsageContext(context) {}

    // Before the frame is populated: its depth and width from fields, or (in usage context 2)
    // a page-flow frame at its minimum depth. Raises 341302 for a frame without anchor.
    void _ApplyPrePopulateFitting(ITBPaginationPageItemAttributes* attributes, IHierarchy* frame,
                                  ITBProductGroupWrapper* product) const;
    // After: the frame (or its text) fitted as `fittingValue` says, the picture put back
    // where its field's options place it when `reapplyAlignment`. True.
    bool16 _ApplyFitting(const PMString& fittingValue, ITBPaginationPageItemAttributes* attributes,
                         IGraphicFrameData* frameData, IHierarchy* frame, ITBProductGroupWrapper* product,
                         bool16 reapplyAlignment) const;

    static PMRect::PointIndex GetAttributeAsPointIndex(ITBPaginationPageItemAttributes* attributes, const char* key);
    static PMReal GetAttributeAsReal(ITBPaginationPageItemAttributes* attributes, const char* key);
    static Transform::TransformOrigin PointIndexToTransformOrigin(PMRect::PointIndex anchor);
    static int32 PointIndexToFrameFitVariant(PMRect::PointIndex anchor);
    static int32 PointIndexToAlignContentInFrameCmdData(PMRect::PointIndex anchor);

    // In points; the limits' texts may hold field commands run for the product's first field.
    static PMReal GetMinimumFittingDepth(const UIDRef& frame, ITBProductGroupWrapper* product);
    static PMReal GetMaximumFittingDepth(const UIDRef& frame, ITBProductGroupWrapper* product);
    static PMReal GetMinOrMaxFittingDepth(const UIDRef& frame, ITBProductGroupWrapper* product, int16 number);
    // Raises 341392 when the maximum lies below the minimum.
    static void GetMaxAndMinFittingDepth(const UIDRef& frame, PMReal& max, PMReal& min,
                                         ITBProductGroupWrapper* product);
    static PMReal GetFittingMultiple(const UIDRef& frame, ITBProductGroupWrapper* product);

    // Of the frame's outer stroke bounds in pasteboard coordinates.
    static PMReal GetFrameWidth(const UIDRef& frame);
    static PMReal GetFrameHeight(const UIDRef& frame);
    // The height alone, about the anchor (issued even when it is the height already); the
    // width alone about the frame's centre, only when it differs; the width alone about the
    // anchor. 0, or the host's code with its text in `error`.
    static ErrorCode SetFrameHeight(const UIDRef& frame, const PMReal& height, PMString& error,
                                    PMRect::PointIndex anchor);
    static ErrorCode SetFrameWidth(const UIDRef& frame, const PMReal& width, PMString& error);
    static ErrorCode SetFrameWidth2(const UIDRef& frame, const PMReal& width, PMString& error,
                                    PMRect::PointIndex anchor);
    // The field's formatted content as a length in points, its first decimal separator read
    // as a point; 0x53537 when no unit of the session reads it.
    static void GetValueFromField(const PMString& fieldName, ITBField* field, PMReal& value);
    // The first system decimal separator (or the interface's decimal symbol) becomes ".",
    // when what comes before it is a number or nothing.
    static void StripUserDecimal(PMString& text);
    // The first unit of the session that reads the text decides; -1 when none does (so a
    // measurement of exactly -1 points counts as none too).
    static PMReal ConvertWithSessionUnits(const PMString& text);

    // The depth, or "width x depth", of the field the fitting-field attribute names.
    void FitFrameToFieldDepth(IHierarchy* frame, ITBProductGroupWrapper* product, PMRect::PointIndex anchor) const;
    // The width from the field `name` about the frame's centre; the second form does not
    // refuse an empty fitting-field attribute.
    void FitFrameToFieldWidth(const PMString& name, IHierarchy* frame, ITBProductGroupWrapper* product,
                              PMRect::PointIndex anchor) const;
    void FitFrameToFieldWidth2(const PMString& name, IHierarchy* frame, ITBProductGroupWrapper* product,
                               PMRect::PointIndex anchor) const;
    // False (value -1) for an attribute of blanks; 0x53536 when absent, 0x5353E when no length.
    static bool16 GetAttributeAsPoints(ITBPaginationPageItemAttributes* attributes, const char* key, int16 type,
                                       PMReal& value);
    static ITBField* FindField(const PMString& name, ITBProductGroupWrapper* product, int16 unused = 0);
    // False when the host refused to send the item to the back.
    static bool16 ActionSendToBack(IHierarchy* item);

    void FitFrameToFieldDepthWidth(IHierarchy* frame, ITBProductGroupWrapper* product, PMRect::PointIndex anchor) const;
    void FitFrameToContent(IHierarchy* frame, PMRect::PointIndex anchor, ITBProductGroupWrapper* product) const;
    void FitFrameToContentWH(IHierarchy* frame, PMRect::PointIndex anchor, ITBProductGroupWrapper* product) const;
    void FitFrameToContentVertically(IHierarchy* frame, PMRect::PointIndex anchor, ITBProductGroupWrapper* product,
                                     bool16 pageFlow) const;
    void FitFrameToContentHorizontally(IHierarchy* frame, PMRect::PointIndex anchor,
                                       ITBProductGroupWrapper* product) const;

    static ErrorCode FitTextFrameToContent(const UIDRef& frame, PMString& error, PMRect::PointIndex anchor,
                                           ITBProductGroupWrapper* product);
    static ErrorCode FitTextFrameToContentWH(const UIDRef& frame, PMString& error, int32 anchorCode);
    static ErrorCode FitTextFrameToContentVertically(const UIDRef& frame, bool16 pageFlow, PMString& error,
                                                     PMRect::PointIndex anchor, ITBProductGroupWrapper* product);
    static ErrorCode FitGraphicFrameToContent(const UIDRef& frame, PMString& error, PMRect::PointIndex anchor,
                                              ITBProductGroupWrapper* product);
    enum eFittingDirection : int32 { kVertical = 0, kHorizontal = 1 };
    static ErrorCode FitGraphicFrameToContentVorH(const UIDRef& frame, PMString& error, PMRect::PointIndex anchor,
                                                  ITBProductGroupWrapper* product, eFittingDirection direction);

    static void FitContentToFrame(IHierarchy* frame, const PMReal& minSize, const PMReal& maxSize,
                                  const PMReal& minHScale, const PMReal& maxHScale);
    static void ReapplyAlignmentPictureOption(IHierarchy* frame, ITBProductGroupWrapper* product);

private:
    ITBProductStyle::eUsageContext fUsageContext;
};
