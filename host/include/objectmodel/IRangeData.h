#pragma once
// Generic data: a range of text positions, as text commands take it. The ends are kept
// as given (not sorted, not checked against a story); the lean says which side of a
// caret the range leans to. Starts at (0, 0, 0).

#include "base/RangeData.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IRangeData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRANGEDATA;

    enum Lean : int32 { kLeanForward = 0, kLeanBack = 1 };

    virtual void Set(int32 start, int32 end, int32 lean = kLeanForward) = 0;
    virtual int32 GetStart() const = 0;
    virtual int32 GetEnd() const = 0;
    virtual int32 GetLean() const = 0;
    // The same range with its ends in order.
    virtual RangeData GetRange() const = 0;
};
