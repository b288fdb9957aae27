#include "TBWStringListData.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

TBWStringListData::TBWStringListData(IPMUnknown* boss) : CPMUnknown<ITBWStringListData>(boss) {}

void TBWStringListData::SetStringList(const K2Vector<WideString>& list)
{
    fList = list;
}

void TBWStringListData::SetStringList(const K2Vector<PMString>& list)
{
    fList.clear();
    fList.reserve(list.size());
    for (const PMString& text : list) fList.push_back(WideString(text));
}

const K2Vector<WideString>& TBWStringListData::GetStringList() const
{
    return fList;
}

REGISTER_IMPLEMENTATION(TBWStringListData, kTBWStringListDataImpl)
