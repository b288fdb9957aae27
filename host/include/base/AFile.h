#pragma once
// Questions to the file system about one file or folder. Nothing here throws: a
// file-system error answers false, -1 or an invalid time.

#include "base/IDFile.h"
#include "base/IDTime.h"

class PMString;

class AFile {
public:
    enum TimeAttribute : int32 { kCreationTime = 0, kAccessTime = 1, kModificationTime = 2 };

    AFile() = default;
    explicit AFile(const IDFile& file) : fFile(file) {}

    const IDFile& GetPath() const { return fFile; }
    IDFile GetParentPath() const;
    bool16 HasPath() const { return fFile.HasPath(); }
    // Adds one component to the path.
    AFile& AppendName(const PMString& name);

    bool16 Exists() const;
    bool16 IsDirectory() const;
    // Names starting with "." are hidden.
    bool16 IsHidden() const;
    // Bytes of a regular file; -1 for a folder or a missing file.
    int64 GetSize() const;
    IDTime GetModificationTime() const;
    // This file system keeps no creation time: creation reads as modification, and only
    // the modification time can be set.
    bool16 GetAttribute(TimeAttribute which, IDTime& time) const;
    bool16 SetAttribute(TimeAttribute which, const IDTime& time);

    // What the file system reports about the object. kFile: a regular file (a link to one
    // counts); kInvisible: hidden, as IsHidden; kLink: a symbolic link, the only kind of
    // alias this file system has.
    enum FileAttribute : int32 { kFile = 16, kInvisible = 17, kLink = 18 };
    bool16 GetAttribute(FileAttribute which) const;
    // The object a link finally points to; false when this is no link or its target is missing.
    bool16 ResolveLink(IDFile& target) const;

    // Creates an empty file when missing (its folder must exist) and sets its
    // modification time to the host clock's now.
    bool16 Touch();
    // A file, or a folder: an empty one unless `recursive`. False when nothing was there.
    bool16 Delete(bool16 recursive = kFalse);

private:
    IDFile fFile;
};
