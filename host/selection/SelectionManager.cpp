/*
 * Keeps one selection as UIDs, cell IDs and a text range, and works out what it really shows each
 * time it is asked. The Select methods check their input, store it and go through Change, which
 * drops the other kinds' data and tells the session's observers if the shown state differs from
 * fTold. Edits take a longer path: StoryEdited or ObjectPresenceChanged calls EditTouched, which
 * queues a message to the selection's own observer, and that calls EditDone. GetConcreteBosses
 * passes the shown state on to the suite bosses. Initialise has to come first; without a database
 * nothing can be selected.
 */
#include "SelectionManager.h"

#include "selection/ILayoutTarget.h"
#include "selection/ITextTarget.h"
#include "selection/SelectionMessage.h"

#include "database/IDataBase.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "tables/ITableModel.h"
#include "tables/ITableTarget.h"
#include "tables/ITableTextContainer.h"
#include "tables/TablesIDs.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace {

// A page item the user can select: a frame, group or button in a spread's hierarchy; not
// a spread, its layers, its pages or the text column inside a text frame.
bool IsSelectablePageItem(IDataBase* db, UID uid)
{
    if (!db->IsValidUID(uid)) return false;
    const ClassID cls = db->GetClass(uid);
    if (cls == kSpreadBoss || cls == kSpreadLayerBoss || cls == kPageBoss || cls == kMultiColumnItemBoss ||
        cls == kMasterPagesBoss)
        return false;
    InterfacePtr<IHierarchy> hierarchy(db, uid, IID_IHIERARCHY);
    InterfacePtr<IGeometry> geometry(db, uid, IID_IGEOMETRY);
    // An item without a parent isn't placed in any hierarchy, so it can't be selected even if it
    // has geometry.
    return hierarchy && geometry && hierarchy->GetParentUID().IsValid();
}

}  // namespace

SelectionManager::SelectionManager(IPMUnknown* boss) : CPMUnknown<ISelectionManager>(boss) {}

// A null database leaves the suite bosses unmade and the edit observer unattached; Current then
// shows nothing and the Select methods return kFalse.
void SelectionManager::Initialise(IDataBase* db)
{
    fDataBase = db;
    if (!db) return;
    const UIDRef document(db, db->GetRootUID());
    // Gives each suite boss the document's root as its UID data and keeps the boss itself. The
    // result is null when the boss can't be made, which GetConcreteBosses allows for.
    const auto make = [&document](ClassID cls) {
        InterfacePtr<IUIDData> data(static_cast<IUIDData*>(CreateObject(cls, IID_IUIDDATA)));
        if (data) data->Set(document);
        return InterfacePtr<IPMUnknown>(data ? data->QueryInterface(IID_IBOSS) : nullptr);
    };
    fLayoutBoss = make(kLayoutSuiteBoss);
    fTextBoss = make(kTextSuiteBoss);
    fTableBoss = make(kTableSuiteBoss);
    fDefaultBoss = make(kDefaultSuiteBoss);
    // The selection hears of its own edits once they are done (IID_ISELECTIONEDITOBSERVER).
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    InterfacePtr<IObserver> observer(this, IID_ISELECTIONEDITOBSERVER);
    // The protocol has to match the one EditTouched sends with, or EditDone would never run and
    // the queued flag would stay set.
    if (subject && observer) subject->AttachObserver(observer, IID_ISELECTIONMANAGER, IID_ISELECTIONEDITOBSERVER);
}

// Filters the stored selection by what exists now and leaves the stored fields alone. An item
// whose UID becomes valid again, for instance after an undo, is therefore shown again.
SelectionManager::Shown SelectionManager::Current() const
{
    Shown shown;
    if (!fDataBase) return shown;
    switch (fKind) {
        case kNothingSelected:
            break;
        case kLayoutSelection:
            for (UID item : fItems)
                if (fDataBase->IsValidUID(item)) shown.fItems.push_back(item);
            // When none of the items is left, the kind stays at its default rather than becoming
            // an empty layout selection.
            if (!shown.fItems.empty()) shown.fKind = kLayoutSelection;
            break;
        case kTextSelection: {
            InterfacePtr<ITextModel> story(fDataBase, fStory, IID_ITEXTMODEL);
            if (!story) break;
            // The last position a caret can take. In a story of length 10 it is 9, so a stored
            // range of 7 to 12 is shown as 7 to 9.
            const int32 last = story->TotalLength() - 1;
            shown.fKind = kTextSelection;
            shown.fStory = fStory;
            shown.fRange = RangeData(std::clamp(fRange.Start(), 0, last), std::clamp(fRange.End(), 0, last));
            // A caret or range in a table cell is in that cell too.
            int32 key = 0;
            const UID owner = story->GetThreadOwner(shown.fRange.Start(), &key);
            InterfacePtr<ITableModel> table(owner.IsValid()
                                                ? InterfacePtr<ITableModel>(fDataBase, owner, IID_ITABLEMODEL)
                                                : InterfacePtr<ITableModel>());
            const GridAddress cell = table ? table->GetGridAddress(key) : GridAddress(-1, -1);
            // The kind stays kTextSelection, but table and cell are filled in as well, so GetTable
            // and the table target also answer for a caret in a cell. Only the start of the range
            // decides which cell.
            if (table && table->IsValidGridAddress(cell)) {
                shown.fTable = owner;
                shown.fCells = GridArea(cell);
            }
            break;
        }
        case kTableSelection: {
            InterfacePtr<ITableModel> table(fDataBase, fTable, IID_ITABLEMODEL);
            if (!table) break;
            // Rebuilds the area from cell IDs, as addresses shift when rows or columns come and
            // go. The result is the box around the cells still present, with bottom and right
            // exclusive: cells (1,1) and (2,3) give top 1, left 1, bottom 3, right 4.
            int32 top = INT32_MAX, left = INT32_MAX, bottom = -1, right = -1;
            for (int32 id : fCellIDs) {
                const GridAddress cell = table->GetGridAddress(id);
                if (!table->IsValidGridAddress(cell)) continue;
                top = std::min(top, cell.Row());
                left = std::min(left, cell.Col());
                bottom = std::max(bottom, cell.Row() + 1);
                right = std::max(right, cell.Col() + 1);
            }
            // Still -1 when no ID led to a valid cell, so nothing is shown.
            if (bottom < 0) break;
            shown.fKind = kTableSelection;
            shown.fTable = fTable;
            shown.fCells = GridArea(top, left, bottom, right);
            break;
        }
    }
    return shown;
}

UIDList SelectionManager::GetSelectedItems() const
{
    UIDList list(fDataBase);
    for (UID item : Current().fItems) list.Append(item);
    return list;
}

UIDRef SelectionManager::GetStory() const
{
    const UID story = Current().fStory;
    return story.IsValid() ? UIDRef(fDataBase, story) : UIDRef::gNull;
}

UIDRef SelectionManager::GetTable() const
{
    const UID table = Current().fTable;
    return table.IsValid() ? UIDRef(fDataBase, table) : UIDRef::gNull;
}

// All or nothing: one unselectable item refuses the whole list, and the old selection stays
// because fItems is written only after the loop.
bool16 SelectionManager::SelectItems(const UIDList& items)
{
    if (!fDataBase || (items.Length() > 0 && items.GetDataBase() != fDataBase)) return kFalse;
    std::vector<UID> selected;
    for (int32 i = 0; i < items.Length(); ++i) {
        const UID item = items[i];
        if (!IsSelectablePageItem(fDataBase, item)) return kFalse;
        // Keeps the first of any duplicates, in the order given: 5, 7, 5 becomes 5, 7.
        if (std::find(selected.begin(), selected.end(), item) == selected.end()) selected.push_back(item);
    }
    if (selected.empty()) {
        Deselect();
        return kTrue;
    }
    // The new data goes in before Change, which clears only the fields of the other kinds and then
    // compares the result.
    fItems = std::move(selected);
    Change(kLayoutSelection);
    return kTrue;
}

bool16 SelectionManager::SelectText(const UIDRef& story, const RangeData& range)
{
    if (!fDataBase || story.GetDataBase() != fDataBase) return kFalse;
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    // The same limit as in Current: with a length of 10, an end of 9 is accepted and 10 is
    // refused.
    if (!text || range.Start() < 0 || range.End() > text->TotalLength() - 1) return kFalse;
    fStory = story.GetUID();
    fRange = range;
    Change(kTextSelection);
    return kTrue;
}

bool16 SelectionManager::SelectCells(const UIDRef& table, const GridArea& cells)
{
    if (!fDataBase || table.GetDataBase() != fDataBase || cells.IsEmpty()) return kFalse;
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    // Bottom and right are exclusive, so the last cell is one less in each direction. Having both
    // corners inside the table means the whole area is.
    if (!model || !model->GetTotalArea().Contains(GridAddress(cells.Top(), cells.Left())) ||
        !model->GetTotalArea().Contains(GridAddress(cells.Bottom() - 1, cells.Right() - 1)))
        return kFalse;
    std::vector<int32> ids;
    for (const GridAddress& cell : model->GetCellsInArea(cells)) ids.push_back(model->GetGridID(cell));
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    fTable = table.GetUID();
    // Remembered so that StoryEdited can recognise edits to the table's text.
    fTableStory = container ? container->GetTextModelUID() : kInvalidUID;
    fCellIDs = std::move(ids);
    Change(kTableSelection);
    return kTrue;
}

void SelectionManager::Deselect()
{
    Change(kNothingSelected);
}

// Leaves data for just one kind in place, so an old story or table can't be matched by later
// edits.
void SelectionManager::Change(eSelectionKind kind)
{
    fKind = kind;
    if (kind != kLayoutSelection) fItems.clear();
    if (kind != kTextSelection) {
        fStory = kInvalidUID;
        fRange = RangeData();
    }
    if (kind != kTableSelection) {
        fTable = kInvalidUID;
        fTableStory = kInvalidUID;
        fCellIDs.clear();
    }
    // Selecting what is already shown tells nobody.
    if (Current() == fTold) return;
    Tell(kFalse);
}

// Compares the last told state with the current one and names the targets that differ. Moving a
// caret from body text into a table cell, for example, reports both the text and the table target.
void SelectionManager::Tell(bool16 causedByEdit)
{
    const Shown before = fTold;
    // Updated before anyone is told, so an observer that selects again is compared with this state
    // and not the previous one.
    fTold = Current();
    std::vector<PMIID> changed;
    if (before.fItems != fTold.fItems) changed.push_back(IID_ILAYOUTTARGET);
    if (before.fStory != fTold.fStory || before.fRange != fTold.fRange) changed.push_back(IID_ITEXTTARGET);
    if (before.fTable != fTold.fTable || before.fCells != fTold.fCells) changed.push_back(IID_ITABLETARGET);
    // Told from a copy: an observer may select again while it is being told.
    SelectionMessage message(this, fTold.fKind, std::move(changed), causedByEdit);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ISubject> subject(session, IID_ISUBJECT);
    if (subject) subject->Change(kSelectionChangedMessage, IID_IACTIVECONTEXT, &message);
}

// Brings the targets of the suite bosses up to date, then returns the one boss that fits the shown
// kind. The pointers carry no reference; the members own the bosses.
std::vector<IPMUnknown*> SelectionManager::GetConcreteBosses() const
{
    std::vector<IPMUnknown*> bosses;
    if (!fDataBase) return bosses;
    const Shown shown = Current();
    if (InterfacePtr<ILayoutTarget> layout(fLayoutBoss, IID_ILAYOUTTARGET); layout) {
        // Set even when no items are shown, so the boss doesn't keep an earlier selection's
        // target.
        UIDList items(fDataBase);
        for (UID item : shown.fItems) items.Append(item);
        layout->SetTarget(items);
    }
    // Both bosses get both targets, since a caret in a cell has a story and a table at once.
    for (IPMUnknown* boss : {fTextBoss.get(), fTableBoss.get()}) {
        if (InterfacePtr<ITextTarget> text(boss, IID_ITEXTTARGET); text)
            text->SetTarget(shown.fStory.IsValid() ? UIDRef(fDataBase, shown.fStory) : UIDRef::gNull, shown.fRange);
        if (InterfacePtr<ITableTarget> table(boss, IID_ITABLETARGET); table)
            table->SetTarget(shown.fTable.IsValid() ? UIDRef(fDataBase, shown.fTable) : UIDRef::gNull, shown.fCells);
    }
    switch (shown.fKind) {
        case kLayoutSelection:
            bosses.push_back(fLayoutBoss.get());
            break;
        case kTextSelection:
            bosses.push_back(fTextBoss.get());
            break;
        case kTableSelection:
            bosses.push_back(fTableBoss.get());
            break;
        case kNothingSelected:
            bosses.push_back(fDefaultBoss.get());
            break;
    }
    // Drops a boss that Initialise couldn't make, so callers can use each pointer without
    // checking.
    std::erase(bosses, nullptr);
    return bosses;
}

void SelectionManager::StoryEdited(UID story, int32 at, int32 removed, int32 inserted)
{
    if (fKind == kTextSelection && story == fStory) {
        // Positions inside what went move to its start; positions at or after an insertion
        // move with it (a caret stays after what is typed at it).
        const auto moved = [&](int32 position) {
            if (position < at) return position;
            if (removed > 0 && position < at + removed) return at;
            if (removed > 0 && position == at) return at;
            return position - removed + inserted;
        };
        fRange = RangeData(moved(fRange.Start()), moved(fRange.End()));
        EditTouched();
        return;
    }
    // Rows and columns of a table come and go with their cells' threads in its story.
    if (fKind == kTableSelection && story == fTableStory) EditTouched();
}

// Runs for objects that appear as well as those that go. The stored UIDs aren't changed; Current
// sorts out which are valid.
void SelectionManager::ObjectPresenceChanged(UID uid)
{
    const bool mine = (fKind == kLayoutSelection && std::find(fItems.begin(), fItems.end(), uid) != fItems.end()) ||
                      (fKind == kTextSelection && uid == fStory) || (fKind == kTableSelection && uid == fTable);
    if (mine) EditTouched();
}

void SelectionManager::EditTouched()
{
    // Several changes within one edit lead to a single check, because the flag stays set until
    // EditDone.
    if (fCheckQueued) return;
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (!subject) return;
    // Set before the message goes out, so that if EditDone ran during the call its reset would not
    // be overwritten.
    fCheckQueued = true;
    subject->ModelChange(kSelectionEditedMessage, IID_ISELECTIONMANAGER);
}

void SelectionManager::EditDone()
{
    // Cleared before telling, so an edit made by an observer in response can queue a check of its
    // own.
    fCheckQueued = false;
    // Many edits leave the shown state as it was, such as typing after the selected range, and
    // these stay silent.
    if (Current() == fTold) return;
    Tell(kTrue);
}

REGISTER_HOST_IMPLEMENTATION(SelectionManager, kSelectionManagerImpl)
