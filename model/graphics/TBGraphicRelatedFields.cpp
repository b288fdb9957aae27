// The record's fields that follow the placed image of a tagged frame: offsets, scale and
// rotation written back from the document.

#include "TBGraphicUtils.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBPictureOptions.h"
#include "TBStringUtils.h"

#include "base/PMMatrix.h"
#include "base/PMString.h"
#include "layout/ITransform.h"
#include "objectmodel/InterfacePtr.h"

#include <cmath>

namespace {

// The record's field of that name; none for an empty name.
ITBField* RelatedFieldNamed(ITBRecord* record, const PMString& name)
{
    // An empty name means the option is not set, so no lookup is made; the update helpers accept
    // the resulting null and do nothing.
    return name.IsEmpty() ? nullptr : record->GetFieldByName(name);
}

// An offset in the unit the field's content is written in, with its decimal separator.
void UpdateOffsetField(ITBRecord* record, ITBField* target, PMReal offset, bool16 horizontal, IDataBase* db,
                       int16& updated, int16& blocked)
{
    if (!target) return;
    const ITBFieldDefinition* definition = target->GetFieldDefinition();
    PMString separator = definition ? definition->GetImportDecimalSeparator() : PMString();
    PMString text;
    // The field's present content is passed in as the pattern for the unit. When the conversion
    // does not answer 0 the field keeps its content, and neither flag is raised.
    if (TBStringUtils::ConvertPointsToString(target->GetContent(), offset, text, horizontal, db,
                                             separator.IsEmpty() ? nullptr : &separator) != 0)
        return;
    TBGraphicUtils::UpdateFieldsReleatedToPictureContent_UpdateField(record, target, text, updated, blocked);
}

}  // namespace

// Reads offsets, scale and rotation from the placed content and writes each to the field the
// picture options of `field` name for it. `updated` and `blocked` are flags, not counts: both are
// cleared here, before any early return, and the helpers only ever raise them to 1. Several
// changed fields therefore still give 1, and both can be set after one call.
void TBGraphicUtils::UpdateFieldsReleatedToPictureContent(ITBRecord* record, ITBField* field, const UIDRef& frame,
                                                          int16& updated, int16& blocked)
{
    updated = 0;
    blocked = 0;
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    UIDRef content;
    if (!record || !definition || !GetContentUIDRef(frame, content)) return;
    PMReal x = 0.0, y = 0.0;
    // The call may fail after setting one of the two values, so both go back to zero together.
    if (!GetImageOffsets(frame, content, x, y)) x = y = 0.0;
    InterfacePtr<ITransform> transform(content, IID_ITRANSFORM);
    const PMMatrix matrix = transform ? transform->GetInnerToParentMatrix() : PMMatrix();
    const TBPictureOptions options = definition->GetPictureOptions();

    UpdateOffsetField(record, RelatedFieldNamed(record, options.GetImageXOffset()), x, kTrue, frame.GetDataBase(), updated,
                      blocked);
    UpdateOffsetField(record, RelatedFieldNamed(record, options.GetImageYOffset()), y, kFalse, frame.GetDataBase(), updated,
                      blocked);
    if (options.GetImageScale() == TBPictureOptions::kScaleFieldSpecified) {
        ITBField* horizontal = RelatedFieldNamed(record, options.GetScaleField());
        ITBField* vertical = RelatedFieldNamed(record, options.GetScaleVField());
        // One field for both scales holds them only while they are one scale.
        const bool one = horizontal == vertical;
        // Two separate fields each take their own scale. With one shared field, scales of 0.5 and
        // 0.5 are written, while 0.5 and 0.75 leave it alone, since the second write would
        // otherwise replace the first. The tolerance absorbs rounding in the matrix. Two unset
        // fields also compare equal, and the helper then returns at once for each.
        if (!one || ::fabs(ToDouble(matrix.GetXScale() - matrix.GetYScale())) < 1e-8) {
            UpdateFieldsReleatedToPictureContent_UpdateScaleField(record, horizontal, matrix.GetXScale(), updated,
                                                                  blocked);
            UpdateFieldsReleatedToPictureContent_UpdateScaleField(record, vertical, matrix.GetYScale(), updated,
                                                                  blocked);
        }
    }
    if (!options.GetRotationField().IsEmpty()) {
        PMString angle;
        angle.AppendNumber(matrix.GetRotationAngle());
        if (ITBField* target = RelatedFieldNamed(record, options.GetRotationField()))
            UpdateFieldsReleatedToPictureContent_UpdateField(record, target, angle, updated, blocked);
    }
}

// Writes a matrix scale as a percentage, so 0.5 becomes 50. The text is shaped like the field's
// present content before it is handed on, because the next step compares the two as strings.
void TBGraphicUtils::UpdateFieldsReleatedToPictureContent_UpdateScaleField(ITBRecord* record, ITBField* field,
                                                                           const PMReal& scale, int16& updated,
                                                                           int16& blocked)
{
    if (!field) return;
    PMString text;
    text.AppendNumber(scale * 100.0);
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (definition && !definition->GetImportDecimalSeparator().IsEmpty())
        TBStringUtils::ReplaceDecimalPointWithUserDecimal(text, definition->GetImportDecimalSeparator());
    // A field that holds "50%" keeps its sign. Without it an unchanged scale would compare as "50"
    // against "50%" and be written again as a change.
    if (field->GetContent().IndexOfWChar(u'%') >= 0) text.Append("%");
    UpdateFieldsReleatedToPictureContent_UpdateField(record, field, text, updated, blocked);
}

// The single place where these fields are changed, so its checks hold for offsets, scales and
// rotation alike. Their order matters: equal text ends the call first, so a key field that already
// holds the right value does not raise `blocked`. A field that may not update its data source is
// passed over silently, even if it is a key field.
void TBGraphicUtils::UpdateFieldsReleatedToPictureContent_UpdateField(ITBRecord* record, ITBField* field,
                                                                      const PMString& text, int16& updated,
                                                                      int16& blocked)
{
    if (!field || field->GetContent() == text) return;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (definition && !definition->CanUpdateDataSource()) return;
    if (definition && definition->IsKeyField()) {
        // A key field is never overwritten from the layout; the caller learns through this flag
        // that a differing value was held back.
        blocked = 1;
        return;
    }
    // The content is tagged with its own source, which sets this write apart from others, and the
    // field is then marked as changed by the user.
    field->SetContent(text, ITBField::kContentSourceRelatedFields, record);
    field->SetUpdatedByUser(kTrue);
    updated = 1;
}
