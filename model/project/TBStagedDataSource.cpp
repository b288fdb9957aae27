#include "TBStagedDataSource.h"

#include "TBError.h"
#include "TBID.h"
#include "TBProjectManager.h"
#include "TBStagedFolderSwap.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"

#include <system_error>

namespace fs = std::filesystem;

TBStagedDataSource::TBStagedDataSource(TBProjectManager& manager, const PMString& name)
    : fManager(manager), fName(name)
{
    const PMString staging = manager.FreeStagingName(name, "new");
    fTargets = manager.StorageRoots(name);
    fStaged = manager.StorageRoots(staging);
    if (fTargets.empty() || fStaged.size() != fTargets.size()) throw TBError(kTBBadProjectNameErr, name);
    manager.SetStagedStorage(name, staging);
}

TBStagedDataSource::~TBStagedDataSource()
{
    fManager.SetStagedStorage(fName, PMString());
    if (fCommitted) return;
    std::error_code ignored;
    for (const fs::path& staged : fStaged) fs::remove_all(staged, ignored);
}

void TBStagedDataSource::CommitWithThrow()
{
    fManager.SetStagedStorage(fName, PMString());
    TBStagedFolderSwap swap;
    for (size_t i = 0; i < fTargets.size(); ++i) {
        // A part nothing was written to still takes the old one's place: the local cache of
        // the replaced data source must not be read as the new one's.
        std::error_code error;
        fs::create_directories(fStaged[i], error);
        if (error || !swap.SwapIn(fStaged[i], fTargets[i])) {
            swap.Rollback();
            throw TBError(kTBErrorCreatingStorageErr, fName, FileUtils::SysFileToPMString(IDFile(fTargets[i])));
        }
    }
    fCommitted = true;
    // The new data source stands: old folders that cannot be removed whole stay hidden
    // beside it rather than fail what succeeded.
    swap.Commit();
}
