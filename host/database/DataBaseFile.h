#pragma once
// The database file, big-endian throughout:
//   "TZDB", int32 format version, name (PMString), uint32 root UID, uint32 next UID,
//   int32 count + uint32 IDs of the plug-ins loaded at save,
//   int32 object count, then per object in ascending UID order: uint32 UID, uint32 class,
//   int32 slot count, and per slot: uint32 implementation ID, int32 length, the bytes.

#include "ObjectImage.h"
#include "base/UID.h"

class IPMStream;

#include <filesystem>
#include <functional>
#include <map>
#include <string>

struct DataBaseContents {
    std::string fName;
    UID fRoot = kInvalidUID;
    uint32 fNextUID = 1;
    std::vector<PluginID> fPlugIns;
    std::map<UID, ObjectImage> fObjects;
};

namespace DataBaseFile {
// Writes the file through a FileReplacer: a temporary file beside `file`, synced, then
// renamed over it, keeping its attributes; on any failure `file` stays as it was. Writing
// and reading a file both remove the temporaries that saves of it killed part-way left.
ErrorCode Write(const std::filesystem::path& file, const DataBaseContents& contents);
// The same file, its objects not held all at once: `contents` gives all but its objects
// (left empty), `uids` the objects' UIDs in ascending order, and `objectOf` each one's image
// as it is written.
ErrorCode Write(const std::filesystem::path& file, const DataBaseContents& contents, const std::vector<UID>& uids,
                const std::function<ObjectImage(UID)>& objectOf);
ErrorCode Read(const std::filesystem::path& file, DataBaseContents& contents);
// The same form inside another stream (a snippet), from and at the stream's position.
void WriteTo(IPMStream& out, const DataBaseContents& contents);
ErrorCode ReadFrom(IPMStream& in, DataBaseContents& contents);
}  // namespace DataBaseFile
