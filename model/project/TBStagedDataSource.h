#pragma once
// A data source built beside the stored one it is to replace. From construction on, the
// manager keeps the name's storage in free folders beside the stored one's, so that what a
// project writes under its own name (and encryption key) goes there; Commit puts them in the
// stored one's places and only then removes the old folders. Ended without Commit, what was
// built goes and the stored data source stays as it was.

#include "base/PMString.h"

#include <filesystem>
#include <vector>

class TBProjectManager;

class TBStagedDataSource {
public:
    // Throws TBError for a name without a folder of its own.
    TBStagedDataSource(TBProjectManager& manager, const PMString& name);
    ~TBStagedDataSource();
    TBStagedDataSource(const TBStagedDataSource&) = delete;
    TBStagedDataSource& operator=(const TBStagedDataSource&) = delete;

    // The built folders in their places; throws TBError, the stored data source kept whole,
    // when one cannot be moved there.
    void CommitWithThrow();

private:
    TBProjectManager& fManager;
    PMString fName;
    std::vector<std::filesystem::path> fTargets;
    std::vector<std::filesystem::path> fStaged;
    bool fCommitted = false;
};
