#pragma once
// File-system operations on whole files and folders, as the operating system offers them.
// Nothing here throws; each answers kSuccess or kFailure.

#include "base/BaseTypes.h"
#include "base/IDFile.h"

#include <string>

namespace CoreFileUtils {

// Deletes everything inside `folder`; the folder itself too unless `contentsOnly`.
ErrorCode DeleteDirectory(const IDFile& folder, bool16 contentsOnly);
// Copies one file. An existing `to` is replaced only with `overwrite`; held files fail.
ErrorCode CopyFile(const IDFile& from, const IDFile& to, bool16 overwrite);
// Copies a file or folder (with its contents) into the folder `parent` under `name`. An
// existing object of that name is replaced only with `overwrite`.
ErrorCode CopyObject(const IDFile& from, const IDFile& parent, const std::string& name, bool16 overwrite);
// Moves a file or folder into the folder `parent` under `name`; an existing object of
// that name is never replaced. Works across file systems.
ErrorCode MoveObject(const IDFile& from, const IDFile& parent, const std::string& name);

// Whether the file or folder lies on a server (network) volume. The headless host has none
// of its own: it answers true below a folder marked as one (MarkServerVolume, for tests).
bool16 OnServerVolume(const IDFile& file);
// Marks `folder` and everything below it as a server volume; an empty file forgets all marks.
void MarkServerVolume(const IDFile& folder);

}  // namespace CoreFileUtils
