#pragma once
// The classic file-name object (class 0x8C0B): callers hand it a file they saved. The
// stand-in keeps the file and records every file handed to any such object, in order.

#include "base/IDFile.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

#include <vector>

class IFileNameObject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFILENAMEOBJECT;

    virtual void SetFile(const IDFile& file) = 0;
    virtual const IDFile& GetFile() const = 0;
};

namespace FileNameObjects {
// Every file handed to a file-name object since the last Clear.
const std::vector<IDFile>& Handed();
void Clear();
}  // namespace FileNameObjects
