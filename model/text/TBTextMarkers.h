#pragma once
// Writing the field-marker attribute of marker characters: its names and type, and the
// additional data string kept with it (the packed rule data of computed fields).

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITextModel;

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
};
