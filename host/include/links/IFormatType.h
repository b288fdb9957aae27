#pragma once
// What the host knows of a file's format before reading it: the four-character file type
// code its file system keeps (0 when it keeps none, as on these machines) and its
// extension. Import providers may recognise a file by these alone.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class IDFile;

class IFormatType {
public:
    IFormatType() = default;
    IFormatType(uint32 fileType, const PMString& extension) : fFileType(fileType), fExtension(extension) {}
    // The type of `file`: no type code, its extension without the point.
    static IFormatType Of(const IDFile& file);

    uint32 GetFileTypeCode() const { return fFileType; }
    const PMString& GetFileExtension() const { return fExtension; }

private:
    uint32 fFileType = 0;
    PMString fExtension;
};
