#pragma once
// What kNewTableCmdBoss makes: a table of `rows` by `cols` cells whose text lives in the
// story of the command's item list. After processing, the item list holds the table.

#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class INewTableCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INEWTABLECMDDATA;

    virtual void Set(int32 rows, int32 cols) = 0;
    virtual int32 GetRows() const = 0;
    virtual int32 GetCols() const = 0;
};
