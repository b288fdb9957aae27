#pragma once
// A list of wide strings carried by a command (the names of the rules it works on). Not
// persistent; empty when its boss is made.

#include "TBID.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBWStringListData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBWSTRINGLISTDATA;

    // Replace the list with a copy of `list`, converting host strings as they come.
    virtual void SetStringList(const K2Vector<WideString>& list) = 0;
    virtual void SetStringList(const K2Vector<PMString>& list) = 0;
    virtual const K2Vector<WideString>& GetStringList() const = 0;
};
