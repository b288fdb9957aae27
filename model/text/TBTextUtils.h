#pragma once
// Walks over stories: the document check, and the story walk that hands a tag processor
// every field (a start and an end marker character carrying the field-marker attribute)
// of a document, a story or a range, with the marker searches it stands on, the marker
// clean-up and the cell text of tables. The rest of the text utilities arrive with their
// own subsystem.

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/UID.h"

class IDocument;
class ITableModel;
class ITBTagBoundsAttrData;
class ITBTagProcessor;
class ITextModel;

class TBTextUtils {
public:
    // True when the story's first marker character carries field-marker data of a
    // specified kind.
    static bool16 StoryContainsTags(const UIDRef& story);
    // True at the first story of the document's story list that holds a field marker;
    // false for none, for a nil document and for a document without a story list.
    static bool16 DocumentContainsTags(IDocument* document);

    // What a story or range walk visits besides the fields of its range.
    enum eProcess : int32 {
        eNone = 0,
        eFrames = 0x01,               // frames nested in owned items: frame callbacks
        eFrameText = 0x02,            // frames nested in owned items: their stories
        eTables = 0x04,               // tables anchored in the range and their cells' text
        eRuleSets = 0x08,             // a rule-set story's range goes to the rule-set callback first
        eFormattingRules = 0x10,      // nested frames are offered to the formatting-rule callback first
        eTablesInsideFields = 0x20,   // tables anchored inside a field too
        eAllButTablesInsideFields = 0x1F,
    };
    enum eWalkDirection : int32 { eBackwards = 0, eForwards = 1 };

    // Every story of the document, in story order, each once (flags 0x15), with progress
    // in story weights (length / 100 + 1).
    static void ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor);
    // The primary thread of the story, between PreProcessStory and PostProcessStory.
    static void ProcessTextModel(ITextModel* story, ITBTagProcessor* processor, int32 flags);
    static void ProcessTextModel(const UIDRef& story, ITBTagProcessor* processor, int32 flags);
    // [start, end], `end` inclusive; the story's very last character is never walked.
    // Owned items first, then the fields from the end of the range towards its start, so
    // that a callback may change the field it was handed.
    static void ProcessTextModelRange(ITextModel* story, int32 start, int32 end, ITBTagProcessor* processor,
                                      int32 flags);
    static bool16 ProcessOwnedItemsInRange(ITextModel* story, int32 start, int32 length, ITBTagProcessor* processor,
                                           int32 flags);
    // The table callback, then the text of every cell in the table's order.
    static bool16 ProcessTableModelInRange(ITextModel* story, ITableModel* table, ITBTagProcessor* processor,
                                           int32 flags);

    // Marker searches. `processor` only receives log lines and may be nil. Found marker
    // data is a new reference for the caller.
    static bool16 WalkFindMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                                 eWalkDirection direction, int32& position, int32& runCount,
                                 ITBTagBoundsAttrData*& data, bool16 zeroWidthOnly);
    static bool16 WalkFindOppositeEndMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                                            ITBTagBoundsAttrData* marker, eWalkDirection direction, int32& position,
                                            ITBTagBoundsAttrData*& partner);
    static bool16 WalkForwardsFindEndMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                                            ITBTagBoundsAttrData* marker, int32& position,
                                            ITBTagBoundsAttrData*& partner);
    static bool16 WalkBackwardsFindStartMarker(ITBTagProcessor* processor, ITextModel* story, int32 start,
                                               int32 limit, ITBTagBoundsAttrData* marker, int32& position,
                                               ITBTagBoundsAttrData*& partner);
    // The field-marker data of the run at `position`, whatever its type; nil when none.
    static ITBTagBoundsAttrData* QueryBoundsData(ITextModel* story, int32 position);
    // U+FEFF or U+200B at `position`.
    static bool16 IsZeroWidthNoBreakChar(ITextModel* story, int32 position);
    static bool16 IsPositionInsideOfTag(ITextModel* story, int32 position);

    // Repairs the story's markers, thread by thread: orphan markers and markers nested in
    // a field are deleted. False when the story has no text model or a deletion failed.
    static bool16 CleanUpTags(const UIDRef& story);
    // The same over [start, start + length); length -1: the story's total length.
    static bool16 CleanUpTags(const UIDRef& story, int32 start, int32 length);
    // Deletes the markers of [first, last].
    static bool16 DeleteMarkersInRange(ITextModel* story, int32 first, int32 last);
    static bool16 KernSafeDeleteMarkerChar(const UIDRef& story, int32 position);

    // The story holding the table's cell text (one reference), or nil.
    static ITextModel* QueryTextModelForTableModel(ITableModel* table);
    // Where the cell's text thread lies in the table's story (its terminator included).
    static bool16 GetTableCellStartLength(const GridAddress& cell, ITableModel* table, int32& start, int32& length);
};
