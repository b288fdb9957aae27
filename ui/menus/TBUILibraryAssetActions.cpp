/*
 * Carries out commands on libraries, encryption and asset files, mostly for the current panel's
 * data source. Perform maps an action ID to one static method; apart from NewLibrary, these get
 * their project, view or table from the component and give up quietly when one they need is
 * missing. Deletion is the longest path: selected records first, then selected groups, with a file
 * taken off the disk before its flag is cleared and one save after both passes. The only state
 * kept between calls is the process-wide first library flag.
 */
#include "TBUILibraryAssetActions.h"

#include "TBUIActionComponent.h"

#include "ITBDSVCache.h"
#include "ITBDSVUtils.h"
#include "ITBFileUtils.h"
#include "ITBLibraryUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBUtils.h"
#include "TBGroupRow.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"
#include "user/SDKFileSaveChooser.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace {

// For text that must be used as it stands, such as paths and file extensions, and not looked up as
// a string key.
PMString LibraryAssetActionsLiteral(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

// Process-wide: set when the plug-in loads, cleared by the first file chosen for a library.
bool gLibraryAssetActionsFirstLibrary = true;

// The group rows of a panel table are its twistable rows; they are read through their
// shared class and its virtual members, never linked here.
void LibraryAssetActionsAddGroup(TBTableRow* row, std::vector<TBGroupRow*>& out, std::set<const TBTableRow*>& seen)
{
    // The cast below relies on this type check. It also ends the recursion at rows of other types,
    // so records under a group are not collected, and the set turns away a group that has been met
    // before.
    if (!row || row->GetRowType() != TBTableRow::kTwistableRow || !seen.insert(row).second) return;
    auto* group = static_cast<TBGroupRow*>(row);
    out.push_back(group);
    for (TBTableRow* child : static_cast<const TBGroupRow*>(group)->GetChildren())
        LibraryAssetActionsAddGroup(child, out, seen);
}

// The selected group rows with every group below them, each once, in row order.
std::vector<TBGroupRow*> LibraryAssetActionsSelectedGroups(ITBTableController* table)
{
    std::vector<TBGroupRow*> groups;
    std::set<const TBTableRow*> seen;
    // With group A and its child group B both selected, A's turn adds A and then B, and B's own
    // turn adds nothing.
    for (int32 i = 0; i < table->GetNumberOfRows(); ++i)
        if (TBTableRow* row = table->GetRow(i); row && row->IsSelected()) LibraryAssetActionsAddGroup(row, groups, seen);
    return groups;
}

// Deletes `file` when it is there. False only when it was there and still is.
bool LibraryAssetActionsRemove(const IDFile& file, bool& removed)
{
    // Tells the two true results apart: the file was deleted just now, or it was not there to
    // begin with.
    removed = false;
    std::error_code status;
    if (!std::filesystem::exists(file.GetPath(), status)) return true;
    // The file is looked for again after the removal, so success is reported only when it is
    // really gone. The error_code overloads answer through their result and do not throw for file
    // system errors.
    if (!std::filesystem::remove(file.GetPath(), status) || std::filesystem::exists(file.GetPath(), status))
        return false;
    removed = true;
    return true;
}

}  // namespace

bool TBUILibraryAssetActions::IsFirstLibrary()
{
    return gLibraryAssetActionsFirstLibrary;
}

void TBUILibraryAssetActions::SetFirstLibrary(bool first)
{
    gLibraryAssetActionsFirstLibrary = first;
}

void TBUILibraryAssetActions::NewLibrary()
{
    PMString name("0x53500kTBDefaultLibraryName");
    name.Translate();
    // The name is already translated; this keeps it from being looked up again as a key.
    name.SetTranslatable(kFalse);
    SDKFileSaveChooser chooser;
    chooser.SetFilename(name);
    Utils<ITBFileUtils> files;
    PMString desktop;
    // The desktop is proposed only while the flag is set; otherwise no start folder is given to
    // the chooser.
    if (gLibraryAssetActionsFirstLibrary && files && files->GetDesktopFolder(desktop))
        chooser.SetStartFolder(FileUtils::PMStringToSysFile(desktop));
    chooser.AddFilter(0, 0, LibraryAssetActionsLiteral("indl"), LibraryAssetActionsLiteral("Library"));
    chooser.ShowDialog();
    // Cancelling leaves the flag set, so the next attempt proposes the desktop again.
    if (!chooser.IsChosen()) return;
    // Cleared by the choice itself, even if creating the library then fails.
    gLibraryAssetActionsFirstLibrary = false;

    InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
    InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
    Utils<ITBLibraryUtils> libraries;
    if (!service || !libraries) return;
    ILibrary* made = nullptr;
    if (service->CreateLibrary(chooser.GetIDFile(), &made) != kSuccess || !made) return;
    // Takes over the raw pointer without adding a reference and releases it on leaving, so the
    // mark must be set within this scope.
    InterfacePtr<ILibrary> library(made);
    libraries->SetOvtarLibrary(library, 1);
}

void TBUILibraryAssetActions::ToggleDataSourceEncryption(const TBUIActionComponent& component)
{
    InterfacePtr<ITBDSVUtils> view(component.QueryCurrentPanelDSVUtils());
    InterfacePtr<ITBProjectUtils> utils(component.QueryCurrentPanelProjectUtils());
    InterfacePtr<ITBProject> project(utils, IID_ITBPROJECT);
    if (!view || !utils || !project) return;
    IDFile file;
    // The path is not used afterwards; the call is a condition for the toggle, which works on the
    // project itself.
    if (!utils->GetSuppressedUIFile(file)) {
        CAlert::ErrorAlert(LibraryAssetActionsLiteral("Cannot Action - SuppressedUI.xml unavailable"));
        return;
    }
    project->SetIsEncrypted(project->GetIsEncrypted(nullptr) ? kFalse : kTrue, kTrue);
}

void TBUILibraryAssetActions::ToggleSuppressedUIEncryption(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProjectUtils> utils(component.QueryCurrentPanelProjectUtils());
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    InterfacePtr<ITBDSVUtils> view(component.QueryCurrentPanelDSVUtils());
    Utils<ITBUtils> files;
    if (!utils || !projects || !view || !files) return;
    IDFile file;
    // A missing file has nothing to encrypt: one error says so, and nothing else is tried.
    if (utils->GetSuppressedUIFile(file) != 1) {
        CAlert::ErrorAlert(PMString("0x53500kTBSuppressedUIMissingStringKey"));
        return;
    }
    int16 encrypted = 0;
    if (!files->GetIsFileEncypted(file, encrypted)) {
        CAlert::ErrorAlert(PMString("0x53500kTBSuppressedUIUnreadableStringKey"));
        return;
    }
    // The state just read from the file picks the direction. Success and failure both end in the
    // same information alert, with only the key differing.
    const char* message = nullptr;
    if (encrypted)
        message = files->DecryptFile(file) ? "0x53500kTBDecryptionCompleteStringKey" : "0x53500kTBDecryptionFailedStringKey";
    else
        message = files->EncyptedFile(file) ? "0x53500kTBEncryptionCompleteStringKey" : "0x53500kTBEncryptionFailedStringKey";
    CAlert::InformationAlert(PMString(message));
}

void TBUILibraryAssetActions::SynchroniseAssets(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
    if (!project) return;
    project->SynchronizeAssets();
    // The view is optional here: without one the project's assets are still synchronised, and only
    // the group geometry is passed over.
    if (InterfacePtr<ITBDSVUtils> view(component.QueryCurrentPanelDSVUtils()); view) view->SynchronizeGroupGeometry();
}

void TBUILibraryAssetActions::DeleteSelectedAssets(const TBUIActionComponent& component)
{
    // ModalAlert answers the number of the button pressed, so only button 1, "Yes", goes on. The
    // question comes before any lookup.
    if (CAlert::ModalAlert(PMString("0x53500kTBConfirmDeleteAssetKey"), PMString("Yes"), PMString("No"), PMString(), 1,
                           CAlert::kQuestionIcon) != 1)
        return;
    InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBDSVUtils> view(component.QueryCurrentPanelDSVUtils());
    InterfacePtr<ITBTableController> table(component.QueryCurrentPanelTableController());
    if (!project || !utils || !view || !table) return;

    TBRefCountedList<TBTableRow> rows;
    // The selection is gathered into a list of its own, so the loop does not go back to the table
    // while its redraws run.
    table->GetSelectedRows(rows, nullptr, nullptr, -1);
    bool deleted = false;
    PMString failures;
    // Each path starts on a new line, so two failures give two lines below the heading of the
    // final alert.
    auto noteFailure = [&failures](const IDFile& file) {
        failures.Append(LibraryAssetActionsLiteral("\r"));
        failures.Append(LibraryAssetActionsLiteral(file.GetPathString().c_str()));
    };
    for (int32 i = 0; i < rows.Length(); ++i) {
        ITBRecord* record = rows.GetAt(i)->GetRowRecord();
        if (!record) continue;
        IDFile file;
        PMString error;
        // Only a zero result leaves a file to work on; any other passes the record over.
        if (project->GetRecordsAssetFile(record, file, error) != 0) continue;
        bool removed = false;
        // Only an asset that is gone loses its flag; one that stays is named to the user.
        if (!LibraryAssetActionsRemove(file, removed)) {
            noteFailure(file);
            continue;
        }
        if (!removed) continue;
        deleted = true;
        record->SetHasGeometry(0);
        utils->RedrawDSVs(4);
    }
    // Taken after the records: their redraws may have rebuilt the rows.
    bool groupDeleted = false;
    for (TBGroupRow* group : LibraryAssetActionsSelectedGroups(table)) {
        IDFile file;
        bool removed = false;
        // A group's flag tells that its file is there: it goes with the file, or stays with
        // a file that could not be deleted.
        if (group->GetGeometryFile(project, file, 0) == 1 && !LibraryAssetActionsRemove(file, removed)) {
            noteFailure(file);
            continue;
        }
        // Kept apart from `deleted` because only a removed group file calls for the cache and
        // redraw at the end; the record loop has done its own redraws.
        groupDeleted = groupDeleted || removed;
        group->SetHasGeometry(0);
    }
    deleted = deleted || groupDeleted;
    // One save covers the files removed in both passes: three records and one group deleted still
    // cost a single save.
    if (deleted) {
        PMString message;
        if (project->Save(1, message, 0) != 0) CAlert::ErrorAlert(message);
    }
    if (!failures.IsEmpty()) {
        // The heading is translated before the paths are added; the joined text is then marked as
        // not translatable, since it is no longer a key.
        PMString message("0x53500kTBAssetsNotDeletedStringKey");
        message.Translate();
        message.Append(failures);
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
    }
    // The cache interface is only tested for. Cache comes before Draw so that the view is drawn
    // from what was just rebuilt.
    if (InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE); groupDeleted && cache) {
        view->Cache();
        view->Draw();
    }
}

bool TBUILibraryAssetActions::Perform(TBUIActionComponent& component, ActionID action)
{
    // True means that the action belongs here, not that it succeeded: answering "No" to the delete
    // question still returns true.
    switch (action.Get()) {
        case 0x146c59:
            ToggleDataSourceEncryption(component);
            return true;
        case 0x8cccf:
            ToggleSuppressedUIEncryption(component);
            return true;
        case 0x8cc42:
            SynchroniseAssets(component);
            return true;
        case 0x8cc43:
            DeleteSelectedAssets(component);
            return true;
        case 0x8cc4e:
            NewLibrary();
            return true;
        default:
            return false;
    }
}
