#pragma once
// A list of whole numbers carried by one of the plug-in's bosses, under the host's
// generic IIntListData.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntListData.h"

class TBIntListData : public CPMUnknown<IIntListData> {
public:
    explicit TBIntListData(IPMUnknown* boss);

    void Set(const K2Vector<int32>& value) override;
    const K2Vector<int32>& Get() const override;

private:
    K2Vector<int32> fList;
};
