// The commands that make a cell a graphic cell and that copy cells with their content.

#include "tables/ICopyCellsCmdData.h"
#include "tables/IGraphicCell.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableCellContent.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableStyles.h"
#include "tables/ITableTextContainer.h"

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemContentHooks.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"
#include "text/IAnchoredObjectData.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <vector>

namespace {

// A null command counts as a failure, so callers can pass the result of a command factory straight
// in.
bool Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    return command && CmdUtils::ProcessCommand(command) == kSuccess;
}

// The result is null when the table has no text container. Callers either test it or pass it to
// CellText, which answers false for a null story.
InterfacePtr<ITextModel> QueryStory(ITableModel* table)
{
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    return InterfacePtr<ITextModel>(container ? container->QueryTextModel() : nullptr);
}

// The cell's thread: its start, and its length without the closing character.
bool CellText(ITableModel* table, ITextModel* story, GridID cell, int32& start, int32& length)
{
    // An empty cell still has its closing character, so a span of 1 gives length 0 and true, and a
    // span of 6 gives length 5. A span of 0 means there is no thread; the length is then -1 and
    // must not be used.
    const int32 span = story ? story->GetOwnedThreadSpan(::GetUID(table), cell, &start) : 0;
    length = span - 1;
    return span > 0;
}

// Deletes what a graphic cell holds and makes the cell a text cell.
void DropGraphicCell(ITableCellContent* content, GridID cell)
{
    const UID graphicCell = content->GetGraphicCell(cell);
    if (!graphicCell.IsValid()) return;
    // The cell lets go of the object before the tree is deleted, so it never refers to an object
    // that is already gone.
    content->SetGraphicCell(cell, kInvalidUID);
    IDataBase* db = ::GetDataBase(content);
    if (db->IsValidUID(graphicCell)) FrameUtils::DeleteItemTree(UIDRef(db, graphicCell));
}

// A new graphic cell object of `cell`, holding `item` (none for kInvalidUID).
bool MakeGraphicCell(ITableModel* table, ITableCellContent* content, GridID cell, UID item)
{
    IDataBase* db = ::GetDataBase(table);
    const UID graphicCell = db->NewUID(kGraphicCellBoss);
    InterfacePtr<IGraphicCell> owner(db, graphicCell, IID_IGRAPHICCELL);
    InterfacePtr<IHierarchy> hierarchy(db, graphicCell, IID_IHIERARCHY);
    if (!owner || !hierarchy) return false;
    owner->Set(::GetUID(table), cell);
    if (item.IsValid()) {
        hierarchy->AddChild(item);
        // The child index tells whether the hierarchy took the item. On a negative index the cell
        // has not yet been pointed at the new object.
        if (hierarchy->GetChildIndex(item) < 0) return false;
    }
    // This comes last, so a failure above leaves the cell without a graphic cell rather than with
    // a half-built one.
    content->SetGraphicCell(cell, graphicCell);
    return true;
}

// Item list: the table. ITwoIntData: the cell's row and column; IUIDData: the page item.
class ConvertToGraphicCellCmd : public Command {
public:
    explicit ConvertToGraphicCellCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Convert to Graphic Cell", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        if (items.Length() != 1) return Fail();
        InterfacePtr<ITableModel> table(items.GetRef(0), IID_ITABLEMODEL);
        InterfacePtr<ITableCellContent> content(table, IID_ITABLECELLCONTENT);
        InterfacePtr<ITwoIntData> address(this, IID_ITWOINTDATA);
        InterfacePtr<IUIDData> target(this, IID_IUIDDATA);
        InterfacePtr<ITextModel> story = QueryStory(table.get());
        if (!content || !address || !target || !story) return Fail();
        const GridAddress at(address->GetFirst(), address->GetSecond());
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        // A cell covered by a merged cell has no content of its own.
        if (spans && table->IsValidGridAddress(at) && !spans->IsAnchor(at)) return Fail();
        // The spans are asked only about an address the table accepts; for any other address the
        // test of the ID below decides.
        const GridID cell = table->GetGridID(at);
        int32 start = 0, length = 0;
        // Converting never throws text away: the caller empties the cell first.
        if (cell == kInvalidGridID || !CellText(table.get(), story.get(), cell, start, length) || length > 0)
            return Fail();
        const UIDRef item = target->Get();
        // An item without a database skips this check. If its UID is invalid too, MakeGraphicCell
        // adds no child and the cell becomes an empty graphic cell.
        if (item.GetDataBase() && !Movable(item, items.GetDataBase())) return Fail();
        // The old graphic cell goes only after the checks on the address, the text and the item,
        // so a request refused by them leaves it in place. Converting a cell that is already
        // graphic therefore replaces its content and deletes the former item tree.
        DropGraphicCell(content.get(), cell);
        if (!MakeGraphicCell(table.get(), content.get(), cell, item.GetUID())) return Fail();
    }

private:
    // A page item of the table's database that is neither anchored in text nor in a cell
    // already (those belong to their anchor or cell, whose commands move them).
    static bool Movable(const UIDRef& item, IDataBase* db)
    {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        // A UID has meaning only within its own database, and the parent is looked up in `db`
        // below, so an item from elsewhere has to be turned away first.
        if (item.GetDataBase() != db || !hierarchy) return false;
        const UID parent = hierarchy->GetParentUID();
        InterfacePtr<IOwnedItem> anchor(db, parent, IID_IOWNEDITEM);
        InterfacePtr<IGraphicCell> inCell(db, parent, IID_IGRAPHICCELL);
        // The parent's interfaces decide: an owned item means the page item is anchored in text, a
        // graphic cell means it already sits in a table.
        return !anchor && !inCell;
    }
};

// Carries the arguments of one copy command in memory. Set accepts whatever it is given;
// CopyCellsCmd::Do checks the tables and areas before it changes a cell.
class CopyCellsCmdData : public CPMUnknown<ICopyCellsCmdData> {
public:
    explicit CopyCellsCmdData(IPMUnknown* boss) : CPMUnknown<ICopyCellsCmdData>(boss) {}

    void Set(const UIDRef& sourceTable, const GridArea& sourceArea, const UIDRef& targetTable,
             const GridAddress& destination, int32 options) override
    {
        fSource = sourceTable;
        fArea = sourceArea;
        fTarget = targetTable;
        fDestination = destination;
        fOptions = options;
    }
    UIDRef GetSourceTable() const override { return fSource; }
    GridArea GetSourceArea() const override { return fArea; }
    UIDRef GetTargetTable() const override { return fTarget; }
    GridAddress GetDestination() const override { return fDestination; }
    int32 GetOptions() const override { return fOptions; }

private:
    UIDRef fSource;
    GridArea fArea;
    UIDRef fTarget;
    GridAddress fDestination;
    // Until Set is called, the options ask for a full copy.
    int32 fOptions = kCopyEverything;
};

// One stretch of text with the character overrides it carries.
struct TextRun {
    WideString fText;
    // Null when the story has no character attribute strand. WriteRuns treats a null list and an
    // empty one alike and applies nothing.
    boost::shared_ptr<AttributeBossList> fOverrides;
};

// Copies an area cell by cell onto an area of the same shape in the same or another table of one
// database. Do settles the geometry first, then handles content, keyed labels, attributes and cell
// style for each cell as the options ask. CopyContent empties the target cell before filling it,
// so source positions in the text are good only if read after that step and before the insertion.
class CopyCellsCmd : public Command {
public:
    explicit CopyCellsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Copy Cells", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<ICopyCellsCmdData> data(this, IID_ICOPYCELLSCMDDATA);
        if (!data) return Fail();
        InterfacePtr<ITableModel> source(data->GetSourceTable(), IID_ITABLEMODEL);
        InterfacePtr<ITableModel> target(data->GetTargetTable(), IID_ITABLEMODEL);
        // Both tables must share a database, because CopyContent and CopyAnchored look up the
        // source's objects by UID in the target's database.
        if (!source || !target || data->GetSourceTable().GetDataBase() != data->GetTargetTable().GetDataBase())
            return Fail();
        const GridArea area = data->GetSourceArea();
        const GridAddress to = data->GetDestination();
        // Bottom and right are exclusive: an area of 2 rows and 3 columns sent to row 4, column 1
        // lands on rows 4 and 5 and columns 1 to 3, giving the bounds (4, 1, 6, 4).
        const GridArea landing(to.Row(), to.Col(), to.Row() + area.GetRowCount(), to.Col() + area.GetColCount());
        // The empty test comes first because Within looks at the last row and column, which an
        // empty area does not have.
        if (area.IsEmpty() || !Within(source.get(), area) || !Within(target.get(), landing)) return Fail();
        // Cells are read and written in turn, so with overlapping areas a later source cell could
        // already have been overwritten by an earlier copy.
        if (source == target && Overlap(area, landing)) return Fail();

        const int32 options = data->GetOptions();
        for (const GridAddress& from : source->GetCellsInArea(area)) {
            // The cell keeps its offset within the area: with the area starting at (2, 2) and the
            // destination at (7, 0), source cell (3, 2) goes to (8, 0).
            const GridAddress onto(to.Row() + from.Row() - area.Top(), to.Col() + from.Col() - area.Left());
            const GridID fromID = source->GetGridID(from);
            const GridID ontoID = target->GetGridID(onto);
            if ((options & ICopyCellsCmdData::kCopyContent) && !CopyContent(source.get(), fromID, target.get(), ontoID))
                return Fail();
            // Reached only once the content has been copied, so the labels never describe content
            // that failed to arrive.
            if (options & ICopyCellsCmdData::kCopyContent) CopyKeyedLabels(source.get(), fromID, target.get(), ontoID);
            if (options & ICopyCellsCmdData::kCopyAttributes) CopyAttributes(source.get(), fromID, target.get(), ontoID);
            if (options & ICopyCellsCmdData::kCopyCellStyle) {
                // This `from` hides the loop's address of the same name. Both cell IDs were
                // fetched earlier, so the address is not needed in this block.
                InterfacePtr<ITableStyles> from(source, IID_ITABLESTYLES);
                InterfacePtr<ITableStyles> into(target, IID_ITABLESTYLES);
                if (from && into) into->SetCellStyle(ontoID, from->GetCellStyle(fromID));
            }
        }
        // The command ends up listing the table it changed. A failure in the loop returns earlier
        // and leaves the item list as it was.
        SetItemList(UIDList(data->GetTargetTable()));
    }

private:
    static bool Within(ITableModel* table, const GridArea& area)
    {
        // Two opposite corners are enough for a rectangle. The 1 is taken off because the bottom
        // and right bounds lie just outside the area.
        return table->IsValidGridAddress(area.GetTopLeft()) &&
               table->IsValidGridAddress(GridAddress(area.Bottom() - 1, area.Right() - 1));
    }

    static bool Overlap(const GridArea& a, const GridArea& b)
    {
        // The comparisons are strict because the bounds are exclusive: rows 0 to 2 and rows 2 to 4
        // only touch, since 2 < 2 is false, and do not overlap.
        return a.Top() < b.Bottom() && b.Top() < a.Bottom() && a.Left() < b.Right() && b.Left() < a.Right();
    }

    static void CopyAttributes(ITableModel* source, GridID from, ITableModel* target, GridID onto)
    {
        InterfacePtr<ITableCellAttributes> read(source, IID_ITABLECELLATTRIBUTES);
        InterfacePtr<ITableCellAttributes> write(target, IID_ITABLECELLATTRIBUTES);
        if (!read || !write) return;
        // Each attribute is written, whatever the target held before, so nothing of the target's
        // own formatting in this set survives.
        for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
            const auto attribute = ITableCellAttributes::NthAttribute(n);
            write->Set(onto, attribute, read->Get(from, attribute));
        }
    }

    // The labels under keys of their own describe what the cell holds (a graphic cell's
    // options, say): they go with the content, the plain label with the attributes.
    static void CopyKeyedLabels(ITableModel* source, GridID from, ITableModel* target, GridID onto)
    {
        InterfacePtr<ITableCellAttributes> read(source, IID_ITABLECELLATTRIBUTES);
        InterfacePtr<ITableCellAttributes> write(target, IID_ITABLECELLATTRIBUTES);
        if (!read || !write) return;
        // The plain label is left out of both loops below. The first loop blanks the target's
        // other labels, since a key the source lacks would otherwise keep its old text; the second
        // then writes the source's.
        const PMString plain(ITableCellAttributes::kLabelKey);
        for (const PMString& key : write->GetLabelKeys(onto))
            if (key != plain) write->SetLabel(onto, key, PMString());
        for (const PMString& key : read->GetLabelKeys(from))
            if (key != plain) write->SetLabel(onto, key, read->GetLabel(from, key));
    }

    // The target cell ends up holding a copy of what the source cell holds, and nothing else.
    static bool CopyContent(ITableModel* source, GridID from, ITableModel* target, GridID onto)
    {
        InterfacePtr<ITableCellContent> sourceContent(source, IID_ITABLECELLCONTENT);
        InterfacePtr<ITableCellContent> targetContent(target, IID_ITABLECELLCONTENT);
        InterfacePtr<ITextModel> sourceStory = QueryStory(source);
        InterfacePtr<ITextModel> targetStory = QueryStory(target);
        InterfacePtr<ITextModelCmds> commands(targetStory, IID_ITEXTMODELCMDS);
        // The two stories need no test of their own here, because CellText returns false for a
        // null story.
        if (!sourceContent || !targetContent || !commands) return false;
        int32 fromStart = 0, fromLength = 0, ontoStart = 0, ontoLength = 0;
        if (!CellText(target, targetStory.get(), onto, ontoStart, ontoLength)) return false;
        // A cell may hold a graphic or text, and both have to go whichever kind the source is. The
        // target's thread was looked up first, so a target without one fails before anything is
        // deleted.
        DropGraphicCell(targetContent.get(), onto);
        // The length leaves out the closing character, which therefore survives, and `ontoStart`
        // stays right because only text from there on goes. If the target holds 5 characters at 10
        // and the source starts at 20 in the same story, the source starts at 15 afterwards.
        if (ontoLength > 0 && !Process(commands->DeleteCmd(ontoStart, ontoLength))) return false;
        // Read after the target is emptied: in one story the source may lie after it.
        if (!CellText(source, sourceStory.get(), from, fromStart, fromLength)) return false;

        IDataBase* db = ::GetDataBase(target);
        // A graphic source is finished inside this branch; no text is read for it.
        if (const UID graphicCell = sourceContent->GetGraphicCell(from); graphicCell.IsValid()) {
            InterfacePtr<IHierarchy> held(db, graphicCell, IID_IHIERARCHY);
            UID copy;
            // A graphic cell without a page item leaves `copy` invalid, and the target then
            // becomes an empty graphic cell as well.
            if (held && held->GetChildCount() > 0) {
                const UIDList copies = PageItemContentHooks::Copy(UIDList(UIDRef(db, held->GetChildUID(0))), db);
                if (copies.Length() != 1 || !copies[0].IsValid()) return false;
                copy = copies[0];
            }
            return MakeGraphicCell(target, targetContent.get(), onto, copy);
        }
        // The target is already empty at this point, which is the right copy of an empty cell, so
        // no insertion of nothing is processed.
        if (fromLength == 0) return true;
        // The runs and the anchored items are both collected before anything is inserted, because
        // an insertion earlier in the same story would shift the source's positions.
        const std::vector<TextRun> runs = ReadRuns(sourceStory.get(), fromStart, fromLength);
        OwnedItemDataList anchored;
        InterfacePtr<IItemStrand> items(
            static_cast<IItemStrand*>(sourceStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        if (items) items->CollectOwnedItems(fromStart, fromLength, &anchored);
        // From here on `fromStart` and each `fAt` serve only as a pair to give an offset. An item
        // at 23 in a cell that started at 20 has offset 3, so with the target at 10 its copy is
        // anchored at 13.
        if (!WriteRuns(commands.get(), ontoStart, runs)) return false;
        // The copied text holds the anchor characters at the same offsets; their items follow.
        for (const OwnedItemData& item : anchored)
            if (item.fClassID == kInlineBoss && !CopyAnchored(db, item, targetStory.get(), ontoStart + item.fAt - fromStart))
                return false;
        return true;
    }

    // Cuts the stretch into runs that share the same overrides. The runs follow each other without
    // gaps and add up to exactly `length` characters, which WriteRuns relies on to place them
    // again.
    static std::vector<TextRun> ReadRuns(ITextModel* story, int32 start, int32 length)
    {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        std::vector<TextRun> runs;
        for (int32 at = start; at < start + length;) {
            // Without a strand the count stays 1, and the text is read one character at a time
            // with null overrides.
            int32 run = 1;
            auto overrides = strand ? strand->GetLocalOverrides(at, &run) : boost::shared_ptr<AttributeBossList>();
            // A run may reach past the cell, so it is cut at the end: for a cell at 20 with 5
            // characters, a run of 8 found at 22 becomes 3. The lower limit of 1 keeps the loop
            // moving forward.
            run = std::max(1, std::min(run, start + length - at));
            runs.push_back(TextRun{story->GetText(at, run), overrides});
            at += run;
        }
        return runs;
    }

    // The text goes in as one, taking the plain attributes of the cell's start, and each
    // stretch then gets its own overrides back, so that a marker's attribute stays on the
    // marker instead of spreading over the text inserted beside it.
    static bool WriteRuns(ITextModelCmds* commands, int32 at, const std::vector<TextRun>& runs)
    {
        // Joining the runs takes one insert command instead of one per run, and their positions
        // stay fixed while the overrides are applied.
        auto text = boost::make_shared<WideString>();
        for (const TextRun& run : runs) text->Append(run.fText);
        if (!Process(commands->InsertCmd(at, text))) return false;
        for (const TextRun& run : runs) {
            if (run.fOverrides && run.fOverrides->CountBosses() > 0 &&
                !Process(commands->ApplyCmd(at, run.fText.Length(), run.fOverrides, kCharAttrStrandBoss)))
                return false;
            // Runs without overrides move the position too; otherwise later overrides would land
            // too early. Runs of 3 and 4 characters inserted at 10 are applied at 10 and 13.
            at += run.fText.Length();
        }
        return true;
    }

    // A copy of the item anchored by `inlineItem`, anchored the same way at `at` of `story`.
    static bool CopyAnchored(IDataBase* db, const OwnedItemData& inlineItem, ITextModel* story, int32 at)
    {
        InterfacePtr<IHierarchy> anchor(db, inlineItem.fUID, IID_IHIERARCHY);
        // An anchor that holds no page item has nothing to copy. That counts as success, so the
        // rest of the cell's content still goes through.
        if (!anchor || anchor->GetChildCount() == 0) return true;
        const UIDList copies = PageItemContentHooks::Copy(UIDList(UIDRef(db, anchor->GetChildUID(0))), db);
        if (copies.Length() != 1 || !copies[0].IsValid()) return false;
        InterfacePtr<ICommand> change(CmdUtils::CreateCommand(kChangeILGCmdBoss, UIDList(::GetUIDRef(story))));
        InterfacePtr<IRangeData> range(change, IID_IRANGEDATA);
        InterfacePtr<IUIDData> item(change, IID_IUIDDATA);
        if (!range || !item) return false;
        // Start and end are equal: the range names the position of the anchor character that
        // WriteRuns has already put in, not a stretch of text.
        range->Set(at, at, 0);
        item->Set(UIDRef(db, copies[0]));
        if (CmdUtils::ProcessCommand(change) != kSuccess) return false;
        // The strand is asked only after the command has run, because the object wanted here is
        // the one that now owns position `at`.
        InterfacePtr<IItemStrand> strand(static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        InterfacePtr<IAnchoredObjectData> from(db, inlineItem.fUID, IID_IANCHOREDOBJECTDATA);
        InterfacePtr<IAnchoredObjectData> onto(db, strand ? strand->GetOwnedUID(at, kInlineBoss) : kInvalidUID,
                                               IID_IANCHOREDOBJECTDATA);
        // Carries over the source's anchoring settings. If either object cannot be reached, the
        // new anchor keeps what the command gave it and the copy still succeeds.
        if (from && onto) onto->CopyFrom(from);
        return true;
    }
};

}  // namespace

// The classes have no name outside this file, so these registrations are how the object model gets
// to them by implementation ID.
REGISTER_HOST_IMPLEMENTATION(ConvertToGraphicCellCmd, kConvertToGraphicCellCmdImpl)
REGISTER_HOST_IMPLEMENTATION(CopyCellsCmd, kCopyCellsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(CopyCellsCmdData, kCopyCellsCmdDataImpl)
