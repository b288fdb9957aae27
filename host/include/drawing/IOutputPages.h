#pragma once
// The pages an export writes, on the export command: pages of one document's database in
// order, each written as a page of its own or, as spreads, each spread holding one once.

#include "base/PMString.h"
#include "base/UID.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;

class IOutputPages : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOUTPUTPAGES;

    // No pages, no database, not as spreads, no name.
    virtual void Clear() = 0;
    virtual void SetMasterDataBase(IDataBase* db) = 0;
    virtual IDataBase* GetMasterDataBase() const = 0;
    // The pages of `pages` (of the master database), as pages or as spreads.
    virtual void InitializeFrom(const UIDList& pages, bool16 asSpreads) = 0;
    virtual int32 GetOutputPageEntryCount() const = 0;
    virtual UID GetNthOutputPage(int32 index) const = 0;
    virtual bool16 IsSpreads() const = 0;
    // The name the output is given (the document's, by habit).
    virtual void SetName(const PMString& name) = 0;
    virtual const PMString& GetName() const = 0;
};
