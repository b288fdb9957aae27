#pragma once
// What kReplacePageItemCmdBoss does: the new item takes the old item's place (its parent and
// its position among the siblings); with `deleteOld` the old item is deleted, otherwise it
// is only taken out of the hierarchy and left to the caller.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;

class IReplacePageItemCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IREPLACEPAGEITEMCMDDATA;

    virtual void Set(IDataBase* db, UID oldItem, UID newItem, bool16 deleteOld) = 0;
    virtual IDataBase* GetDataBase() const = 0;
    virtual UID GetOldItem() const = 0;
    virtual UID GetNewItem() const = 0;
    virtual bool16 GetDeleteOld() const = 0;
};
