#pragma once
// Error codes of the database module.

#include "base/BaseTypes.h"

// Save was asked of a database that was never saved, so it has no file.
constexpr ErrorCode kDataBaseNoFileError = 0x16320;
// The file to open does not exist or cannot be read.
constexpr ErrorCode kDataBaseFileNotFoundError = 0x16321;
// The file is not a database file of a version this host reads, or it is cut short.
constexpr ErrorCode kNotADataBaseFileError = 0x16322;
// Writing the file failed; the file that was there before is left as it was.
constexpr ErrorCode kDataBaseWriteError = 0x16323;
