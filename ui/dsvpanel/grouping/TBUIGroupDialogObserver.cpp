/*
 * Turns notifications from the grouping dialog's widgets into edits of the group options found on
 * the same boss. Update identifies the sender by widget ID and protocol and hands over to one
 * editing method. The methods that edit a single level share one path: fetch the selected level's
 * criteria, change one part, store it with StoreLevel, then copy the same value into the list row
 * so that both agree. Adding or removing a level changes the number of rows, so those two methods
 * rebuild the levels list instead. Update refreshes the enabled states after an edit, since the
 * editing methods leave that to their caller.
 */
#include "TBUIGroupDialogObserver.h"

#include "ITBTableController.h"
#include "ITBUIUtils.h"
#include "TBUIColumnHeaderRow.h"
#include "TBUIGroupDialogLists.h"
#include "TBUIGroupOptionsRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBUIGroupDialogObserver, kTBUIGroupDialogObserverImpl)

using GroupLists = TBUIGroupDialogLists;

namespace {

// These two messages are tested only under IID_ITBUITABLECLICK; other table clicks go on to the
// refreshes at the end of Update.
constexpr MessageID kGroupObsHeaderClick{0x8cca3};
constexpr MessageID kGroupObsRowDoubleClick{0x8cc72};

struct GroupObsWatched {
    WidgetID fWidget;
    PMIID fProtocol;
};
// Follow walks this table both to attach and to detach, so a pair added here is also let go again.
// A new pair needs a branch in Update as well, or it only causes the closing refresh. The levels
// list appears twice because its clicks and its controller's changes arrive under different
// protocols.
constexpr GroupObsWatched kGroupObsWatched[] = {
    {GroupLists::kLevelsList, IID_ITBUITABLECLICK},       {GroupLists::kLevelsList, IID_ITBTABLECONTROLLER},
    {GroupLists::kAscending, IID_ITRISTATECONTROLDATA},   {GroupLists::kDescending, IID_ITRISTATECONTROLDATA},
    {GroupLists::kAddButton, IID_IBOOLEANCONTROLDATA},    {GroupLists::kRemoveButton, IID_IBOOLEANCONTROLDATA},
    {GroupLists::kFieldsList, IID_ITBUITABLECLICK},       {GroupLists::kDisplayList, IID_ISTRINGLISTCONTROLDATA},
    {GroupLists::kSortList, IID_ISTRINGLISTCONTROLDATA},  {GroupLists::kDisplayCheck, IID_ITRISTATECONTROLDATA},
    {GroupLists::kSortCheck, IID_ITRISTATECONTROLDATA},   {GroupLists::kFilterBox, IID_ITBUIEDITBOXCHANGE},
};

}  // namespace

void TBUIGroupDialogObserver::Follow(bool attach)
{
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const GroupObsWatched& watched : kGroupObsWatched) {
        if (attach)
            AttachToWidget(watched.fWidget, watched.fProtocol, panel);
        else
            DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
    }
}

void TBUIGroupDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    Follow(true);
    // Each attach starts the header's sort orders again at 0, by name ascending.
    fSortPosition = 0;
}

void TBUIGroupDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    Follow(false);
}

// Two table cases return early: a header click on the fields list and a double click on a row of
// either list. The rest runs at most one matching branch and then the closing refreshes, which
// test the protocol for themselves. A single click on a row therefore matches no branch but still
// updates the level details.
void TBUIGroupDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!widget) return;
    const WidgetID id = widget->GetWidgetID();
    if (protocol == IID_ITBUITABLECLICK) {
        if (id == GroupLists::kFieldsList && message == kGroupObsHeaderClick) {
            GroupLists::SortAvailableFields(this, fSortPosition);
            return;
        }
        const bool onFields = id == GroupLists::kFieldsList;
        if (message == kGroupObsRowDoubleClick && (onFields || id == GroupLists::kLevelsList)) {
            // A double click adds an available field or removes a level. Both calls return kFalse
            // when nothing changed, and the refresh is then skipped.
            if (onFields ? AddSelectedField() : RemoveSelectedLevel()) {
                GroupLists::UpdateLevelDetails(this);
                GroupLists::UpdateControlStates(this);
            }
            return;
        }
    }
    // The order is taken from the button's ID alone, so a switch-off message must not get in here:
    // the descending button going off would store descending.
    if ((id == GroupLists::kAscending || id == GroupLists::kDescending) && message == kTrueStateMessage) {
        GroupLists::Table levels;
        if (GroupLists::FindTable(this, GroupLists::kLevelsList, levels)) SetLevelAscending(id == GroupLists::kAscending);
    } else if (id == GroupLists::kAddButton && protocol == IID_IBOOLEANCONTROLDATA) {
        AddSelectedField();
    } else if (id == GroupLists::kRemoveButton && protocol == IID_IBOOLEANCONTROLDATA) {
        RemoveSelectedLevel();
    } else if (id == GroupLists::kDisplayList && protocol == IID_ISTRINGLISTCONTROLDATA) {
        DisplayFieldChanged();
    } else if (id == GroupLists::kSortList && protocol == IID_ISTRINGLISTCONTROLDATA) {
        SortFieldChanged();
    } else if (id == GroupLists::kDisplayCheck && protocol == IID_ITRISTATECONTROLDATA) {
        DisplayCheckBoxChanged();
        GroupLists::UpdateControlStates(this);
    } else if (id == GroupLists::kSortCheck && protocol == IID_ITRISTATECONTROLDATA) {
        SortCheckBoxChanged();
        GroupLists::UpdateControlStates(this);
    } else if (id == GroupLists::kFilterBox) {
        GroupLists::FillAvailableFields(this);
    }
    // Only the levels list is watched under this protocol, so the rebuild answers changes reported
    // by that list's own controller.
    if (protocol == IID_ITBTABLECONTROLLER) GroupLists::RebuildLevelsList(this, kFalse);
    if (protocol == IID_ITBUITABLECLICK) GroupLists::UpdateLevelDetails(this);
    GroupLists::UpdateControlStates(this);
}

bool16 TBUIGroupDialogObserver::AddSelectedField()
{
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    TBUIColumnHeaderRow* row = GroupLists::GetSelectedField(this);
    if (!options || !row) return kFalse;
    const PMString name = row->GetName();
    // AddOrRemove is a toggle, so a field that is already a level must stop here; passing it on
    // would take the level away.
    if (options->IsGroupedBy(name)) return kFalse;
    // A refusal is reported to the user as the limit on levels, and the field stays selected.
    if (!options->AddOrRemove(name)) {
        CAlert::InformationAlert(PMString("0x53500kTBMaximumGroupLimitHitTextKey"));
        return kFalse;
    }
    // Deselecting the field keeps a second press of the add button from working on it again.
    row->SetSelected(kFalse);
    GroupLists::Table fields;
    if (GroupLists::FindTable(this, GroupLists::kFieldsList, fields)) GroupLists::Refresh(fields);
    GroupLists::RebuildLevelsList(this, kFalse);
    return kTrue;
}

bool16 TBUIGroupDialogObserver::RemoveSelectedLevel()
{
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    TBUIGroupOptionsRow* row = GroupLists::GetSelectedLevelRow(this);
    if (!options || !row) return kFalse;
    // The row goes with the rebuild.
    const PMString field = row->GetField();
    // A refusal leaves the options and both lists as they are, without a message.
    if (!options->CanRemove(field)) return kFalse;
    // The field is a current level at this point, so the toggle removes it.
    options->AddOrRemove(field);
    GroupLists::RebuildLevelsList(this, kFalse);
    GroupLists::Table fields;
    if (GroupLists::FindTable(this, GroupLists::kFieldsList, fields)) GroupLists::Refresh(fields);
    return kTrue;
}

// The field name inside the criteria is the key, so callers change the other members and leave
// fField as it was fetched.
void TBUIGroupDialogObserver::StoreLevel(const ITBDSVGroupOptions::GroupCriteria& criteria)
{
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    if (options) options->SetCriteria(criteria.fField, criteria);
}

void TBUIGroupDialogObserver::SetLevelAscending(bool16 ascending)
{
    ITBDSVGroupOptions::GroupCriteria level;
    TBUIGroupOptionsRow* row = GroupLists::GetSelectedLevel(this, level);
    if (!row) return;
    level.fAscending = ascending;
    StoreLevel(level);
    // The row holds its own copy of the order, from which the renderer picks the icon. Setting it
    // here lets a plain refresh show the change, without a rebuild.
    row->SetAscending(ascending ? 1 : 0);
    GroupLists::Table levels;
    if (GroupLists::FindTable(this, GroupLists::kLevelsList, levels)) GroupLists::Refresh(levels);
}

// Refills the display list for the selected level. When checked, with columns Name, City and Price
// and a level on City, the list gets Name and Price, and Name becomes the display field. When
// unchecked, the list stays empty and the level displays its own field.
void TBUIGroupDialogObserver::DisplayCheckBoxChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBDSVGroupOptions::GroupCriteria level;
    TBUIGroupOptionsRow* row = utils ? GroupLists::GetSelectedLevel(this, level) : nullptr;
    if (!row) return;
    const std::vector<PMString> names = GroupLists::GetColumnNames(this);
    utils->ClearList(GroupLists::kDisplayList);
    // With fewer than two columns there is no other field to offer, so the box is treated as
    // unchecked.
    if (names.size() >= 2 && utils->IsChecked(GroupLists::kDisplayCheck)) {
        for (const PMString& name : names)
            if (!name.IsEqual(level.fField, false)) utils->AddString(GroupLists::kDisplayList, name, kFalse, kFalse);
        // The selection has to be made before the next statement reads it back.
        utils->SelectIndex(GroupLists::kDisplayList, 0, kTrue, kFalse);
        level.fDisplay = TBUIUntranslated(utils->GetSelectedString(GroupLists::kDisplayList));
    } else {
        level.fDisplay = level.fField;
    }
    StoreLevel(level);
    row->SetDisplay(level.fDisplay);
}

void TBUIGroupDialogObserver::DisplayFieldChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBDSVGroupOptions::GroupCriteria level;
    TBUIGroupOptionsRow* row = utils ? GroupLists::GetSelectedLevel(this, level) : nullptr;
    // A negative index means no entry is selected, and the stored display field then stays.
    if (!row || utils->GetSelectedIndex(GroupLists::kDisplayList) < 0) return;
    level.fDisplay = TBUIUntranslated(utils->GetSelectedString(GroupLists::kDisplayList));
    StoreLevel(level);
    row->SetDisplay(level.fDisplay);
}

// Works like the display checkbox, but the list begins with two fixed entries, the key at index 0
// and a separator at 1. For columns Name, City and Price and a level on City, Name stands at 2 and
// Price at 3. SortFieldChanged relies on this layout.
void TBUIGroupDialogObserver::SortCheckBoxChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBDSVGroupOptions::GroupCriteria level;
    TBUIGroupOptionsRow* row = utils ? GroupLists::GetSelectedLevel(this, level) : nullptr;
    if (!row) return;
    const std::vector<PMString> names = GroupLists::GetColumnNames(this);
    utils->ClearList(GroupLists::kSortList);
    if (names.size() >= 2 && utils->IsChecked(GroupLists::kSortCheck)) {
        utils->AddString(GroupLists::kSortList, PMString(GroupLists::kSortAsFileKey), kFalse, kFalse);
        utils->AddString(GroupLists::kSortList, TBUIUntranslated(PMString("-")), kFalse, kFalse);
        for (const PMString& name : names)
            if (!name.IsEqual(level.fField, false)) utils->AddString(GroupLists::kSortList, name, kFalse, kFalse);
        utils->SelectIndex(GroupLists::kSortList, 0, kTrue, kFalse);
        // The stored choice is the key itself, never its translation.
        level.fSort = PMString(GroupLists::kSortAsFileKey);
    } else {
        level.fSort = PMString();
    }
    StoreLevel(level);
    row->SetSort(level.fSort);
}

// In a list of the key, the separator, Name and Price, picking index 2 stores Name. Picking index
// 1 returns before StoreLevel, so the earlier choice stays in force.
void TBUIGroupDialogObserver::SortFieldChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBDSVGroupOptions::GroupCriteria level;
    TBUIGroupOptionsRow* row = utils ? GroupLists::GetSelectedLevel(this, level) : nullptr;
    if (!row) return;
    const int32 index = utils->GetSelectedIndex(GroupLists::kSortList);
    if (index < 0) return;
    // Entry 0 reads back as its key; the separator entry is no field to sort by.
    if (index == 0) {
        level.fSort = PMString(GroupLists::kSortAsFileKey);
    } else {
        const PMString chosen = TBUIUntranslated(utils->GetListString(GroupLists::kSortList, index));
        if (chosen.IsEqual(PMString("-"), true)) return;
        level.fSort = chosen;
    }
    StoreLevel(level);
    row->SetSort(level.fSort);
}
