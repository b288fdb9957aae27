/*
 * Keeps a story's text in one buffer cut into consecutive threads: the primary one first, then
 * threads found by their owner and key, each ending in a terminator of its own. An edit first
 * passes PreDirty an Edit that can take it back, then changes the text, the paragraph marks and
 * the thread spans, and last tells the strands, hyperlinks and XML elements which range changed.
 * The marks are an index of the paragraph ends and must match the text before paragraphs are
 * aligned. Edit::Revert restores the text, marks and threads but does not call the strands.
 */
#include "TextModel.h"

#include "TextCommandHooks.h"

#include "AttributeStrand.h"
#include "HyperlinkEdits.h"
#include "XMLElementEdits.h"
#include "ItemStrand.h"
#include "RemovedRanges.h"
#include "layout/IFrameList.h"
#include "layout/LayoutIDs.h"
#include "tables/ITableCellContent.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "text/ConditionIDs.h"
#include "text/StoryEditListeners.h"
#include "text/TextScrap.h"
#include "text/TextTableHooks.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Ends a paragraph, and is also the single character a new story or a new thread starts with.
constexpr textchar kParagraphMark = 0x000D;

}  // namespace

// Takes back one change of the story: the characters [fAt, fAt + fInserted) give way to
// fRemoved, and the thread that changed gets its span back, goes when the change added it,
// or comes back when the change removed it. A story made anew keeps everything it held.
// What gave way is kept in turn, so taking the change back again makes it anew (a redo).
class TextModel::Edit final : public JournalEdit {
public:
    // `removed` characters at `at`, in thread `thread`, are to give way to `inserted` ones.
    static std::unique_ptr<Edit> Replace(const TextModel& story, int32 at, int32 removed, int32 inserted, int32 thread)
    {
        auto edit = Splice(story, at, removed, inserted, kSpanChanged);
        edit->fThread = thread;
        // Copies the thread's record as it stands, so the Edit has to be made before the span is
        // changed.
        edit->fThreadBefore = story.fThreads[static_cast<size_t>(thread)];
        return edit;
    }
    // A thread of one character is to be added at the end.
    static std::unique_ptr<Edit> AddThread(const TextModel& story)
    {
        auto edit = Splice(story, story.TotalLength(), 0, 1, kThreadAdded);
        // The new thread goes behind the present ones, so the present count is the index it will
        // have.
        edit->fThread = static_cast<int32>(story.fThreads.Size());
        return edit;
    }
    // Thread `thread`, starting at `at`, is to go with its text.
    static std::unique_ptr<Edit> RemoveThread(const TextModel& story, int32 at, int32 thread)
    {
        const Thread& removed = story.fThreads[static_cast<size_t>(thread)];
        auto edit = Splice(story, at, removed.fSpan, 0, kThreadRemoved);
        edit->fThread = thread;
        edit->fThreadBefore = removed;
        return edit;
    }
    // The threads at `places` (ascending) are to go with their text.
    static std::unique_ptr<Edit> RemoveThreads(const TextModel& story, std::vector<ThreadPlace> places)
    {
        // The texts and thread records are kept in the order of the places, entry for entry, so
        // Revert can put each back by its index.
        auto edit = std::make_unique<Edit>();
        edit->fChange = kThreadsRemoved;
        edit->fTexts.reserve(places.size());
        edit->fThreads.reserve(places.size());
        for (const ThreadPlace& place : places) {
            edit->fTexts.push_back(story.fText.substr(static_cast<size_t>(place.fAt), static_cast<size_t>(place.fSpan)));
            edit->fThreads.push_back(story.fThreads[place.fIndex]);
        }
        // Moved only now, because the loop above still reads the parameter.
        edit->fPlaces = std::move(places);
        return edit;
    }
    static std::unique_ptr<Edit> Whole(const TextModel& story)
    {
        auto edit = std::make_unique<Edit>();
        // The marks are not copied, since Revert finds them anew from the text.
        edit->fWhole = Story{story.fText, story.fCharStrand, story.fParaStrand, story.fThreads.All()};
        return edit;
    }

    // Each call exchanges what the story holds for what this object holds, so the same call serves
    // undo and redo in turn.
    void Revert(IPMUnknown* implementation) override
    {
        auto* story = static_cast<TextModel*>(implementation);
        if (fWhole) {
            // The old length must be read before the swap, as the listeners are told both lengths.
            const int32 before = story->TotalLength();
            std::swap(story->fText, fWhole->fText);
            std::swap(story->fCharStrand, fWhole->fCharStrand);
            std::swap(story->fParaStrand, fWhole->fParaStrand);
            story->fThreads.Swap(fWhole->fThreads);
            story->RebuildMarks();
            StoryEditListeners::Replaced(story, 0, before, story->TotalLength());
            return;
        }
        if (fChange == kThreadsRemoved || fChange == kThreadsAdded) {
            if (fChange == kThreadsRemoved)
                story->PutBackThreads(fPlaces, fTexts, fThreads);
            else
                story->TakeOutThreads(fPlaces);
            // The places fit both directions: they are positions in the text with all the threads
            // in it, and the two helpers walk them in opposite orders.
            fChange = fChange == kThreadsRemoved ? kThreadsAdded : kThreadsRemoved;
            return;
        }
        // Undoing an insertion of "ab" at 5 starts with fInserted 2 and an empty fRemoved. It cuts
        // "ab" out and ends with fInserted 0 and fRemoved "ab", which is just what the redo needs.
        std::u16string inserted = story->fText.substr(static_cast<size_t>(fAt), static_cast<size_t>(fInserted));
        story->fText.replace(static_cast<size_t>(fAt), static_cast<size_t>(fInserted), fRemoved);
        // Has to come before the two fields are exchanged: here fInserted is still the count that
        // left and fRemoved the text that came in.
        story->MarksReplaced(fAt, fInserted, fRemoved);
        fInserted = static_cast<int32>(fRemoved.size());
        fRemoved = std::move(inserted);
        const auto thread = static_cast<size_t>(fThread);
        switch (fChange) {
        case kSpanChanged: {
            // The record is exchanged whole, so owner and key travel with the span.
            const Thread now = story->fThreads[thread];
            story->fThreads.Replace(thread, fThreadBefore);
            fThreadBefore = now;
            break;
        }
        case kThreadAdded:
            // The record is saved before it is erased, as the redo inserts it again at the same
            // index.
            fThreadBefore = story->fThreads[thread];
            story->fThreads.Erase(thread);
            fChange = kThreadRemoved;
            break;
        case kThreadRemoved:
            story->fThreads.Insert(thread, fThreadBefore);
            fChange = kThreadAdded;
            break;
        case kThreadsRemoved:
        case kThreadsAdded:
            // Undone above with their texts, before the text is swapped.
            break;
        }
    }

private:
    // kThreadsRemoved, kThreadsAdded: several threads at once, fPlaces with fTexts and fThreads.
    enum ThreadChange { kSpanChanged, kThreadAdded, kThreadRemoved, kThreadsRemoved, kThreadsAdded };
    struct Story {
        TextBuffer fText;
        UID fCharStrand;
        UID fParaStrand;
        std::vector<Thread> fThreads;
    };

    // Copies the characters about to go. For those about to come a count is enough, because Revert
    // reads them from the story when it takes them out.
    static std::unique_ptr<Edit> Splice(const TextModel& story, int32 at, int32 removed, int32 inserted,
                                        ThreadChange change)
    {
        auto edit = std::make_unique<Edit>();
        edit->fAt = at;
        edit->fRemoved = story.fText.substr(static_cast<size_t>(at), static_cast<size_t>(removed));
        edit->fInserted = inserted;
        edit->fChange = change;
        return edit;
    }

    int32 fAt = 0;
    std::u16string fRemoved;
    int32 fInserted = 0;
    ThreadChange fChange = kSpanChanged;
    int32 fThread = 0;
    // The record the next Revert puts back; each Revert leaves the one it displaced here.
    Thread fThreadBefore;
    // Ascending positions in the text as it is with all these threads present.
    std::vector<ThreadPlace> fPlaces;
    std::vector<std::u16string> fTexts;
    std::vector<Thread> fThreads;
    // Set only by Whole; when it holds a value, Revert exchanges everything and ignores the other
    // fields.
    std::optional<Story> fWhole;
};

TextModel::TextModel(IPMUnknown* boss) : CPMUnknown<ITextModel>(boss), fText(std::u16string(1, kParagraphMark))
{
    // Must agree with the one mark the text has just been given at index 0.
    fMarks.Assign({0});
}

// Brings the mark index up to date after the text has changed and tells the edit listeners, so a
// caller must not tell them a second time. `removed` counts characters of the old text. Inserting
// "a", a mark and "b" at 10 adds a mark at 11.
void TextModel::MarksReplaced(int32 at, int32 removed, std::u16string_view inserted)
{
    std::vector<int32> added;
    for (size_t i = 0; i < inserted.size(); ++i)
        if (inserted[i] == kParagraphMark) added.push_back(at + static_cast<int32>(i));
    fMarks.Replaced(at, removed, static_cast<int32>(inserted.size()), added);
    StoryEditListeners::Replaced(this, at, removed, static_cast<int32>(inserted.size()));
}

// Scans the whole text and tells no listener. It serves the cases where the text was swapped,
// loaded or had several threads put back.
void TextModel::RebuildMarks()
{
    std::vector<int32> marks;
    for (size_t i = 0; i < fText.size(); ++i)
        if (fText[i] == kParagraphMark) marks.push_back(static_cast<int32>(i));
    fMarks.Assign(std::move(marks));
}

int32 TextModel::TotalLength() const
{
    return static_cast<int32>(fText.size());
}

int32 TextModel::GetPrimaryStoryThreadSpan() const
{
    // The span counts the thread's terminator as well.
    return fThreads.Front().fSpan;
}

int32 TextModel::FindThread(int32 at, int32* threadStart) const
{
    return fThreads.Find(at, threadStart);
}

int32 TextModel::FindOwnedThread(UID owner, int32 key, int32* threadStart) const
{
    return fThreads.FindOwned(owner, key, threadStart);
}

int32 TextModel::GetStoryThreadSpan(int32 at, int32* threadStart) const
{
    const int32 index = FindThread(at, threadStart);
    return index >= 0 ? fThreads[static_cast<size_t>(index)].fSpan : 0;
}

UID TextModel::GetThreadOwner(int32 at, int32* key, int32* threadStart) const
{
    int32 start = -1;
    const int32 index = FindThread(at, &start);
    // Index 0 is the primary thread, which has no owner: it gives kInvalidUID and key 0, while its
    // start is still reported.
    const Thread* thread = index > 0 ? &fThreads[static_cast<size_t>(index)] : nullptr;
    if (key) *key = thread ? thread->fKey : 0;
    if (threadStart) *threadStart = start;
    return thread ? thread->fOwner : kInvalidUID;
}

int32 TextModel::GetOwnedThreadSpan(UID owner, int32 key, int32* threadStart) const
{
    int32 start = -1;
    const int32 index = FindOwnedThread(owner, key, &start);
    if (threadStart) *threadStart = start;
    return index >= 0 ? fThreads[static_cast<size_t>(index)].fSpan : 0;
}

bool16 TextModel::AddOwnedThread(UID owner, int32 key)
{
    // A second thread with the same owner and key is refused, since FindOwnedThread could not tell
    // the two apart.
    if (!owner.IsValid() || FindOwnedThread(owner, key, nullptr) >= 0) return kFalse;
    // Either strand may be null, when its UID is not set or not in the database; the text is then
    // edited without it.
    AttributeStrand* strand = GetCharStrand();
    AttributeStrand* paragraphs = GetParaStrand();
    PreDirty(Edit::AddThread(*this));
    // The old length is the new character's index. Appending there moves no existing position, so
    // items, hyperlinks and XML elements need not be told.
    const int32 at = TotalLength();
    fText.push_back(kParagraphMark);
    fMarks.Append(at);
    StoryEditListeners::Replaced(this, at, 0, 1);
    fThreads.Insert(fThreads.Size(), Thread{1, owner, key});
    if (strand) strand->Inserted(at, 1);
    if (paragraphs) paragraphs->Inserted(at, 1);
    return kTrue;
}

bool16 TextModel::RemoveOwnedThread(UID owner, int32 key)
{
    int32 at = 0;
    const int32 thread = FindOwnedThread(owner, key, &at);
    if (thread < 0) return kFalse;
    // Read now, because the thread's record is erased before the strands are told how much went.
    const int32 span = fThreads[static_cast<size_t>(thread)].fSpan;
    AttributeStrand* strand = GetCharStrand();
    AttributeStrand* paragraphs = GetParaStrand();
    // Copies the text and the record, and so must come before the erasure.
    PreDirty(Edit::RemoveThread(*this, at, thread));
    fText.erase(static_cast<size_t>(at), static_cast<size_t>(span));
    MarksReplaced(at, span, {});
    fThreads.Erase(static_cast<size_t>(thread));
    if (strand) strand->Deleted(at, span);
    if (paragraphs) paragraphs->Deleted(at, span);
    if (ItemStrand* owned = ItemStrand::Of(this)) owned->Deleted(at, span);
    HyperlinkEdits::Deleted(*this, at, span);
    XMLElementEdits::Deleted(*this, at, span);
    return kTrue;
}

// Removes all the named threads or none: each place is looked up before anything changes, and an
// unknown key ends the call with the story untouched. An empty list succeeds without a journal
// entry.
bool16 TextModel::RemoveOwnedThreads(UID owner, const K2Vector<int32>& keys)
{
    std::vector<ThreadPlace> places;
    places.reserve(keys.size());
    for (int32 key : keys) {
        int32 start = 0;
        const int32 thread = FindOwnedThread(owner, key, &start);
        if (thread < 0) return kFalse;
        places.push_back({start, fThreads[static_cast<size_t>(thread)].fSpan, static_cast<size_t>(thread)});
    }
    if (places.empty()) return kTrue;
    std::sort(places.begin(), places.end(), [](const ThreadPlace& a, const ThreadPlace& b) { return a.fAt < b.fAt; });
    // A key listed twice gives the same start twice, which the sort has made neighbours. Going on
    // would cut the text there two times.
    for (size_t i = 1; i < places.size(); ++i)
        if (places[i].fAt == places[i - 1].fAt) return kFalse;

    AttributeStrand* strand = GetCharStrand();
    AttributeStrand* paragraphs = GetParaStrand();
    PreDirty(Edit::RemoveThreads(*this, places));
    TakeOutThreads(places);
    // The strands take each range, the last first, so each stands where it stood before the
    // ranges after it went.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        if (strand) strand->Deleted(place->fAt, place->fSpan);
        if (paragraphs) paragraphs->Deleted(place->fAt, place->fSpan);
    }
    // These listeners take the ranges together, all in positions of the text before the removal.
    std::vector<RemovedRanges::Range> ranges;
    ranges.reserve(places.size());
    for (const ThreadPlace& place : places) ranges.push_back({place.fAt, place.fSpan});
    const RemovedRanges all(std::move(ranges));
    if (ItemStrand* owned = ItemStrand::Of(this)) owned->Deleted(all);
    HyperlinkEdits::Deleted(*this, all);
    XMLElementEdits::Deleted(*this, all);
    return kTrue;
}

// Takes the threads out of the text, marks and thread list. It neither journals nor calls the
// strands, so that both RemoveOwnedThreads and Revert can use it.
void TextModel::TakeOutThreads(const std::vector<ThreadPlace>& places)
{
    // Last first: the text's gap walks back from one thread to the one before.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        fText.erase(static_cast<size_t>(place->fAt), static_cast<size_t>(place->fSpan));
        // Nothing before this thread has moved yet, so its recorded start is still right.
        StoryEditListeners::Replaced(this, place->fAt, place->fSpan, 0);
    }
    std::vector<RemovedRanges::Range> ranges;
    std::vector<size_t> indexes;
    ranges.reserve(places.size());
    indexes.reserve(places.size());
    for (const ThreadPlace& place : places) {
        ranges.push_back({place.fAt, place.fSpan});
        indexes.push_back(place.fIndex);
    }
    fMarks.Removed(RemovedRanges(std::move(ranges)));
    // Threads stand in text order, so their indexes ascend with their starts.
    fThreads.EraseMany(indexes);
}

// The reverse of TakeOutThreads. It must go first to last, because each start counts the threads
// before it as present: with threads of 3 at 10 and of 2 at 20 gone, the second belongs at 17, and
// at 20 once the first is back.
void TextModel::PutBackThreads(const std::vector<ThreadPlace>& places, const std::vector<std::u16string>& texts,
                               const std::vector<Thread>& threads)
{
    std::vector<size_t> indexes;
    indexes.reserve(places.size());
    for (size_t n = 0; n < places.size(); ++n) {
        fText.insert(static_cast<size_t>(places[n].fAt), texts[n]);
        StoryEditListeners::Replaced(this, places[n].fAt, 0, places[n].fSpan);
        indexes.push_back(places[n].fIndex);
    }
    // One scan after the last insertion covers all the threads.
    RebuildMarks();
    fThreads.InsertMany(indexes, threads);
}

IFrameList* TextModel::QueryFrameList() const
{
    return static_cast<IFrameList*>(QueryInterface(IID_IFRAMELIST));
}

UIDRef TextModel::GetUIDRef() const
{
    return ::GetUIDRef(this);
}

IPMUnknown* TextModel::QueryStrand(ClassID strand, PMIID iid) const
{
    // The owned-item and composed-lines strands are kept by the story itself.
    if (strand == kOwnedItemStrandBoss || strand == kWaxStrandBoss) return QueryInterface(iid);
    // A strand class other than these two ends up with kInvalidUID and so gives null.
    const UID uid = strand == kCharAttrStrandBoss ? fCharStrand : strand == kParaAttrStrandBoss ? fParaStrand : kInvalidUID;
    IDataBase* db = ::GetDataBase(GetBoss());
    if (!uid.IsValid() || !db || !db->IsValidUID(uid)) return nullptr;
    return db->Instantiate(uid, iid);
}

WideString TextModel::GetText(int32 start, int32 length) const
{
    if (start < 0 || start >= TotalLength() || length <= 0) return WideString();
    return WideString(fText.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

textchar TextModel::GetChar(int32 at) const
{
    // An index outside the text gives 0, so callers may look one past either end.
    return at >= 0 && at < TotalLength() ? fText[static_cast<size_t>(at)] : textchar(0);
}

namespace {

// The table the frame at a table anchor holds; invalid when it holds none (any more).
UID AnchoredTable(IDataBase* db, UID frame)
{
    InterfacePtr<ITableFrame> anchor(db, frame, IID_ITABLEFRAME);
    const UID table = anchor ? anchor->GetTableUID() : kInvalidUID;
    return table.IsValid() && db->IsValidUID(table) ? table : kInvalidUID;
}

// The table, its cells' threads of `story` and what its graphic cells hold, as the delete-table
// command takes them (journaled).
void DeleteTable(TextModel& story, UID table)
{
    // The cells' IDs are gathered while the table can still list them. Their threads go next, then
    // the content is told of the same cells, and the table object itself goes last.
    IDataBase* db = ::GetDataBase(&story);
    InterfacePtr<ITableModel> model(db, table, IID_ITABLEMODEL);
    if (!model) return;
    K2Vector<GridID> cells;
    for (const GridAddress& cell : model->GetCellsInArea(model->GetTotalArea())) cells.push_back(model->GetGridID(cell));
    // All at once; should a cell lack its thread, the others still go one by one.
    if (!story.RemoveOwnedThreads(table, cells))
        for (GridID cell : cells) story.RemoveOwnedThread(table, cell);
    InterfacePtr<ITableCellContent> content(model, IID_ITABLECELLCONTENT);
    if (content) content->CellsDeleted(cells);
    // Both interface pointers are let go before the table they belong to is deleted.
    content.reset();
    model.reset();
    db->DeleteUID(table);
}

// A list whose attribute objects belong to it alone.
AttributeBossList OwnCopy(const AttributeBossList* list)
{
    // No list at all becomes an empty one, so a run without overrides still gets an entry and the
    // run lengths add up.
    if (!list) return AttributeBossList();
    const std::unique_ptr<AttributeBossList> copy(list->Duplicate());
    return *copy;
}

}  // namespace

// Fills a new scrap and hands it over only at the end, so on failure the caller's pointer is
// unchanged.
ErrorCode TextModel::CopyRange(int32 start, int32 length, boost::shared_ptr<TextScrap>& scrap) const
{
    if (length <= 0 || !IsDeletableRange(start, length)) return kFailure;
    // The hooks may shrink the range (never a field cut in two); they change no text.
    if (TextCommandHooks::PreSubRange(const_cast<TextModel*>(this), start, length) != kSuccess) return kFailure;
    // The hooks take start and length by reference, so the range is checked again as they left it.
    if (length <= 0 || !IsDeletableRange(start, length)) return kFailure;
    auto copy = boost::shared_ptr<TextScrap>(new TextScrap);
    if (ItemStrand* owned = ItemStrand::Of(this)) {
        OwnedItemDataList items;
        owned->CollectOwnedItems(start, length, &items);
        IDataBase* db = ::GetDataBase(this);
        // Offsets are counted from the range's start: an item at 105 in a copy from 100 is kept at
        // 5. Tables are taken only if the hooks can copy them, and inlines always; any other item
        // fails the whole copy, so that no anchor arrives without its object.
        for (const OwnedItemData& item : items) {
            if (item.fClassID == kTableFrameBoss && TextTableHooks::CanCopy()) {
                const UID table = AnchoredTable(db, item.fUID);
                if (!table.IsValid()) return kFailure;
                copy->fTables.push_back({item.fAt - start, UIDRef(db, table)});
                continue;
            }
            if (item.fClassID != kInlineBoss) return kFailure;
            copy->fAnchoredItems.push_back({item.fAt - start, UIDRef(db, item.fUID)});
        }
    }
    copy->fText = GetText(start, length);
    if (AttributeStrand* characters = GetCharStrand()) {
        for (int32 at = start; at < start + length;) {
            int32 runLength = 0;
            const auto overrides = characters->GetLocalOverrides(at, &runLength);
            // A run of no length would keep this loop at the same place for ever.
            if (runLength <= 0) return kFailure;
            // The last run is cut at the range's end: with 5 characters to copy and a run of 8,
            // the count is 5.
            const int32 count = std::min(runLength, start + length - at);
            copy->fCharacterRuns.push_back({count, OwnCopy(overrides.get())});
            at += count;
        }
    }
    if (AttributeStrand* paragraphs = GetParaStrand()) {
        // Only a paragraph whose mark lies in the range gets a run, counted with its mark. Copying
        // "ab", a mark and "cd" gives one run of 3, and "cd" has none.
        int32 segment = 0;
        for (int32 i = 0; i < length; ++i) {
            if (fText[static_cast<size_t>(start + i)] != kParagraphMark) continue;
            const auto overrides = paragraphs->GetLocalOverrides(start + i);
            copy->fParagraphRuns.push_back({i + 1 - segment, OwnCopy(overrides.get())});
            segment = i + 1;
        }
    }
    scrap = std::move(copy);
    return kSuccess;
}

bool TextModel::Insert(int32 at, const std::u16string& text)
{
    // Finds the thread whose span must grow. A position in no thread is refused before anything is
    // journaled.
    const int32 thread = FindThread(at, nullptr);
    if (thread < 0) return false;
    if (text.empty()) return true;
    AttributeStrand* strand = GetCharStrand();
    AttributeStrand* paragraphs = GetParaStrand();
    const int32 count = static_cast<int32>(text.size());
    PreDirty(Edit::Replace(*this, at, 0, count, thread));
    fText.insert(static_cast<size_t>(at), text);
    MarksReplaced(at, 0, text);
    fThreads.AddToSpan(static_cast<size_t>(thread), count);
    if (strand) strand->Inserted(at, count);
    // New text belongs to the paragraph it lands in, whatever stands before it.
    if (paragraphs) paragraphs->Inserted(at, count, true);
    // Relies on the marks and the paragraph strand both having taken the new text already.
    AlignParagraphs(at, at + count);
    if (ItemStrand* owned = ItemStrand::Of(this)) owned->Inserted(at, count);
    HyperlinkEdits::Inserted(*this, at, count);
    XMLElementEdits::Inserted(*this, at, count);
    return true;
}

bool TextModel::Delete(int32 at, int32 length)
{
    int32 start = 0;
    const int32 thread = FindThread(at, &start);
    if (thread < 0 || length < 0) return false;
    // The thread's terminator must stay. A thread at 100 with a span of 20 has it at 119: deleting
    // 9 characters from 110 is allowed, 10 is refused.
    if (at + length > start + fThreads[static_cast<size_t>(thread)].fSpan - 1) return false;
    if (length == 0) return true;
    // Hidden text, footnotes and tables held in the range go with their anchors: their
    // threads would be left behind. A table is known by its anchor's frame, which the strand
    // deletes with the text.
    std::vector<UID> hiddenThreads;
    std::vector<UID> tables;
    // Gathered before the deletion, as the item strand drops these entries further down.
    if (ItemStrand* owned = ItemStrand::Of(this)) {
        OwnedItemDataList items;
        owned->CollectOwnedItems(at, length, &items);
        for (const OwnedItemData& item : items) {
            if (item.fClassID == kHiddenTextBoss || item.fClassID == kFootnoteBoss) hiddenThreads.push_back(item.fUID);
            if (item.fClassID == kTableFrameBoss)
                if (const UID table = AnchoredTable(::GetDataBase(GetBoss()), item.fUID); table.IsValid())
                    tables.push_back(table);
        }
    }
    AttributeStrand* strand = GetCharStrand();
    AttributeStrand* paragraphs = GetParaStrand();
    PreDirty(Edit::Replace(*this, at, length, 0, thread));
    fText.erase(static_cast<size_t>(at), static_cast<size_t>(length));
    MarksReplaced(at, length, {});
    fThreads.AddToSpan(static_cast<size_t>(thread), -length);
    if (strand) strand->Deleted(at, length);
    if (paragraphs) paragraphs->Deleted(at, length);
    // Paragraphs joined by the deletion take the attributes of the first of them.
    AlignParagraphs(at, at + 1);
    // Items anchored in the deleted text go with it.
    if (ItemStrand* owned = ItemStrand::Of(this)) owned->Deleted(at, length);
    HyperlinkEdits::Deleted(*this, at, length);
    XMLElementEdits::Deleted(*this, at, length);
    // Runs after the main deletion is complete, and each removal journals its own change. The
    // threads are found by owner and key, so it does no harm that positions have moved since the
    // items were gathered.
    for (UID item : hiddenThreads) RemoveOwnedThread(item, 0);
    for (UID table : tables) DeleteTable(*this, table);
    return true;
}

// The same bound Delete applies: the range stays within one thread and short of its terminator. A
// length of 0 passes.
bool TextModel::IsDeletableRange(int32 at, int32 length) const
{
    int32 start = 0;
    const int32 thread = FindThread(at, &start);
    return thread >= 0 && length >= 0 && at + length <= start + fThreads[static_cast<size_t>(thread)].fSpan - 1;
}

void TextModel::Initialize(UID charStrand, UID paraStrand)
{
    // The Edit copies everything the story holds, so this comes before the first assignment.
    PreDirty(Edit::Whole(*this));
    const int32 before = TotalLength();
    fText = TextBuffer(std::u16string(1, kParagraphMark));
    StoryEditListeners::Replaced(this, 0, before, 1);
    fMarks.Assign({0});
    // A single default thread, the primary one, to go with the one character of text.
    fThreads.Assign({Thread{}});
    fCharStrand = charStrand;
    fParaStrand = paraStrand;
    // The strands are reached through the UIDs stored just above, so those must be set first. Each
    // is reset to the new length, 1.
    if (AttributeStrand* strand = GetCharStrand()) strand->Reset(TotalLength());
    if (AttributeStrand* strand = GetParaStrand()) strand->Reset(TotalLength());
}

// The strands live in the same database, which keeps them alive; no reference is kept here.
AttributeStrand* TextModel::GetStrand(UID uid) const
{
    IDataBase* db = ::GetDataBase(GetBoss());
    if (!uid.IsValid() || !db || !db->IsValidUID(uid)) return nullptr;
    InterfacePtr<IAttributeStrand> strand(static_cast<IAttributeStrand*>(db->Instantiate(uid, IID_IATTRIBUTESTRAND)));
    // Null when the object is another implementation of the interface, which callers treat like a
    // missing strand.
    return dynamic_cast<AttributeStrand*>(strand.get());
}

AttributeStrand* TextModel::GetCharStrand() const
{
    return GetStrand(fCharStrand);
}

AttributeStrand* TextModel::GetParaStrand() const
{
    return GetStrand(fParaStrand);
}

void TextModel::GetParagraph(int32 at, int32* start, int32* end) const
{
    const int32 length = TotalLength();
    // Positions outside the text count as its first or last character.
    at = std::clamp(at, 0, length - 1);
    // The paragraph ends at the first mark at or after `at` and starts after the one before.
    const size_t next = fMarks.LowerBound(at);
    // `end` is exclusive and takes in the mark. With marks at 3 and 7 in a text of 8, position 5
    // gives 4 to 8, and position 3, itself a mark, gives 0 to 4.
    if (start) *start = next == 0 ? 0 : fMarks[next - 1] + 1;
    if (end) *end = next == fMarks.Size() || fMarks[next] >= length - 1 ? length : fMarks[next] + 1;
}

std::vector<int32> TextModel::GetParagraphStarts() const
{
    std::vector<int32> starts(1, 0);
    // A mark on the last character opens no paragraph: marks at 3 and 7 in a text of 8 give starts
    // 0 and 4.
    for (size_t i = 0; i < fMarks.Size(); ++i)
        if (fMarks[i] + 1 < TotalLength()) starts.push_back(fMarks[i] + 1);
    return starts;
}

bool TextModel::WidenToParagraphs(int32* start, int32* length) const
{
    if (!start || !length || *start < 0 || *start >= TotalLength() || *length < 0) return false;
    int32 first = 0;
    int32 end = 0;
    GetParagraph(*start, &first, nullptr);
    // Looks at the last character inside the range, not the one after it, so a range ending with a
    // mark does not draw in the next paragraph. With a mark at 3, start 1 and length 3 become 0
    // and 4. An empty range widens to the paragraph it stands in.
    GetParagraph(std::min(*start + std::max(*length - 1, 0), TotalLength() - 1), nullptr, &end);
    *start = first;
    *length = end - first;
    return true;
}

// Gives the paragraph strand the starts and the end of the paragraphs touched by [from, to). The
// marks must be up to date.
void TextModel::AlignParagraphs(int32 from, int32 to)
{
    AttributeStrand* paragraphs = GetParaStrand();
    if (!paragraphs) return;
    // The paragraphs are found among the marks: an edit in a long paragraph costs no scan of it.
    const int32 length = TotalLength();
    const int32 last = std::clamp(std::max(from, to - 1), 0, length - 1);
    int32 first = 0;
    GetParagraph(from, &first, nullptr);
    std::vector<int32> starts(1, first);
    size_t mark = fMarks.LowerBound(first);
    // Stops at the first mark at or after the last touched character, which closes the final
    // paragraph. With marks at 3, 7, 12 and 19 in a text of 20, the range 5 to 9 has `last` 8,
    // starts 4 and 8, and ends at 13.
    for (; mark < fMarks.Size() && fMarks[mark] < last && fMarks[mark] < length - 1; ++mark)
        starts.push_back(fMarks[mark] + 1);
    const int32 end = mark == fMarks.Size() || fMarks[mark] >= length - 1 ? length : fMarks[mark] + 1;
    paragraphs->AlignToParagraphs(starts, first, end);
}

// The text, the character strand, the threads (their count and each one's span, owner and
// key), then the paragraph strand.
void TextModel::ReadWrite(IPMStream* stream, ImplementationID)
{
    // Works on a copy, which is written out as it is or filled by reading; the story's own text
    // changes only at the end.
    WideString text(fText.str());
    text.ReadWrite(stream);
    stream->XferReference(fCharStrand);
    int32 count = static_cast<int32>(fThreads.Size());
    stream->XferInt32(count);
    std::vector<Thread> threads = fThreads.All();
    if (stream->IsReading())
        StreamUtil::CheckStoredCount(stream, count, 2 * StreamUtil::kInt32Bytes + StreamUtil::kReferenceBytes);
    if (stream->IsReading()) threads.assign(static_cast<size_t>(std::max(count, 0)), Thread{});
    for (Thread& thread : threads) {
        stream->XferInt32(thread.fSpan);
        stream->XferReference(thread.fOwner);
        stream->XferInt32(thread.fKey);
    }
    if (stream->IsReading()) fParaStrand = kInvalidUID;
    stream->XferReference(fParaStrand);
    // Writing ends here; what follows checks and adopts what was read.
    if (!stream->IsReading()) return;
    // Where no threads were stored, one without an owner covers the whole text.
    if (threads.empty()) threads.assign(1, Thread{static_cast<int32>(text.Units().size()), kInvalidUID, 0});
    // Every index of the text lies in exactly one thread, each ending in its own terminator:
    // threads that claim more or less text than is stored would send the composer and every
    // walk past the text's end.
    int64 spans = 0;
    for (const Thread& thread : threads) {
        // A thread has at least its terminator. The sum becomes -1, which no text length equals,
        // so the one test below catches this case as well; 64 bits keep large spans from
        // overflowing it.
        if (thread.fSpan < 1) spans = -1;
        if (spans < 0) break;
        spans += thread.fSpan;
    }
    if (spans != static_cast<int64>(text.Units().size())) {
        // Thrown before the text, marks and threads are assigned, so those three keep their
        // former, matching state.
        stream->SetStreamState(IPMStream::kStreamStateFailure);
        throw StreamUtil::DamagedStream();
    }
    fText = TextBuffer(std::move(text.Units()));
    // The marks are not stored and have to be found again from the text just adopted.
    RebuildMarks();
    fThreads.Assign(std::move(threads));
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextModel, kTextModelImpl)
