// Attribute characters: finding, inserting, repairing and removing the U+FEFF that carries a
// text cell's options, and the grid areas the options are written to.

#include "TBTableAttributeUtils.h"

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "TBTableAttrTextCommandPreProcess.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "text/TextScrap.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Finding, repairing and removing all turn on this character. Its text index is good only until
// the next insert or delete ahead of it, so the code below either searches again after each
// command or deletes from the end. A search that finds none gives -1.
constexpr textchar kAttributeChar = 0xFEFF;

// In the order the test for an attribute character tries them.
const ClassID kAllTableAttrClasses[] = {
    kTBCellVertMergeAttrBoss,
    kTBCellHorizMergeAttrBoss,
    kTBRowAllowSingleInstanceAttrBoss,
    kTBRowPopulateWithAttrBoss,
    kTBRowTypeAttrBoss,
    kTBRowDeleteAttrBoss,
    kTBRowGroupNameAttrBoss,
    kTBColumnWidthAttrBoss,
    kTBCellStyleFieldNameAttrBoss,
    kTBColumnDeleteAttrBoss,
    kTBColumnMinWidthAttrBoss,
    kTBColumnMaxWidthAttrBoss,
    kTBColumnAlignAttrBoss,
    kTBColumnWidthFieldNameAttrBoss,
};
// The row options within kAllTableAttrClasses. These five, the six column classes below and three
// cell classes (the two merges and the style field name) make up its fourteen entries. A new row
// or column option has to be added to the full list as well, or a character carrying only that
// option is not recognised as an attribute character.
const ClassID kRowTableAttrClasses[] = {kTBRowPopulateWithAttrBoss, kTBRowTypeAttrBoss, kTBRowDeleteAttrBoss,
                                        kTBRowGroupNameAttrBoss, kTBRowAllowSingleInstanceAttrBoss};
const ClassID kColumnTableAttrClasses[] = {kTBColumnWidthAttrBoss,    kTBColumnDeleteAttrBoss,
                                           kTBColumnAlignAttrBoss,    kTBColumnMinWidthAttrBoss,
                                           kTBColumnMaxWidthAttrBoss, kTBColumnWidthFieldNameAttrBoss};

// The array is taken by reference so that its length is deduced; the row list and the column list
// need no separate count or end marker.
template <size_t N>
bool OverridesHoldAnyOf(const AttributeBossList& overrides, const ClassID (&classes)[N])
{
    for (ClassID cls : classes)
        if (overrides.ContainsAttribute(cls)) return true;
    return false;
}

// The strand comes back with a reference that the caller has to hold in an InterfacePtr. A nil
// story gives a nil strand, so callers can pass on a failed story lookup and test the strand
// alone.
IAttributeStrand* QueryCharAttrStrand(ITextModel* story)
{
    return story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
                 : nullptr;
}

// A failed command must not end the caller's sequence: its code is reported through the
// result alone.
ErrorCode ProcessAttrCharCommand(ICommand* command, ICommand::Undoability undoability = ICommand::kRegularUndo)
{
    // Takes over the command's reference, so callers hand in a freshly made command and do not
    // release it. A nil command counts as a failure, which lets the result of MakeOneCharDeleteCmd
    // be passed without a test.
    InterfacePtr<ICommand> held(command);
    if (!held) return kFailure;
    held->SetUndoability(undoability);
    const ErrorCode result = CmdUtils::ProcessCommand(held);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ICommand* MakeOneCharDeleteCmd(ITextModel* story, int32 index)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    return commands ? commands->DeleteCmd(index, 1) : nullptr;
}

// Whether a run's attributes make its U+FEFF an attribute character. Field and record
// markers are U+FEFF too: only their attributes tell them apart. A field marker attribute
// of the unspecified kind marks nothing.
bool16 HoldsTableAttribute(const AttributeBossList* overrides)
{
    if (!overrides) return kFalse;
    bool table = false;
    // Only the position of the field marker is kept during the loop. Its data is queried after the
    // loop, and only when an option was found too.
    int32 marker = -1;
    for (int32 n = 0; n < overrides->CountBosses(); ++n) {
        const ClassID cls = overrides->GetClassN(n);
        // A record marker decides at once, whatever was found before it. That is why the loop runs
        // on after the first option: the marker can stand later in the list.
        if (cls == kTBRecordMarkerAttrBoss) return kFalse;
        if (cls == kTBTagBoundsAttrBoss) {
            marker = n;
        } else if (!table) {
            table = std::find(std::begin(kAllTableAttrClasses), std::end(kAllTableAttrClasses), cls) !=
                    std::end(kAllTableAttrClasses);
        }
    }
    // Most U+FEFF asked about are field markers without options: their kind is asked last.
    if (!table) return kFalse;
    if (marker < 0) return kTrue;
    // For example, a run with a row type option and a field marker of any kind but eUnspecified
    // gives kFalse, while the same run with an eUnspecified marker gives kTrue. A marker whose
    // data cannot be queried also leaves the character an attribute character.
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(overrides->QueryBossN(marker, IID_ITBTAGBOUNDSATTRDATA)));
    return data && data->GetType() != ITBTagBoundsAttrData::eUnspecified ? kFalse : kTrue;
}

}  // namespace

// Looks at the attributes alone and not at the character, so an index on ordinary text with an
// option attribute also gives kTrue. IsTableAttributeChar adds the test for U+FEFF.
bool16 TBTableAttributeUtils::CharacterHasTableAttribute(ITextModel* story, int32 index)
{
    if (!story || index < 0 || index >= story->TotalLength()) return kFalse;
    InterfacePtr<IAttributeStrand> strand(QueryCharAttrStrand(story));
    if (!strand) return kFalse;
    // Asked of every attribute character of every cell a fill touches: the run's attributes
    // are read in place, as copying the run's whole list costs far more.
    return HoldsTableAttribute(strand->PeekLocalOverrides(index));
}

bool16 TBTableAttributeUtils::IsTableAttributeChar(ITextModel* story, int32 index)
{
    // The range is tested before GetChar reads the index, and the cheap character comparison
    // spares most text the attribute lookup.
    if (!story || index < 0 || index >= story->TotalLength() || story->GetChar(index) != kAttributeChar) return kFalse;
    return CharacterHasTableAttribute(story, index);
}

// Clears the option attributes but deletes no text: a U+FEFF in the range stays, and without its
// options it no longer counts as an attribute character. Field and record marker attributes are
// not in the class list and are left alone. A nil story or an empty range is a success, as there
// is nothing to clear.
bool16 TBTableAttributeUtils::ClearTableAttributes(ITextModel* story, int32 start, int32 length)
{
    if (!story || length <= 0) return kTrue;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFalse;
    // The list only names the classes for the command.
    auto classes = boost::make_shared<AttributeBossList>();
    for (ClassID cls : kAllTableAttrClasses) {
        InterfacePtr<IPMUnknown> attribute(CreateObject(cls, IID_IATTRREPORT));
        // One class that cannot be created ends the call before the command is made, so the text
        // is never cleared of only some of the options.
        if (!attribute) return kFalse;
        classes->ShareAttribute(attribute.get());
    }
    return ProcessAttrCharCommand(commands->ClearOverridesCmd(start, length, classes)) == kSuccess ? kTrue : kFalse;
}

// The caller supplies the strand, so one lookup can serve many searches in the same story.
int32 TBTableAttributeUtils::FindAttributeChar(ITextModel* story, IAttributeStrand* strand, int32 start, int32 length)
{
    if (!story || !strand) return -1;
    // The range is cut to the story at both ends: start 10 and length 5 in a story of 12
    // characters reads indices 10 and 11, and start -2 with length 5 reads 0 to 2.
    const int32 end = std::min(start + length, story->TotalLength());
    for (int32 at = std::max(start, 0); at < end; ++at)
        if (story->GetChar(at) == kAttributeChar && HoldsTableAttribute(strand->PeekLocalOverrides(at))) return at;
    return -1;
}

int32 TBTableAttributeUtils::GetAttributeCharTextIndex(ITableModel* table, const GridAddress& cell)
{
    int32 start = 0, length = 0;
    if (!table || !TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) return -1;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    InterfacePtr<IAttributeStrand> strand(QueryCharAttrStrand(story));
    return FindAttributeChar(story, strand, start, length);
}

// RemoveInvalidTableAttributes accepts an attribute character only at this same index, so the two
// have to agree on the place.
int32 TBTableAttributeUtils::GetBestTextIndexForAttributeChar(ITableModel* table, const GridAddress& cell)
{
    int32 start = 0, length = 0;
    if (!table || !TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) return -1;
    return start;
}

bool16 TBTableAttributeUtils::InsertZeroWidthChar(ITextModel* story, int32 index)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFalse;
    ICommand* insert =
        commands->InsertCmd(index, boost::make_shared<WideString>(WideString(std::u16string(1, kAttributeChar))));
    if (!insert) return kFalse;
    return ProcessAttrCharCommand(insert) == kSuccess ? kTrue : kFalse;
}

// The character put in here is given no option. The caller has to apply one at the returned index,
// because the search passes over a U+FEFF without options and a later call could then insert a
// second one. An insert also moves the text behind it by one, so text indices taken before the
// call have to be found again.
int32 TBTableAttributeUtils::InsertAttributeCharIfNecessary(ITableModel* table, const GridAddress& cell)
{
    const int32 existing = GetAttributeCharTextIndex(table, cell);
    if (existing >= 0) return existing;
    InterfacePtr<ITextModel> story(table ? TBTableUtils::QueryTextModel(table) : nullptr);
    if (!story) return -1;
    const int32 index = GetBestTextIndexForAttributeChar(table, cell);
    if (index < 0) return -1;
    return InsertZeroWidthChar(story, index) ? index : -1;
}

void TBTableAttributeUtils::RemoveAllTableAttributes(ITableModel* table, const GridAddress& cell)
{
    // Lives until the function returns, so it covers every delete below, whichever return is
    // taken.
    TBTableAttrTextCommandPreProcess::Suspend suspend;
    int32 start = 0, length = 0;
    if (!table || !table->IsValidGridAddress(cell) ||
        !TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length))
        return;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!story) return;
    // All positions are gathered before the first delete, while start and length still describe
    // the cell's text.
    std::vector<int32> found;
    for (int32 at = start; at < start + length; ++at)
        if (IsTableAttributeChar(story, at)) found.push_back(at);
    // From the end, so that the indices still to delete stay where they were found.
    for (auto at = found.rbegin(); at != found.rend(); ++at)
        if (ProcessAttrCharCommand(MakeOneCharDeleteCmd(story, *at)) != kSuccess) return;
}

// Leaves the cell with one attribute character at the start of its text, or none if it had none.
// The one at the start wins; without it, the first one further on is moved there. Options on the
// others are deleted with them and not merged. For example, with text from 20 and characters at
// 23, 25 and 28, it deletes 28 and 25, pastes a copy of 23 at 20 and deletes the original, now at
// 24.
bool16 TBTableAttributeUtils::RemoveInvalidTableAttributes(ITableModel* table, const GridAddress& cell)
{
    TBTableAttrTextCommandPreProcess::Suspend suspend;
    int32 start = 0, length = 0;
    if (!table || !table->IsValidGridAddress(cell) ||
        !TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length))
        return kFalse;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!story || !commands) return kFalse;

    bool validAtStart = false;
    int32 misplaced = -1;
    std::vector<int32> extra;
    for (int32 at = start; at < start + length; ++at) {
        if (!IsTableAttributeChar(story, at)) continue;
        if (at == start) {
            // Once one character is chosen, at the start or as the one to move, all later ones are
            // surplus.
            validAtStart = true;
        } else if (validAtStart || misplaced >= 0) {
            extra.push_back(at);
        } else {
            misplaced = at;
        }
    }
    // The surplus characters go before the move. They all stand behind the misplaced one, so its
    // index stays right, whereas pasting first would shift each of theirs by one.
    for (auto at = extra.rbegin(); at != extra.rend(); ++at) {
        ICommand* remove = commands->DeleteCmd(*at, 1);
        if (!remove) break;
        if (ProcessAttrCharCommand(remove) != kSuccess) return kFalse;
    }
    if (misplaced < 0) return kTrue;

    // The character moves with its attributes: a copy goes to the start, then the original
    // (one further on now) goes.
    boost::shared_ptr<TextScrap> scrap;
    if (story->CopyRange(misplaced, 1, scrap) != kSuccess || !scrap) return kTrue;
    // Pasting before deleting keeps the options if the paste fails, as the original is still
    // there. If only the delete fails, the next run finds the copy at the start and removes the
    // original as surplus.
    ICommand* paste = commands->PasteCmd(start, scrap);
    if (!paste) return kFalse;
    if (ProcessAttrCharCommand(paste) != kSuccess) return kFalse;
    ICommand* remove = commands->DeleteCmd(misplaced + 1, 1);
    if (!remove) return kFalse;
    return ProcessAttrCharCommand(remove) == kSuccess ? kTrue : kFalse;
}

bool16 TBTableAttributeUtils::RemoveInvalidTableAttributes(ITableModel* table, const GridArea& area)
{
    if (!table) return kFalse;
    // The list holds grid addresses and not text indices, so repairs in one cell, which shift the
    // text of later cells, do not upset it.
    for (const GridAddress& cell : AnchorCellsOf(table, area))
        if (table->IsValidGridAddress(cell)) RemoveInvalidTableAttributes(table, cell);
    return kTrue;
}

bool16 TBTableAttributeUtils::RemoveInvalidTableAttributes(ITableModel* table)
{
    return table ? RemoveInvalidTableAttributes(table, table->GetTotalArea()) : kFalse;
}

bool16 TBTableAttributeUtils::DeleteAttributeFromCell(ITableModel* table, const GridAddress& cell,
                                                      ICommand::Undoability undoability)
{
    InterfacePtr<ITextModel> story(table ? TBTableUtils::QueryTextModel(table) : nullptr);
    if (!story) return kFalse;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    // No story has this length, so the first round always gets to its delete. After that, a story
    // of 50 characters has to be down to 49 at the next round, or the loop ends with kFalse.
    int32 previousCount = -1;
    // The search starts afresh after each delete, so no index is used once the text has moved.
    for (int32 index = GetAttributeCharTextIndex(table, cell); index >= 0;
         index = GetAttributeCharTextIndex(table, cell)) {
        // A delete that leaves the character in place would repeat for ever: each round must
        // shorten the cell's text.
        const int32 count = story->TotalLength();
        if (count == previousCount) return kFalse;
        previousCount = count;
        ICommand* remove = commands ? commands->DeleteCmd(index, 1) : nullptr;
        if (!remove) return kTrue;
        if (ProcessAttrCharCommand(remove, undoability) != kSuccess) return kFalse;
    }
    return kTrue;
}

bool16 TBTableAttributeUtils::RemoveTableAttributes(ITableModel* table, const GridArea& area, bool16 skipFirst,
                                                    ICommand::Undoability undoability)
{
    if (!table) return kFalse;
    bool first = true;
    for (const GridAddress& cell : AnchorCellsOf(table, area)) {
        // The cell spared is the first anchor cell of the area, whether or not it carries an
        // attribute character.
        const bool skip = first && skipFirst;
        first = false;
        if (!skip) DeleteAttributeFromCell(table, cell, undoability);
    }
    return kTrue;
}

namespace {

template <size_t N>
bool16 FindFirstCellWithTableAttrs(TBTableAttributeUtils& utils, ITableModel* table, const GridArea& area,
                                   GridAddress& found, const ClassID (&classes)[N])
{
    InterfacePtr<ITextModel> story(table ? TBTableUtils::QueryTextModel(table) : nullptr);
    InterfacePtr<IAttributeStrand> strand(QueryCharAttrStrand(story));
    // This also catches a nil table: it leaves the story and so the strand nil, and AnchorCellsOf,
    // which needs a table, is not reached.
    if (!strand) return kFalse;
    for (const GridAddress& cell : utils.AnchorCellsOf(table, area)) {
        const int32 index = utils.GetAttributeCharTextIndex(table, cell);
        if (index < 0) continue;
        const AttributeBossList* overrides = strand->PeekLocalOverrides(index);
        // A cell's attribute character may carry options of the other kind only, such as a column
        // width while a row option is sought. Such a cell is passed over and the search goes on.
        if (!overrides || !OverridesHoldAnyOf(*overrides, classes)) continue;
        found = cell;
        return kTrue;
    }
    return kFalse;
}

}  // namespace

bool16 TBTableAttributeUtils::FindFirstCellWithRowAttribute(ITableModel* table, const GridArea& area, GridAddress& cell)
{
    return FindFirstCellWithTableAttrs(*this, table, area, cell, kRowTableAttrClasses);
}

bool16 TBTableAttributeUtils::FindFirstCellWithColumnAttribute(ITableModel* table, const GridArea& area,
                                                               GridAddress& cell)
{
    return FindFirstCellWithTableAttrs(*this, table, area, cell, kColumnTableAttrClasses);
}

AttributeBossList* TBTableAttributeUtils::GetFilteredLocalOverrides(IAttributeStrand* strand, int32 index,
                                                                    const K2Vector<ClassID>& classes)
{
    if (!strand) return nullptr;
    const AttributeBossList* overrides = strand->PeekLocalOverrides(index);
    if (!overrides || overrides->CountBosses() == 0) return nullptr;
    // The peeked list belongs to the strand, so classes are taken out of a copy. When every class
    // is filtered out the result is an empty list, not nil.
    AttributeBossList* filtered = overrides->Duplicate();
    // Runs from the end so that taking an entry out does not renumber those still to be looked at.
    for (int32 n = filtered->CountBosses() - 1; n >= 0; --n) {
        const ClassID cls = filtered->GetClassN(n);
        if (classes.Location(cls) >= 0) filtered->ClearOverride(cls);
    }
    return filtered;
}

// The table must not be nil. The result is a list of its own, so callers can run commands on the
// cells while they walk it.
std::vector<GridAddress> TBTableAttributeUtils::AnchorCellsOf(ITableModel* table, const GridArea& area)
{
    std::vector<GridAddress> cells;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // For a merged cell over rows 0 to 1 and columns 0 to 1, only (0, 0) is kept. A position that
    // is not an anchor is dropped and not replaced by its anchor. Without the spans interface
    // every cell counts as an anchor.
    for (const GridAddress& cell : table->GetCellsInArea(area))
        if (!spans || spans->IsAnchor(cell)) cells.push_back(cell);
    return cells;
}

GridArea TBTableAttributeUtils::GetRowGridArea(ITableModel* table, int32 row)
{
    const ColRange columns = table->GetTotalCols();
    // The bottom and right bounds are exclusive: row 3 of a table with columns 0 to 4 gives (3, 0,
    // 4, 5). The row itself is not checked against the table.
    return GridArea(row, columns.start, row + 1, columns.start + columns.count);
}

GridArea TBTableAttributeUtils::GetColumnGridArea(ITableModel* table, int32 column)
{
    const RowRange rows = table->GetTotalRows();
    // Column 2 of a table with rows 0 to 3 gives (0, 2, 4, 3).
    return GridArea(0, column, rows.start + rows.count, column + 1);
}

GridArea TBTableAttributeUtils::GetCellGridArea(const GridAddress& cell)
{
    return GridArea(cell);
}
