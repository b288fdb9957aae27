/*
 * Wraps field content in a story between two hidden characters and hangs an attribute on each,
 * telling which project, record and field the content belongs to. InsertTag places a whole field
 * and hands tabular and imported text to its two sibling methods, while the smaller insertion
 * calls place markers or a field's name alone. The marker calls put the character in first and
 * apply its attribute second, because an attribute needs text to sit on. Markers take up story
 * positions like any other character, so each insertion shifts what follows it, and callers must
 * reckon with that.
 */
#pragma once
// The field marker service on the utility boss. Attributes, additional data and tabular
// IDs in TBTextMarkers.cpp; markers and specifiers in TBTextMarkersInsert.cpp; whole
// field content in TBTextMarkersInsertTag.cpp.

#include "ITBTextMarkers.h"

#include "objectmodel/CPMUnknown.h"

class WideString;

class TBTextMarkers : public CPMUnknown<ITBTextMarkers> {
public:
    explicit TBTextMarkers(IPMUnknown* boss);

    // A non-empty `range` is replaced, an empty one is just the insertion point. Markers stay
    // around the content only when `tagged` is exactly 1, and a field placed as a table goes in
    // without them. `stillToCount` and `error` may be null.
    bool16 InsertTag(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story, const RangeData& range,
                     int16 tagged, int16* stillToCount, PMString* error) override;
    // `inserted` starts at 0 and, for a table, ends as the growth of the primary story thread.
    bool16 InsertTag_TabularField(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                  const RangeData& range, int16 unused, int32& inserted, PMString& error,
                                  TBUpdateDocumentStats* statistics) override;
    // Answers a status, not a truth value: 1 for placed, 2 for a failed import or an erroneous
    // field. Both are non-zero, so the result can't be tested like a bool16.
    int16 InsertTag_ImportedText(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                 const RangeData& range, int16 tagged) override;
    bool16 ApplyCharAttribute(ITextModel* story, int32 position, eBoundsType type, ITBProject* project,
                              ITBRecord* record, ITBField* field, int16 error, int16 keepAdditionalData) override;
    bool16 ApplyCharAttribute(ITextModel* story, int32 position, eBoundsType type, const PMString& projectName,
                              const PMString& key, const PMString& fieldName, int16 error,
                              int16 keepAdditionalData) override;
    ITBTagBoundsAttrData* QueryAttribute(eBoundsType type, const PMString& projectName, const PMString& key,
                                         const PMString& fieldName, int16 error) override;
    bool16 ApplyCharAttribute(ITextModel* story, int32 position, const ITBTagBoundsAttrData* attribute,
                              int16 keepAdditionalData) override;
    bool16 InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type, const PMString& fieldName) override;
    bool16 InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type, ITBProject* project,
                             ITBRecord* record, ITBField* field, int16 error) override;
    bool16 InsertFieldSpecifier(ITBFieldDefinition* definition, ITextModel* story, int32 position) override;
    bool16 ClearAttribute(ITextModel* story, int32 position, int32 length) override;
    bool16 InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type, const PMString& projectName,
                             const PMString& key, const PMString& fieldName) override;
    bool16 IsAnyMarker(ITextModel* story, int32 position) override;
    // `range` goes in as the text to replace and comes out, on success, as the name between the
    // two new markers.
    bool16 InsertFieldSpecifierByReplacement(ITBFieldDefinition* definition, ITextModel* story,
                                             RangeData& range) override;
    PMString GetAdditionalMarkerData(ITextModel* story, int32 position) override;
    ErrorCode SetAdditionalMarkerData(ITextModel* story, int32 position, const PMString& text) override;
    bool16 GetTabularFieldIDs(ITextModel* story, int32 position, PMString& recordID, PMString& fieldID,
                              PMString& command) override;
    bool16 SetTabularFieldIDs(ITextModel* story, int32 position, const PMString& recordID, const PMString& fieldID,
                              PMString& command) override;
    ITBTagBoundsAttrData* QueryMarkerDataAt(ITextModel* story, int32 position) override;
    bool16 InsertStartEndFieldMarkerPair(ITextModel* story, int32 position, ITBProject* project, ITBRecord* record,
                                         ITBField* field, int16 error) override;
    // Adds two characters; `additionalData` goes on the start marker alone.
    bool16 InsertStartAndEndFieldMarker(ITextModel* story, int32 position, const PMString& projectName,
                                        const PMString& key, const PMString& fieldName,
                                        const PMString& additionalData) override;
    // Adds three characters, so the end marker stands at `position` + 2.
    bool16 InsertStartAndEndFieldMarkerAroundSpace(ITextModel* story, int32 position, const PMString& projectName,
                                                   const PMString& key, const PMString& fieldName,
                                                   const PMString& additionalData) override;
    bool16 HoldsInsertedFieldMarkers(ITextModel* story, int32 start, int32 end, const PMString& projectName,
                                     const PMString& key, const PMString& fieldName,
                                     const PMString& additionalData) override;

    // Inserts `text`; on failure the command's error code stays set.
    static bool16 InsertText(ITextModel* story, const PMString& text, int32 position);

private:
    // Refuses a `count` below 1. A failed insertion is reported by the result alone, with the
    // global error code reset.
    bool16 InsertHiddenCharacter(ITextModel* story, int32 position, int32 count);
    // The start marker's attribute (with `additionalData`) at `startAt`, the end's at `endAt`.
    bool16 MarkStartAndEnd(ITextModel* story, int32 startAt, int32 endAt, const PMString& projectName,
                           const PMString& key, const PMString& fieldName, const PMString& additionalData);
    // For markers that carry a field name without project or record, as specifiers do.
    ITBTagBoundsAttrData* QueryAttribute(eBoundsType type, const PMString& fieldName);
    bool16 ApplyCharacterStyleSheet(ITBFieldDefinition* definition, ITextModel* story, int32 start, int32 length);
    bool16 DeleteText(ITextModel* story, int32 position, int32 length);
};
