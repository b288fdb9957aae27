// Tables in text: the anchor that holds a table at a character of its story, the command
// that anchors it, and where the composer stacked its rows.

#include "tables/ITableColumnWidths.h"
#include "tables/ITableFrame.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableTextContainer.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableUtils.h"

#include "base/IPMStream.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

namespace {

// Ties a table to a character of its story by way of a frame object. The frame names the table,
// and the story's owned-item strand holds the frame at the character. The layout added to the
// table goes the other way: it searches the strand for the frame that names its own table, and
// uses the frame's text index to ask the story's frame list companion for the composed rows. The
// command makes the frame and enters it in the strand, and CreateAnchoredTable runs character,
// table and anchor as one sequence.
class TableFrame : public CPMUnknown<ITableFrame> {
public:
    explicit TableFrame(IPMUnknown* boss) : CPMUnknown<ITableFrame>(boss) {}

    UID GetTableUID() const override { return fTable; }
    ITableModel* QueryModel() const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !fTable.IsValid()) return nullptr;
        InterfacePtr<ITableModel> table(db, fTable, IID_ITABLEMODEL);
        // Hands the reference to the caller; otherwise the InterfacePtr would release it on
        // return.
        return table.forget();
    }
    void SetTableUID(UID table) override
    {
        // Comes before the assignment, so that the change is announced while the old UID still
        // stands.
        PreDirty();
        fTable = table;
    }
    // Reads or writes by the stream's own direction, so one line serves both.
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fTable); }

private:
    UID fTable;
};

class TableLayout : public CPMUnknown<ITableLayout> {
public:
    explicit TableLayout(IPMUnknown* boss) : CPMUnknown<ITableLayout>(boss) {}

    // Walks the owned items of the whole story on each call and keeps no result, so the answer
    // follows the text as it is now. kInvalidUID means the table is not anchored, which
    // AnchorTableCmd relies on.
    UID GetAnchorUID() const override
    {
        InterfacePtr<ITextModel> story(QueryStory());
        InterfacePtr<IItemStrand> items(
            story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
        if (!items) return kInvalidUID;
        OwnedItemDataList owned;
        items->CollectOwnedItems(0, story->TotalLength(), &owned);
        IDataBase* db = ::GetDataBase(this);
        for (const OwnedItemData& item : owned) {
            // The strand can hold owned items of other classes; only table frames have a table to
            // compare.
            if (item.fClassID != kTableFrameBoss) continue;
            InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME);
            if (frame && frame->GetTableUID() == ::GetUID(this)) return item.fUID;
        }
        return kInvalidUID;
    }

    // Joins neighbouring composed rows of one frame into a part. Rows 0 to 2 in frame 0 and rows 3
    // and 4 in frame 1 give two parts: start 0 with count 3, and start 3 with count 2.
    K2Vector<Part> GetParts() const override
    {
        K2Vector<Part> parts;
        // ComposedRows runs once, before the first pass, and fills fFrames, which the body reads.
        for (const IFrameListCompanion::ComposedRow& row : ComposedRows()) {
            const PMRect& box = row.fBounds;
            if (parts.empty() || parts.back().fFrameIndex != row.fFrameIndex) {
                Part part;
                part.fFrameIndex = row.fFrameIndex;
                part.fTextFrame = fFrames.empty() ? kInvalidUID : fFrames[static_cast<size_t>(row.fFrameIndex)];
                // Starts with no rows; the lines after the if count this first row as they do the
                // later ones.
                part.fRows = RowRange(row.fRow, 0);
                part.fBounds = box;
                parts.push_back(part);
            }
            Part& part = parts.back();
            // Taken from the row numbers: a part that starts at row 3 and has reached row 5 counts
            // 5 + 1 - 3 = 3 rows.
            part.fRows.count = row.fRow + 1 - part.fRows.start;
            // Grows the part to the smallest rectangle around its rows so far.
            part.fBounds =
                PMRect(std::min(part.fBounds.Left(), box.Left()), std::min(part.fBounds.Top(), box.Top()),
                       std::max(part.fBounds.Right(), box.Right()), std::max(part.fBounds.Bottom(), box.Bottom()));
        }
        return parts;
    }

    // Top and bottom come from the composed row, left and right from the column widths. With
    // widths 50, 60 and 70, a cell in column 2 runs from 110 to 180 right of the row's left edge.
    // Gives kFalse for a cell outside the grid or a row that was not composed.
    bool16 GetCellBounds(const GridAddress& cell, PMRect* bounds) const override
    {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        InterfacePtr<ITableColumnWidths> widths(this, IID_ITABLECOLUMNWIDTHS);
        if (!table || !widths || !table->IsValidGridAddress(cell)) return kFalse;
        for (const IFrameListCompanion::ComposedRow& row : ComposedRows()) {
            if (row.fRow != cell.Row()) continue;
            PMReal left = row.fBounds.Left();
            for (int32 c = table->GetTotalCols().start; c < cell.Col(); ++c) left += widths->GetColumnWidth(c);
            // A caller may pass null to ask only whether the cell has bounds.
            if (bounds)
                *bounds =
                    PMRect(left, row.fBounds.Top(), left + widths->GetColumnWidth(cell.Col()), row.fBounds.Bottom());
            return kTrue;
        }
        return kFalse;
    }

    ErrorCode RecomposeThruModelRow(int32 row) override
    {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        if (!table || row < table->GetTotalRows().start || row >= table->GetTotalRows().End()) return kFailure;
        // Rows are noted in the order asked, repeats included, for GetRecomposedRows to give back.
        fRecomposed.push_back(row);
        return kSuccess;
    }

    K2Vector<int32> GetRecomposedRows() const override { return fRecomposed; }

private:
    ITextModel* QueryStory() const
    {
        InterfacePtr<ITableTextContainer> container(this, IID_ITABLETEXTCONTAINER);
        return container ? container->QueryTextModel() : nullptr;
    }

    // The rows as the story's companion composed them; notes the story's frames.
    K2Vector<IFrameListCompanion::ComposedRow> ComposedRows() const
    {
        // Cleared before anything can fail, so that an early return leaves no frames of an earlier
        // call behind.
        fFrames.clear();
        InterfacePtr<ITextModel> story(QueryStory());
        const UID anchor = GetAnchorUID();
        InterfacePtr<IOwnedItem> owned(::GetDataBase(this), anchor, IID_IOWNEDITEM);
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
        // Without an anchor object, a companion or a frame list there are no rows: GetParts is
        // then empty and GetCellBounds gives kFalse.
        if (!owned || !companion || !frames) return {};
        for (int32 f = 0; f < frames->GetFrameCount(); ++f) fFrames.push_back(frames->GetNthFrameUID(f));
        return companion->GetComposedRows(owned->GetTextIndex());
    }

    // Mutable because the const ComposedRows refills it; it holds good only for the rows of the
    // latest call.
    mutable std::vector<UID> fFrames;
    K2Vector<int32> fRecomposed;
};

// Item list: the table. IIntData: the index of the anchor character in the table's story.
class AnchorTableCmd : public Command {
public:
    explicit AnchorTableCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Anchor Table", PMString::kDontTranslateDuringCall); }

    // The table, the position and the character are checked before NewUID, so a request refused by
    // those checks creates no frame.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<IIntData> where(this, IID_IINTDATA);
        if (items.Length() != 1 || !where) return Fail();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<ITableTextContainer> container(items.GetRef(0), IID_ITABLETEXTCONTAINER);
        InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
        InterfacePtr<ITableLayout> layout(items.GetRef(0), IID_ITABLELAYOUT);
        InterfacePtr<IItemStrand> strand(
            story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
        const int32 at = where->Get();
        // A table stands at one place only: one that already finds its anchor is refused.
        if (!story || !strand || !layout || layout->GetAnchorUID().IsValid()) return Fail();
        // The last position of the primary thread is left out: a span of 10 takes indexes 0 to 8.
        // The anchor character must already stand there and own nothing yet.
        if (at < 0 || at >= story->GetPrimaryStoryThreadSpan() - 1 || story->GetChar(at) != kTextChar_TableAnchor ||
            strand->GetOwnedUID(at).IsValid())
            return Fail();
        const UID anchor = db->NewUID(kTableFrameBoss);
        InterfacePtr<ITableFrame> frame(db, anchor, IID_ITABLEFRAME);
        InterfacePtr<IOwnedItem> owned(db, anchor, IID_IOWNEDITEM);
        if (!frame || !owned) return Fail();
        // Table and story are set before the frame enters the strand, so whoever finds it there
        // can go on to both.
        frame->SetTableUID(items[0]);
        owned->SetTextModelUID(story->GetUIDRef().GetUID());
        if (!strand->AddOwnedItem(at, anchor, kTableFrameBoss)) return Fail();
        // Kept for DoNotify, which tells the story's subject, not the table's.
        fStory = story->GetUIDRef();
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(fStory, IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
    }

private:
    UIDRef fStory;
};

const PlugInResources& TableFrameResources()
{
    // Built on the first call and kept, so the reference returned stays valid.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host tables in text";
        r.fClasses = {
            {kTableFrameBoss, kInvalidClass, {{IID_ITABLEFRAME, kTableFrameImpl}, {IID_IOWNEDITEM, kOwnedItemImpl}}},
            {kAnchorTableCmdBoss, kInvalidClass, {{IID_ICOMMAND, kAnchorTableCmdImpl}, {IID_IINTDATA, kIntDataImpl}}},
        };
        // Puts the layout on the table's own boss, which is why TableLayout can ask `this` for the
        // table model and compare its own UID with a frame's table.
        r.fAddIns = {{kTableModelBoss, {{IID_ITABLELAYOUT, kTableLayoutImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

// The frame is registered as persistent, having a ReadWrite for its table UID; the layout and the
// command store nothing.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableFrame, kTableFrameImpl)
REGISTER_HOST_IMPLEMENTATION(TableLayout, kTableLayoutImpl)
REGISTER_HOST_IMPLEMENTATION(AnchorTableCmd, kAnchorTableCmdImpl)

[[maybe_unused]] static const bool gTableFrameResourcesAdded = AddHostResources(&TableFrameResources);

namespace TableAnchorUtils {

// Only prepares the command; the caller has to process it. The table travels as the item list and
// the index as the command's int data, where Do looks for them.
ICommand* CreateAnchorTableCmd(const UIDRef& table, int32 at)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAnchorTableCmdBoss));
    InterfacePtr<IIntData> where(command, IID_IINTDATA);
    if (!command || !where) return nullptr;
    command->SetItemList(UIDList(table));
    where->Set(at);
    return command.forget();
}

// Gives the new table, or a null UIDRef if a step failed.
UIDRef CreateAnchoredTable(const UIDRef& storyRef, int32 at, int32 rows, int32 cols)
{
    InterfacePtr<ITextModelCmds> commands(storyRef, IID_ITEXTMODELCMDS);
    if (!commands) return UIDRef::gNull;
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    UIDRef table = UIDRef::gNull;
    InterfacePtr<ICommand> insert(
        commands->InsertCmd(at, boost::shared_ptr<WideString>(new WideString(std::u16string_view(u"\u0016")))));
    // The character goes in first, because the anchor command refuses an index where no anchor
    // character stands.
    if (insert && CmdUtils::ProcessCommand(insert) == kSuccess) {
        table = TableUtils::CreateTable(storyRef, rows, cols);
        InterfacePtr<ICommand> anchor(table != UIDRef::gNull ? CreateAnchorTableCmd(table, at) : nullptr);
        if (!anchor || CmdUtils::ProcessCommand(anchor) != kSuccess) table = UIDRef::gNull;
    }
    // Each failure ends here with a null table, and aborting the sequence takes back the steps
    // already done, the inserted character among them.
    if (table == UIDRef::gNull) {
        if (sequence) CmdUtils::AbortCommandSequence(sequence);
        // The failure is told by the null result alone, so the global error is reset after the
        // abort.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return UIDRef::gNull;
    }
    if (sequence) CmdUtils::EndCommandSequence(sequence);
    return table;
}

}  // namespace TableAnchorUtils
