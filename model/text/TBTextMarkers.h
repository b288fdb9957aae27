#pragma once
// Writing the field-marker attribute of marker characters: its names and type, and the
// additional data string kept with it (the packed rule data of computed fields).

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBField;
class ITBProject;
class ITBRecord;
class ITextModel;
class RangeData;

class TBTextMarkers {
public:
    // Replaces the field-marker attribute of the character at `index` by a new one of
    // `type` (ITBTagBoundsAttrData::eBoundsType) with those names and error flag, in one
    // undoable step; its additional data is not carried over. `apply` is accepted for
    // callers that pass it. False for no story, an index outside the text or a failed
    // command (the global error code is then reset).
    static bool16 ApplyCharAttribute(ITextModel* story, int32 index, int32 type, const PMString& projectName,
                                     const PMString& key, const PMString& fieldName, int16 error, int16 apply);
    // Takes the field-marker attribute off [start, start + length), in one undoable step; the
    // characters stay. False for no story or a failed command (the global error code is
    // then reset).
    static bool16 ClearAttribute(ITextModel* story, int32 start, int32 length);
    // The additional data of the marker at `index`; empty when there is no marker or none.
    static PMString GetAdditionalMarkerData(ITextModel* story, int32 index);
    // Stores `data` with the marker at `index` in one undoable step; false when there is no
    // marker there or the command failed.
    static bool16 SetAdditionalMarkerData(ITextModel* story, int32 index, const PMString& data);
    // The record ID and field ID of the tabular cell the marker at `index` names: 1 when
    // the marker carries them, else 0 (both left alone).
    static int32 GetTabularFieldIDs(ITextModel* story, int32 index, PMString& recordID, PMString& fieldID);
    // Stores them with the marker at `index` in one undoable step; false when there is no
    // marker there or the command failed.
    static bool16 SetTabularFieldIDs(ITextModel* story, int32 index, const PMString& recordID, const PMString& fieldID);

    // Inserts one marker character (U+FEFF) at `position` carrying the field-marker
    // attribute of `type` and those names. False when the character cannot be inserted,
    // else whether the attribute was applied.
    static bool16 InsertFieldMarker(ITextModel* story, int32 position, int32 type, const PMString& projectName,
                                    const PMString& key, const PMString& fieldName);
    // Places the field's formatted content at the caret `range.Start()` between a field
    // start and a field end marker, with the character style and language its definition
    // names. 1 when placed; 0 with nothing left behind otherwise. `flag`, `out` and `error`
    // are accepted for the callers that pass them.
    static bool16 InsertTag(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                            const RangeData& range, int16 flag, int16* out, PMString* error);
    // Inserts plain text; text that took a field-marker attribute from the marker before it
    // loses it, so that new text never becomes part of a marker.
    static bool16 InsertPlainText(ITextModel* story, const PMString& text, int32 position);
};
