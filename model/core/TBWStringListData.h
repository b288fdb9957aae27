#pragma once
// A command's list of wide strings.

#include "ITBWStringListData.h"

#include "objectmodel/CPMUnknown.h"

class TBWStringListData : public CPMUnknown<ITBWStringListData> {
public:
    explicit TBWStringListData(IPMUnknown* boss);

    void SetStringList(const K2Vector<WideString>& list) override;
    void SetStringList(const K2Vector<PMString>& list) override;
    const K2Vector<WideString>& GetStringList() const override;

private:
    K2Vector<WideString> fList;
};
