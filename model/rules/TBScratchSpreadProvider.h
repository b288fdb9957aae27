#pragma once
// A hidden staging spread for the length of a scope: a master spread of the document, made
// through the host's new-master-spread command (at once, or on the first request) and
// deleted again when the scope ends, whatever happened in it.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IDataBase;

class TBScratchSpreadProvider {
public:
    TBScratchSpreadProvider(IDataBase* db, bool16 createNow);
    ~TBScratchSpreadProvider();
    TBScratchSpreadProvider(const TBScratchSpreadProvider&) = delete;
    TBScratchSpreadProvider& operator=(const TBScratchSpreadProvider&) = delete;

    // Makes the spread; a failed command leaves the UID invalid and raises nothing.
    void CreateScratchSpread();
    // The spread, made first when there is none yet; kInvalidUID when it cannot be made.
    UID GetScratchSpreadUID();
    UIDRef GetScratchSpreadUIDRef();

private:
    UID fScratchSpread = kInvalidUID;
    IDataBase* fDataBase;
};
