// Saving Fields.xml and the snapshot as one step. The records of the snapshot are stored by
// position and fit only the field definitions they were written with, so a save cut short
// between the two files would leave a pair that no longer reads. Both files are first written
// beside their places ("<file>.new"); a journal naming them is then written whole beside the
// snapshot, the two files take their places, and the journal goes. A save cut short before
// the journal leaves the old pair and staged files that the next save removes; one cut short
// after it leaves a journal, and the next load or save finishes the moves it names.

#include "TBProject.h"

#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "TBError.h"
#include "TBUntranslatable.h"
#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveJournalName = "Save.journal";
constexpr const char* kStagedSuffix = ".new";
// The host's file replacer writes "<file>.tztmp" and six characters of its own.
constexpr const char* kReplacerSuffix = ".tztmp";
constexpr size_t kReplacerSuffixLength = 6 + 6;
// Another machine of a multi-user workspace may be writing in the shared folder right now;
// none of its writes takes this long.
constexpr auto kSharedTemporaryAge = std::chrono::hours(1);
// Every file selector of the project manager.
constexpr int32 kProjectFileSelectors = ITBProjectManager::eSnapshotFormattingFile + 1;

InterfacePtr<ITBProjectManager> SaveJournalManager()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    return manager;
}

// The file a link stands for, as the file replacer writes through links.
fs::path SaveJournalResolved(const fs::path& file)
{
    std::error_code error;
    if (!fs::is_symlink(file, error)) return file;
    const fs::path resolved = fs::weakly_canonical(file, error);
    return error ? file : resolved;
}

// "<file>.new", "<file>.tztmpXXXXXX" or "<file>.new.tztmpXXXXXX" of one of `names`.
bool IsTemporaryOfAProjectFile(const std::string& entry, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (name.empty() || entry.size() <= name.size() || entry.compare(0, name.size(), name) != 0) continue;
        std::string rest = entry.substr(name.size());
        if (rest.rfind(kStagedSuffix, 0) == 0) {
            rest.erase(0, std::string(kStagedSuffix).size());
            if (rest.empty()) return true;
        }
        if (rest.size() == kReplacerSuffixLength && rest.rfind(kReplacerSuffix, 0) == 0) return true;
    }
    return false;
}

bool OlderThan(const fs::path& file, fs::file_time_type::duration age)
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(file, error);
    return !error && written < fs::file_time_type::clock::now() - age;
}

void RemoveQuietly(const fs::path& file)
{
    std::error_code ignored;
    fs::remove(file, ignored);
}

}  // namespace

fs::path TBProject::StagedPathOf(const fs::path& file)
{
    fs::path staged = SaveJournalResolved(file);
    staged += kStagedSuffix;
    return staged;
}

void TBProject::_ReplaceByStagedFile(ITBProjectManager::eFileSelector selector) const
{
    IDFile file;
    PMString path;
    SaveJournalManager()->GetPathToFile(fName, selector, &path, &file);
    const fs::path target = SaveJournalResolved(file.GetPath());
    const fs::path staged = StagedPathOf(target);
    std::error_code error;
    fs::rename(staged, target, error);
    if (!error) return;
    RemoveQuietly(staged);
    throw TBError(kTBErrorWritingStorageErr, fName, path);
}

void TBProject::_ReplaceFieldsAndSnapshotTogether()
{
    InterfacePtr<ITBProjectManager> manager = SaveJournalManager();
    IDFile fieldsFile, snapshotFile;
    PMString fieldsPath, snapshotPath;
    manager->GetPathToFile(fName, ITBProjectManager::eFieldsFile, &fieldsPath, &fieldsFile);
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, &snapshotPath, &snapshotFile);
    const fs::path fields = SaveJournalResolved(fieldsFile.GetPath());
    const fs::path snapshot = SaveJournalResolved(snapshotFile.GetPath());
    const fs::path journal = snapshot.parent_path() / kSaveJournalName;
    const auto discard = [&] {
        RemoveQuietly(StagedPathOf(fields));
        RemoveQuietly(StagedPathOf(snapshot));
    };
    try {
        _WriteSnapshotTo(IDFile(StagedPathOf(snapshot)), snapshotPath);
        FileReplacer replacer{IDFile(journal)};
        IPMStream* stream = replacer.GetStream();
        if (!stream) throw TBError(kTBErrorWritingStorageErr, fName, snapshotPath);
        for (const ITBProjectManager::eFileSelector selector :
             {ITBProjectManager::eFieldsFile, ITBProjectManager::eSnapshotFile}) {
            const std::string line = std::string(manager->FileSelectorToFileName(selector)) + "\n";
            stream->XferBytes(const_cast<char*>(line.data()), static_cast<int32>(line.size()));
        }
        if (replacer.Commit() != kSuccess) throw TBError(kTBErrorWritingStorageErr, fName, snapshotPath);
    } catch (...) {
        discard();
        throw;
    }
    std::error_code error;
    fs::rename(StagedPathOf(fields), fields, error);
    if (error) {
        // Nothing has moved yet: the old pair stands.
        discard();
        RemoveQuietly(journal);
        throw TBError(kTBErrorWritingStorageErr, fName, fieldsPath);
    }
    // From here the new pair is the saved one: what cannot move now is moved by the next load
    // or save, which the journal tells to.
    fs::rename(StagedPathOf(snapshot), snapshot, error);
    if (error) throw TBError(kTBErrorWritingStorageErr, fName, snapshotPath);
    RemoveQuietly(journal);
}

void TBProject::_FinishInterruptedSave() const
{
    InterfacePtr<ITBProjectManager> manager = SaveJournalManager();
    IDFile snapshotFile;
    PMString snapshotPath;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, &snapshotPath, &snapshotFile);
    if (snapshotPath.IsEmpty()) return;
    const fs::path journal = SaveJournalResolved(snapshotFile.GetPath()).parent_path() / kSaveJournalName;
    std::error_code error;
    if (!fs::is_regular_file(journal, error)) return;
    std::ifstream in(journal);
    std::string line;
    while (std::getline(in, line)) {
        for (int32 selector = 0; selector < kProjectFileSelectors; ++selector) {
            const auto which = static_cast<ITBProjectManager::eFileSelector>(selector);
            if (line != manager->FileSelectorToFileName(which)) continue;
            IDFile file;
            manager->GetPathToFile(fName, which, nullptr, &file);
            // A staged file already moved is gone; one still there is the saved content.
            if (fs::exists(StagedPathOf(file.GetPath()), error)) _ReplaceByStagedFile(which);
        }
    }
    in.close();
    RemoveQuietly(journal);
}

void TBProject::_RemoveStaleTemporaries() const
{
    InterfacePtr<ITBProjectManager> manager = SaveJournalManager();
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const bool multiUser = preferences && preferences->GetIsMultiUserWorkspace();
    std::vector<std::string> names{kSaveJournalName};
    std::set<fs::path> folders;
    std::set<fs::path> localFolders;
    for (int32 selector = 0; selector < kProjectFileSelectors; ++selector) {
        const auto which = static_cast<ITBProjectManager::eFileSelector>(selector);
        names.emplace_back(manager->FileSelectorToFileName(which));
        IDFile file;
        manager->GetPathToFile(fName, which, nullptr, &file);
        if (file.GetPath().empty()) continue;
        const fs::path folder = file.GetPath().parent_path();
        folders.insert(folder);
        if (which == ITBProjectManager::eSnapshotFile) localFolders.insert(folder);
    }
    for (const fs::path& folder : folders) {
        const bool shared = multiUser && !localFolders.count(folder);
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            std::error_code ignored;
            if (!fs::is_regular_file(entry->symlink_status(ignored))) continue;
            if (!IsTemporaryOfAProjectFile(entry->path().filename().string(), names)) continue;
            if (shared && !OlderThan(entry->path(), kSharedTemporaryAge)) continue;
            RemoveQuietly(entry->path());
        }
    }
}
