// The record's fields that follow the placed image of a tagged frame: offsets, scale and
// rotation written back from the document.

#include "TBGraphicUtils.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBPictureOptions.h"

#include "base/PMMatrix.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "layout/IGeometry.h"
#include "layout/ITransform.h"
#include "layout/TransformUtils.h"
#include "objectmodel/InterfacePtr.h"

namespace {

PMRect PasteboardBoundsOfRelatedItem(const UIDRef& item)
{
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? geometry->GetPathBoundingBox(::InnerToPasteboardMatrix(geometry)) : PMRect();
}

// A measure as the fields keep it: a plain decimal number, at most two decimals.
PMString RelatedFieldNumber(const PMReal& value)
{
    return PMString::AsNumber(value, 2, kFalse, kTrue);
}

// Writes `text` into the record's field `name` when it differs; a key field is refused.
void WriteRelatedField(ITBRecord* record, const PMString& name, const PMString& text, int16& changed, int16& keyAttempt)
{
    if (name.IsEmpty()) return;
    ITBField* target = record->GetFieldByName(name);
    if (!target || target->GetContent() == text) return;
    const ITBFieldDefinition* definition = target->GetFieldDefinition();
    if (definition && definition->IsKeyField()) {
        keyAttempt = kTrue;
        return;
    }
    target->SetContent(text, ITBField::kContentSourceRelatedFields, record);
    changed = kTrue;
}

}  // namespace

bool16 TBGraphicUtils::UpdateFieldsReleatedToPictureContent(ITBRecord* record, ITBField* field, const UIDRef& frame,
                                                            int16& changed, int16& keyAttempt)
{
    changed = kFalse;
    keyAttempt = kFalse;
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    UIDRef content;
    if (!record || !definition || !GetContentUIDRef(frame, content)) return kFalse;
    InterfacePtr<ITransform> transform(content, IID_ITRANSFORM);
    if (!transform) return kFalse;
    const TBPictureOptions& options = definition->GetPictureOptions();
    const PMRect image = PasteboardBoundsOfRelatedItem(content);
    const PMRect box = PasteboardBoundsOfRelatedItem(frame);
    WriteRelatedField(record, options.GetImageXOffset(), RelatedFieldNumber(image.Left() - box.Left()), changed,
                      keyAttempt);
    WriteRelatedField(record, options.GetImageYOffset(), RelatedFieldNumber(image.Top() - box.Top()), changed,
                      keyAttempt);
    const PMMatrix matrix = transform->GetInnerToParentMatrix();
    if (options.GetImageScale() == TBPictureOptions::kScaleFieldSpecified) {
        WriteRelatedField(record, options.GetScaleField(), RelatedFieldNumber(matrix.GetXScale() * 100.0), changed,
                          keyAttempt);
        WriteRelatedField(record, options.GetScaleVField(), RelatedFieldNumber(matrix.GetYScale() * 100.0), changed,
                          keyAttempt);
    }
    WriteRelatedField(record, options.GetRotationField(), RelatedFieldNumber(matrix.GetRotationAngle()), changed,
                      keyAttempt);
    return kTrue;
}
