#pragma once
// Walks over stories: the document check, and the story walk that hands a tag processor
// every field (a start and an end marker character carrying the field-marker attribute)
// of a document, a story or a range, with the marker searches it stands on, the marker
// clean-up and the cell text of tables. The rest of the text utilities arrive with their
// own subsystem.

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "text/ITextModel.h"

#include <boost/shared_ptr.hpp>

#include <list>


class AttributeBossList;
class IDocument;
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
    // [start, start + length) lies directly inside one field: the nearest marker before it
    // starts the field that the nearest marker after it ends. False at position 0.
    static bool16 IsRangeInsideOfTag(ITextModel* story, int32 start, int32 length);
    // The range holds a marker; false when empty.
    static bool16 RangeContainsTags(ITextModel* story, const RangeData& range);
    // The field of the start marker `marker` came from: the first start marker carrying
    // equal data (the story's runs hand out copies, never their own objects) and its end
    // marker; their positions.
    static bool16 FindMarker(ITextModel* story, int32& start, int32& end, ITBTagBoundsAttrData* marker);
    // The stand-in's stories carry no lock data, so no story is locked.
    static bool16 IsTextModelLocked(ITextModel* story);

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
    // Where the cell's text thread lies in the table's story (its terminator included).
    static bool16 GetTableCellStartLength(const GridAddress& cell, ITableModel* table, int32& start, int32& length);
};
