#include "TBIntListData.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

TBIntListData::TBIntListData(IPMUnknown* boss) : CPMUnknown<IIntListData>(boss) {}

void TBIntListData::Set(const K2Vector<int32>& value)
{
    fList = value;
}

const K2Vector<int32>& TBIntListData::Get() const
{
    return fList;
}

REGISTER_IMPLEMENTATION(TBIntListData, kTBIntListDataImpl)
