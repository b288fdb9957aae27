/*
 * Opening the dialog fills two tables from the project's external data manager, and confirming it
 * writes them back and saves the project. All of that writing happens in the validation step,
 * because the widget it returns is what keeps the dialog open after a failure. The path there is
 * the checks, a snapshot, the write, a search for cycles and the save, with the snapshot put back
 * whenever a later step fails. Members deleted in the meantime wait in a static list, which
 * filling the tables clears and writing reads.
 */
#include "TBUIExternalDataDialog.h"

#include "ITBCommands.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIExternalDataTables.h"
#include "TBUIID.h"
#include "TBUIRelationshipTableRow.h"
#include "commands/ErrorUtils.h"
#include "drawing/StringUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "user/CAlert.h"

#include <map>

REGISTER_IMPLEMENTATION(TBUIExternalDataDialog, kTBUIExternalDataDialogImpl)

namespace {

// Names and prefixes are data and not string keys, so they must not go through translation. The
// mark is set on a copy and leaves the caller's string as it was.
PMString ExtDlgUntranslated(const PMString& text)
{
    PMString copy(text);
    copy.SetTranslatable(kFalse);
    return copy;
}

// Differs from -1, which marks a root, and is negative like it, so code that looks for a parent
// row only when the ID is 0 or more does not search for this one.
constexpr int32 kExtDlgUnjoinedParentID = -2;

}  // namespace

std::vector<PMString>& TBUIExternalDataDialog::PendingDeletions()
{
    // Created at the first call and kept until the process ends, so the names outlive the dialog
    // that added them until the next filling clears the list.
    static std::vector<PMString> names;
    return names;
}

PMString TBUIExternalDataDialog::ProposeName()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return PMString();
    PMString base("0x53500kTBCombinedDataSourceDefaultNameStringKey");
    // Translated before anything is appended, since the number belongs behind the readable name
    // and not behind the string key.
    base.Translate();
    // The first turn tries the bare default name. With that and its "(1)" taken, i goes through 0
    // and 1 and the candidate ending in "(2)" is returned.
    for (int32 i = 0; i < 999; ++i) {
        PMString candidate(base);
        if (i > 0) {
            candidate.Append(PMString("(", PMString::kDontTranslateDuringCall));
            candidate.AppendNumber(i);
            candidate.Append(PMString(")", PMString::kDontTranslateDuringCall));
        }
        candidate.SetTranslatable(kFalse);
        if (!manager->ProjectExists(candidate)) return candidate;
    }
    return PMString();
}

// The pointer returned carries the reference that QueryInterface added, so a caller must take it
// into an InterfacePtr, as the callers here do. It is nil when no "project" value was given to the
// dialog.
ITBProject* TBUIExternalDataDialog::QueryProject() const
{
    InterfacePtr<IPMUnknown> held(QueryInterfaceValue("project"));
    return held ? static_cast<ITBProject*>(held->QueryInterface(IID_ITBPROJECT)) : nullptr;
}

void TBUIExternalDataDialog::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryProject());
    if (!utils || !project) return;
    utils->SetText(kTBUICombinedDataSourceNameWidgetID, ExtDlgUntranslated(project->GetProjectName()), kTrue);
    InterfacePtr<ITBExternalDataManager> manager(project, IID_ITBEXTERNALDATAMANAGER);
    if (!manager) return;
    utils->SetText(kTBUICombinedDataSourceFieldNameWidgetID, ExtDlgUntranslated(manager->GetDataSourceFieldName()),
                   kTrue);
    // Every mode but kEditMode counts as creating. The two names can be typed only then; in an
    // edit they are shown but locked.
    const bool16 create = GetDialogMode() != kEditMode;
    utils->EnableWidget(kTBUICombinedDataSourceNameWidgetID, create);
    utils->EnableWidget(kTBUICombinedDataSourceFieldNameWidgetID, create);
    if (create) {
        const PMString proposed = ProposeName();
        // Replaces the project's own name set above. When every proposal is taken, that name stays
        // in the field.
        if (!proposed.IsEmpty()) utils->SetText(kTBUICombinedDataSourceNameWidgetID, proposed, kFalse);
    }
    FillDataSourcesTable(manager);
    FillRelationshipsTable(manager);
}

void TBUIExternalDataDialog::FillDataSourcesTable(ITBExternalDataManager* manager)
{
    // Cleared before the table is even looked up: names left over from a cancelled dialog would
    // otherwise be removed from the external data by the next confirmation.
    PendingDeletions().clear();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID);
    if (!table) return;
    ExtDlgPrepareTable(utils, table, kTBUICombinedDataSourcesTableWidgetID, kTBUICombinedDataSourcesScrollBarWidgetID,
                       5);
    const int32 widths[] = {210, 140, 140, 50};
    for (int32 column = 0; column < 4; ++column)
        table.fModel->SetColumn(PMString("", PMString::kDontTranslateDuringCall), widths[column], column);
    // The header is a row of the model like the others, so code that walks the members has to pass
    // over it with IsHeaderRow.
    auto* header = new TBUIExternalDataPanelTableRow();
    header->SetHeaderRow(kTrue);
    table.fModel->Append(header);
    table.fModel->SetColumnEnabled(0, kTrue);
    table.fModel->SetKey(0, 0);
    table.fModel->SetCellHeight(20);
    for (int32 i = 0; i < manager->GetExternalDataSourceCount(); ++i) {
        const ITBExternalDataManager::SourcePtr source = manager->GetNthExternalDataSource(i);
        if (!source) continue;
        auto* row = new TBUIExternalDataPanelTableRow(source);
        // The check is made while filling, and its result is kept in the row for display.
        row->SetValidationError(source->Validate());
        table.fModel->Append(row);
    }
    ExtDlgRedraw(table);
}

void TBUIExternalDataDialog::FillRelationshipsTable(ITBExternalDataManager* manager)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable table = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    if (!table) return;
    ExtDlgPrepareTable(utils, table, kTBUICombinedRelationshipsTableWidgetID,
                       kTBUICombinedRelationshipsScrollBarWidgetID, 1);
    // One wide column and no header row, unlike the members' table. A row count of 0 therefore
    // means that there is no relationship, and ValidateDialogFields relies on that.
    table.fModel->SetColumn(PMString("", PMString::kDontTranslateDuringCall), 1000, 0);
    table.fModel->SetColumnEnabled(0, kTrue);
    table.fModel->SetKey(0, 0);
    table.fModel->SetCellHeight(20);
    table.fModel->SetHeaderHeight(0);

    // The tree is built from every link at once, so neither the order the links are stored in
    // nor a missing parent loses one: children follow their parent in stored order, and a
    // link whose parent is not there is shown at the top, marked.
    std::vector<TBUIRelationshipTableRow*> rows;
    // Leads from a stored link ID to the link's index in rows. When two links share an ID, emplace
    // keeps the first: both get a row, but children that name the ID go under the first.
    std::map<int32, size_t> byLinkID;
    for (int32 i = 0; i < manager->GetExternalDataLinkCount(); ++i) {
        const ITBExternalDataManager::LinkPtr link = manager->GetNthExternalDataLink(i);
        if (!link) continue;
        auto* row = new TBUIRelationshipTableRow(link);
        if (link->ThisOrChildrenHasValidationError(manager)) row->SetValidationError(1);
        byLinkID.emplace(row->GetLinkID(), rows.size());
        rows.push_back(row);
    }
    std::vector<std::vector<size_t>> children(rows.size());
    std::vector<size_t> roots, orphans;
    // Sorts each row by its parent. Links with ID and parent (1, -1), (2, 1) and (3, 9) give roots
    // {0}, children[0] = {1} and orphans {2}. A row that names itself as parent enters none of the
    // lists and is picked up by the last loop.
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32 parent = rows[i]->GetLinkParentID();
        if (parent == -1) {
            roots.push_back(i);
            continue;
        }
        const auto found = byLinkID.find(parent);
        if (found == byLinkID.end())
            orphans.push_back(i);
        else if (found->second != i)
            children[found->second].push_back(i);
    }
    // Set once a row is in the output, so that no row is listed twice and a cycle of parents comes
    // to an end.
    std::vector<bool> placed(rows.size(), false);
    // Rows shown first collect in top, the trees of the real roots in below. The lambda holds into
    // by reference, so switching the pointer redirects the calls that follow.
    std::vector<TBUIRelationshipTableRow*> top, below;
    std::vector<TBUIRelationshipTableRow*>* into = &top;
    const auto place = [&](size_t first) {
        // Depth first without recursion: a deep chain of joins must not exhaust the stack.
        std::vector<size_t> pending{first};
        while (!pending.empty()) {
            const size_t at = pending.back();
            pending.pop_back();
            placed[at] = true;
            into->push_back(rows[at]);
            // Pushed in reverse because the stack is taken from its end: children A and B go in as
            // B, A and come out as A, B, the stored order.
            for (auto child = children[at].rbegin(); child != children[at].rend(); ++child) {
                if (placed[*child]) continue;
                TBUIRelationshipTableRow* row = rows[*child];
                // The table's tree hangs on row IDs, not on link IDs, and needs both directions:
                // deleting walks down the child IDs, while editing climbs the parent IDs.
                rows[at]->AddChildID(row->GetID());
                row->SetParentID(rows[at]->GetID());
                // The parent has already been taken off the stack, so its depth is final when its
                // children take theirs from it.
                row->SetDepth(rows[at]->GetDepth() + 1);
                pending.push_back(*child);
            }
        }
    };
    // A top row that is not a root is written back as what it was, a link joined to nothing:
    // its parent ID is one that no row (of this or a later run) will have, as the stored IDs
    // are renumbered with every confirmation.
    const auto placeOrphan = [&](size_t at) {
        // Only the row at the head of the subtree gets the mark and the special parent ID; place
        // gives those below it their real parent.
        rows[at]->SetValidationError(1);
        rows[at]->SetParentID(kExtDlgUnjoinedParentID);
        place(at);
    };
    for (size_t at : orphans) placeOrphan(at);
    into = &below;
    for (size_t at : roots) place(at);
    // What neither a root nor an orphan reaches hangs in a cycle of parents: shown as orphans.
    into = &top;
    // With rows 0 and 1 naming each other, row 0 is placed as the orphan and row 1 under it. Row
    // 1's own child, row 0, is then passed over as already placed.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!placed[i]) placeOrphan(i);
    // The model gets its rows only now, when the whole order is known: the orphans' subtrees
    // first, then the roots'.
    std::vector<TBUIRelationshipTableRow*> ordered(top);
    ordered.insert(ordered.end(), below.begin(), below.end());
    for (TBUIRelationshipTableRow* row : ordered) table.fModel->Append(row);
    ExtDlgRedraw(table);
}

// Checks the entries in the order name, field name, relationships and stops at the first that
// fails, then saves. kInvalidWidgetID means that the save went through as well.
WidgetID TBUIExternalDataDialog::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    // A name of blanks names no data source: the folder it would be saved in has none.
    PMString name = utils->GetText(kTBUICombinedDataSourceNameWidgetID);
    // The stripped text is what gets saved: "  Parts " is stored as "Parts", while the widget
    // keeps what was typed.
    name.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    if (name.IsEmpty()) {
        CAlert::ErrorAlert(PMString("0x53500kTBCombinedDataSourceNoNameSpecifiedStringKey"));
        return kTBUICombinedDataSourceNameWidgetID;
    }
    if (utils->GetText(kTBUICombinedDataSourceFieldNameWidgetID).IsEmpty()) {
        CAlert::ErrorAlert(PMString("0x53500kTBCombinedDataSourceNoDataSourceFieldNameStringKey"));
        return kTBUICombinedDataSourceFieldNameWidgetID;
    }
    const ExtDlgTable relationships = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    // Members alone do not count as defined data; at least one relationship has to place a member
    // in the tree.
    if (!relationships || relationships.fModel->GetNumberOfRows() == 0) {
        CAlert::ErrorAlert(PMString("0x53500kTBCombinedDataSourceNoDataDefinedStringKey"));
        return kTBUICombinedRelationshipsTableWidgetID;
    }
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBExternalDataManager> manager(project, IID_ITBEXTERNALDATAMANAGER);
    if (!project || !manager) return kTBUICombinedDataSourceNameWidgetID;
    return SaveConfiguration(project, manager, name);
}

// Returns kInvalidWidgetID once the project is saved. Each failure after the snapshot restores the
// external data and returns a widget, leaving the tables as the user edited them for another try.
WidgetID TBUIExternalDataDialog::SaveConfiguration(ITBProject* project, ITBExternalDataManager* manager,
                                                   const PMString& name)
{
    // A save that fails must leave the external data as the user found it, or the next save
    // of the data source (from anywhere) would write what the user never confirmed.
    const Snapshot before = TakeSnapshot(manager);
    if (!WriteConfiguration(manager)) {
        Restore(manager, before);
        return kTBUICombinedDataSourceNameWidgetID;
    }
    // A member that leads back to this data source would have it load itself at every
    // synchronisation: refused before anything is saved, with the way round named. A new
    // data source under a name the workspace holds already is the save's to refuse.
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    const bool takenName = GetDialogMode() != kEditMode && projects && projects->ProjectExists(name);
    const PMString cycle = takenName ? PMString() : manager->FindSourceCycle(name);
    if (!cycle.IsEmpty()) {
        Restore(manager, before);
        PMString message("0x53500kTBCombinedDataSourceCycleStringKey");
        // Translated first, so that the name is put into the finished sentence, which is then
        // marked as needing no further translation.
        message.Translate();
        StringUtils::ReplaceStringParameters(&message, ExtDlgUntranslated(cycle));
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
        return kTBUICombinedDataSourcesTableWidgetID;
    }
    if (GetDialogMode() == kEditMode) {
        PMString error;
        // Save reports success as 0 and otherwise may fill error, which is shown only when it has
        // text.
        if (project->Save(8, error, kFalse) == 0) return kInvalidWidgetID;
        Restore(manager, before);
        if (!error.IsEmpty()) CAlert::ErrorAlert(ExtDlgUntranslated(error));
        return kTBUICombinedDataSourceNameWidgetID;
    }
    Utils<ITBCommands> commands;
    UIDRef target = ::GetUIDRef(project);
    // A combined source has no key fields of its own: its keys are its members'.
    InterfacePtr<ICommand> save(commands ? commands->QueryTBSaveProjectCmd(target, ExtDlgUntranslated(name), 1)
                                         : nullptr);
    // A command exists only if commands did, so the pointer can be used here without a test of its
    // own.
    if (save && commands->ProcessCommand(save, kTrue, nullptr) == kSuccess) return kInvalidWidgetID;
    // A failed command can leave the global error code set. It is cleared here, since the dialog
    // stays open and later commands must not start under an old error.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    Restore(manager, before);
    return kTBUICombinedDataSourceNameWidgetID;
}

// Puts the tables into the external data in a fixed order: deletions, changed members, links. A
// kFalse can come after part of it is written, so the caller needs a snapshot taken beforehand.
bool16 TBUIExternalDataDialog::WriteConfiguration(ITBExternalDataManager* manager)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const ExtDlgTable sources = ExtDlgFindTable(utils, kTBUICombinedDataSourcesTableWidgetID);
    const ExtDlgTable relationships = ExtDlgFindTable(utils, kTBUICombinedRelationshipsTableWidgetID);
    if (!sources || !relationships) return kFalse;
    manager->SetDataSourceFieldName(ExtDlgUntranslated(utils->GetText(kTBUICombinedDataSourceFieldNameWidgetID)));
    // Deletions come before the rows: a member deleted and added again under the same name is then
    // created anew and not mistaken for the old one. A name that was added and deleted without a
    // confirmation is unknown to the manager and is skipped.
    for (const PMString& gone : PendingDeletions())
        if (manager->GetExternalDataSource(gone)) manager->RemoveExternalDataSource(gone);
    for (int32 i = 0; i < sources.fModel->GetNumberOfRows(); ++i) {
        // The cast is unchecked and relies on this table holding rows of this one type. Rows not
        // marked as changed are left out, so their members stay as stored.
        const auto* row = static_cast<const TBUIExternalDataPanelTableRow*>(sources.fModel->GetRow(i));
        if (!row || row->IsHeaderRow() || !row->IsChanged()) continue;
        if (const ITBExternalDataManager::SourcePtr held = manager->GetExternalDataSource(row->GetName())) {
            row->WriteToDataSource(held, kFalse);
            continue;
        }
        const ITBExternalDataManager::SourcePtr added = manager->NewExternalDataSource();
        if (!added) return kFalse;
        row->WriteToDataSource(added, kTrue);
        manager->AddExternalDataSource(added);
    }
    while (manager->GetExternalDataLinkCount() > 0) manager->RemoveExternalDataLink(0);
    // Links are not matched with the old ones but built anew from the rows, in table order. The
    // old link objects remain in the caller's snapshot.
    for (int32 i = 0; i < relationships.fModel->GetNumberOfRows(); ++i) {
        const auto* row = static_cast<const TBUIRelationshipTableRow*>(relationships.fModel->GetRow(i));
        const ITBExternalDataManager::LinkPtr link = row ? manager->NewExternalDataLink() : nullptr;
        if (!link) continue;
        row->WriteToLink(link);
        manager->AddExternalDataLink(link);
    }
    return kTrue;
}

// Members are kept as pointers with copies of their values, because a write changes the objects in
// place. For links the pointers are enough, as a write replaces the links and leaves the old
// objects alone.
TBUIExternalDataDialog::Snapshot TBUIExternalDataDialog::TakeSnapshot(const ITBExternalDataManager* manager)
{
    Snapshot snapshot;
    snapshot.fDataSourceFieldName = manager->GetDataSourceFieldName();
    for (int32 i = 0; i < manager->GetExternalDataSourceCount(); ++i) {
        const ITBExternalDataManager::SourcePtr source = manager->GetNthExternalDataSource(i);
        if (!source) continue;
        // The values follow the order of the fields in Member, key prefix before field prefix.
        // Both are strings, so a swap would compile unnoticed.
        snapshot.fMembers.push_back({source, source->GetName(), source->GetKeyPrefix(), source->GetFieldPrefix(),
                                     source->GetSynchronizeAutomatically()});
    }
    for (int32 i = 0; i < manager->GetExternalDataLinkCount(); ++i)
        if (const ITBExternalDataManager::LinkPtr link = manager->GetNthExternalDataLink(i))
            snapshot.fLinks.push_back(link);
    return snapshot;
}

// Empties the manager and adds back what the snapshot holds, in its order, which also returns
// members that a pending deletion had removed. The pending names stay listed, so the next
// confirmation applies them again.
void TBUIExternalDataDialog::Restore(ITBExternalDataManager* manager, const Snapshot& snapshot)
{
    manager->SetDataSourceFieldName(snapshot.fDataSourceFieldName);
    while (manager->GetExternalDataSourceCount() > 0) {
        const ITBExternalDataManager::SourcePtr first = manager->GetNthExternalDataSource(0);
        if (!first) break;
        // Removal goes by name, so the count is compared afterwards: if nothing was removed, the
        // loop ends instead of asking for the same member for ever.
        const int32 count = manager->GetExternalDataSourceCount();
        manager->RemoveExternalDataSource(first->GetName());
        if (manager->GetExternalDataSourceCount() == count) break;
    }
    // The members are the same objects as before, their values as they were.
    for (const Snapshot::Member& member : snapshot.fMembers) {
        // The old values are set before the member is added, so the manager receives it under its
        // old name.
        member.fSource->SetName(member.fName);
        member.fSource->SetKeyPrefix(member.fKeyPrefix);
        member.fSource->SetFieldPrefix(member.fFieldPrefix);
        member.fSource->SetSynchronizeAutomatically(member.fSynchronizeAutomatically);
        manager->AddExternalDataSource(member.fSource);
    }
    while (manager->GetExternalDataLinkCount() > 0) manager->RemoveExternalDataLink(0);
    for (const ITBExternalDataManager::LinkPtr& link : snapshot.fLinks) manager->AddExternalDataLink(link);
}
