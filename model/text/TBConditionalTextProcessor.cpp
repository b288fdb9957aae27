/*
 * Hides and restores pieces of a story by means of two document conditions, one for text that is
 * shown and one for text that is hidden. ApplyInvisible finds the runs under the visible condition
 * and hands each to the virtual ProcessCondition, where a subclass decides what to hide;
 * RestoreInvisible brings hidden text back and puts it under the visible condition, so that it can
 * be found again next time. Both go into the cells of anchored tables and work from the end of the
 * text to its start, because hiding and showing move later positions. Conditions are looked up by
 * name on each call, and no UIDs are kept between calls.
 */
#include "TBConditionalTextProcessor.h"

#include "ITBCommands.h"
#include "ITBTextUtils.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ConditionUtils.h"
#include "text/ICondition.h"
#include "text/IConditionList.h"
#include "text/IHiddenText.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace {

// Characters that stand in the text for something attached to it; GetText never copies them to its
// result.
constexpr textchar kAnchor = 0xFEFF;
constexpr textchar kTableAnchor = 0x0016;

// The document of the story, or UIDRef::gNull (a story without a database or UID).
UIDRef DocumentOf(ITextModel* story)
{
    const UIDRef ref = story ? story->GetUIDRef() : UIDRef::gNull;
    IDataBase* db = ref.GetDataBase();
    if (!db || !ref.GetUID().IsValid() || !db->GetRootUID().IsValid()) return UIDRef::gNull;
    return UIDRef(db, db->GetRootUID());
}

bool Process(ICommand* command)
{
    if (!command) return false;
    Utils<ITBCommands> commands;
    const ErrorCode result = commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
    // A failed command is reported through the return value alone. Left standing, the global error
    // would reach the commands after it.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result == kSuccess;
}

bool Contains(const std::vector<UID>& list, UID uid)
{
    return std::find(list.begin(), list.end(), uid) != list.end();
}

// Gives an empty list when there is no story or no strand, so callers can loop without a test.
OwnedItemDataList OwnedItems(ITextModel* story, int32 start, int32 length)
{
    OwnedItemDataList items;
    InterfacePtr<IItemStrand> strand(
        story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
    if (strand) strand->CollectOwnedItems(start, length, &items);
    return items;
}

// The cells of a table anchored in a story, as (start, length) of their text.
K2Vector<RangeData> CellRanges(IDataBase* db, UID item)
{
    K2Vector<RangeData> cells;
    TBTextUtils::GetTableCellRanges(db, item, cells);
    return cells;
}

}  // namespace

TBConditionalTextProcessor::TBConditionalTextProcessor(const WideString& visibleName, const WideString& hiddenName)
    : fVisibleName(visibleName), fHiddenName(hiddenName)
{
}

// ---- Conditions of the document

UID TBConditionalTextProcessor::GetConditionUID(const UIDRef& document, const WideString& name)
{
    InterfacePtr<IConditionList> list(ConditionUtils::QueryConditionList(document.GetDataBase()));
    return list ? list->FindByName(PMString(name.Units())) : kInvalidUID;
}

UID TBConditionalTextProcessor::GetOrCreateConditionUID(const UIDRef& document, const WideString& name, bool16 visible)
{
    // A condition that exists already keeps its present visibility; the argument counts only for
    // one made here.
    const UID existing = GetConditionUID(document, name);
    return existing.IsValid() ? existing : CreateConditionUID(document, name, visible);
}

UID TBConditionalTextProcessor::CreateConditionUID(const UIDRef& document, const WideString& name, bool16 visible)
{
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ICommand> create(ConditionUtils::CreateConditionCmd(db));
    if (!Process(create)) return kInvalidUID;
    // The new condition's UID is known only after the command has run, and it is then renamed and
    // set in two further commands.
    const UIDList& made = create->GetItemListReference();
    if (made.Length() != 1) return kInvalidUID;
    const UIDRef condition = made.GetRef(0);
    InterfacePtr<ICommand> rename(ConditionUtils::CreateRenameConditionCmd(condition, PMString(name.Units())));
    if (!Process(rename)) return kInvalidUID;
    InterfacePtr<ICommand> show(ConditionUtils::CreateSetConditionVisibleCmd(condition, visible));
    // The result is not tested: the condition exists under its name by now, and its UID is
    // returned even if setting the visibility failed.
    Process(show);
    return condition.GetUID();
}

// ---- Queries

bool16 TBConditionalTextProcessor::RangeContainsCondition(UID condition, ITextModel* story, int32 start,
                                                          int32 length) const
{
    const UIDRef document = DocumentOf(story);
    if (!document.GetDataBase() || !condition.IsValid()) return kFalse;
    // One list is for conditions on the whole range, the other for those on part of it; either is
    // enough here.
    std::vector<UID> everywhere;
    std::vector<UID> somewhere;
    if (length > 0 && ConditionUtils::GetConditionsInRange(story, start, length, &everywhere, &somewhere) &&
        (Contains(everywhere, condition) || Contains(somewhere, condition)))
        return kTrue;
    IDataBase* db = document.GetDataBase();
    // The text itself did not match, so the search goes on in what is anchored there: first table
    // cells, by recursion and so including tables within tables, then hidden text, which lies
    // outside the given range.
    for (const OwnedItemData& item : OwnedItems(story, start, length)) {
        for (const RangeData& cell : CellRanges(db, item.fUID))
            if (RangeContainsCondition(condition, story, cell.Start(), cell.Length())) return kTrue;
        InterfacePtr<IHiddenText> hidden(db, item.fUID, IID_IHIDDENTEXT);
        int32 hiddenStart = 0;
        int32 hiddenEnd = 0;
        if (hidden && hidden->GetTextRange(&hiddenStart, &hiddenEnd) && hiddenEnd > hiddenStart &&
            ConditionUtils::GetConditionsInRange(story, hiddenStart, hiddenEnd - hiddenStart, &everywhere,
                                                 &somewhere) &&
            (Contains(everywhere, condition) || Contains(somewhere, condition)))
            return kTrue;
    }
    return kFalse;
}

int32 TBConditionalTextProcessor::GetTextRangesForConditionTag(ITextModel* story, int32 start, int32 length,
                                                               UID condition, std::vector<TagRange>& runs) const
{
    // Runs are appended to what the caller passes in, so success is judged by growth: 0 when at
    // least one was added, 1 when none was.
    const size_t before = runs.size();
    const int32 end = start + length;
    for (int32 at = start; at < end;) {
        int32 runLength = 0;
        const std::vector<UID> conditions = ConditionUtils::GetConditionRun(story, at, end, &runLength);
        // A run reported empty ends the scan instead of repeating it.
        if (runLength <= 0) break;
        // The end is exclusive. From 5 with length 10, a first run of 4 without the condition and
        // a second of 6 with it add one entry, 9 to 15. Neighbouring runs are not joined.
        if (Contains(conditions, condition)) runs.push_back({at, at + runLength});
        at += runLength;
    }
    return runs.size() > before ? 0 : 1;
}

// ---- Hiding and restoring

void TBConditionalTextProcessor::RestoreInvisible(ITextModel* story, int32 start, int32& length)
{
    if (!story) return;
    const int32 before = story->GetPrimaryStoryThreadSpan();
    _RestoreInvisible(story, start, length, kFalse);
    // The caller's length grows by what came back into the main text: if the thread goes from 100
    // to 112 characters, a length of 20 becomes 32.
    length += story->GetPrimaryStoryThreadSpan() - before;
}

void TBConditionalTextProcessor::_RestoreInvisible(ITextModel* story, int32 start, int32 length, bool16 checkFirst)
{
    const UIDRef document = DocumentOf(story);
    if (!document.GetDataBase()) return;
    const UID hidden = GetConditionUID(document, fHiddenName);
    // Without the hidden condition in the document, nothing can have been hidden under it.
    if (!hidden.IsValid()) return;
    if (checkFirst && !RangeContainsCondition(hidden, story, start, length)) return;
    IDataBase* db = document.GetDataBase();
    const OwnedItemDataList items = OwnedItems(story, start, length);
    // From the last item: bringing text back moves every later index.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The cells of a table are restored before the next earlier item is handled, again from
        // last to first, so the ranges fetched here stay valid while they are used.
        const K2Vector<RangeData> cells = CellRanges(db, it->fUID);
        for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell)
            _RestoreInvisible(story, cell->Start(), cell->Length(), kFalse);
        InterfacePtr<IHiddenText> item(db, it->fUID, IID_IHIDDENTEXT);
        int32 hiddenStart = 0;
        int32 hiddenEnd = 0;
        if (!item || !item->GetTextRange(&hiddenStart, &hiddenEnd)) continue;
        std::vector<UID> everywhere;
        std::vector<UID> somewhere;
        // Hidden text that does not carry this processor's own condition stays hidden; it was
        // hidden for other reasons.
        if (hiddenEnd <= hiddenStart ||
            !ConditionUtils::GetConditionsInRange(story, hiddenStart, hiddenEnd - hiddenStart, &everywhere,
                                                  &somewhere) ||
            !(Contains(everywhere, hidden) || Contains(somewhere, hidden)))
            continue;
        // Both values are read before the command, while the text is still a hidden item with an
        // anchor; afterwards they say where the restored text lies.
        const int32 span = item->GetSpan();
        const int32 anchor = item->GetAnchorPosition();
        InterfacePtr<ICommand> show(
            ConditionUtils::CreateShowHiddenTextCmd(story->GetUIDRef(), std::vector<UID>{it->fUID}));
        if (!Process(show)) continue;
        // Restored text goes under the visible condition, which is what a later ApplyInvisible
        // looks for. With anchor 40 and span 9 the condition covers eight characters from 40; a
        // span of 1 leaves nothing to cover.
        const UID visible = GetOrCreateConditionUID(document, fVisibleName, kTrue);
        if (!visible.IsValid() || span - 1 <= 0) continue;
        InterfacePtr<ICommand> apply(ConditionUtils::CreateApplyConditionsCmd(story->GetUIDRef(), anchor, span - 1,
                                                                              std::vector<UID>{visible}, kTrue));
        Process(apply);
    }
}

void TBConditionalTextProcessor::ApplyInvisible(ITextModel* story, int32 start, int32& length)
{
    // The check looks through the range, its tables and its hidden text first, and ends the work
    // early when the visible condition is nowhere in them.
    _ApplyInvisible(story, start, length, kTrue);
}

void TBConditionalTextProcessor::_ApplyInvisible(ITextModel* story, int32 start, int32 length, bool16 checkFirst)
{
    const UIDRef document = DocumentOf(story);
    if (!document.GetDataBase()) return;
    // Never made here: text can only qualify when the document has the condition already.
    const UID visible = GetConditionUID(document, fVisibleName);
    if (!visible.IsValid()) return;
    if (checkFirst && !RangeContainsCondition(visible, story, start, length)) return;
    IDataBase* db = document.GetDataBase();
    const OwnedItemDataList items = OwnedItems(story, start, length);
    // Tables come first, while the range's own text is still untouched: hiding text here would
    // move the cell positions.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const K2Vector<RangeData> cells = CellRanges(db, it->fUID);
        for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell)
            _ApplyInvisible(story, cell->Start(), cell->Length(), kFalse);
    }
    std::vector<TagRange> runs;
    // The runs are collected before any is processed, so the scan never reads text that is already
    // changing.
    GetTextRangesForConditionTag(story, start, length, visible, runs);
    // From the last run: hiding text of one run must not move the runs still to come.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) ProcessCondition(story, run->fStart, run->fEnd);
}

// The base class hides nothing; subclasses override this to choose what goes from the run between
// the two positions, the second one exclusive.
bool16 TBConditionalTextProcessor::ProcessCondition(ITextModel*, int32, int32)
{
    return kTrue;
}

// ---- Applying and removing

void TBConditionalTextProcessor::ApplyVisibleCondition(ITextModel* story, int32 start, int32 length)
{
    ApplyCondition(kTrue, story, start, length);
}

void TBConditionalTextProcessor::ApplyInvisibleCondition(ITextModel* story, int32 start, int32 length)
{
    ApplyCondition(kFalse, story, start, length);
}

void TBConditionalTextProcessor::ApplyCondition(bool16 visible, ITextModel* story, int32 start, int32 length)
{
    const UIDRef document = DocumentOf(story);
    if (!document.GetDataBase()) return;
    // The hidden condition is created as not shown, so putting it on text is what makes that text
    // disappear. The visible one is created as shown and merely tags its text.
    const UID condition = visible ? GetOrCreateConditionUID(document, fVisibleName, kTrue)
                                  : GetOrCreateConditionUID(document, fHiddenName, kFalse);
    if (!condition.IsValid()) return;
    InterfacePtr<ICommand> apply(ConditionUtils::CreateApplyConditionsCmd(story->GetUIDRef(), start, length,
                                                                          std::vector<UID>{condition}, kTrue));
    Process(apply);
}

void TBConditionalTextProcessor::RemoveAllConditions(ITextModel* story, int32 start, int32 length)
{
    const UIDRef document = DocumentOf(story);
    if (!document.GetDataBase()) return;
    std::vector<UID> conditions;
    // Only this processor's two conditions are taken off, and only those the document has; none is
    // created just to be removed.
    for (const WideString* name : {&fVisibleName, &fHiddenName}) {
        const UID uid = GetConditionUID(document, *name);
        if (uid.IsValid()) conditions.push_back(uid);
    }
    if (conditions.empty()) return;
    InterfacePtr<ICommand> remove(
        ConditionUtils::CreateRemoveConditionsCmd(story->GetUIDRef(), start, length, conditions));
    Process(remove);
}

// ---- Reading

void TBConditionalTextProcessor::GetText(WideString& text, ITextModel* story, int32 start, int32 end,
                                         bool16 includeVisible, bool16 includeHidden, bool16 includeHiddenItems) const
{
    const UIDRef document = DocumentOf(story);
    if (!document.GetDataBase()) return;
    const UID visible = GetConditionUID(document, fVisibleName);
    const UID hidden = GetConditionUID(document, fHiddenName);
    IDataBase* db = document.GetDataBase();
    std::u16string& out = text.Units();
    // The limit is the length of the whole story and not of its main text, because the recursion
    // below reads hidden text at positions outside the main text.
    end = std::min(end, story->TotalLength());
    for (int32 i = std::max(start, 0); i < end;) {
        // One condition run at a time: its characters share the answer.
        int32 runLength = 0;
        const std::vector<UID> conditions = ConditionUtils::GetConditionRun(story, i, end, &runLength);
        if (runLength <= 0) break;
        const bool underVisible = visible.IsValid() && Contains(conditions, visible);
        // Text under both conditions counts as visible. Text under neither is kept whatever the
        // flags say.
        const bool underHidden = !underVisible && hidden.IsValid() && Contains(conditions, hidden);
        const bool keep = underVisible ? includeVisible : underHidden ? includeHidden : true;
        const WideString run = story->GetText(i, runLength);
        for (int32 j = 0; j < runLength; ++j) {
            const textchar c = run.Units()[static_cast<size_t>(j)];
            // The anchor is dropped and the table's cells are not read in its place.
            if (c == kTableAnchor) continue;
            if (c != kAnchor && keep) out.push_back(c);
            // An anchor is followed even in a run that is itself left out, because the hidden text
            // has conditions of its own to be judged by.
            if (c != kAnchor || !includeHiddenItems) continue;
            for (const OwnedItemData& item : OwnedItems(story, i + j, 1)) {
                InterfacePtr<IHiddenText> hiddenItem(db, item.fUID, IID_IHIDDENTEXT);
                int32 hiddenStart = 0;
                int32 hiddenEnd = 0;
                if (hiddenItem && hiddenItem->GetTextRange(&hiddenStart, &hiddenEnd))
                    GetText(text, story, hiddenStart, hiddenEnd, includeVisible, includeHidden, kFalse);
            }
        }
        i += runLength;
    }
}

// ---- The two kinds the system uses

TBHTMLConditionalTextProcessor::TBHTMLConditionalTextProcessor()
    : TBConditionalTextProcessor(WideString(std::u16string_view(u"TB-Formatting-Visible")),
                                 WideString(std::u16string_view(u"TB-Formatting-Hidden")))
{
}

// Conditions are found in a document by these names, so changing one would leave text that was
// tagged earlier unrecognised.
TBBlankLinesConditionalTextProcessor::TBBlankLinesConditionalTextProcessor()
    : TBConditionalTextProcessor(WideString(std::u16string_view(u"TB-RBLEF-Visible")),
                                 WideString(std::u16string_view(u"TB-RBLEF-Hidden")))
{
}

bool16 TBBlankLinesConditionalTextProcessor::ProcessCondition(ITextModel* story, int32 start, int32 end)
{
    if (end - start < 1) return kTrue;
    Utils<ITBTextUtils> textUtils;
    if (!textUtils) return kTrue;
    // From the last paragraph: hiding one never moves those still to come.
    int32 position = end - 1;
    do {
        int32 paragraphLength = 0;
        // Moves position back to the paragraph's start. The whole paragraph is judged and hidden,
        // even where the run covers only part of it.
        GetSurroundingParaBoundaries(story, position, paragraphLength);
        K2Vector<RangeData> fields;
        bool blank = textUtils->GetMarkerRanges(story, position, paragraphLength, fields, 0) != kFalse;
        // A range of 2 has room for a start and an end marker and nothing between them; a single
        // field of length 3 or more keeps the paragraph.
        for (const RangeData& field : fields) blank = blank && field.Length() <= 2;
        if (blank && paragraphLength > 0) ApplyInvisibleCondition(story, position, paragraphLength);
        // From a paragraph's first character this steps onto the last one of the paragraph before,
        // so each turn takes a new paragraph.
        position -= 1;
    } while (position >= start);
    return kTrue;
}

void TBBlankLinesConditionalTextProcessor::GetSurroundingParaBoundaries(ITextModel* story, int32& position,
                                                                        int32& length)
{
    // The search stays inside the thread that holds the position, so a paragraph in a table cell
    // never reaches into the next cell or the main text.
    int32 threadStart = 0;
    const int32 span = story->GetStoryThreadSpan(position, &threadStart);
    // The thread's last character is never counted in. In a thread from 0 reading "Hello", return,
    // "World", return, position 3 gives start 0 and length 6 with its return, but position 8 gives
    // start 6 and length 5.
    const int32 closing = threadStart + span - 1;
    int32 end = position;
    while (end < closing) {
        const textchar c = story->GetChar(end);
        ++end;
        if (c == u'\r') break;
    }
    // Only the character before is tested, so a position on a return belongs to the paragraph
    // which that return ends. On the thread's last character, right after another return, the
    // length comes out as 0.
    int32 begin = position;
    while (begin > threadStart && story->GetChar(begin - 1) != u'\r') --begin;
    position = begin;
    length = end - begin;
}
