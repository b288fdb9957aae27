#pragma once
// What kBlackBoxEntryCmdBoss does to every item of its list: sets the entry `key` to the
// bytes, or removes it. An item that keeps no entries fails the command.

#include "base/BaseTypes.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class IBlackBoxEntryCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBLACKBOXENTRYCMDDATA;

    virtual void SetAdd(uint32 key, const std::vector<uint8>& bytes) = 0;
    virtual void SetRemove(uint32 key) = 0;
    virtual uint32 GetKey() const = 0;
    virtual const std::vector<uint8>& GetBytes() const = 0;
    virtual bool IsRemove() const = 0;
};
