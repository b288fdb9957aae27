/*
 * Holds the class and slots given to Keep and hands them back as they came, without looking into
 * the bytes.
 */
#include "UnknownTextAttr.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class UnknownTextAttr : public CPMUnknown<IUnknownTextAttr> {
public:
    explicit UnknownTextAttr(IPMUnknown* boss) : CPMUnknown<IUnknownTextAttr>(boss) {}

    ClassID GetKeptClass() const override { return fClass; }
    const std::vector<Slot>& GetKeptSlots() const override { return fSlots; }
    // Replaces both values together, so the slots belong to the class beside them; a second call
    // drops the first call's data.
    void Keep(ClassID cls, std::vector<Slot> slots) override
    {
        fClass = cls;
        fSlots = std::move(slots);
    }

private:
    ClassID fClass;
    std::vector<Slot> fSlots;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(UnknownTextAttr, kUnknownTextAttrImpl)
