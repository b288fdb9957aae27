#include "TBAttrComparers.h"

#include "ITBAllowSingleInstanceData.h"
#include "TBID.h"

#include "objectmodel/IIntData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBAllowSingleInstanceAttribCompare, kTBAllowSingleInstanceAttribCompareImpl)
REGISTER_IMPLEMENTATION(TBIntDataAttrCompare, kTBIntDataAttrCompareImpl)
REGISTER_IMPLEMENTATION(TBStringDataAttrCompare, kTBStringDataAttrCompareImpl)

namespace {

// Whether `other` is an interface of the very attribute that carries `comparer`.
bool IsSameObject(const IAttrCompare* comparer, const IPMUnknown* other)
{
    InterfacePtr<IAttrCompare> theirs(other, IID_IATTRCOMPARE);
    return theirs.get() == comparer;
}

// Stored attributes compare in 16 bits, as they always have: values a multiple of 65536
// apart are equal.
int16 Difference16(int32 a, int32 b)
{
    return static_cast<int16>(static_cast<uint16>(static_cast<uint32>(a) - static_cast<uint32>(b)));
}

int16 Low16(const PMReal& value)
{
    return static_cast<int16>(static_cast<uint16>(static_cast<uint32>(static_cast<int64>(std::trunc(ToDouble(value))))));
}

}  // namespace

int16 TBAllowSingleInstanceAttribCompare::MemCmp(IDataBase*, const IPMUnknown* other) const
{
    if (IsSameObject(this, other)) return 0;
    InterfacePtr<ITBAllowSingleInstanceData> theirs(other, IID_ITBALLOWSINGLEINSTANCEDATA);
    InterfacePtr<ITBAllowSingleInstanceData> mine(this, IID_ITBALLOWSINGLEINSTANCEDATA);
    if (!theirs || !mine) return 0;
    return Difference16(mine->Get(), theirs->Get());
}

int16 TBIntDataAttrCompare::MemCmp(IDataBase*, const IPMUnknown* other) const
{
    if (IsSameObject(this, other)) return 1;
    if (InterfacePtr<IIntData> theirs(other, IID_IINTDATA); theirs) {
        InterfacePtr<IIntData> mine(this, IID_IINTDATA);
        return mine ? Difference16(mine->Get(), theirs->Get()) : int16{0};
    }
    if (InterfacePtr<IRealNumberData> theirs(other, IID_IREALNUMBERDATA); theirs) {
        InterfacePtr<IRealNumberData> mine(this, IID_IREALNUMBERDATA);
        return mine ? static_cast<int16>(Low16(mine->Get()) - Low16(theirs->Get())) : int16{0};
    }
    return 0;
}

int16 TBStringDataAttrCompare::MemCmp(IDataBase*, const IPMUnknown* other) const
{
    if (IsSameObject(this, other)) return 1;
    InterfacePtr<IStringData> theirs(other, IID_ISTRINGDATA);
    InterfacePtr<IStringData> mine(this, IID_ISTRINGDATA);
    if (!theirs || !mine) return 0;
    const int32 order = mine->Get().Compare(kFalse, theirs->Get());
    return static_cast<int16>(order < 0 ? -1 : order > 0 ? 1 : 0);
}
