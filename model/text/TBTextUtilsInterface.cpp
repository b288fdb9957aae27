// The text utilities service: its own editing members (break characters, deletion, text
// file import), the field searches over ranges, tables and anchored items, and forwarders
// to the static text functions. Members of subsystems not in this build answer failure.

#include "ITBTextUtils.h"

#include "ITBCommands.h"
#include "ITBCustomerTablePickup.h"
#include "ITBPageItemData.h"
#include "ITBRuleFacade.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPlacedCardNames.h"
#include "TBPlacedFieldNames.h"
#include "TBProjectProductField.h"
#include "TBStoryRuns.h"
#include "ITBUpdateSuite.h"
#include "TBTextPickups.h"
#include "TBTextUtils.h"

#include "base/AFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/AncestorWalk.h"
#include "layout/IDocumentLayer.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/IScrapSuite.h"
#include "selection/ISelectionUtils.h"
#include "selection/ITextSelectionSuite.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableCellContent.h"
#include "tables/ITableModel.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ITextUtils.h"
#include "text/TextIDs.h"

#include <set>

namespace {

// The walks' flags are the text utilities' own: callers through the service name them there.
constexpr bool SameWalkFlag(ITBTextUtils::eProcess service, TBTextUtils::eProcess utilities)
{
    // Compares the numbers behind the two enums, at compile time.
    return static_cast<int32>(service) == static_cast<int32>(utilities);
}
// Callers pass flags as a plain int32, and ProcessTextModel and ProcessTextModelRange hand it on
// untranslated. A value changed in just one of the enums would silently select a different walk;
// here it stops the build instead. A flag added to both enums needs its own line.
static_assert(SameWalkFlag(ITBTextUtils::eFrames, TBTextUtils::eFrames) &&
              SameWalkFlag(ITBTextUtils::eFrameText, TBTextUtils::eFrameText) &&
              SameWalkFlag(ITBTextUtils::eTables, TBTextUtils::eTables) &&
              SameWalkFlag(ITBTextUtils::eRuleSets, TBTextUtils::eRuleSets) &&
              SameWalkFlag(ITBTextUtils::eFormattingRules, TBTextUtils::eFormattingRules) &&
              SameWalkFlag(ITBTextUtils::eTablesInsideFields, TBTextUtils::eTablesInsideFields) &&
              SameWalkFlag(ITBTextUtils::eAllButTablesInsideFields, TBTextUtils::eAllButTablesInsideFields));

// One step of the import: a failure code (the command's, else 1) or 0.
ErrorCode RunInterfaceCommand(ICommand* command)
{
    // A nil command counts as a failure, so Import can hand over what a query returned without
    // testing it first.
    if (!command) return kFailure;
    Utils<ITBCommands> commands;
    // Without the program's own command service the command still runs, directly through CmdUtils.
    const ErrorCode result = commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
    return result;
}

// The complete fields of [start, start + length) in text order; with `firstOnly` the scan
// ends at the first. A start marker whose end lies beyond the range ends the scan.
void ScanFields(ITextModel* story, int32 start, int32 length, bool firstOnly, K2Vector<RangeData>& found)
{
    // The scan goes run by run: QueryRunMarker yields the marker on the run at a position, if it
    // has one, and puts the run's length into count, which is how far the scan may jump. Entries
    // are appended to found; what it already holds stays.
    InterfacePtr<IAttributeStrand> strand(story ? QueryCharStrand(story) : nullptr);
    if (!strand || length <= 0) return;
    // The range is cut to the story: the scan stops at TotalLength and a negative start begins at
    // 0.
    const int32 end = std::min(start + length, story->TotalLength());
    for (int32 p = std::max(start, 0); p < end;) {
        int32 count = 0;
        InterfacePtr<ITBTagBoundsAttrData> opening(QueryRunMarker(strand, p, count));
        // A run without length would leave p where it is and the loop would never end.
        if (count <= 0) return;
        if (!opening || !opening->IsStartMarker()) {
            p += count;
            continue;
        }
        int32 q = p + count;
        bool closed = false;
        // Looks for the end marker that belongs to this very start marker. End markers of other
        // fields are passed over, so a field nested inside is covered by the outer range and gets
        // no entry of its own.
        while (q < end) {
            int32 next = 0;
            InterfacePtr<ITBTagBoundsAttrData> closing(QueryRunMarker(strand, q, next));
            if (next <= 0) return;
            if (closing && closing->IsOppositeEndMarker(opening)) {
                // The end marker takes one character, so the half-open range ends at q + 1. With
                // the start marker at 3, text from 4 to 7 and the end marker at 8, the entry is
                // [3, 9) and the scan goes on at 9.
                found.push_back(RangeData(p, q + 1));
                closed = true;
                break;
            }
            q += next;
        }
        if (!closed) return;
        if (firstOnly) return;
        p = q + 1;
    }
}

// The frames below an owned item (the item itself when it is one).
std::vector<UIDRef> FramesOf(const UIDRef& item)
{
    std::vector<UIDRef> frames;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // An item without a hierarchy gives an empty list, so the callers' loops simply do nothing.
    if (!hierarchy) return frames;
    UIDList found(item.GetDataBase());
    hierarchy->GetDescendents(&found, IID_IGRAPHICFRAMEDATA, kTrue);
    for (int32 i = 0; i < found.Length(); ++i) frames.push_back(found.GetRef(i));
    return frames;
}

// The story a frame shows, or nil.
ITextModel* QueryFrameStory(const UIDRef& frame)
{
    // The path leads from the frame's text content to its multi-column frame and from there to the
    // story. A frame without text content gives nil at the first test, which is how
    // ContainsFieldSpecifier tells it from a text frame.
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    if (!data || !data->GetTextContentUID().IsValid()) return nullptr;
    InterfacePtr<IMultiColumnTextFrame> columns(frame.GetDataBase(), data->GetTextContentUID(),
                                                IID_IMULTICOLUMNTEXTFRAME);
    if (!columns) return nullptr;
    InterfacePtr<ITextModel> story(columns->GetTextModelRef(), IID_ITEXTMODEL);
    // forget passes the reference on to the caller, who has to hold it in an InterfacePtr so that
    // it is released.
    return story.forget();
}

bool IsTaggedFrame(const UIDRef& frame)
{
    // Page item data alone does not make a frame tagged; a type of 0 means that it carries no tag.
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    return data && data->GetType() != 0;
}

// The implementation behind ITBTextUtils. It keeps no state of its own, so each call depends only
// on its arguments and the document. Most members pass straight on to TBTextUtils or
// TBTextPickups; the ones with real work here are the break and delete commands, the two field
// searches, the file import, and the layer and rule tests. Mind the third number of a range: some
// members take a length, others an end.
class TBTextUtilsInterface : public CPMUnknown<ITBTextUtils> {
public:
    explicit TBTextUtilsInterface(IPMUnknown* boss) : CPMUnknown<ITBTextUtils>(boss) {}

    bool16 RecomposeFrameIfNecessary(const UIDRef& frame) override
    {
        return TBTextUtils::RecomposeFrameIfNecessary(frame);
    }
    UID FindMultColParentFrameUID(const UIDRef& item) override { return TBTextUtils::FindMultColParentFrameUID(item); }

    bool16 InsertPageBreakChar(ITextModel* story, int32 position, PMString* errorText) const override
    {
        return InsertBreakChar(story, position, Text::kInNextPage, errorText);
    }

    // Failures to set up the command are thrown as TBError and turned into errorText and kFalse
    // here, so a TBError does not reach the caller. errorText may be null.
    bool16 InsertBreakChar(ITextModel* story, int32 position, Text::StartBreakLocation location,
                           PMString* errorText) const override
    {
        try {
            InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kInsertBreakCharCmdBoss));
            if (!command || !story) throw TBError(__FILE__, __LINE__);
            InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
            InterfacePtr<IIntData> where(command, IID_IINTDATA);
            if (!range || !where) throw TBError(__FILE__, __LINE__);
            command->SetItemList(UIDList(story->GetUIDRef()));
            // Start and end are equal, so the range is an insertion point and covers no existing
            // text.
            range->Set(position, position);
            where->Set(location);
            return Process(command, errorText);
        } catch (const TBError& error) {
            if (errorText) *errorText = error.GetErrorText();
            return kFalse;
        }
    }

    // Works like InsertBreakChar: a TBError becomes errorText and kFalse.
    bool16 DeleteText(ITextModel* story, int32 start, int32 length, PMString* errorText) const override
    {
        // Nothing to delete counts as done, even when story is null, since this test comes first.
        if (length <= 0) return kTrue;
        try {
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> command(commands && story ? commands->QueryDeleteTextCmd(story, start, length)
                                                             : nullptr);
            if (!command) throw TBError(__FILE__, __LINE__);
            return Process(command, errorText);
        } catch (const TBError& error) {
            if (errorText) *errorText = error.GetErrorText();
            return kFalse;
        }
    }

    // Collects the fields in the range's own text first. With a nonzero flag it then goes into the
    // tables and frames anchored there, which may hold further ones, so the calls recurse as deep
    // as the nesting goes. Entries are appended, and the result says whether ranges holds anything
    // at all, earlier entries included. A caller that wants an answer for this range alone has to
    // pass an empty vector.
    bool16 GetMarkerRanges(ITextModel* story, int32 start, int32 length, K2Vector<RangeData>& ranges,
                           int16 flag) override
    {
        if (!story) return ranges.empty() ? kFalse : kTrue;
        ScanFields(story, start, length, false, ranges);
        if (flag != 0) {
            for (const OwnedItemData& owned : OwnedItems(story, start, length)) {
                const UIDRef item(story->GetUIDRef().GetDataBase(), owned.fUID);
                if (InterfacePtr<ITableModel> table(item, IID_ITABLEMODEL); table) {
                    // The table overload calls back into this method for each cell, with the same
                    // flag, so a table inside a cell is searched as well.
                    GetMarkerRanges(table, ranges, flag);
                    continue;
                }
                for (const UIDRef& frame : FramesOf(item)) {
                    InterfacePtr<ITextModel> inner(QueryFrameStory(frame));
                    // Ranges found here are positions in the frame's own story, not in the story
                    // that anchors it. The span less 1 leaves out the return that ends each story;
                    // an empty story has span 1, gives length 0 and yields nothing.
                    if (inner) GetMarkerRanges(inner, 0, inner->GetPrimaryStoryThreadSpan() - 1, ranges, flag);
                }
            }
        }
        return ranges.empty() ? kFalse : kTrue;
    }

    // The cells' fields, in the table's cell order.
    bool16 GetMarkerRanges(ITableModel* table, K2Vector<RangeData>& ranges, int16 flag)
    {
        // The cells' text is read through the table's text model. Without one nothing is added,
        // and the result reflects what ranges held before.
        InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
        if (!story) return ranges.empty() ? kFalse : kTrue;
        for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
            int32 start = 0, length = 0;
            // A cell's text includes its closing return, so a length of 1 is an empty cell and is
            // skipped like an address the table does not accept.
            if (!table->IsValidGridAddress(cell) ||
                !TBTextUtils::GetTableCellStartLength(cell, table, start, length) || length <= 1)
                continue;
            GetMarkerRanges(story, start, length, ranges, flag);
        }
        return ranges.empty() ? kFalse : kTrue;
    }

    bool16 DocumentContainsTags(IDocument* document) override
    {
        return document ? TBTextUtils::DocumentContainsTags(document) : kFalse;
    }

    ErrorCode ImportTextFile(const UIDRef& storyRef, const Text::StoryRange& range, const IDFile& file,
                             int16 wrap) override
    {
        // Every step runs in one abortable sequence: a failure after the import takes the
        // imported story and any change to the target back out.
        IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
        // Import returns early from many places and undoes nothing itself. This method alone opens
        // and closes the sequence, so a new step in Import only has to return its failure code.
        const ErrorCode result = Import(storyRef, range, file, wrap);
        if (result != kSuccess) {
            if (sequence) CmdUtils::AbortCommandSequence(sequence);
            // The failure travels in the return value; the global code is cleared after the abort
            // so that it does not linger for later commands.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return result;
        }
        if (sequence) CmdUtils::EndCommandSequence(sequence);
        return kSuccess;
    }

    // This and the next three members answer nil when the selection utilities are missing, so
    // callers have to test the result.
    ITBSelectionSuite* QueryOvtarSelectionSuite() override
    {
        Utils<ISelectionUtils> selections;
        return selections ? selections->QueryActiveSuite<ITBSelectionSuite>() : nullptr;
    }
    ITBUpdateSuite* QueryOvtarUpdateSuite() override
    {
        Utils<ISelectionUtils> selections;
        return selections ? selections->QueryActiveSuite<ITBUpdateSuite>() : nullptr;
    }
    ITextSelectionSuite* QueryTextSelectionSuite() override
    {
        Utils<ISelectionUtils> selections;
        return selections ? selections->QueryActiveSuite<ITextSelectionSuite>() : nullptr;
    }
    IScrapSuite* QueryScrapSuite() override
    {
        Utils<ISelectionUtils> selections;
        return selections ? selections->QueryActiveSuite<IScrapSuite>() : nullptr;
    }

    bool16 InsertHyperlink(ITextModel* story, int32 start, int32& length, const PMString& url) override
    {
        return TBTextUtils::InsertHyperlink(story, start, length, url);
    }
    void BuildHyperlinkComponent(ITBRecord* record, ITBField* field, const PMString& pattern, PMString& result,
                                 bool16& markup) override
    {
        TBTextUtils::BuildHyperlinkComponent(record, field, pattern, result, markup);
    }
    ErrorCode GetTextContent(ITextModel* story, int32 start, int32 length, int16 mode, PMString& out) override
    {
        return TBTextUtils::GetTextContent(story, start, length, mode, out);
    }
    ILanguage* QueryLanguage(const UIDRef& story, const Text::StoryRange& range) override
    {
        // This call passes a length as its last argument, while the forwarders that build a story,
        // start and end triple pass the range's end.
        return TBTextUtils::QueryLanguage(story, range.GetStart(), range.Length());
    }
    ErrorCode DoKeyFinder(const UIDRef& document, ITBProject* project, const PMString& before,
                          const PMString& after) override
    {
        return TBTextUtils::DoKeyFinder(document, project, before, after);
    }
    void DoCellFinder(const UIDRef& document, ITBProject* project, const PMString& fieldNames,
                      const PMString& lookupFieldName, int16 deleteSurroundingText, const PMString& prefix,
                      const PMString& suffix, ITBUpdateSuite::eCellSelectionAffectType mode, PMString* scriptPath,
                      int16 scriptOncePerTable) override
    {
        TBTextPickups::DoCellFinder(document, project, fieldNames, lookupFieldName, deleteSurroundingText, prefix,
                                    suffix, mode, scriptPath, scriptOncePerTable);
    }
    void GetAnchoredObjectRects(ITextModel* story, int32 start, int32 length, K2Vector<PMRect>& rects) override
    {
        TBTextUtils::GetAnchoredObjectRects(story, start, length, rects);
    }
    void GetAnchoredObjectRects_ProcessHier(const UIDRef& item, K2Vector<PMRect>& rects) override
    {
        TBTextUtils::GetAnchoredObjectRects_ProcessHier(item, rects);
    }
    PMRect GetAnchoredObjectRects_FindLowestRect(K2Vector<PMRect>& rects) override
    {
        return TBTextUtils::GetAnchoredObjectRects_FindLowestRect(rects);
    }
    ErrorCode SetParaAttrSpaceBefore(ITextModel* story, int32 position, const PMReal& points) override
    {
        return TBTextUtils::SetParaAttrSpaceBefore(story, position, points);
    }
    ErrorCode IncrementParaAttrSpaceBefore(ITextModel* story, int32 position, const PMReal& points) override
    {
        return TBTextUtils::IncrementParaAttrSpaceBefore(story, position, points);
    }
    int16 PickupUntaggedText(ITextModel* story, int32 start, int32 length, ITBProject* project) const override
    {
        return TBTextPickups::PickupUntaggedText(story, start, length, project);
    }
    void DoPickUp(ITableModel* table, ITBProject* project, const PMString& fieldNames, const PMString& lookupFieldName,
                  int16 deleteSurroundingText, const PMString& prefix, const PMString& suffix,
                  ITBUpdateSuite::eCellSelectionAffectType mode) override
    {
        TBTextPickups::DoPickUp(table, project, fieldNames, lookupFieldName, deleteSurroundingText, prefix, suffix,
                                mode);
    }
    void DoBrightwickPickup(const UIDRef& document, ITBProject* project) override
    {
        TBTextPickups::DoBrightwickPickup(document, project);
    }
    void DoBrightwickPickup_SingleTable(ITableModel* table, const GridArea& area, ITBProject* project) override
    {
        TBTextPickups::DoBrightwickPickup_SingleTable(table, area, project);
    }
    int32 CleanContent(PMString& content) override { return TBTextPickups::CleanContent(content); }
    // Done once the story exists; nothing about the tables is reported.
    bool16 JustifyTables(ITextModel* story) override
    {
        if (!story) return kFalse;
        TBTextUtils::JustifyTables(story);
        return kTrue;
    }
    bool16 DoLumivarTablePickup(const UIDRef& item, ITBProject* project) override
    {
        Utils<ITBCustomerTablePickup> tablePickup;
        if (!tablePickup) return kFalse;
        // kTrue says only that the pickup service was there and was called; the call's own outcome
        // is not reported.
        tablePickup->PickupDocumentTables(item, project);
        return kTrue;
    }
    ErrorCode GetFields(const UIDList& items, K2Vector<TBProjectProductField>& fields) override
    {
        return TBTextUtils::GetFields(items, fields);
    }
    ErrorCode GetFields2(const UIDList& items, K2Vector<PMString>& names, K2Vector<int32>& pageIndexes,
                         K2Vector<PMRect>& bounds) override
    {
        return TBTextUtils::GetFields2(items, names, pageIndexes, bounds);
    }
    ErrorCode ApplyParagraphStyle(ITextModel* story, int32 position, const WideString& style, bool16 clearConflicting,
                                  bool16 clearAll, bool16 notify) override
    {
        return TBTextUtils::ApplyParagraphStyle(story, position, style, clearConflicting, clearAll, notify);
    }
    bool16 ApplyCharacterStyle(ITextModel* story, const WideString& style, int32 start, int32 length) override
    {
        return TBTextUtils::ApplyCharacterStyle(story, style, start, length);
    }
    RangeData FindSurroundingParagraph(ITextModel* story, int32 position) override
    {
        return TBTextUtils::FindSurroundingParagraph(story, position);
    }
    void TraceTextModel(ITextModel* story, int32 start, int32 length) override
    {
        TBTextUtils::TraceTextModel(story, start, length);
    }
    bool16 RemoveAllZeroWidthCharacters(IDocument* document) override
    {
        if (!document) return kFalse;
        TBTextUtils::RemoveAllZeroWidthCharacters(document);
        return kTrue;
    }
    bool16 RemoveAllZeroWidthCharacters(const UIDRef& story) override
    {
        // The temporary pointer serves as a test that the reference leads to a story. kTrue then
        // means that the removal was run, not that characters were found.
        if (!InterfacePtr<ITextModel>(story, IID_ITEXTMODEL)) return kFalse;
        TBTextUtils::RemoveAllZeroWidthCharacters(story);
        return kTrue;
    }
    int32 GetPageTypeForTextIndex(ITextModel* story, int32 position) override
    {
        return TBTextUtils::GetPageTypeForTextIndex(story, position);
    }
    bool16 GetTextBounds(ITextModel* story, int32 start, int32 length, PMRect& bounds) override
    {
        return TBTextUtils::GetTextBounds(story, start, length, bounds);
    }
    bool16 GetPageInfoForTextRange(const UIDRef& storyRef, const Text::StoryRange& range, int32& pageIndex,
                                   UID& page) override
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        // The local pointer holds the story for the length of the call. The triple takes the end
        // of the range, not its length.
        return TBTextUtils::GetPageInfoForTextRange({story, range.GetStart(), range.GetEnd()}, pageIndex, page);
    }
    int32 GetTagInstance(const UIDRef& storyRef, const Text::StoryRange& range, const PMString& tagName) override
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        return TBTextUtils::GetTagInstance({story, range.GetStart(), range.GetEnd()}, tagName);
    }
    ITableModel* QueryTablePos(ITextModel* story, int32 position, int32& column, int32& row) override
    {
        return TBTextUtils::QueryTablePos(story, position, column, row);
    }
    bool16 ComputeContainerDimensions(ITextModel* story, int32 position, PMPoint& size) override
    {
        return TBTextUtils::ComputeContainerDimensions(story, position, size);
    }
    ErrorCode CopyText(const UIDRef& source, const Text::StoryRange& sourceRange, const UIDRef& target,
                       const Text::StoryRange& targetRange) override
    {
        InterfacePtr<ITextModel> from(source, IID_ITEXTMODEL);
        InterfacePtr<ITextModel> to(target, IID_ITEXTMODEL);
        // Both ranges go in as start and end; the two may differ in length.
        return TBTextUtils::CopyText({from, sourceRange.GetStart(), sourceRange.GetEnd()},
                                     {to, targetRange.GetStart(), targetRange.GetEnd()});
    }
    int32 GetTagInstanceInFrame(const UIDRef& storyRef, const Text::StoryRange& range,
                                const PMString& tagName) override
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        return TBTextUtils::GetTagInstanceInFrame({story, range.GetStart(), range.GetEnd()}, tagName);
    }
    ErrorCode SetParaShading(ITextModel* story, int32 position, const PMString& colour) override
    {
        return TBTextUtils::SetParaShading(story, position, colour);
    }
    // A story without its command interface cannot take text: failure, not a crash.
    ErrorCode InsertText(ITextModel* story, const WideString& text, int32 position) override
    {
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        Utils<ITBCommands> processor;
        if (!commands || !processor) return kFailure;
        // The text is copied into a shared string, so the command does not depend on the caller's
        // text staying alive.
        InterfacePtr<ICommand> insert(commands->InsertCmd(position, boost::shared_ptr<WideString>(new WideString(text))));
        if (!insert) return kFailure;
        const ErrorCode result = processor->ProcessCommand(insert);
        // The code is returned as well, so clearing the global one loses nothing and keeps the
        // failure from affecting later commands.
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    ErrorCode SetKeepWithNextAttribute(ITextModel* story, const RangeData& range, int16 lines) override
    {
        return TBTextUtils::SetKeepWithNextAttribute(story, range, lines);
    }
    ErrorCode ClearKeepWithNextAttribute(ITextModel* story, const RangeData& range) override
    {
        return TBTextUtils::ClearKeepWithNextAttribute(story, range);
    }
    PMString GetLayerName(ITextModel* story, int32 start, int32 length) override
    {
        return TBTextUtils::GetLayerName(story, start, length);
    }

    // Answers whether the table holds at least one field, and stops at the first. Text cells are
    // searched through the story overload, so flag also decides whether objects anchored in the
    // cells count.
    bool16 ContainsFieldSpecifier(ITableModel* table, int16 flag) override
    {
        InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
        if (!story) return kFalse;
        InterfacePtr<ITableCellContent> contents(table, IID_ITABLECELLCONTENT);
        for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
            if (!table->IsValidGridAddress(cell)) continue;
            // A graphic cell holds its field as a tagged page item, not as text.
            if (CellContentUtils::IsGraphicCell(table, cell)) {
                if (!contents) return kFalse;
                // The tag sits on the page item in the cell. A type of 0 means untagged, and the
                // search goes on with the next cell.
                InterfacePtr<ITBPageItemData> tag(CellContentUtils::GetPageItem(table, cell), IID_ITBPAGEITEMDATA);
                if (tag && tag->GetType() != 0) return kTrue;
                continue;
            }
            int32 start = 0, length = 0;
            // As in GetMarkerRanges, a length of 1 is just the closing return of an empty cell.
            if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length) || length <= 1) continue;
            if (ContainsFieldSpecifier(story, start, length, flag)) return kTrue;
        }
        return kFalse;
    }

    // The yes-or-no counterpart of GetMarkerRanges. It looks through the range's own text first,
    // which needs no other object to be opened, and goes on to anchored items only if that finds
    // nothing and flag is nonzero.
    bool16 ContainsFieldSpecifier(ITextModel* story, int32 start, int32 length, int16 flag) override
    {
        if (!story) return kFalse;
        K2Vector<RangeData> found;
        // With firstOnly set, one complete field is enough, and the rest of the range is not
        // scanned.
        ScanFields(story, start, length, true, found);
        if (!found.empty()) return kTrue;
        if (flag == 0) return kFalse;
        for (const OwnedItemData& owned : OwnedItems(story, start, length)) {
            const UIDRef item(story->GetUIDRef().GetDataBase(), owned.fUID);
            // The table overload calls this method again for its text cells, so nested tables are
            // reached the same way.
            if (InterfacePtr<ITableModel> table(item, IID_ITABLEMODEL); table && ContainsFieldSpecifier(table, flag))
                return kTrue;
            for (const UIDRef& frame : FramesOf(item)) {
                InterfacePtr<ITextModel> inner(QueryFrameStory(frame));
                if (inner) {
                    // Leaves out the return that ends the inner story, so an empty frame has
                    // length 0 and no match.
                    if (ContainsFieldSpecifier(inner, 0, inner->GetPrimaryStoryThreadSpan() - 1, flag)) return kTrue;
                } else if (IsTaggedFrame(frame)) {
                    return kTrue;
                }
            }
        }
        return kFalse;
    }

    ErrorCode SetAutoLeadingAttr(ITextModel* story, const RangeData& range) override
    {
        return TBTextUtils::SetAutoLeadingAttr(story, range);
    }
    bool16 ConvertRTFToPlainText(const UIDRef& document, const PMString& rtf, PMString& text) override
    {
        return TBTextUtils::ConvertRTFToPlainText(document, rtf, text);
    }
    UID GetLayerForTextModel(ITextModel* story) override { return TBTextUtils::GetLayerForTextModel(story); }
    bool16 RemoveReturnsAtEndOfTextRange(ITextModel* story, int32 start, int32& length) override
    {
        return TBTextUtils::RemoveReturnsAtEndOfTextRange(story, start, length);
    }

    bool16 FindMarker(ITextModel* story, int32& start, int32& end, ITBTagBoundsAttrData* marker) override
    {
        return TBTextUtils::FindMarker(story, start, end, marker);
    }
    bool16 GetTableCellStartLength(const GridAddress& cell, ITableModel* table, int32& start, int32& length) override
    {
        return TBTextUtils::GetTableCellStartLength(cell, table, start, length);
    }
    bool16 IsTextModelLocked(ITextModel* story) override { return TBTextUtils::IsTextModelLocked(story); }

    // Whether any frame that shows part of the range lies on a locked layer.
    bool16 IsOnLockedLayer(ITextModel* story, int32 start, int32 length) override
    {
        InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        if (!frames || !companion) return kFalse;
        IDataBase* db = story->GetUIDRef().GetDataBase();
        const int32 first = companion->GetFrameIndex(start);
        // The index of the last character is asked for, not the position behind it: start 10 and
        // length 5 give 14. An empty range is treated as the single character at start, so length
        // 0 gives 10.
        const int32 last = companion->GetFrameIndex(start + std::max(length, 1) - 1);
        for (int32 f = std::max(first, 0); f <= last && f >= 0; ++f) {
            InterfacePtr<IHierarchy> frame(db, frames->GetNthFrameUID(f), IID_IHIERARCHY);
            // A frame knows its spread layer, and that one names the document layer, which carries
            // the lock. Where a link is missing, kInvalidUID is passed on and the frame does not
            // count as locked.
            InterfacePtr<ISpreadLayer> spreadLayer(db, frame ? frame->GetLayerUID() : kInvalidUID, IID_ISPREADLAYER);
            InterfacePtr<IDocumentLayer> layer(db, spreadLayer ? spreadLayer->GetDocLayerUID() : kInvalidUID,
                                               IID_IDOCUMENTLAYER);
            if (layer && layer->IsLocked()) return kTrue;
        }
        return kFalse;
    }

    bool16 RangeContainsTags(ITextModel* story, int32 start, int32 length) override
    {
        // An empty or negative range holds no tags, and the test keeps a reversed RangeData from
        // being built below.
        if (length <= 0) return kFalse;
        return TBTextUtils::RangeContainsTags(story, RangeData(start, start + length));
    }
    bool16 RangeIsInsideATag(ITextModel* story, int32 start, int32 length) override
    {
        return TBTextUtils::IsRangeInsideOfTag(story, start, length);
    }

    // Finds the rule items above the frames that show the range and asks whether one of them has
    // its rule applied. Unlike its neighbours, this member takes an end position instead of a
    // length.
    bool16 RangeIsInsideAFormattingRule(ITextModel* story, int32 start, int32 end) override
    {
        InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        if (!frames || !companion || frames->GetFrameCount() == 0) return kFalse;
        IDataBase* db = story->GetUIDRef().GetDataBase();
        int32 first = companion->GetFrameIndex(start);
        int32 last = companion->GetFrameIndex(end);
        // A negative index means that no frame shows the position, as with overset text. The range
        // is then taken to run to the last frame; likewise a negative first index starts at frame
        // 0.
        if (last < 0) last = frames->GetFrameCount() - 1;
        if (first < 0) first = 0;
        // Several frames can hang below the same rule item; the set keeps it once, so its rule is
        // asked about once.
        std::set<UID> seen;
        for (int32 f = first; f <= last; ++f) {
            const UIDRef frame(db, frames->GetNthFrameUID(f));
            InterfacePtr<IMultiColumnTextFrame> columns(frame, IID_IMULTICOLUMNTEXTFRAME);
            if (!columns) break;
            UID ruleItem;
            // The walk starts at the frame itself and goes upwards, so the nearest item with a
            // rule facade wins and outer ones are not considered.
            for (AncestorWalk up(frame); up; up.Next()) {
                if (InterfacePtr<ITBRuleFacade> rule(db, up.GetUID(), IID_ITBRULEFACADE); rule) {
                    ruleItem = up.GetUID();
                    break;
                }
            }
            if (!ruleItem.IsValid()) break;
            seen.insert(ruleItem);
        }
        for (UID item : seen) {
            InterfacePtr<ITBRuleFacade> rule(db, item, IID_ITBRULEFACADE);
            // Having a rule facade is not enough; the item counts only while HasAppliedRule
            // answers 1.
            if (rule && rule->HasAppliedRule() == 1) return kTrue;
        }
        return kFalse;
    }

    void ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor) override
    {
        TBTextUtils::ProcessAllDocumentStories(document, processor);
    }
    void ProcessAllDocumentStories(const UIDRef& document, ITBTagProcessor* processor,
                                   const std::function<void(ITextModel*)>& walk) override
    {
        TBTextUtils::ProcessAllDocumentStories(document, processor, walk);
    }
    ITextModel* QueryTopmostRuleSetStory(ITextModel* story) override
    {
        return TBTextUtils::QueryTopmostRuleSetStory(story);
    }
    void ProcessTextModel(ITextModel* story, ITBTagProcessor* processor, int32 flags) override
    {
        // flags goes through as the same number, which is what the static_assert at the top of
        // this file makes valid.
        TBTextUtils::ProcessTextModel(story, processor, flags);
    }
    void ProcessTextModelRange(ITextModel* story, int32 start, int32 end, ITBTagProcessor* processor,
                               int32 flags) override
    {
        TBTextUtils::ProcessTextModelRange(story, start, end, processor, flags);
    }
    WideString* GetTextContent(ITextModel* story, int32 start, int32 length, int16 flag) override
    {
        return TBTextUtils::GetTextContent(story, start, length, flag);
    }
    void ApplyJustifyParagraph(ITextModel* story, int32 start, int32 length, int16 alignment) override
    {
        TBTextUtils::ApplyJustifyParagraph(story, start, length, alignment);
    }
    void GetPlacedFieldNames(ITextModel* story, int32 start, int32 end, K2Vector<PMString>& names) override
    {
        // The names replace whatever the vector held, whereas GetMarkerRanges appends. The third
        // argument is an end position.
        names = TBPlacedFieldNames::Of(story, start, end);
    }
    void GetPlacedCardNames(ITextModel* story, int32 start, int32 end, PMString& inRange, PMString& holding) override
    {
        // The first list depends on the range, the second on the story as a whole, so the second
        // is the same for each range of a story.
        inRange = TBPlacedCardNames::InRange(story, start, end);
        holding = TBPlacedCardNames::Holding(story);
    }

private:
    // Runs a prepared command and turns its code into a bool16; errorText is filled by the command
    // service. A missing service is thrown as TBError, so callers have to keep this call inside
    // their try block.
    static bool16 Process(ICommand* command, PMString* errorText)
    {
        Utils<ITBCommands> commands;
        if (!commands) throw TBError(__FILE__, __LINE__);
        return commands->ProcessCommand(command, kFalse, errorText) == kSuccess ? kTrue : kFalse;
    }

    // The items anchored in the range. story must not be null; both callers test it before they
    // get here. A missing strand or a length of 0 or less gives an empty list.
    static OwnedItemDataList OwnedItems(ITextModel* story, int32 start, int32 length)
    {
        OwnedItemDataList items;
        InterfacePtr<IItemStrand> strand(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        if (strand && length > 0) strand->CollectOwnedItems(start, length, &items);
        return items;
    }

    // The steps of ImportTextFile; the caller's sequence takes back what they did on failure.
    ErrorCode Import(const UIDRef& storyRef, const Text::StoryRange& range, const IDFile& file, int16 wrap)
    {
        Utils<ITBCommands> commands;
        Utils<ITextUtils> textUtils;
        IDataBase* db = storyRef.GetDataBase();
        if (!commands || !db) return kFailure;
        // The file comes in as a story of its own in the target's database and is moved from
        // there, so the target stays untouched until the import has succeeded.
        InterfacePtr<ICommand> import(commands->QueryImportFileCmd(db, file, K2::kSuppressUI, 1, 0, 0, kInvalidUID));
        if (!import) return kFailure;
        if (const ErrorCode result = RunInterfaceCommand(import); result != kSuccess) return result;
        const UIDList* imported = import->GetItemList();
        // Exactly one imported item is expected, as the steps below work on a single story; none
        // or several count as a failure.
        if (!imported || imported->Length() != 1 || !textUtils) return kFailure;
        const UIDRef importedRef = imported->GetRef(0);
        InterfacePtr<ITextModel> importedStory(importedRef, IID_ITEXTMODEL);
        if (!importedStory) return kFailure;

        // The markers go in while the text is still in its own story, where its two ends are easy
        // to find; the move then carries them along.
        if (wrap != 0) {
            static const textchar kMarker = 0xFEFF;
            // The order matters: the span for the second insertion is read after the first has
            // been made. For "abc" the span is 4, then 5 with the leading marker, so the closing
            // one goes in at 4, right behind the c and before the final return.
            if (!TBTextUtils::InsertText(importedStory, &kMarker, 1, 0) ||
                !TBTextUtils::InsertText(importedStory, &kMarker, 1, importedStory->GetPrimaryStoryThreadSpan() - 1))
                return kFailure;
        }

        InterfacePtr<ITextModel> target(storyRef, IID_ITEXTMODEL);
        // A span of 0 or less means that the start position lies in no thread of the target.
        if (!target || target->GetStoryThreadSpan(range.GetStart()) <= 0) return kFailure;
        // The host's move puts text at a position; the range it replaces goes first.
        if (range.Length() > 0) {
            // Deleting leaves range.GetStart() valid, so the move below can use the same position.
            InterfacePtr<ICommand> remove(commands->QueryDeleteTextCmd(target, range.GetStart(), range.Length()));
            if (const ErrorCode result = RunInterfaceCommand(remove); result != kSuccess) return result;
        }
        // The final return stays behind, so the target gains no extra paragraph end. For "abc"
        // with both markers the span is 6 and 5 characters are moved.
        const int32 content = importedStory->GetPrimaryStoryThreadSpan() - 1;
        // An empty file leaves nothing to move, yet the target's range has been deleted by now, so
        // the import replaces it with nothing.
        if (content > 0) {
            InterfacePtr<ICommand> move(
                textUtils->QueryMoveTextCmd(importedRef, 0, content, storyRef, range.GetStart()));
            if (const ErrorCode result = RunInterfaceCommand(move); result != kSuccess) return result;
        }
        // The emptied story has served its purpose and would otherwise stay in the document. If
        // this last step fails, the whole import is reported as failed and the caller rolls it
        // back.
        InterfacePtr<ICommand> remove(textUtils->QueryDeleteStoryCmd(importedRef));
        return RunInterfaceCommand(remove);
    }
};

}  // namespace

// The class lives in an unnamed namespace and cannot be named from other files. This ties it to
// its implementation ID, and callers reach it as ITBTextUtils.
REGISTER_IMPLEMENTATION(TBTextUtilsInterface, kTBTextUtilsImpl)
