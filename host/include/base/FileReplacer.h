#pragma once
// Rewrites a file without ever leaving it half written: the new bytes go to a temporary
// file of its own in the same folder, which Commit() moves over the file only when every
// byte was written, the temporary file closed cleanly and synced to the disk. Until then, and
// after any failure, the file keeps its old content. A replacer that is destroyed without
// Commit discards its bytes.

#include "base/BaseTypes.h"

#include <filesystem>
#include <optional>
#include <string>

class IDFile;
class IPMStream;

class FileReplacer {
public:
    // The temporary file has from its creation the permissions the file will have (plus the
    // owner's right to write it): the file's own when it exists, else `newFilePermissions`
    // when given, else the process's default for new files.
    explicit FileReplacer(const IDFile& file, std::optional<std::filesystem::perms> newFilePermissions = std::nullopt);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // The writing stream on the temporary file (borrowed), or null when the file cannot be
    // written there (missing folder, a folder in the file's place, no permission).
    IPMStream* GetStream() const { return fStream; }
    // Closes the stream and moves the new file into place, then syncs the folder; kSuccess
    // only when every step worked. The replaced file keeps its permissions (and its owner and
    // group, as far as this process may give them); through a link, the linked file is
    // replaced. Later calls answer the first result.
    ErrorCode Commit();
    // Why the file could not be written, in the system's words, once GetStream answered null,
    // the stream failed or Commit failed; empty otherwise.
    std::string GetFailure() const;

    // Removes what earlier replacements of `file` left beside it when their process ended
    // while writing: regular files named as this class names its temporaries, that no
    // replacer holds (each holds a lock on its temporary until it is done, so one still
    // being written, in this process or another, stays). Answers how many went.
    static int32 RemoveStaleTemporaries(const IDFile& file);

private:
    void Discard();
    void Unlock();

    std::filesystem::path fTarget;
    std::filesystem::path fTemporary;
    std::optional<std::filesystem::perms> fNewFilePermissions;
    IPMStream* fStream = nullptr;
    int fLock = -1;  // the temporary, open and locked while it is being written
    bool fDone = false;
    ErrorCode fResult = kFailure;
    std::string fFailure;
};
