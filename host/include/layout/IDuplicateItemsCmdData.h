#pragma once
// How far kDuplicateItemsCmdBoss moves each copy from where its original sits.

#include "base/PMPoint.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDuplicateItemsCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDUPLICATEITEMSCMDDATA;

    virtual void SetOffset(const PMPoint& offset) = 0;
    virtual const PMPoint& GetOffset() const = 0;
};
