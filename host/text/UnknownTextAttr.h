#pragma once
// The stand-in for a text attribute whose class is not loaded (its plug-in is absent):
// it keeps the class and the streamed data of every interface, and writes them back
// unchanged, so a document opened without the plug-in loses nothing when saved again.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <vector>

class IUnknownTextAttr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUNKNOWNTEXTATTR;

    struct Slot {
        ImplementationID fImpl;
        std::vector<uint8> fBytes;
        bool operator==(const Slot&) const = default;
    };

    virtual ClassID GetKeptClass() const = 0;
    virtual const std::vector<Slot>& GetKeptSlots() const = 0;
    virtual void Keep(ClassID cls, std::vector<Slot> slots) = 0;
};
