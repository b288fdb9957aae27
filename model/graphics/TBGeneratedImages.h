#pragma once
// What barcodes and base64 images share: the file they pass through, the script labels on
// the placed graphic that say what it shows, and embedding it so the file can go.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/UID.h"

#include <cstddef>
#include <filesystem>
#include <string>

class PMString;

namespace TBGeneratedImages {

// A file for one call, named by the SHA-256 digest of `key` followed by `extension`, in a
// folder of the run's own (readable by the user alone) in the host's roaming data folder. The
// digest keeps the name short whatever the data, and the folder keeps a name planted there
// before from meeting it. Removes the file on every way out.
class TemporaryFile {
public:
    // Throws TBError when there is no roaming folder or the folder cannot be made.
    TemporaryFile(const std::string& key, const char* extension);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const IDFile& Get() const { return fFile; }

private:
    IDFile fFile;
};

// The bytes as the whole file; throws TBError (kTBBarcodeEPSFileError with the file's path)
// when it cannot be written.
void WriteFileWithThrow(const IDFile& file, const char* bytes, size_t size);

// Places `file` in the frame: in place of its graphic (`replace`, keeping the graphic's place
// and scale), or as its new content fitted proportionally, the old deleted first. The graphic placed; throws
// TBError (`placeFailedCode` when the host cannot place or relink the file).
UIDRef PlaceWithThrow(const UIDRef& frame, bool replace, const IDFile& file, ErrorCode placeFailedCode);

// Empty when the item has no such label.
PMString GetScriptLabel(const UIDRef& item, const char* key);
// Throws TBError when the label cannot be set.
void SetScriptLabelWithThrow(const UIDRef& item, const char* key, const PMString& value);
// The graphic's link embedded; throws TBError (`refusedCode` when the host refuses).
void EmbedWithThrow(const UIDRef& graphic, ErrorCode refusedCode);

}  // namespace TBGeneratedImages
