#pragma once
// Files the application holds open for itself (an open object library). The platform lets
// no other copy read or replace such a file while it is held: CoreFileUtils::CopyFile fails
// on it, from either end, until it is let go.

#include "base/IDFile.h"

namespace FileLocks {
// Holds are counted: a file held twice is let go after two releases.
void Hold(const IDFile& file);
void Release(const IDFile& file);
bool IsHeld(const IDFile& file);
}  // namespace FileLocks
