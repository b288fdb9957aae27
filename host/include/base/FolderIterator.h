#pragma once
// The entries of a folder in a stable order: by name (bytes of the UTF-8 name), and
// when recursive each sub-folder's entries follow it directly. Symbolic links to folders
// are listed but not entered; entries that cannot be read are left out.

#include "base/IDFile.h"
#include "base/K2Vector.h"

class FolderIterator {
public:
    explicit FolderIterator(const IDFile& folder, bool16 recursive = kFalse);

    // False when the folder does not exist or is no folder.
    bool16 IsValid() const { return fValid ? kTrue : kFalse; }
    // The next entry; false after the last.
    bool16 Next(IDFile& entry);
    void Reset() { fNext = 0; }
    const K2Vector<IDFile>& Entries() const { return fEntries; }

private:
    K2Vector<IDFile> fEntries;
    size_t fNext = 0;
    bool fValid = false;
};
