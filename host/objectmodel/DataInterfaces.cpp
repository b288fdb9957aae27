// The host's generic data interfaces. Nothing declares them: command, dialog and widget
// bosses list the ones they carry in their own resources (the widgets' own data lives in
// host/ui). Only the "persist" string and integer data are saved with their object.

#include "base/IPMStream.h"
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
#include <type_traits>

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

// The saved form of a value data: Set journals the old value first, so that undo restores it.
template <class I, class T, class In, class Out>
class PersistValueData : public CPMUnknown<I> {
public:
    explicit PersistValueData(IPMUnknown* boss) : CPMUnknown<I>(boss) {}
    void Set(In value) override
    {
        if (fValue == value) return;
        this->PreDirty();
        fValue = value;
    }
    Out Get() const override { return fValue; }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        if constexpr (std::is_same_v<T, PMString>) {
            fValue.ReadWrite(stream);
        } else {
            stream->XferInt32(fValue);
        }
    }

private:
    T fValue{};
};

using PersistStringData = PersistValueData<IStringData, PMString, const PMString&, const PMString&>;
using PersistIntData = PersistValueData<IIntData, int32, int32, int32>;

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
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PersistStringData, kPersistStringDataImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PersistIntData, kPersistIntDataImpl)
