#pragma once
// Folders built beside the folders they replace, put in their places together. Each target
// that exists is moved aside, not deleted, and removed only on Commit: until then every
// target can be had back as it was, so a step that fails later leaves what was there.

#include <filesystem>
#include <vector>

class TBStagedFolderSwap {
public:
    TBStagedFolderSwap() = default;
    TBStagedFolderSwap(const TBStagedFolderSwap&) = delete;
    TBStagedFolderSwap& operator=(const TBStagedFolderSwap&) = delete;

    // A path beside `target` that nothing uses yet: "." + its name + "." + `purpose` + "-n".
    static std::filesystem::path FreeSiblingOf(const std::filesystem::path& target, const char* purpose);

    // Puts the folder `staged` in the place of `target`, moving an existing target aside.
    // False when a move fails; this pair is then as it was.
    bool SwapIn(const std::filesystem::path& staged, const std::filesystem::path& target);
    // Removes the targets moved aside; false when one could not be removed whole.
    bool Commit();
    // Every target swapped so far back as it was, latest first; what was swapped in goes.
    void Rollback();

private:
    struct Swapped {
        std::filesystem::path fTarget;
        std::filesystem::path fAside;  // empty when there was no target
    };
    std::vector<Swapped> fSwapped;
};
