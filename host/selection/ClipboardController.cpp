// The clipboard: a scrap database of its own that each copy makes anew, and the handlers of
// its two flavours.

#include "selection/IClipboardController.h"

#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/SessionIDs.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableAnchorUtils.h"
#include "text/IItemStrand.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <memory>

namespace {

// One class serves both flavours and tells them apart by the boss it sits on. It holds no content,
// only whether its flavour is the one now on the clipboard, which ClipboardController sets through
// Holding.
class ClipboardScrapHandler : public CPMUnknown<IClipboardScrapHandler> {
public:
    explicit ClipboardScrapHandler(IPMUnknown* boss) : CPMUnknown<IClipboardScrapHandler>(boss) {}

    PMFlavor GetFlavor() const override
    {
        return ::GetClass(this) == kTableScrapHandlerBoss ? kPMTableFlavor : kPMTextFlavor;
    }
    bool16 IsEmpty() const override { return fHolding ? kFalse : kTrue; }
    // Not part of IClipboardScrapHandler, so the controller casts to this class to call it.
    void SetHolding(bool holding) { fHolding = holding; }

private:
    bool fHolding = false;
};

// Sits beside the handler on the text flavour's boss and names the copied story. It holds a
// reference only: the story belongs to the controller's scrap database and goes with it.
class TextScrapData : public CPMUnknown<ITextScrapData> {
public:
    explicit TextScrapData(IPMUnknown* boss) : CPMUnknown<ITextScrapData>(boss) {}

    UIDRef GetStoryRef() const override { return fStory; }
    void SetStoryRef(const UIDRef& story) override { fStory = story; }

private:
    UIDRef fStory;
};

// Inserts `text` at `at` of `story` by the story's own command.
bool Insert(ITextModel* story, int32 at, const WideString& text)
{
    // No text is a success without a command. It happens often: a table at the very start of a
    // copy, two tables side by side or an empty cell each give an empty stretch.
    if (text.empty()) return true;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> insert(commands ? commands->InsertCmd(at, boost::make_shared<WideString>(text)) : nullptr);
    return insert && CmdUtils::ProcessCommand(insert) == kSuccess;
}

// A cell's text without the closing character of its thread.
WideString CellText(ITableModel* table, const GridAddress& cell)
{
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
    const GridID id = table->GetGridID(cell);
    if (!story || id == kInvalidGridID) return WideString();
    int32 start = 0;
    // The span counts the closing character, so a cell with "abc" has span 4 and 3 characters are
    // read. A span of 1 is an empty cell and 0 or less is no thread; both give empty text.
    const int32 span = story->GetOwnedThreadSpan(::GetUID(table), id, &start);
    return span > 1 ? story->GetText(start, span - 1) : WideString();
}

// A table of `area`'s cell texts anchored at `at` of `story`.
bool CopyCells(ITableModel* source, const GridArea& area, const UIDRef& story, int32 at)
{
    // The new table has the size of the area, not of the source table. Only the cells' text is
    // carried over. On failure a partly filled table may remain, so callers drop the scrap or
    // abort their command sequence.
    const UIDRef made = TableAnchorUtils::CreateAnchoredTable(story, at, area.GetRowCount(), area.GetColCount());
    InterfacePtr<ITableModel> copy(made, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    if (!copy || !text) return false;
    for (const GridAddress& cell : source->GetCellsInArea(area)) {
        // Addresses shift so that the area's corner becomes 0, 0: with an area from row 2, column
        // 1, source cell 3, 1 goes to 1, 0.
        const GridID id = copy->GetGridID(GridAddress(cell.Row() - area.Top(), cell.Col() - area.Left()));
        int32 start = 0;
        // The thread's start is looked up afresh for each cell, because the text put into earlier
        // cells moves the later ones along the story.
        if (id == kInvalidGridID || text->GetOwnedThreadSpan(made.GetUID(), id, &start) <= 0) return false;
        if (!Insert(text, start, CellText(source, cell))) return false;
    }
    return true;
}

// Owns the clipboard's content as one scrap database and replaces it as a whole. Each copy is
// built in a new scrap held elsewhere and handed to Take only once complete, so a copy that fails
// leaves the earlier content in place. A caller can also write the scrap story itself between
// BeginTextCopy and EndTextCopy. PasteText reads the held story whichever flavour is active.
class ClipboardController : public CPMUnknown<IClipboardController> {
public:
    explicit ClipboardController(IPMUnknown* boss) : CPMUnknown<IClipboardController>(boss) {}

    ~ClipboardController() override
    {
        // The handlers go before the databases, since the text handler's data names a story in
        // fScrap.
        fText.reset();
        fTable.reset();
        fPending.reset();
        fScrap.reset();
    }

    IClipboardScrapHandler* QueryActiveScrapHandler() const override
    {
        // No scrap means nothing is held, at the start or after Clear, though QueryHandler would
        // still give a handler for a known flavour.
        if (!fScrap) return nullptr;
        return QueryHandler(fActive);
    }

    IClipboardScrapHandler* QueryHandler(PMFlavor flavor) const override
    {
        MakeHandlers();
        IClipboardScrapHandler* handler =
            flavor == kPMTextFlavor ? fText.get() : flavor == kPMTableFlavor ? fTable.get() : nullptr;
        // The caller gets a reference of its own to release; the controller keeps the one in its
        // member. An unknown flavour gives null.
        if (handler) handler->AddRef();
        return handler;
    }

    // The controller keeps ownership. The pointer ends with the next successful copy or with
    // Clear, so it must not be kept across them.
    IDataBase* GetScrapDataBase() const override { return fScrap.get(); }

    ErrorCode CopyText(const UIDRef& storyRef, int32 start, int32 length) override
    {
        InterfacePtr<ITextModel> source(storyRef, IID_ITEXTMODEL);
        // The range must hold at least one character and lie within the primary thread, where the
        // body text is; the text of table cells lies in threads of its own.
        if (!source || start < 0 || length < 1 || start + length > source->GetPrimaryStoryThreadSpan())
            return kFailure;
        InterfacePtr<IItemStrand> items(
            static_cast<IItemStrand*>(source->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        auto scrap = NewScrap();
        const UIDRef story = StoryUtils::CreateStory(scrap.get());
        InterfacePtr<ITextModel> copy(story, IID_ITEXTMODEL);
        if (!copy) return kFailure;
        // Text as it stands, each table anchored in it as a table of its cells.
        int32 from = start;
        // Walks one step past the range so that the last pass writes the text after the final
        // table. With start 10, length 6 and a table at 13, the pass at 13 copies 10 to 12 and
        // then the table, and the pass at 16 copies 14 and 15.
        for (int32 at = start; at <= start + length; ++at) {
            const bool end = at == start + length;
            UID frameUID = end || !items ? kInvalidUID : items->GetOwnedUID(at, kTableFrameBoss);
            if (!end && !frameUID.IsValid()) continue;
            // Inserts just before the new story's closing character, which keeps that character
            // last.
            if (!Insert(copy, copy->GetPrimaryStoryThreadSpan() - 1, source->GetText(from, at - from))) return kFailure;
            // Skips the table's anchor character, because CopyCells puts in an anchor of its own.
            from = at + 1;
            if (end) break;
            InterfacePtr<ITableFrame> frame(storyRef.GetDataBase(), frameUID, IID_ITABLEFRAME);
            InterfacePtr<ITableModel> table(frame ? frame->QueryModel() : nullptr);
            if (table && !CopyCells(table, table->GetTotalArea(), story, copy->GetPrimaryStoryThreadSpan() - 1))
                return kFailure;
        }
        return Take(std::move(scrap), kPMTextFlavor, story, story);
    }

    ErrorCode CopyTable(const UIDRef& tableRef, const GridArea& area) override
    {
        InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
        if (!table) return kFailure;
        const GridArea total = table->GetTotalArea();
        // Cuts the area down to the table: rows 2 to 9 asked of a table that ends at 4 become 2 to
        // 4. An area wholly outside comes out empty and is refused.
        const GridArea cut(std::max(area.Top(), total.Top()), std::max(area.Left(), total.Left()),
                           std::min(area.Bottom(), total.Bottom()), std::min(area.Right(), total.Right()));
        if (cut.IsEmpty()) return kFailure;
        auto scrap = NewScrap();
        const UIDRef story = StoryUtils::CreateStory(scrap.get());
        if (story == UIDRef::gNull || !CopyCells(table, cut, story, 0)) return kFailure;
        // The text handler gets no story, since the flavour is a table, but the story is still
        // held so that PasteText can paste the table from it.
        return Take(std::move(scrap), kPMTableFlavor, UIDRef::gNull, story);
    }

    UIDRef BeginTextCopy() override
    {
        auto scrap = NewScrap();
        const UIDRef story = StoryUtils::CreateStory(scrap.get());
        // An unfinished earlier copy is dropped here, even if the new story could not be made.
        // What the clipboard holds stays until EndTextCopy keeps the new copy.
        fPending.reset();
        fPendingStory = UIDRef::gNull;
        if (story == UIDRef::gNull) return UIDRef::gNull;
        fPending = std::move(scrap);
        fPendingStory = story;
        return story;
    }

    ErrorCode EndTextCopy(bool16 keep) override
    {
        if (!fPending) return kFailure;
        // Moved out first, so the pending copy is over whatever keep says and a second call fails.
        // If it is not kept, the scrap goes at the return and the clipboard is unchanged.
        std::unique_ptr<IDataBase> scrap = std::move(fPending);
        const UIDRef story = fPendingStory;
        fPendingStory = UIDRef::gNull;
        if (!keep) return kSuccess;
        return Take(std::move(scrap), kPMTextFlavor, story, story);
    }

    ErrorCode PasteText(const UIDRef& storyRef, int32 at) override
    {
        InterfacePtr<ITextModel> target(storyRef, IID_ITEXTMODEL);
        InterfacePtr<ITextModel> held(fHeldStory, IID_ITEXTMODEL);
        // The last allowed position is span - 1, just before the target's closing character; at
        // span itself the text would come after it.
        if (!fScrap || !target || !held || at < 0 || at >= target->GetPrimaryStoryThreadSpan()) return kFailure;
        // One step in the document; a paste that fails half way leaves the story as it was.
        IAbortableCmdSeq* step = CmdUtils::BeginAbortableCmdSeq();
        if (step) step->SetName(PMString("Paste", PMString::kDontTranslateDuringCall));
        if (!PasteStory(held, storyRef, at)) {
            CmdUtils::AbortCommandSequence(step);
            return kFailure;
        }
        return CmdUtils::EndCommandSequence(step);
    }

    void Clear() override
    {
        // Holding uses both handlers, so they must exist even if nothing was ever copied. The
        // handlers let go of the story before the scrap goes. A pending copy is not touched.
        MakeHandlers();
        Holding(kNoFlavor, UIDRef::gNull);
        fHeldStory = UIDRef::gNull;
        fScrap.reset();
    }

private:
    static constexpr PMFlavor kNoFlavor = 0;

    static std::unique_ptr<IDataBase> NewScrap()
    {
        std::unique_ptr<IDataBase> scrap = DataBaseFactory::CreateDataBase("Clipboard");
        // What the clipboard holds is nobody's step to undo.
        scrap->SetUndoSupport(false);
        // The root carries the story list given to it in ClipboardResources, and it is set here
        // before callers create a story in the scrap.
        scrap->SetRootUID(scrap->NewUID(kClipboardScrapRootBoss));
        return scrap;
    }

    // `textStory` is what the text handler names; `held` the scrap story of either flavour.
    ErrorCode Take(std::unique_ptr<IDataBase> scrap, PMFlavor flavor, const UIDRef& textStory, const UIDRef& held)
    {
        MakeHandlers();
        // The handlers turn to the new story first; the next line destroys the old scrap, and by
        // then the text handler no longer names a story in it.
        Holding(flavor, textStory);
        fScrap = std::move(scrap);
        fHeldStory = held;
        return kSuccess;
    }

    // The held story's text at `at` of `target`, each table anchored in it again as a
    // table of its cells.
    static bool PasteStory(ITextModel* held, const UIDRef& target, int32 at)
    {
        InterfacePtr<ITextModel> into(target, IID_ITEXTMODEL);
        InterfacePtr<IItemStrand> items(
            static_cast<IItemStrand*>(held->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        // The held story's closing character is left behind, as the target has its own.
        const int32 length = held->GetPrimaryStoryThreadSpan() - 1;
        int32 from = 0;
        for (int32 pos = 0; pos <= length; ++pos) {
            const bool end = pos == length;
            const UID frameUID = end || !items ? kInvalidUID : items->GetOwnedUID(pos, kTableFrameBoss);
            if (!end && !frameUID.IsValid()) continue;
            const WideString text = held->GetText(from, pos - from);
            if (!Insert(into, at, text)) return false;
            // Moves past what was just inserted. Pasting "ab", a table and "cd" at 5 puts "ab" at
            // 5, the table at 7 and "cd" at 8, the anchor taking one place.
            at += text.Length();
            from = pos + 1;
            if (end) break;
            // The frame's UID belongs to the held story's scrap database, not to the target
            // document.
            InterfacePtr<ITableFrame> frame(::GetDataBase(held), frameUID, IID_ITABLEFRAME);
            InterfacePtr<ITableModel> table(frame ? frame->QueryModel() : nullptr);
            // A table that can't be read or copied fails the whole paste, and PasteText then
            // aborts the sequence with all inserted so far.
            if (!table || !CopyCells(table, table->GetTotalArea(), target, at)) return false;
            ++at;
        }
        return true;
    }

    void Holding(PMFlavor flavor, const UIDRef& story)
    {
        fActive = flavor;
        // The casts hold because ClipboardResources gives both bosses kClipboardScrapHandlerImpl.
        // At most one of the two is marked as holding, and with kNoFlavor neither is. MakeHandlers
        // must have run.
        static_cast<ClipboardScrapHandler*>(fText.get())->SetHolding(flavor == kPMTextFlavor);
        static_cast<ClipboardScrapHandler*>(fTable.get())->SetHolding(flavor == kPMTableFlavor);
        InterfacePtr<ITextScrapData> text(fText, IID_ITEXTSCRAPDATA);
        if (text) text->SetStoryRef(story);
    }

    void MakeHandlers() const
    {
        // Both handlers are made together, so fText alone tells whether it has been done.
        if (fText) return;
        fText = InterfacePtr<IClipboardScrapHandler>(
            static_cast<IClipboardScrapHandler*>(CreateObject(kTextScrapHandlerBoss, IID_ICLIPBOARDSCRAPHANDLER)));
        fTable = InterfacePtr<IClipboardScrapHandler>(
            static_cast<IClipboardScrapHandler*>(CreateObject(kTableScrapHandlerBoss, IID_ICLIPBOARDSCRAPHANDLER)));
    }

    // Mutable because the const QueryHandler makes the handlers at first use.
    mutable InterfacePtr<IClipboardScrapHandler> fText;
    mutable InterfacePtr<IClipboardScrapHandler> fTable;
    std::unique_ptr<IDataBase> fScrap;
    // The scrap story of what the clipboard holds (text or table flavour).
    UIDRef fHeldStory;
    // A copy the caller is writing, not yet what the clipboard holds.
    std::unique_ptr<IDataBase> fPending;
    // Names a story inside fPending; BeginTextCopy and EndTextCopy set and empty the two together.
    UIDRef fPendingStory;
    PMFlavor fActive = kNoFlavor;
};

const PlugInResources& ClipboardResources()
{
    // Built once, at the first call, and returned by reference afterwards.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host clipboard";
        r.fClasses = {
            {kClipboardScrapRootBoss, kInvalidClass, {{IID_ISTORYLIST, kStoryListImpl}}},
            {kTextScrapHandlerBoss,
             kInvalidClass,
             {{IID_ICLIPBOARDSCRAPHANDLER, kClipboardScrapHandlerImpl}, {IID_ITEXTSCRAPDATA, kTextScrapDataImpl}}},
            {kTableScrapHandlerBoss, kInvalidClass, {{IID_ICLIPBOARDSCRAPHANDLER, kClipboardScrapHandlerImpl}}},
        };
        // Puts the controller on the session boss as an added interface, so it is reached through
        // the session.
        r.fAddIns = {{kSessionBoss, {{IID_ICLIPBOARDCONTROLLER, kClipboardControllerImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

// The ids here must match those in ClipboardResources, which is how a boss's interface finds the
// class that implements it.
REGISTER_HOST_IMPLEMENTATION(ClipboardController, kClipboardControllerImpl)
REGISTER_HOST_IMPLEMENTATION(ClipboardScrapHandler, kClipboardScrapHandlerImpl)
REGISTER_HOST_IMPLEMENTATION(TextScrapData, kTextScrapDataImpl)

[[maybe_unused]] static const bool gClipboardResourcesAdded = AddHostResources(&ClipboardResources);
