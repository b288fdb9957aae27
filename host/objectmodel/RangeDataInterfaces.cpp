// The host's data interfaces for text ranges and integer pairs. Like the other generic
// data, nothing declares them: command bosses list them in their own resources.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/ITwoIntData.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class RangeDataImpl : public CPMUnknown<IRangeData> {
public:
    explicit RangeDataImpl(IPMUnknown* boss) : CPMUnknown<IRangeData>(boss) {}

    void Set(int32 start, int32 end, int32 lean) override
    {
        fStart = start;
        fEnd = end;
        fLean = lean;
    }
    int32 GetStart() const override { return fStart; }
    int32 GetEnd() const override { return fEnd; }
    int32 GetLean() const override { return fLean; }
    RangeData GetRange() const override { return RangeData(fStart, fEnd); }

private:
    int32 fStart = 0;
    int32 fEnd = 0;
    int32 fLean = kLeanForward;
};

class TwoIntDataImpl : public CPMUnknown<ITwoIntData> {
public:
    explicit TwoIntDataImpl(IPMUnknown* boss) : CPMUnknown<ITwoIntData>(boss) {}

    void Set(int32 first, int32 second) override
    {
        fFirst = first;
        fSecond = second;
    }
    int32 GetFirst() const override { return fFirst; }
    int32 GetSecond() const override { return fSecond; }

private:
    int32 fFirst = 0;
    int32 fSecond = 0;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(RangeDataImpl, kRangeDataImpl)
REGISTER_HOST_IMPLEMENTATION(TwoIntDataImpl, kTwoIntDataImpl)
