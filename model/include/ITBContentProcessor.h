#pragma once
// Images from a folder on disk placed into the tagged frames of the front document, on
// the file spider's boss: from the files the spider collected, each frame's image found
// by its field's content; or, for the customer variant "Wexmoor", from numbered range
// folders under a top-level folder. Both only on a range of pages set beforehand; neither
// reports anything, and with no document open nothing changes.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"

class PMString;

class ITBContentProcessor : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCONTENTPROCESSOR;

    // Pages count by their position in the document from 1; the range applies only when
    // both numbers are above 0 (unset: every page).
    virtual void SetPageRange(int32 first, int32 last) = 0;
    // 1: a file whose name merely contains the field's content will do.
    virtual void SetPartialNameMatch(int16 partial) = 0;
    virtual void ProcessTaggedFrames(const K2Vector<IDFile>& files) = 0;
    // The folder is a host path string; it is scanned even when no document is open.
    virtual void Process_Wexmoor(const PMString& folderPath) = 0;
};
