#pragma once
// What an import may change in a rule storage, kept aside until the import has succeeded.
// Storage files change at once and no undo reaches them: a failed or abandoned import puts
// every kept rule file and rule-set folder back as it was and removes what it added there.

#include <filesystem>
#include <string>
#include <vector>

class TBRuleStorageSnapshot {
public:
    explicit TBRuleStorageSnapshot(std::filesystem::path storage);
    // Puts back what was kept unless the import was committed.
    ~TBRuleStorageSnapshot();
    TBRuleStorageSnapshot(const TBRuleStorageSnapshot&) = delete;
    TBRuleStorageSnapshot& operator=(const TBRuleStorageSnapshot&) = delete;

    // Keeps the storage's entry of that name (a file, a folder or nothing) as it is now; false
    // when no copy could be made, and nothing should then be written.
    bool Keep(const std::string& name);
    // The import stands: the copies go.
    void Commit();
    // Every kept entry back as it was; false when one could not be, and its copy then stays
    // in the folder `Copies` names.
    bool Restore();
    const std::filesystem::path& Copies() const { return fCopies; }

private:
    struct Kept {
        std::string fName;
        bool fExisted = false;
    };
    std::filesystem::path fStorage;
    std::filesystem::path fCopies;
    std::vector<Kept> fKept;
    bool fDone = false;
};
