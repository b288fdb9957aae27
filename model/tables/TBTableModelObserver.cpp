/*
 * Receives the notifications of one table in Update and sorts them by message and command state.
 * Messages sent before a command lead to the Pre methods, which need the cells still in place;
 * finished commands lead to the Post methods and ProcessInsertRowsCmdBoss, which need the new
 * layout. The handlers take the table from the command's item list and their numbers from its data
 * interfaces, and return without action when one is missing. The 0xB670 command instead moves a
 * shared suspend counter down before it runs and up again afterwards, with a static list pairing
 * the two notifications.
 */
#include "TBTableModelObserver.h"

#include "ITBCommands.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTagProcessor.h"
#include "ITBTagProcessorFactory.h"
#include "TBDocObserver.h"
#include "TBID.h"
#include "TBTableAttrTextCommandPreProcess.h"
#include "TBTableModelObserverEnabler.h"
#include "TBTextCommandPreProcess.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "tables/TablesIDs.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>
#include <vector>

REGISTER_IMPLEMENTATION(TBTableModelObserver, kTBTableModelObserverImpl)

namespace {

constexpr uint32 kInsertRowsChange = 0xB618;
constexpr uint32 kInsertColumnsChange = 0xB619;
constexpr uint32 kSplitCellChange = 0xB628;
constexpr uint32 kUnmergeCellChange = 0xB643;
constexpr uint32 kTableCommandB670Change = 0xB670;

// The 0xB670 commands the guard was lowered for and not raised again yet: a notification after
// a command the observer never saw begin leaves the counter alone.
std::vector<const ICommand*>& LoweredForB670()
{
    // The list is shared by the observers of all tables, as is the counter it keeps account of.
    // The pointers are only compared, never followed.
    static std::vector<const ICommand*> commands;
    return commands;
}

// The table of the command's item list; null when the list is empty or its first item is not
// a table.
InterfacePtr<ITableModel> QueryCommandTable(ICommand* command)
{
    if (!command) return InterfacePtr<ITableModel>();
    const UIDList& items = command->GetItemListReference();
    if (items.IsEmpty()) return InterfacePtr<ITableModel>();
    return InterfacePtr<ITableModel>(items.GetRef(0), IID_ITABLEMODEL);
}

}  // namespace

TBTableModelObserver::TBTableModelObserver(IPMUnknown* boss) : CObserver(boss, IID_ITBTABLEMODELOBSERVER) {}

void TBTableModelObserver::AutoAttach()
{
    CObserver::AutoAttach();
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // The test keeps a repeated AutoAttach from attaching the observer twice. AutoDetach must use
    // the same protocol and observer ID to find this attachment.
    if (subject && !subject->IsAttached(this, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER))
        subject->AttachObserver(this, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER);
}

void TBTableModelObserver::AutoDetach()
{
    CObserver::AutoDetach();
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject && subject->IsAttached(this, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER))
        subject->DetachObserver(this, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER);
}

void TBTableModelObserver::Update(MessageID message, ISubject*, PMIID protocol, void* changedBy)
{
    if (protocol != IID_ITABLEMODEL) return;
    auto* command = static_cast<ICommand*>(changedBy);
    if (!command) return;
    const ICommand::CommandState state = command->GetCommandState();
    // Counts follow the cells whether or not options are being looked after.
    if (state == ICommand::kNotDone && message == kTBBeforeDeleteCellsMessage) PreDeleteCellsCmdBoss(command);
    // Stands after the delete handling on purpose: moved above it, a disabled observer would also
    // stop lowering placed counts.
    if (!TBTableModelObserverEnabler::IsEnabled()) return;
    const uint32 change = message.Get();
    if (state == ICommand::kDone) {
        if (change == kInsertRowsChange) ProcessInsertRowsCmdBoss(command);
        if (change == kInsertColumnsChange) PostInsertColumnsCmdBoss(command);
        if (change == kSplitCellChange) PostSplitCellCmdBoss(command);
        // An unmerge that happens while a table is being converted to text is passed over;
        // otherwise the options would be put back on cells whose attributes PreTableToTextCmdBoss
        // has just removed.
        if (change == kUnmergeCellChange && TBDocObserver::fInTableToText == 0) PostUnmergeCellCmdBoss(command);
        if (change == kTableCommandB670Change) {
            auto& lowered = LoweredForB670();
            // A command missing from the list was never counted down here, so raising the counter
            // for it would leave it one too high. Each finish removes one entry, so a command
            // listed twice is also raised twice.
            const auto seen = std::find(lowered.begin(), lowered.end(), command);
            if (seen != lowered.end()) {
                lowered.erase(seen);
                ++TBTableAttrTextCommandPreProcess::fSuspend;
            }
        }
    } else if (state == ICommand::kNotDone) {
        if (message == kTBBeforeTableCommandMessage) {
            // The counter and the list change together; the entry is what later allows the counter
            // to be raised again.
            --TBTableAttrTextCommandPreProcess::fSuspend;
            LoweredForB670().push_back(command);
        }
        if (message == kTBBeforeMergeCellsMessage) PreMergeCellsCmdBoss(command);
        if (message == kTBBeforeTableToTextMessage) PreTableToTextCmdBoss(command);
    }
}

// Collects the inserted range, the relative position and the row height from the finished command
// and passes them to a second command that gives the new rows their options. Going through a
// command keeps the change in the host's command processing.
void TBTableModelObserver::ProcessInsertRowsCmdBoss(ICommand* command)
{
    InterfacePtr<ITwoIntData> rows(command, IID_ITWOINTDATA);
    InterfacePtr<IIntData> position(command, IID_IINTDATA);
    InterfacePtr<IRealNumberData> height(command, IID_IREALNUMBERDATA);
    InterfacePtr<ITableModel> table = QueryCommandTable(command);
    Utils<ITBCommands> commands;
    if (!rows || !position || !height || !table || !commands) return;
    InterfacePtr<ICommand> post(commands->QueryTBPostInsertRowsCmd(
        ::GetUIDRef(table.get()), RowRange(rows->GetFirst(), rows->GetSecond()),
        static_cast<Tables::ERelativePosition>(position->Get()), height->Get()));
    // The rows stand whether or not their options could follow.
    if (!post || CmdUtils::ProcessCommand(post) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Works out where the new columns now stand and which neighbouring column to take options from,
// then copies row by row. All indexes refer to the table after the insertion.
void TBTableModelObserver::PostInsertColumnsCmdBoss(ICommand* command)
{
    InterfacePtr<ITwoIntData> columns(command, IID_ITWOINTDATA);
    InterfacePtr<IIntData> position(command, IID_IINTDATA);
    InterfacePtr<IRealNumberData> width(command, IID_IREALNUMBERDATA);
    InterfacePtr<ITableModel> table = QueryCommandTable(command);
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    Utils<ITBTableAttributeUtils> attributes;
    if (!columns || !position || !width || !table || !spans || !attributes) return;
    const int32 start = columns->GetFirst();
    const int32 count = columns->GetSecond();
    const int32 end = table->GetTotalCols().End();
    // Position 0 puts the new columns at start itself, any other position behind it.
    const int32 first = position->Get() != 0 ? start + 1 : start;
    // After the anchor, the anchor column is the source. Otherwise it is the column that the
    // insertion pushed along: two columns inserted at 1 occupy 1 and 2, and the source is 3.
    int32 source = position->Get() == Tables::eAfter ? start : start + count;
    // Nothing follows the new columns, so the last one before them is taken. With 6 columns in all
    // and the new ones at 4 and 5, source 6 lies outside and becomes 6 - 1 - 2 = 3.
    if (source >= end) source = end - 1 - count;
    // A source or a new range that does not lie wholly in the table ends the work before any cell
    // is touched.
    if (source < 0 || source >= end || first < 0 || first >= end || first + count < 0 || first + count > end) return;
    const GridArea added(0, first, table->GetTotalRows().count, first + count);
    for (const GridAddress& cell : table->GetCellsInArea(added)) {
        // The source position may be covered by a merged cell, so its top left cell is used. For a
        // source cell spanning rows 2 to 4, new cells in all three rows take the options of row 2.
        const GridAddress from = spans->GetCellArea(GridAddress(cell.Row(), source)).GetTopLeft();
        // When the source cell starts in the new cell's own column there is no neighbour to copy
        // from.
        if (from.Col() != cell.Col()) attributes->CopyRowOptions(table.get(), from.Row(), cell);
    }
}

// Reapplies options along the split area. The four edges are top, left, bottom, right, the last
// two exclusive: with 2, 1, 3, 4 a horizontal split reapplies columns 1, 2 and 3, a vertical one
// row 2. Other directions do nothing.
void TBTableModelObserver::PostSplitCellCmdBoss(ICommand* command)
{
    InterfacePtr<IIntData> direction(command, IID_IINTDATA);
    InterfacePtr<IIntListData> edges(command, IID_IINTLISTDATA);
    InterfacePtr<ITableModel> table = QueryCommandTable(command);
    Utils<ITBTableAttributeUtils> attributes;
    if (!direction || !edges || edges->Get().Length() != 4 || !table || !attributes) return;
    const K2Vector<int32>& area = edges->Get();
    // Cut across, the new cells lie in the area's columns; cut down, in its rows.
    if (direction->Get() == TableCommandUtils::kSplitHorizontally)
        for (int32 column = area[1]; column < area[3]; ++column) attributes->ReapplyColumnAttributes(table.get(), column);
    else if (direction->Get() == TableCommandUtils::kSplitVertically)
        for (int32 row = area[0]; row < area[2]; ++row) attributes->ReapplyRowAttributes(table.get(), row);
}

void TBTableModelObserver::PostUnmergeCellCmdBoss(ICommand* command)
{
    InterfacePtr<ITwoIntData> anchor(command, IID_ITWOINTDATA);
    InterfacePtr<ITableModel> table = QueryCommandTable(command);
    Utils<ITBTableAttributeUtils> attributes;
    if (!anchor || !table || !attributes) return;
    // The second number of the pair is the column; the row is not needed because the attributes
    // are reapplied by column.
    attributes->ReapplyColumnAttributes(table.get(), anchor->GetSecond());
}

void TBTableModelObserver::PreMergeCellsCmdBoss(ICommand* command)
{
    // Declared first so that it lives until the function returns and covers the removal below.
    TBTableAttrTextCommandPreProcess::Suspend suspended;
    InterfacePtr<IIntListData> edges(command, IID_IINTLISTDATA);
    InterfacePtr<ITableModel> table = QueryCommandTable(command);
    Utils<ITBTableAttributeUtils> attributes;
    if (!edges || edges->Get().Length() != 4 || !table || !attributes) return;
    const K2Vector<int32>& area = edges->Get();
    // Has to run before the merge, while the area's cells still exist one by one. The edges are
    // passed on in GridArea's order of top, left, bottom, right.
    attributes->RemoveTableAttributes(table.get(), GridArea(area[0], area[1], area[2], area[3]), kTrue,
                                      ICommand::kRegularUndo);
}

void TBTableModelObserver::PreTableToTextCmdBoss(ICommand* command)
{
    TBTableAttrTextCommandPreProcess::Suspend suspended;
    InterfacePtr<ITableModel> table = QueryCommandTable(command);
    Utils<ITBTableAttributeUtils> attributes;
    if (!table || !attributes) return;
    // Takes the whole table, since after the conversion there are no cells left to find the
    // attributes by.
    attributes->RemoveTableAttributes(table.get(), table->GetTotalArea(), kFalse, ICommand::kRegularUndo);
}

// First settles which areas will really go, then counts down the fields in their cells. It must
// run before the deletion, as it reads the text of the cells.
void TBTableModelObserver::PreDeleteCellsCmdBoss(ICommand* command)
{
    InterfacePtr<ITableModel> table = QueryCommandTable(command);
    if (!table) return;
    const GridArea total = table->GetTotalArea();
    // The whole table is the starting assumption and stays as it is for kDeleteTableCmdBoss; the
    // branches below replace it for rows and columns.
    std::vector<GridArea> going{total};
    const ClassID commandClass = ::GetClass(command);
    if (commandClass == kDeleteRowsCmdBoss) {
        going.clear();
        // None when the host refuses the command: nothing goes, so nothing is counted down.
        for (const RowRange& rows : TableCommandUtils::GetRowsToDelete(command, total.GetRowCount()))
            going.emplace_back(rows.start, total.Left(), rows.End(), total.Right());
        if (going.empty()) return;
    } else if (commandClass != kDeleteTableCmdBoss) {
        // What is neither a row nor a table deletion is read as a band of columns, given as first
        // column and count.
        InterfacePtr<ITwoIntData> band(command, IID_ITWOINTDATA);
        if (!band) return;
        const int32 first = band->GetFirst();
        const int32 count = band->GetSecond();
        const int32 extent = total.GetColCount();
        // The host refuses these; nothing goes, so nothing is counted down.
        if (first < 0 || count <= 0 || first + count > extent || count == extent) return;
        going = {GridArea(total.Top(), first, total.Bottom(), first + count)};
    }
    // The same rule as the field markers' own hook for text that goes.
    if (TBTextCommandPreProcess::IsSuspended() || TBTextCommandPreProcess::IsPlaceCountTrackingSuspended()) return;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    if (!story || !TBTextCommandPreProcess::IsOfFrontDocument(story, kTrue)) return;
    Utils<ITBTagProcessorFactory> factory;
    if (!factory) return;
    // One adjuster for every cell: its changes go in one placed-count command when it goes.
    std::unique_ptr<ITBTagProcessor> processor;
    for (const GridArea& band : going) {
        for (const GridAddress& cell : table->GetCellsInArea(band)) {
            int32 start = 0, length = 0;
            // The last character of a cell is left out of the ranges below, so a length of 1
            // leaves nothing to look at.
            if (!TBTextUtils::GetTableCellStartLength(cell, table.get(), start, length) || length <= 1) continue;
            // For start 100 and length 8 the range tested is 100 up to but not including 107.
            // ProcessTextModelRange is given 106, the last position itself.
            if (!TBTextUtils::RangeContainsTags(story, RangeData(start, start + length - 1))) continue;
            // Made at the first cell with tags, so a deletion that touches no tags creates no
            // adjuster.
            if (!processor) processor = factory->NewPlacedCountAdjuster(ITBTagProcessorFactory::kCountDown);
            if (!processor) return;
            TBTextUtils::ProcessTextModelRange(story, start, start + length - 2, processor.get(), 0);
        }
    }
}
