#pragma once
// Collects every file below a folder, walking the tree under a cancellable progress bar:
// a folder's files before those of its sub-folders, sub-folders in name order. Scans add
// to the files found before.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"

class PMString;

class ITBFileSpider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFILESPIDER;

    // Keeps the caller's user-interface utilities (a reference is held; nil releases).
    virtual void SetupUI(IPMUnknown* uiUtils) = 0;
    // True when the scan ran to its end, false when the user cancelled it.
    virtual bool16 Scan(const PMString& folder) = 0;
    virtual const K2Vector<IDFile>& GetFiles() const = 0;
};
