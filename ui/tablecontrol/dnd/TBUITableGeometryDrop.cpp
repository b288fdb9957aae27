// Page items dropped onto a record's or a group's row become its stored geometry: a library
// file of one asset holding the items, which a later drag of that row places on a page. The
// file is written whole beside its place and only then put there, so that an existing
// geometry stays as it was until the new one is complete. A record's flag goes through one
// undoable command, whose step keeps the file's earlier version: undone, the earlier file
// is back; a command that fails puts it back at once. A file that cannot be written is told.

#include "TBUITableDropTarget.h"

#include "TBUIGeometryFileInvalHandler.h"

#include "ITBCommands.h"
#include "ITBDSVCache.h"
#include "ITBDSVUtils.h"
#include "ITBLibraryUtils.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBGroupRow.h"
#include "TBRefCountedList.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "drawing/StringUtils.h"
#include "commands/ICommand.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCommands.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr int16 kGeometryOverwriteYes = 1;

// Whether an existing geometry may go: the user is asked, and only "Yes" lets it.
bool GeometryMayBeReplaced(bool hasGeometry)
{
    if (!hasGeometry) return true;
    return CAlert::ModalAlert(PMString("0x53500kTBConfirmOverwriteLibraryItemKey"), PMString("Yes"), PMString("No"),
                              PMString(), 1, CAlert::kQuestionIcon) == kGeometryOverwriteYes;
}

std::filesystem::path GeometrySibling(const IDFile& file, const char* suffix)
{
    std::filesystem::path path = file.GetPath();
    return path.parent_path() / ("." + path.filename().string() + suffix);
}

// What stood at a geometry file before a drop wrote it, moved aside: put back when a later
// step fails, or handed to the drop's undo step.
class GeometryFileKeeper {
public:
    explicit GeometryFileKeeper(const IDFile& file) : fFile(file.GetPath()), fEarlier(FreeSibling(file))
    {
        std::error_code error;
        fExisted = std::filesystem::exists(fFile, error);
        if (!fExisted) return;
        std::filesystem::copy_file(fFile, fEarlier, std::filesystem::copy_options::overwrite_existing, error);
        fReady = !error;
    }
    ~GeometryFileKeeper()
    {
        std::error_code error;
        if (!fHandedOver) std::filesystem::remove(fEarlier, error);
    }
    GeometryFileKeeper(const GeometryFileKeeper&) = delete;
    GeometryFileKeeper& operator=(const GeometryFileKeeper&) = delete;

    // Whether the earlier file could be kept aside (there was none, or it was copied).
    bool IsReady() const { return !fExisted || fReady; }
    // The file as it was: the earlier bytes, or no file.
    void Restore()
    {
        std::error_code error;
        if (fExisted)
            std::filesystem::rename(fEarlier, fFile, error);
        else
            std::filesystem::remove(fFile, error);
    }
    // The open step on `db` keeps the earlier version from now on.
    void HandOver(IDataBase* db)
    {
        TBUIGeometryFileInvalHandler* handler = TBUIGeometryFileInvalHandler::Get(db);
        fHandedOver = handler && handler->KeepEarlier(db, fFile, fEarlier);
    }

private:
    // Each drop's earlier version has a name of its own, never handed out twice in a session
    // even while it names no file: the steps of earlier drops onto the row keep theirs.
    static std::filesystem::path FreeSibling(const IDFile& file)
    {
        static int32 handedOut = 0;
        std::error_code error;
        for (int32 n = ++handedOut;; n = ++handedOut) {
            std::filesystem::path sibling = GeometrySibling(file, (".old-" + std::to_string(n)).c_str());
            if (!std::filesystem::exists(sibling, error)) return sibling;
        }
    }

    std::filesystem::path fFile;
    std::filesystem::path fEarlier;
    bool fExisted = false;
    bool fReady = false;
    bool fHandedOver = false;
};

// A drop whose geometry could not be stored says so, naming the row it was for.
void GeometryNotWritten(const PMString& row)
{
    PMString message("0x53500kTBGeometryNotWrittenKey");
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, row);
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

// The group's path from the outermost group in: "A->B" for a group B inside a group A. The
// group's own key runs the other way.
PMString GeometryGroupPath(const TBGroupRow* group)
{
    PMString path;
    for (const TBTableRow* row = group; row && row->GetRowType() == TBTableRow::kTwistableRow; row = row->GetParent()) {
        PMString level(static_cast<const TBGroupRow*>(row)->GetGroupValue());
        if (!path.IsEmpty()) level.Append(PMString("->"));
        level.Append(path);
        path = level;
    }
    return path;
}

InterfacePtr<ILibraryService> QueryGeometryLibraries()
{
    InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
    return InterfacePtr<ILibraryService>(provider, IID_ILIBRARYSERVICE);
}

}  // namespace

ErrorCode TBUITableDropTarget::DropItemsOnGroup(TBGroupRow* group, const UIDList& items, bool16 copyToChildren)
{
    if (!group || !GeometryMayBeReplaced(group->HasGeometry() == 1)) return kSuccess;
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> utils(panel ? panel->QueryDSVUtils() : nullptr);
    InterfacePtr<ITBDSVCache> cache(utils, IID_ITBDSVCACHE);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    if (!utils || !cache || !project) return kSuccess;
    IDFile file;
    if (!group->GetGeometryFile(project, file, 1)) return kSuccess;
    if (!WriteGeometryFile(file, GeometryGroupPath(group), items)) {
        GeometryNotWritten(GeometryGroupPath(group));
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return kFailure;
    }
    group->SetHasGeometry(1);
    if (copyToChildren) {
        group->CopyGeometryToChildren(project, 0, 0);
        PMString error;
        if (project->Save(1, error, 0) != 0) CAlert::ErrorAlert(error);
    } else {
        CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBGroupGeometryCopyingInfoText"), 0x8cc09, 0, 1,
                                              PMString(), PMString(), PMString(), 1);
    }
    utils->Draw();
    utils->Cache();
    return kSuccess;
}

ErrorCode TBUITableDropTarget::DropItemsOnRecord(ITBRecord* record, const UIDList& items)
{
    if (!record || !GeometryMayBeReplaced(record->HasGeometry() == 1)) return kSuccess;
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    if (!project) return kSuccess;
    IDFile file;
    PMString error;
    if (project->GetRecordsAssetFile(record, file, error) != 0) {
        CAlert::ErrorAlert(error);
        return kSuccess;
    }
    PMString name;
    FileUtils::GetFileName(file, name);
    GeometryFileKeeper keeper(file);
    if (!keeper.IsReady() || !WriteGeometryFile(file, name, items)) {
        GeometryNotWritten(record->GetUniqueIdentifier());
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return kFailure;
    }
    // The flag and the earlier file go into one step.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    keeper.HandOver(::GetUIDRef(project.get()).GetDataBase());
    if (MarkRecordHasGeometry(record)) {
        CmdUtils::EndCommandSequence(sequence);
        return kSuccess;
    }
    // Without its flag the file would be geometry no drag ever finds.
    const ErrorCode failure = ErrorUtils::PMGetGlobalErrorCode();
    CmdUtils::AbortCommandSequence(sequence);
    keeper.Restore();
    ErrorUtils::PMSetGlobalErrorCode(failure == kSuccess ? kFailure : failure);
    return kFailure;
}

bool16 TBUITableDropTarget::WriteGeometryFile(const IDFile& file, const PMString& name, const UIDList& items) const
{
    InterfacePtr<ILibraryService> libraries(QueryGeometryLibraries());
    Utils<ITBLibraryUtils> libraryUtils;
    Utils<ILibraryAssetCommands> assetCommands;
    if (!libraries || !libraryUtils || !assetCommands || items.IsEmpty()) return kFalse;
    std::error_code error;
    std::filesystem::create_directories(file.GetPath().parent_path(), error);
    // Made whole beside its place, then put there in one step.
    const std::filesystem::path partial = GeometrySibling(file, ".new");
    std::filesystem::remove(partial, error);
    ILibrary* made = nullptr;
    if (libraries->CreateLibrary(IDFile(partial), &made) != kSuccess || !made) return kFalse;
    InterfacePtr<ILibrary> library(made);
    libraryUtils->SetOvtarLibrary(library, 1);
    LibraryAssetID id;
    const UIDList copy(items);
    const bool added = assetCommands->AddItemsAsAsset(copy, library, name, &id) == kSuccess;
    libraries->CloseLibrary(library);
    if (added) std::filesystem::rename(partial, file.GetPath(), error);
    if (!added || error) {
        std::filesystem::remove(partial, error);
        return kFalse;
    }
    return kTrue;
}

bool16 TBUITableDropTarget::MarkRecordHasGeometry(ITBRecord* record) const
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBProject> project(panel ? panel->QueryProject() : nullptr);
    Utils<ITBCommands> commands;
    if (!project || !record || !commands) return kFalse;
    TBRefCountedList<ITBRecord> records;
    records.Append(record);
    // The command alone stores the flag, so that undo and a failure both leave it as it was.
    const int16 flags = static_cast<int16>(record->GetProductStateFlags() | ITBRecord::kHasGeometryFlag);
    InterfacePtr<ICommand> command(commands->QueryTBSetRecordsFlagsCmd(project, records, flags));
    return command && commands->ProcessCommand(command.get()) == kSuccess ? kTrue : kFalse;
}
