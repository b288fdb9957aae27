#pragma once
// Generic data: one file or folder. Starts empty.

#include "base/IDFile.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IFileData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFILEDATA;

    virtual void Set(const IDFile& file) = 0;
    virtual const IDFile& Get() const = 0;
};
