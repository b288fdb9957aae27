#pragma once
// Where kAlignContentInFrameCmdBoss puts content in its frame: a point of a 3 x 3 grid
// numbered row by row (0 top left, 1 top centre, 2 top right, 3 centre left, 4 centre,
// 5 centre right, 6 bottom left, 7 bottom centre, 8 bottom right) is made to meet the same
// point of the frame; the content then moves by the offset.

#include "base/PMPoint.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IAlignContentData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IALIGNCONTENTDATA;

    virtual void Set(int32 position, const PMPoint& offset = PMPoint()) = 0;
    virtual int32 GetPosition() const = 0;  // 0 at first
    virtual PMPoint GetOffset() const = 0;
};
