#include "TBAttrComparers.h"

#include "ITBAllowSingleInstanceData.h"
#include "TBID.h"

#include "objectmodel/IIntData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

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

// Full values: an integer difference taken in 16 bits would make values 65536 apart equal.
int16 Order(int32 a, int32 b)
{
    return static_cast<int16>(a < b ? -1 : a > b ? 1 : 0);
}

// Reals equal within the host's tolerance; truncating them would make 2.1 and 2.9 equal.
int16 Order(const PMReal& a, const PMReal& b)
{
    if (a == b) return 0;
    return static_cast<int16>(ToDouble(a) < ToDouble(b) ? -1 : 1);
}

}  // namespace

int16 TBAllowSingleInstanceAttribCompare::MemCmp(IDataBase*, const IPMUnknown* other) const
{
    if (IsSameObject(this, other)) return 0;
    InterfacePtr<ITBAllowSingleInstanceData> theirs(other, IID_ITBALLOWSINGLEINSTANCEDATA);
    InterfacePtr<ITBAllowSingleInstanceData> mine(this, IID_ITBALLOWSINGLEINSTANCEDATA);
    if (!theirs || !mine) return 0;
    return Order(int32{mine->GetBool()}, int32{theirs->GetBool()});
}

int16 TBIntDataAttrCompare::MemCmp(IDataBase*, const IPMUnknown* other) const
{
    if (IsSameObject(this, other)) return 1;
    if (InterfacePtr<IIntData> theirs(other, IID_IINTDATA); theirs) {
        InterfacePtr<IIntData> mine(this, IID_IINTDATA);
        return mine ? Order(mine->Get(), theirs->Get()) : int16{0};
    }
    if (InterfacePtr<IRealNumberData> theirs(other, IID_IREALNUMBERDATA); theirs) {
        InterfacePtr<IRealNumberData> mine(this, IID_IREALNUMBERDATA);
        return mine ? Order(mine->Get(), theirs->Get()) : int16{0};
    }
    return 0;
}

int16 TBStringDataAttrCompare::MemCmp(IDataBase*, const IPMUnknown* other) const
{
    if (IsSameObject(this, other)) return 1;
    InterfacePtr<IStringData> theirs(other, IID_ISTRINGDATA);
    InterfacePtr<IStringData> mine(this, IID_ISTRINGDATA);
    if (!theirs || !mine) return 0;
    // Exactly: option values that differ in case are different values.
    const int32 order = mine->Get().Compare(kTrue, theirs->Get());
    return static_cast<int16>(order < 0 ? -1 : order > 0 ? 1 : 0);
}
