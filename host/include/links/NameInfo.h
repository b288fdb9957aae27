#pragma once
// The file a link names: the file itself and the name people see for it.

#include "base/IDFile.h"
#include "base/PMString.h"

class NameInfo {
public:
    NameInfo() = default;
    explicit NameInfo(const IDFile& file) : fFile(file) {}

    const IDFile& GetFile() const { return fFile; }
    // The file's name with its extension ("" for none).
    PMString GetName() const { return PMString(fFile.GetFileNameString(), PMString::kDontTranslateDuringCall); }
    bool IsEmpty() const { return fFile.IsEmpty(); }
    bool operator==(const NameInfo&) const = default;

private:
    IDFile fFile;
};
