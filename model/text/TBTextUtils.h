#pragma once
// Walks over stories: the document check, and the story walk that hands a tag processor
// every field (a start and an end marker character carrying the field-marker attribute)
// of a document, a story or a range, with the marker searches it stands on, the marker
// clean-up and the cell text of tables. The rest of the text utilities arrive with their
// own subsystem.

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "text/ITextModel.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <list>


class IDataBase;
class IMultiColumnTextFrame;
class TextIterator;
class TBProjectProductField;
class AttributeBossList;
class IDocument;
class IDocumentLayer;
class IHierarchy;
class ITextFrameColumn;
class ILanguage;
class ITableModel;
class ITBField;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class ITBTagBoundsAttrData;
class ITBTagProcessor;
class ITextModel;

class TBTextUtils {
public:
    // One entry of a difference list: units both texts share, then units of the old text
    // that go, then units of the new text that take their place.
    struct Diff {
        int32 fEqual = 0;
        int32 fDeleted = 0;
        int32 fInserted = 0;
        bool operator==(const Diff&) const = default;
    };
    using DiffList = std::list<Diff>;
    using ReplacementList = K2Vector<ITextModel::SingleReplacementInfo>;

    // True when a marker character of the story carries field-marker data of a specified
    // kind (not necessarily the first marker character: stray ones do not count).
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
    // in story weights (length / 100 + 1). A processor asking for rule sets first gets each
    // outermost rule-set story once, before any field of the document.
    static void ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor);
    // The same stories and progress, each story walked by `walk` instead.
    static void ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor,
                                          const std::function<void(ITextModel*)>& walk);
    // The same without the rule-set pass, with frames and tables but no formatting rules.
    static void ProcessAllDocumentStories_NoRulesAndTables(const UIDRef& document, ITBTagProcessor* processor);
    // The story the text frame shows, as ProcessTextModel of its reference with frames and
    // tables; nothing for a nil processor or a frame without text.
    static void ProcessFrame_NoRulesAndTables(const UIDRef& frame, ITBTagProcessor* processor);
    // The story whose rule set counts for `story`: for a story anchored in another story the
    // outermost story around it, else the story itself; nil (also for the outermost story)
    // when it has no rule set. One reference for the caller.
    static ITextModel* QueryTopmostRuleSetStory(ITextModel* story);
    // A story whose applied rule set has a name.
    static bool IsRuleSetStory(ITextModel* story);
    // The primary thread of the story, between PreProcessStory and PostProcessStory.
    static void ProcessTextModel(ITextModel* story, ITBTagProcessor* processor, int32 flags);
    // A rule-set story goes whole to the rule-set callback first, when the processor asks.
    static void ProcessTextModel(const UIDRef& story, ITBTagProcessor* processor, int32 flags);
    // The story set along the item's path, walked with every flag but tables inside fields;
    // nothing when the item carries no text on a path.
    static void ProcessTextOnAPath(const UIDRef& item, ITBTagProcessor* processor);
    // The stories of the text frames of `item` and of the items below it (grouped ones
    // included), each once, in hierarchy order; false when `item` is no page item. Stories
    // of anchored items are reached by walking these with eFrameText.
    static bool16 GetStoriesForBox(const UIDRef& item, UIDList& stories);
    // Appends `item` and every item below it that answers `iid`, parents before children.
    static void WalkHierarchy(IHierarchy* item, PMIID iid, UIDList& found);
    // The layer the item lies on (one reference), or nil.
    static IDocumentLayer* QueryDocumentLayer(IHierarchy* item);
    static bool16 IsOnLockedLayer(IHierarchy* item);
    // The column of the text frame that shows the index, once composition is current (one
    // reference); nil for an overset index.
    static ITextFrameColumn* QueryParcelContaining(ITextModel* story, int32 index);

    // What the user interface shows: the front document's text frames redraw their field
    // markers; a range of a story becomes the text selection; the text tool the active tool.
    static void RedrawTextFrames();
    static bool16 SelectText(const UIDRef& story, int32 start, int32 length);
    // Does nothing: false.
    static bool16 CenterTextSelectionInView();
    static bool16 SetTextToolMode();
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
    // data is a new reference for the caller. With `zeroWidthOnly` a run carrying marker
    // data is searched for its marker character, wherever in the run it stands.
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
    // As the two above; without `copy` the found marker is the story's own object, for
    // reading only.
    static bool16 FindMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                             eWalkDirection direction, int32& position, int32& runCount, ITBTagBoundsAttrData*& data,
                             bool16 zeroWidthOnly, bool copy);
    static bool16 FindOppositeEndMarker(ITBTagProcessor* processor, ITextModel* story, int32 start, int32 limit,
                                        ITBTagBoundsAttrData* marker, eWalkDirection direction, int32& position,
                                        ITBTagBoundsAttrData*& partner, bool copy);
    // The field-marker data of the run at `position`, whatever its type; nil when none.
    static ITBTagBoundsAttrData* QueryBoundsData(ITextModel* story, int32 position);
    // U+FEFF or U+200B at `position`.
    static bool16 IsZeroWidthNoBreakChar(ITextModel* story, int32 position);
    static bool16 IsPositionInsideOfTag(ITextModel* story, int32 position);
    // [start, start + length) lies directly inside one field: the nearest marker before it
    // starts the field that the nearest marker after it ends. False at position 0.
    static bool16 IsRangeInsideOfTag(ITextModel* story, int32 start, int32 length);
    // The range holds a marker; false when empty.
    static bool16 RangeContainsTags(ITextModel* story, const RangeData& range);
    // A caret between a field's markers (after its start marker, up to its end marker) moves
    // to just after the end marker of the outermost field around it; others stay.
    static int32 PositionOutsideFields(ITextModel* story, int32 position);
    // Widens [start, start + length) until each marker in it has its partner in it too, so
    // that taking the range out never leaves half a field behind. True when it widened.
    static bool16 WidenToWholeFields(ITextModel* story, int32& start, int32& length);
    // The field of the start marker `marker` came from: the first start marker carrying
    // equal data (the story's runs hand out copies, never their own objects) and its end
    // marker; their positions.
    static bool16 FindMarker(ITextModel* story, int32& start, int32& end, ITBTagBoundsAttrData* marker);
    // The story's insert lock or attribute lock is set.
    static bool16 IsTextModelLocked(ITextModel* story);
    static bool16 ShouldUpdateTextModel(ITextModel* story);
    // The smart-quotes preference of the workspace of the story's document; false when
    // there is none.
    static bool16 UsingSmartQuotes(ITextModel* story);
    // A position inside a field moves onto the field's end marker (the innermost field's);
    // one outside every field stays.
    static void MovePositionToEndOfTag(ITextModel* story, int32& position);
    static void MovePositionToEndOfTag(const UIDRef& story, int32& position);
    // A position inside a field moves onto the field's start marker; others stay.
    static void MovePositionToStartOfTag(ITextModel* story, int32& position);
    static void MovePositionToStartOfTag(const UIDRef& story, int32& position);
    // Widens the range so that it neither starts nor ends inside a field: a caret inside a
    // field becomes the whole field, one outside every field the characters on either side.
    static void FixupTextSelection(ITextModel* story, RangeData& range);
    // The text as the user interface shows it: as it is.
    static void CleanupForUI(const PMString& text, PMString& result);

    // Repairs the story's markers, thread by thread: orphan markers and markers nested in
    // a field are deleted, the marker attribute spread onto ordinary characters is taken
    // off. False when the story has no text model or a deletion failed.
    static bool16 CleanUpTags(const UIDRef& story);
    // The same over [start, start + length); length -1: the story's total length.
    static bool16 CleanUpTags(const UIDRef& story, int32 start, int32 length);
    // Deletes the markers of [first, last].
    static bool16 DeleteMarkersInRange(ITextModel* story, int32 first, int32 last);
    // Deletes the marker character, or, when it or the character after it is kerned, only
    // takes its marker attribute off so that the kerning stays.
    static bool16 KernSafeDeleteMarkerChar(const UIDRef& story, int32 position);
    static bool16 DeleteMarkerChar(const UIDRef& story, int32 position);
    // A pair-kern value other than "none" on the character.
    static bool16 HasKerning(ITextModel* story, int32 position);

    // Story text changes, each one undoable host command. Failure (any error code) answers
    // false with the host's global error code set back to success, so that the caller's
    // sequence goes on and the caller decides what to report.
    // Nothing to delete (length < 1) is a success without a command.
    static bool16 DeleteText(ITextModel* story, int32 start, int32 length);
    static bool16 InsertText(ITextModel* story, const textchar* buffer, int32 count, int32 position);
    static bool16 InsertText(ITextModel* story, const PMString& text, int32 position);
    static bool16 InsertText(ITextModel* story, const boost::shared_ptr<WideString>& text, int32 position);
    // A range reaching the story's end keeps the final paragraph mark.
    static bool16 ReplaceText(ITextModel* story, const textchar* buffer, int32 count, int32 start, int32 length);
    static bool16 ReplaceText(ITextModel* story, const boost::shared_ptr<WideString>& text, int32 start, int32 length);
    // Replaces [start, start + length) but keeps the table attribute characters inside it,
    // all before the new text except those after its last stretch; start and length then
    // name the new text. All or nothing: when a step fails the story is as it was, start and
    // length unchanged, and the answer is false.
    static bool16 BetterReplaceText(ITextModel* story, const boost::shared_ptr<WideString>& text, int32& start,
                                    int32& length);

    // Merging by differences, so that characters that stay keep their formatting.
    // The system's own difference routine: mode 1 accepts every equal pair as a
    // resynchronisation point, mode 2 only close or doubled ones; `lookAhead` bounds the
    // search in the new text.
    static void calcDiff(const textchar* oldUnits, int32 oldCount, const textchar* newUnits, int32 newCount,
                         DiffList& list, int32 mode, int32 lookAhead);
    static void calcDiff(const UTF32TextChar* oldUnits, int32 oldCount, const UTF32TextChar* newUnits, int32 newCount,
                         DiffList& list, int32 mode, int32 lookAhead);
    // New lists the caller deletes (over UTF-16 units; over code points).
    static DiffList* Diff16(int32 oldCount, const textchar* oldUnits, int32 newCount, const textchar* newUnits);
    static DiffList* Diff32(int32 oldCount, const textchar* oldUnits, int32 newCount, const textchar* newUnits);
    // Appends the host replacements that turn the old text into the new; true when any.
    static bool16 TextDiff(int32 oldCount, const textchar* oldUnits, int32 newCount, const textchar* newUnits,
                           ReplacementList& replacements);
    // Applies the differences change by change (one command each); true when anything changed.
    static bool16 MergeText(ITextModel* story, int32 start, int32 oldCount, const textchar* oldUnits,
                            int32 newCount, const textchar* newUnits);
    // Applies the shortest edit script as one multiple-replacement command (one undo step).
    // With `honourOptions` and a field whose text options preserve white space, the listed
    // white space characters of the story stay even where the new text lacks them.
    static bool16 MergeText2(ITextModel* story, int32 start, int32 oldCount, const textchar* oldUnits,
                             int32 newCount, const textchar* newUnits, const ITBField* field, bool16 honourOptions);
    // The update of a field's text: nothing when the text is already `content`, a whole
    // replacement when either holds characters beyond the Basic Multilingual Plane, else a
    // merge; the digits of a numeric field's old text never match, so numbers change whole.
    static bool16 FieldSensitiveMerge(ITextModel* story, int32 start, int32 length, const ITBField* field,
                                      const PMString& content, bool16 honourOptions);

    // ---- Geometry and structure of ranges.
    // A range of a story, [fStart, fEnd); the story is lent, not held.
    struct TextRange {
        ITextModel* fStory = nullptr;
        int32 fStart = 0;
        int32 fEnd = 0;
        int32 Length() const { return fEnd - fStart; }
    };

    // Paragraph space before (points) of the paragraph holding `position`: 0, the failed
    // command's code (the global error code reset) or 1 when nothing could be made.
    static ErrorCode SetParaAttrSpaceBefore(ITextModel* story, int32 position, const PMReal& points);
    // Adds `points` to the space before in effect there (none set counts as 0).
    static ErrorCode IncrementParaAttrSpaceBefore(ITextModel* story, int32 position, const PMReal& points);
    // Deletes the carriage returns ending [start, start + length); `length` shrinks by them
    // when the deletion succeeds. Always true.
    static bool16 RemoveReturnsAtEndOfTextRange(ITextModel* story, int32 start, int32& length);
    // Appends the pasteboard bounds of every frame anchored in the range, of frames nested in
    // them, in their stories and in the cells of inline tables.
    static void GetAnchoredObjectRects(ITextModel* story, int32 start, int32 length, K2Vector<PMRect>& rects);
    static void GetAnchoredObjectRects_ProcessHier(const UIDRef& item, K2Vector<PMRect>& rects);
    // The rectangle with the greatest bottom, the first of equal ones; all zero for none.
    static PMRect GetAnchoredObjectRects_FindLowestRect(const K2Vector<PMRect>& rects);
    // The frame owning a multi-column text frame; kInvalidUID for anything else.
    static UID FindMultColParentFrameUID(const UIDRef& item);
    // False when `frame` (a spline or its multi-column frame) is no text frame.
    static bool16 RecomposeFrameIfNecessary(const UIDRef& frame);

    // In the range, the first anchored item holding graphic frames: the graphics of its frames
    // up to the first tagged one are deleted, the text after the anchor up to the range's last
    // character too; `anchor` and `fieldName` (the tagged frame's) are set. False when none.
    static bool16 ReduceTextRangeToSingleAnchoredItem(const TextRange& range, TextRange& anchor,
                                                      PMString& fieldName);
    // Appends each cell's text range (its end-of-cell character left out) of the table
    // anchored as `tableFrame`, then sorts the whole vector. 0, or 2 without frame or table.
    static ErrorCode GetTableCellRanges(IDataBase* db, UID tableFrame, K2Vector<RangeData>& ranges);
    // The union of the composed characters' boxes (pasteboard coordinates) from `start` up
    // to the first character not composed; false with a zero rectangle when none is.
    static bool16 GetTextBounds(ITextModel* story, int32 start, int32 length, PMRect& bounds);

    // Every row of every table of the story grows by an equal share of the room its table
    // leaves at the bottom of each frame it runs through (all measured before any resize).
    static void JustifyTables(ITextModel* story);
    // The justification rows (a first cell reading "<justificationrow/>" between white space)
    // of the tables anchored in [start, start + length) grow so that the tables fill the
    // frames they start in: the room below a frame's last table, less 1 point, is shared
    // equally by the justification rows of that frame's tables. The last frame's rows grow
    // only with `justifyLastFrame`. Nothing is resized when a table lacks its layout.
    static void JustifyTables(ITextModel* story, int32 start, int32 length, int16 justifyLastFrame);
    static bool16 IsJustificationRow(ITableModel* table, int32 row);
    // Deletes every U+FEFF and U+200B of the story (the final paragraph mark aside), one
    // command each from the end, with the table-attribute hook suspended; a failed deletion
    // does not stop the rest. The document form does it for every story.
    static void RemoveAllZeroWidthCharacters(const UIDRef& story);
    static void RemoveAllZeroWidthCharacters(IDocument* document);
    // Deletes the range except the anchor characters of its page items. False when the
    // story has no owned items strand or any deletion failed.
    static bool16 DeleteTextAroundFrames(ITextModel* story, int32 start, int32 length);
    // The table anchored in the range (its model), else false with UIDRef::gNull.
    static bool16 RangeContainsTable(ITextModel* story, int32 start, int32 length, UIDRef& table);
    // The page (index in the document's page list, UID) whose frame shows the range's start;
    // false with -1 and kInvalidUID for overset text or a frame on the pasteboard.
    static bool16 GetPageInfoForTextRange(const TextRange& range, int32& pageIndex, UID& page);
    // With logging on: the range (start -1: 0; length -1: the rest of the primary thread)
    // with "[" "]" for field markers and "T" for table anchors, in an alert and the log.
    static void TraceTextModel(ITextModel* story, int32 start, int32 length);

    // Each item's tagged frames, then the part of the story each text frame among them
    // shows; 1 when a text frame's story cannot be reached (what was walked stays walked).
    static ErrorCode ProcessItemsAndTheirText(const UIDList& items, ITBTagProcessor* processor);
    // The fields the page items show: tagged frames at or below each item, and the text
    // each text frame among them shows, resolved to live records. 0, or 1 at the first text
    // frame without its story (what was found stays).
    static ErrorCode GetFields(const UIDList& items, K2Vector<TBProjectProductField>& fields);
    // Every field of the items and of the whole stories their text frames show: per field
    // its project name, record key and field name (three entries), page index and bounds.
    static ErrorCode GetFields2(const UIDList& items, K2Vector<PMString>& names, K2Vector<int32>& pages,
                                K2Vector<PMRect>& bounds);
    // Which occurrence of the field `fieldName` the range's start is in the story: 1 for the
    // first. The InFrame form counts only the occurrences in the frame showing the start.
    static int32 GetTagInstance(const TextRange& range, const PMString& fieldName);
    static int32 GetTagInstanceInFrame(const TextRange& range, const PMString& fieldName);
    // The table whose cell holds the index (one reference), with the cell's column and row;
    // nil, leaving both unchanged, outside tables.
    static ITableModel* QueryTablePos(ITextModel* story, int32 index, int32& column, int32& row);
    // Width and height of the cell, or else of the text frame, holding the index (the last
    // frame for overset text).
    static bool16 ComputeContainerDimensions(ITextModel* story, int32 index, PMPoint& size);
    // Width and height of the frame item enclosing the text frame that holds the index (the
    // story's last frame when none holds it), table cells or not.
    static bool16 ComputeFrameDimensions(ITextModel* story, int32 index, PMPoint& size);
    // The page type of the page showing the index; -1 when no page of the document does.
    static int32 GetPageTypeForTextIndex(ITextModel* story, int32 index);
    // The text frame showing the index, with a reference for the caller; nil when the index
    // is shown by no frame (overset text). Throws the internal TBError for a story without a
    // frame list.
    static IMultiColumnTextFrame* QueryTextFrameForTextIndex(ITextModel* story, int32 index);
    // Moves `position` to the first `character` before `end`: true there, false at `end`.
    static bool16 FindNext(TextIterator& position, const TextIterator& end, UTF32TextChar character);
    // The source range's text with its character formatting inserted at the destination's
    // start (nothing there is replaced): 0, 1 when a story is missing, or the failed step's code.
    static ErrorCode CopyText(const TextRange& source, const TextRange& destination);

    // The plain text of RTF field content: the host imports it as a story into the
    // document of `document`, the story's characters (its final mark aside) are read and the
    // import is rolled back, leaving document and undo history as they were. The RTF goes
    // through a temporary file of its own, deleted afterwards. False with an empty `text`
    // for empty input, a file that cannot be written or a failed import.
    static bool16 ConvertRTFToPlainText(const UIDRef& document, const PMString& rtf, PMString& text);

    // Whether two ranges hold the same content: the same characters (U+FEFF and U+200B
    // ignored), the same anchored items (anchored text frames compared to any depth, the
    // linked files of anchored graphics); a table anchored in either always differs.
    static bool16 CompareTextRanges(const TextRange& a, const TextRange& b);
    static bool16 CompareTextRangesCompareText(const TextRange& a, const TextRange& b);
    static bool16 CompareTextRangesCompareOwnedItems(const TextRange& a, const TextRange& b);
    static bool16 CompareTextRangesCompareOwnedItem(const TextRange& a, const TextRange& b, IDataBase* db, UID itemA,
                                                    UID itemB);
    static bool16 CompareTextRangesCompareTableFrame(const TextRange& a, const TextRange& b, IDataBase* db, UID itemA,
                                                     UID itemB);
    // Two frames' placed graphics: none on both sides, or the same linked file. A graphic
    // linked to a file and one linked to none differ.
    static bool16 CompareTextRangesCompareGraphicContent(IDataBase* db, UID frameA, UID frameB);

    // The customer's rule spacing: for two anchored frames following each other in the story
    // with equal left edges, the text of the upper one gets half the gap to the lower one
    // plus 0.75 points as its rule spacing, when half the gap is at most 30 points. Tables
    // take no part. Always true.
    static bool16 ProcessPelmontRuleSpacing(ITextModel* story);

    // Where a story's text lies. Frames come from the story's frame list (UIDRef::gNull
    // when it has none); a frame is overset when the story does not end in it (the final
    // paragraph mark aside).
    static void RecomposeStory(ITextModel* story);
    static UIDRef GetFirstTextFrame(ITextModel* story);
    static UIDRef GetLastTextFrame(ITextModel* story);
    // The page item holding the story's first frame; the story itself when there is none.
    static UIDRef GetSplineItem(ITextModel* story);
    // The total length of the story the last frame shows; 0 without one.
    static int32 GetTextLength(ITextModel* story);
    static bool16 IsTextFrameOverset(const UIDRef& frame);
    static bool16 IsTextFrameOverset(ITextModel* story);
    // True when the range's first or last character lies in no frame.
    static bool16 IsAnyPartOfRangeOverset(ITextModel* story, const RangeData& range);
    // The spread (from "1") showing the index or the item: 1 found; -1 with "OM" for an
    // overset index; -1 or 0 with "0" otherwise.
    static int32 GetSpreadString(ITextModel* story, int32 index, PMString& out);
    static int32 GetSpreadString(const UIDRef& item, PMString& out);
    // A non-empty range of automatic page numbers (U+0018) only.
    static bool16 RangeContainsOnlySpecialChars(ITextModel* story, int32 start, int32 length);

    // The characters of [start, start + length) as a new string the caller deletes. Flag 1
    // turns the default language's typographer's quotes into straight ones; with any flag
    // an automatic page number (U+0018) becomes the string of the page showing it, and stays
    // when no page shows it.
    static WideString* GetTextContent(ITextModel* story, int32 start, int32 length, int16 flag);
    // The page string of the page whose frame shows the index: 0 written, 1 not.
    static ErrorCode DeterminePageNumberString(ITextModel* story, int32 index, PMString& out);

    // Key finder: record keys found in text that is not part of a field become fields of
    // their records, between the meta strings `before` and `after` ("[Name]" in them places
    // the record's field Name). 0, or 2 when the document cannot be had.
    static ErrorCode DoKeyFinder(const UIDRef& document, ITBProject* project, const PMString& before,
                                 const PMString& after);
    static void DoKeyFinderTextModel(ITBProject* project, ITextModel* story, const PMString& before,
                                     const PMString& after);
    // Marks [range) up as the field `fieldName` of the record keyed `key` and counts the
    // placement; all of it or nothing.
    static bool16 DoKeyFinderMarkupField(ITBProject* project, ITextModel* story, const RangeData& range,
                                         const PMString& key, const PMString& fieldName);
    // Marks [range) up as the record's field and counts the placement: both markers and the
    // count, or nothing. False also when the range holds a marker or lies inside a field.
    static bool16 MarkUpRecordField(ITBProject* project, ITextModel* story, const RangeData& range,
                                    ITBRecord* record, ITBField* field);
    static bool16 DoKeyFinderInsertMetaString(ITBProject* project, const PMString& meta, ITBRecord* record,
                                              ITextModel* story, int32 position);

    // The character style the field definition's text options name, on [start, start +
    // length). True also when there is nothing to apply (no name, an unknown style, the root
    // style); false for a negative length, missing host objects or a failed command.
    static bool16 ApplyCharacterStyleSheet(ITBFieldDefinition* definition, ITextModel* story, int32 start,
                                           int32 length);
    // The document language the field definition names, on [start, start + length); a
    // language the document lacks is first added from the application's list. 0 when
    // applied; 1 when nothing was applied; else the failed command's code. `same` (may be
    // nil) tells whether the range already had that language.
    static ErrorCode ApplyLanguage(ITBFieldDefinition* definition, ITextModel* story, int32 start, int32 length,
                                   int16* same);

    // Attributes applied to ranges, each one undoable command. Strands: kCharAttrStrandBoss
    // or kParaAttrStrandBoss. ApplyOverrides refuses (1, no command) a nil story, another
    // strand, an empty list, a range starting outside the story or reaching past its end
    // (the final paragraph mark may be the last character of a range); a failed command's
    // code comes back with the global error code reset.
    static ErrorCode ApplyOverrides(ITextModel* story, int32 start, int32 length,
                                    const boost::shared_ptr<AttributeBossList>& list, ClassID strand);
    // On/off switches: only 1 means on.
    static void ApplyUnderline(ITextModel* story, int32 start, int32 length, int16 on);
    // Superscript and subscript share one attribute: off in either gives normal position.
    static void ApplySuperScript(ITextModel* story, int32 start, int32 length, int16 on);
    static void ApplySubScript(ITextModel* story, int32 start, int32 length, int16 on);
    static void ApplyStrikeThrough(ITextModel* story, int32 start, int32 length, int16 on);
    // On: small caps; off: the range's own capitalisation override is removed, so that its
    // style shows again.
    static void ApplySmall(ITextModel* story, int32 start, int32 length, int16 on);
    // The paragraph alignment (IID_ITEXTATTRALIGNMENT values) of the paragraphs of the range.
    static void ApplyJustifyParagraph(ITextModel* story, int32 start, int32 length, int16 alignment);
    // The text colour of the named swatch (made for "#rrggbb" and "cCmMyYkK" names); 1
    // when there is no such swatch.
    static ErrorCode ApplySwatchToText(ITextModel* story, int32 start, int32 length, const PMString& swatch);
    // Whether the range's characters carry the same local overrides and character style as
    // its first one. Only a first character with overrides is compared with the others, and
    // the comparison of overrides ends at the first character without any.
    static bool16 IsTextRangeStyleAllTheSame(ITextModel* story, int32 start, int32 length);

    // Styles by the names users see: ":" between a style group and the style. The
    // paragraph style goes on the paragraph holding `position`: 0, the command's code, 1
    // when the document, its styles or the command are missing, kTBStyleNotFoundErr for a
    // name that matches no style. The switches go to the host's apply-style command as
    // (clear conflicting overrides, clear all overrides, notify).
    static ErrorCode ApplyParagraphStyle(ITextModel* story, int32 position, const WideString& name, bool16 first,
                                         bool16 second, bool16 third);
    // True also when there is nothing to apply (empty name, unknown name, the root style);
    // false for a negative length, missing host objects or a failed command.
    static bool16 ApplyCharacterStyle(ITextModel* story, const WideString& name, int32 start, int32 length);
    // The paragraph of the story thread that holds `position`, without its paragraph mark.
    static RangeData FindSurroundingParagraph(ITextModel* story, int32 position);
    // Paragraph shading in the named swatch (made for colour-value names) on the paragraph
    // holding `position`; automatic leading and keep-with-next lines on a range. 0 or the
    // command's code; 1 when the swatch, attribute or command is missing or the range does
    // not lie in the story.
    static ErrorCode SetParaShading(ITextModel* story, int32 position, const PMString& swatch);
    static ErrorCode SetAutoLeadingAttr(ITextModel* story, const RangeData& range);
    static ErrorCode SetKeepWithNextAttribute(ITextModel* story, const RangeData& range, int16 lines);
    // The paragraphs of the range lose their local keep-with-next and fall back to their style.
    static ErrorCode ClearKeepWithNextAttribute(ITextModel* story, const RangeData& range);

    // The language of the range's text (the language attribute in effect at its start),
    // else the application's default language; one reference, nil only without languages.
    static ILanguage* QueryLanguage(const UIDRef& story, int32 start, int32 length);
    // Appends the range's characters to `out` (never cleared): an automatic page number
    // (U+0018) as its page's string, and with `mode` 1 the range's language's typographer's
    // quotes as straight ones. 1 without a language; a page number's failure code.
    static ErrorCode GetTextContent(ITextModel* story, int32 start, int32 length, int16 mode, PMString& out);
    // The name of the layer of the frame showing the range's end (its start when the end is
    // overset, the last frame when both are); empty when there is none.
    static PMString GetLayerName(ITextModel* story, int32 start, int32 length);
    // The layer of the story's first frame; for a frame inside another story's anchored
    // item, that story's layer. kInvalidUID without frames.
    static UID GetLayerForTextModel(ITextModel* story);

    // Hyperlinks from field content on [start, start + length): "BOOKMARK:name" makes a
    // text anchor and a bookmark of that name at `start`; "TBPAGE://" over the very list of
    // page numbers it names links each number to its page; any other URL makes one link.
    // All in one abortable sequence: false leaves the document as it was.
    static bool16 InsertHyperlink(ITextModel* story, int32 start, int32& length, const PMString& url);
    // The URL text of a pattern: "{VALUE}" the field's content, "{Name}" the record's field
    // Name (letter case ignored), meta-characters and record commands resolved. `markup`
    // tells whether the result holds "<" and a ">" after it.
    static void BuildHyperlinkComponent(ITBRecord* record, ITBField* field, const PMString& pattern,
                                        PMString& result, bool16& markup);
    // A "TBPAGE://" URL over exactly the text after its prefix gives a range and a URL per
    // run of digits; false (vectors untouched) otherwise.
    static bool16 BuildHyperlinkTextRanges(ITextModel* story, int32 start, int32 length, const PMString& url,
                                           K2Vector<RangeData>& ranges, K2Vector<PMString>& urls);

    // The story holding the table's cell text (one reference), or nil.
    static ITextModel* QueryTextModelForTableModel(ITableModel* table);
    // Appends the tables anchored in the story, in text order; false without an owned-item strand.
    static bool16 GetStoryTables(ITextModel* story, UIDList& tables);
    // Where the cell's text thread lies in the table's story (its terminator included).
    static bool16 GetTableCellStartLength(const GridAddress& cell, ITableModel* table, int32& start, int32& length);
};

// The box of the composed character at `index` (pasteboard coordinates); false with a zero
// rectangle when no frame shows it.
bool16 GetCharBounds(ITextModel* story, int32 index, PMRect& rect);
