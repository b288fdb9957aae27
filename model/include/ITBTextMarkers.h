#pragma once
// The field marker service on the host's utility boss (Utils<ITBTextMarkers>): the one way
// the model inserts field markers, field specifiers and tagged field content, applies,
// reads and clears marker attributes and keeps additional data on a marker. Stateless:
// every operation works on the story it is given. The operations keep their order.
//
// A field marker is one U+FEFF carrying the field-marker attribute (ITBTagBoundsAttrData)
// as a local override. bool16 answers kTrue on success; ErrorCode answers 0. An operation
// stops at the first failing step and leaves in the story what earlier steps changed:
// callers that need all or nothing run it inside an abortable command sequence. A failed
// command's error code is reset, so that no stale error is reported later.

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class ITextModel;
class TBUpdateDocumentStats;

class ITBTextMarkers : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTEXTMARKERS;
    using eBoundsType = ITBTagBoundsAttrData::eBoundsType;

    // Places one field of one record at `range` (a caret, or a range it replaces), between
    // field markers when `tagged` is 1. `stillToCount` is cleared when no placement is
    // due (a tabular field placed as a table); `error` receives the reason of a tabular or
    // formatting-rule failure.
    virtual bool16 InsertTag(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                             const RangeData& range, int16 tagged, int16* stillToCount = nullptr,
                             PMString* error = nullptr) = 0;
    // `inserted`: the text indexes the field now occupies.
    virtual bool16 InsertTag_TabularField(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                          const RangeData& range, int16 unused, int32& inserted, PMString& error,
                                          TBUpdateDocumentStats* statistics) = 0;
    // 1 when the content was placed, 2 when not (or the field's content is in error).
    virtual int16 InsertTag_ImportedText(ITBProject* project, ITBRecord* record, ITBField* field, ITextModel* story,
                                         const RangeData& range, int16 tagged) = 0;
    // The marker of a record's field: its error flag is set for a record deleted from its
    // data source (synchronise status 3) whatever `error` says.
    virtual bool16 ApplyCharAttribute(ITextModel* story, int32 position, eBoundsType type, ITBProject* project,
                                      ITBRecord* record, ITBField* field, int16 error, int16 keepAdditionalData) = 0;
    virtual bool16 ApplyCharAttribute(ITextModel* story, int32 position, eBoundsType type, const PMString& projectName,
                                      const PMString& key, const PMString& fieldName, int16 error,
                                      int16 keepAdditionalData) = 0;
    // A new attribute (one reference) or nil.
    virtual ITBTagBoundsAttrData* QueryAttribute(eBoundsType type, const PMString& projectName, const PMString& key,
                                                 const PMString& fieldName, int16 error) = 0;
    // Applies `attribute` to the one character at `position`; with `keepAdditionalData` the
    // character's additional data carries over into `attribute` (changed in place). An
    // attribute equal to the one there, with the same data, processes no command.
    virtual bool16 ApplyCharAttribute(ITextModel* story, int32 position, const ITBTagBoundsAttrData* attribute,
                                      int16 keepAdditionalData) = 0;
    virtual bool16 InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type,
                                     const PMString& fieldName) = 0;
    virtual bool16 InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type, ITBProject* project,
                                     ITBRecord* record, ITBField* field, int16 error) = 0;
    // The definition's name between specifier markers, with its character style.
    virtual bool16 InsertFieldSpecifier(ITBFieldDefinition* definition, ITextModel* story, int32 position) = 0;
    virtual bool16 ClearAttribute(ITextModel* story, int32 position, int32 length) = 0;
    virtual bool16 InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type, const PMString& projectName,
                                     const PMString& key, const PMString& fieldName) = 0;
    // Whether the character carries a marker attribute, whatever the character is.
    virtual bool16 IsAnyMarker(ITextModel* story, int32 position) = 0;
    // `range` in: the range replaced; out: the name between the specifier markers.
    virtual bool16 InsertFieldSpecifierByReplacement(ITBFieldDefinition* definition, ITextModel* story,
                                                     RangeData& range) = 0;
    virtual PMString GetAdditionalMarkerData(ITextModel* story, int32 position) = 0;
    // On a character without a marker the new attribute stays of type 1 (unspecified).
    virtual ErrorCode SetAdditionalMarkerData(ITextModel* story, int32 position, const PMString& text) = 0;
    // The tabular cell a marker names, kept as the computed-field command
    // TABLESTR('field','record') in its additional data.
    virtual bool16 GetTabularFieldIDs(ITextModel* story, int32 position, PMString& recordID, PMString& fieldID,
                                      PMString& command) = 0;
    virtual bool16 SetTabularFieldIDs(ITextModel* story, int32 position, const PMString& recordID,
                                      const PMString& fieldID, PMString& command) = 0;
    // The marker attribute at `position` (one reference) or nil.
    virtual ITBTagBoundsAttrData* QueryMarkerDataAt(ITextModel* story, int32 position) = 0;
    // Two markers at `position`; the content goes in at position + 1.
    virtual bool16 InsertStartEndFieldMarkerPair(ITextModel* story, int32 position, ITBProject* project,
                                                 ITBRecord* record, ITBField* field, int16 error) = 0;
    // Two markers at `position`, `additionalData` on the start marker only.
    virtual bool16 InsertStartAndEndFieldMarker(ITextModel* story, int32 position, const PMString& projectName,
                                                const PMString& key, const PMString& fieldName,
                                                const PMString& additionalData) = 0;
    // The same two markers with one space between them, without a marker attribute, for
    // content that replaces it (ITBTextStyler::ReplaceText) to be formatted as the content
    // InsertStartAndEndFieldMarker's markers take at position + 1.
    virtual bool16 InsertStartAndEndFieldMarkerAroundSpace(ITextModel* story, int32 position,
                                                           const PMString& projectName, const PMString& key,
                                                           const PMString& fieldName,
                                                           const PMString& additionalData) = 0;
    // Whether [start, end] is a field that InsertStartAndEndFieldMarker(story, start, ...)
    // followed by its content would have made: the start marker at `start` carrying
    // `additionalData`, the end marker at `end`, both without error and with what else the
    // character before `start` carries, and no marker or paragraph break between them.
    virtual bool16 HoldsInsertedFieldMarkers(ITextModel* story, int32 start, int32 end, const PMString& projectName,
                                             const PMString& key, const PMString& fieldName,
                                             const PMString& additionalData) = 0;
};
