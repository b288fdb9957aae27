#pragma once
// Generic data: two integers, as table commands take them (a first row and a row count,
// a row and a column, ...). Starts at (0, 0).

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class ITwoIntData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITWOINTDATA;

    virtual void Set(int32 first, int32 second) = 0;
    virtual int32 GetFirst() const = 0;
    virtual int32 GetSecond() const = 0;
};
