#pragma once
// What a table attribute (an attribute of cells, rows or columns kept by the table) says of
// itself: which part of a table it belongs to, what a change of it damages, and its words in
// a description.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class IDataBase;

class ITableAttrReport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEATTRREPORT;

    enum AttrType : int32 { kTableAttr = 0, kColumnAttr = 1, kRowAttr = 2, kCellAttr = 3 };
    enum DamageNotification : int32 { kNoDamage = 0, kLayoutDamage = 1, kDrawDamage = 2 };

    virtual void AppendDescription(PMString& description, IDataBase* db) const = 0;
    virtual int32 GetType() const = 0;
    virtual int32 GetDamageNotification() const = 0;
};
