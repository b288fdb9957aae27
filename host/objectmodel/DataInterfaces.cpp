// The host's generic data interfaces. Nothing declares them: command, dialog and widget
// bosses list the ones they carry in their own resources. None is persistent.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IClassIDData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"

#include <memory>

namespace {

// One value of type `T` behind interface `I`, whose Set and Get pass it as `In` and `Out`.
template <class I, class T, class In = const T&, class Out = const T&>
class ValueData : public CPMUnknown<I> {
public:
    explicit ValueData(IPMUnknown* boss) : CPMUnknown<I>(boss) {}
    void Set(In value) override { fValue = value; }
    Out Get() const override { return fValue; }

private:
    T fValue{};
};

using IntData = ValueData<IIntData, int32, int32, int32>;
using BoolData = ValueData<IBoolData, bool16, bool16, bool16>;
using ClassIDData = ValueData<IClassIDData, ClassID, ClassID, ClassID>;
using UIDData = ValueData<IUIDData, UIDRef, const UIDRef&, UIDRef>;
using StringData = ValueData<IStringData, PMString>;
using WideStringData = ValueData<IWideStringData, WideString>;
using RealNumberData = ValueData<IRealNumberData, PMReal, const PMReal&, PMReal>;
using PointerData = ValueData<IPointerData, void*, void*, void*>;
using StringListData = ValueData<IStringListData, K2Vector<PMString>>;
using IntListData = ValueData<IIntListData, K2Vector<int32>>;

class UIDListData : public CPMUnknown<IUIDListData> {
public:
    explicit UIDListData(IPMUnknown* boss) : CPMUnknown<IUIDListData>(boss) {}
    void Set(UIDList* list) override { fList.reset(list); }
    void Set(const UIDList& list) override { fList = std::make_unique<UIDList>(list); }
    const UIDList* Get() const override { return fList.get(); }

private:
    std::unique_ptr<UIDList> fList;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(IntData, kIntDataImpl)
REGISTER_HOST_IMPLEMENTATION(BoolData, kBoolDataImpl)
REGISTER_HOST_IMPLEMENTATION(ClassIDData, kClassIDDataImpl)
REGISTER_HOST_IMPLEMENTATION(UIDData, kUIDDataImpl)
REGISTER_HOST_IMPLEMENTATION(UIDListData, kUIDListDataImpl)
REGISTER_HOST_IMPLEMENTATION(StringData, kStringDataImpl)
REGISTER_HOST_IMPLEMENTATION(WideStringData, kWideStringDataImpl)
REGISTER_HOST_IMPLEMENTATION(RealNumberData, kRealNumberDataImpl)
REGISTER_HOST_IMPLEMENTATION(PointerData, kPointerDataImpl)
REGISTER_HOST_IMPLEMENTATION(StringListData, kStringListDataImpl)
REGISTER_HOST_IMPLEMENTATION(IntListData, kIntListDataImpl)
