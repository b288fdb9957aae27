#pragma once
// The text utilities as a service on the host's utility boss (Utils<ITBTextUtils>), for the
// subsystems and for the user-interface plug-in, which reaches the model only through host
// objects. Stateless. The operations keep their fixed order: the user-interface plug-in
// calls through this table.
//
// bool16 answers are true/false; ErrorCode answers 0 for success, else the failed
// command's code or 1. The last PMString* of the editing operations receives the
// failure's message when given (nil: not wanted); those operations never show an alert.
// An operation whose subsystem is not in this build answers failure (false, 1, nil).

#include "ITBUpdateSuite.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextTypes.h"

#include <functional>

class IDocument;
class ILanguage;
class IScrapSuite;
class ITableModel;
class ITBField;
class ITBProject;
class ITBRecord;
class ITBSelectionSuite;
class ITBTagBoundsAttrData;
class ITBTagProcessor;
class TBProjectProductField;
class ITextModel;
class ITextSelectionSuite;

class ITBTextUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTEXTUTILS;

    virtual bool16 RecomposeFrameIfNecessary(const UIDRef& frame) = 0;
    // The frame (spline item) owning a text frame column.
    virtual UID FindMultColParentFrameUID(const UIDRef& column) = 0;
    // A page break at `position`: InsertBreakChar with Text::kInNextPage.
    virtual bool16 InsertPageBreakChar(ITextModel* story, int32 position, PMString* errorText = nullptr) const = 0;
    virtual bool16 InsertBreakChar(ITextModel* story, int32 position, Text::StartBreakLocation location,
                                   PMString* errorText = nullptr) const = 0;
    // Nothing to delete (length < 1) is a success without a command.
    virtual bool16 DeleteText(ITextModel* story, int32 start, int32 length, PMString* errorText = nullptr) const = 0;
    // Appends the ranges of the complete fields of [start, start + length) (each from its
    // start to its end marker, inclusive), also of tables and frames anchored in it with
    // `flag` 1; false only when nothing was found and `ranges` was empty.
    virtual bool16 GetMarkerRanges(ITextModel* story, int32 start, int32 length, K2Vector<RangeData>& ranges,
                                   int16 flag) = 0;
    virtual bool16 DocumentContainsTags(IDocument* document) = 0;
    // The file's content replaces `range` of the story; with `wrap` between two U+FEFF.
    // All or nothing: a failing step leaves neither the imported story nor a change behind.
    virtual ErrorCode ImportTextFile(const UIDRef& story, const Text::StoryRange& range, const IDFile& file,
                                     int16 wrap) = 0;
    // Suites of the active selection (one reference), or nil.
    virtual ITBSelectionSuite* QueryOvtarSelectionSuite() = 0;
    virtual ITBUpdateSuite* QueryOvtarUpdateSuite() = 0;
    virtual ITextSelectionSuite* QueryTextSelectionSuite() = 0;
    virtual IScrapSuite* QueryScrapSuite() = 0;
    virtual bool16 InsertHyperlink(ITextModel* story, int32 start, int32& length, const PMString& url) = 0;
    virtual void BuildHyperlinkComponent(ITBRecord* record, ITBField* field, const PMString& pattern,
                                         PMString& result, bool16& markup) = 0;
    virtual ErrorCode GetTextContent(ITextModel* story, int32 start, int32 length, int16 mode, PMString& out) = 0;
    virtual ILanguage* QueryLanguage(const UIDRef& story, const Text::StoryRange& range) = 0;
    // Record keys of the project found in the document's untagged text become fields,
    // between the meta strings `before` and `after`: 0, or 2 without the document.
    virtual ErrorCode DoKeyFinder(const UIDRef& document, ITBProject* project, const PMString& before,
                                  const PMString& after) = 0;
    // The cell-selection pickup over every table of the document, under a progress bar that
    // can cancel after a table, optionally with a cell finder script read from `scriptPath`
    // (a file that cannot be read runs no script); one undo step, then the project's
    // placements are counted again.
    virtual void DoCellFinder(const UIDRef& document, ITBProject* project, const PMString& fieldNames,
                              const PMString& lookupFieldName, int16 deleteSurroundingText, const PMString& prefix,
                              const PMString& suffix, ITBUpdateSuite::eCellSelectionAffectType mode,
                              PMString* scriptPath, int16 scriptOncePerTable) = 0;
    virtual void GetAnchoredObjectRects(ITextModel* story, int32 start, int32 length, K2Vector<PMRect>& rects) = 0;
    virtual void GetAnchoredObjectRects_ProcessHier(const UIDRef& item, K2Vector<PMRect>& rects) = 0;
    virtual PMRect GetAnchoredObjectRects_FindLowestRect(K2Vector<PMRect>& rects) = 0;
    virtual ErrorCode SetParaAttrSpaceBefore(ITextModel* story, int32 position, const PMReal& space) = 0;
    virtual ErrorCode IncrementParaAttrSpaceBefore(ITextModel* story, int32 position, const PMReal& space) = 0;
    // Every untagged stretch of more than two characters becomes a new record of the
    // project, keyed "<document>/0x<story UID>/<start>/<length>", its text the marked content
    // of the record's "Text_Deutsch" (else its first non-key) field; then the project is
    // saved. All stretches or none: 0, or 1 with the problem shown to the user (a failed save
    // keeps the records and markers for a later save).
    virtual int16 PickupUntaggedText(ITextModel* story, int32 start, int32 length, ITBProject* project) const = 0;
    // The cell-selection pickup over the table's body, then the placements counted again.
    virtual void DoPickUp(ITableModel* table, ITBProject* project, const PMString& fieldNames,
                          const PMString& lookupFieldName, int16 deleteSurroundingText, const PMString& prefix,
                          const PMString& suffix, ITBUpdateSuite::eCellSelectionAffectType mode) = 0;
    // The customer's product pages read into records, fields and tagged graphics.
    virtual void DoBrightwickPickup(const UIDRef& document, ITBProject* project) = 0;
    virtual void DoBrightwickPickup_SingleTable(ITableModel* table, const GridArea& area, ITBProject* project) = 0;
    // Takes out every character that shows nothing; the length left.
    virtual int32 CleanContent(PMString& content) = 0;
    virtual bool16 JustifyTables(ITextModel* story) = 0;
    virtual bool16 DoLumivarTablePickup(const UIDRef& item, ITBProject* project) = 0;
    // 0, or 1 at a text frame without its story (the fields found before stay).
    virtual ErrorCode GetFields(const UIDList& items, K2Vector<TBProjectProductField>& fields) = 0;
    // Per field three names (project, record key, field), a page index and bounds; 0.
    virtual ErrorCode GetFields2(const UIDList& items, K2Vector<PMString>& names, K2Vector<int32>& pageIndexes,
                                 K2Vector<PMRect>& bounds) = 0;
    // Styles by the names users see (":" between group and style). The paragraph form
    // answers a host code, kTBStyleNotFoundErr for an unknown name; the character form
    // takes a start and a length and answers true also when there was nothing to apply.
    virtual ErrorCode ApplyParagraphStyle(ITextModel* story, int32 position, const WideString& style,
                                          bool16 clearConflicting, bool16 clearAll, bool16 notify) = 0;
    virtual bool16 ApplyCharacterStyle(ITextModel* story, const WideString& style, int32 start, int32 length) = 0;
    virtual RangeData FindSurroundingParagraph(ITextModel* story, int32 position) = 0;
    virtual void TraceTextModel(ITextModel* story, int32 start, int32 length) = 0;
    virtual bool16 RemoveAllZeroWidthCharacters(IDocument* document) = 0;
    virtual bool16 RemoveAllZeroWidthCharacters(const UIDRef& story) = 0;
    virtual int32 GetPageTypeForTextIndex(ITextModel* story, int32 position) = 0;
    virtual bool16 GetTextBounds(ITextModel* story, int32 start, int32 length, PMRect& bounds) = 0;
    virtual bool16 GetPageInfoForTextRange(const UIDRef& story, const Text::StoryRange& range, int32& pageIndex,
                                           UID& page) = 0;
    // The occurrence (from 1) of the field the range's start is in.
    virtual int32 GetTagInstance(const UIDRef& story, const Text::StoryRange& range, const PMString& tagName) = 0;
    // The table holding the index (one reference) with the cell's column, then row; or nil.
    virtual ITableModel* QueryTablePos(ITextModel* story, int32 position, int32& column, int32& row) = 0;
    virtual bool16 ComputeContainerDimensions(ITextModel* story, int32 position, PMPoint& size) = 0;
    virtual ErrorCode CopyText(const UIDRef& source, const Text::StoryRange& sourceRange, const UIDRef& target,
                               const Text::StoryRange& targetRange) = 0;
    // As GetTagInstance, counting only the frame showing the range's start.
    virtual int32 GetTagInstanceInFrame(const UIDRef& story, const Text::StoryRange& range,
                                        const PMString& tagName) = 0;
    virtual ErrorCode SetParaShading(ITextModel* story, int32 position, const PMString& colour) = 0;
    virtual ErrorCode InsertText(ITextModel* story, const WideString& text, int32 position) = 0;
    virtual ErrorCode SetKeepWithNextAttribute(ITextModel* story, const RangeData& range, int16 lines) = 0;
    virtual ErrorCode ClearKeepWithNextAttribute(ITextModel* story, const RangeData& range) = 0;
    virtual PMString GetLayerName(ITextModel* story, int32 start, int32 length) = 0;
    // A table or range holds a complete field, or a tagged frame anchored in it.
    virtual bool16 ContainsFieldSpecifier(ITableModel* table, int16 flag) = 0;
    virtual bool16 ContainsFieldSpecifier(ITextModel* story, int32 start, int32 length, int16 flag) = 0;
    virtual ErrorCode SetAutoLeadingAttr(ITextModel* story, const RangeData& range) = 0;
    // The plain text of `rtf` (the host's import, rolled back); false with an empty `text`.
    virtual bool16 ConvertRTFToPlainText(const UIDRef& document, const PMString& rtf, PMString& text) = 0;
    virtual UID GetLayerForTextModel(ITextModel* story) = 0;
    virtual bool16 RemoveReturnsAtEndOfTextRange(ITextModel* story, int32 start, int32& length) = 0;
    virtual bool16 FindMarker(ITextModel* story, int32& start, int32& end, ITBTagBoundsAttrData* marker) = 0;
    virtual bool16 GetTableCellStartLength(const GridAddress& cell, ITableModel* table, int32& start,
                                           int32& length) = 0;
    virtual bool16 IsTextModelLocked(ITextModel* story) = 0;
    virtual bool16 IsOnLockedLayer(ITextModel* story, int32 start, int32 length) = 0;
    virtual bool16 RangeContainsTags(ITextModel* story, int32 start, int32 length) = 0;
    virtual bool16 RangeIsInsideATag(ITextModel* story, int32 start, int32 length) = 0;
    virtual bool16 RangeIsInsideAFormattingRule(ITextModel* story, int32 start, int32 end) = 0;

    // ---- Story walks and text of the text utilities, for the subsystems below them.

    // What a story or range walk visits besides the fields of its range; the values are the
    // text utilities' own.
    enum eProcess : int32 {
        eNone = 0,
        eFrames = 0x01,              // frames nested in owned items: frame callbacks
        eFrameText = 0x02,           // frames nested in owned items: their stories
        eTables = 0x04,              // tables anchored in the range and their cells' text
        eRuleSets = 0x08,            // a rule-set story's range goes to the rule-set callback first
        eFormattingRules = 0x10,     // nested frames are offered to the formatting-rule callback first
        eTablesInsideFields = 0x20,  // tables anchored inside a field too
        eAllButTablesInsideFields = 0x1F,
    };
    // Every story of the document, in story order, each once, under the walk's progress; a
    // processor asking for rule sets first gets each outermost rule-set story once.
    virtual void ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor) = 0;
    // The same stories and progress, each story walked by `walk` instead.
    virtual void ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor,
                                           const std::function<void(ITextModel*)>& walk) = 0;
    // The story whose rule set counts for `story` (one reference), or nil when it has none.
    virtual ITextModel* QueryTopmostRuleSetStory(ITextModel* story) = 0;
    // The primary thread of the story, between PreProcessStory and PostProcessStory.
    virtual void ProcessTextModel(ITextModel* story, ITBTagProcessor* processor, int32 flags) = 0;
    // The fields of [start, end] of the story, with what `flags` asks for.
    virtual void ProcessTextModelRange(ITextModel* story, int32 start, int32 end, ITBTagProcessor* processor,
                                       int32 flags) = 0;
    // The characters of [start, start + length) as a new string the caller deletes: flag 1
    // turns the default language's typographer's quotes into straight ones; with any flag an
    // automatic page number becomes the string of the page showing it.
    virtual WideString* GetTextContent(ITextModel* story, int32 start, int32 length, int16 flag) = 0;
    // The paragraph alignment `alignment` (the host's) over the paragraphs of the range.
    virtual void ApplyJustifyParagraph(ITextModel* story, int32 start, int32 length, int16 alignment) = 0;
    // The placed fields of [start, end] of the story, each once in text order, named "data
    // source key field" (what a frame hiding overset text hides).
    virtual void GetPlacedFieldNames(ITextModel* story, int32 start, int32 end, K2Vector<PMString>& names) = 0;
    // The products of the rule-set cards of [start, end] of the story ("the cards of FC-041,
    // FC-042 (Products)") in `inRange`, and the card whose frames hold the story ("the card of
    // FC-001 (Products)") in `holding`; each empty when there is none.
    virtual void GetPlacedCardNames(ITextModel* story, int32 start, int32 end, PMString& inRange,
                                    PMString& holding) = 0;
};
