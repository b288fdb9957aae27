/*
 * Keeps the adornment classes of one item in the order they were added and makes the adornment
 * objects from them on demand. The class list is the persistent state, while the objects are a
 * cache that QueryAdornments fills. AddAdornment and RemoveAdornment return early when nothing
 * would change, and otherwise call PreDirty before they touch the list. ReadWrite serves both
 * directions and asks the stream which one applies.
 */
#include "layout/IPageItemAdornmentList.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <map>

namespace {

// A stream cut short reads as no adornments rather than as a huge list.
constexpr int32 kMaxAdornments = 4096;

class PageItemAdornmentList : public CPMUnknown<IPageItemAdornmentList> {
public:
    explicit PageItemAdornmentList(IPMUnknown* boss) : CPMUnknown<IPageItemAdornmentList>(boss) {}

    K2Vector<ClassID> GetAdornments() const override { return fAdornments; }

    bool16 HasAdornment(ClassID adornment) const override
    {
        return std::find(fAdornments.begin(), fAdornments.end(), adornment) != fAdornments.end() ? kTrue : kFalse;
    }

    // drawOrder is a bit mask, and one shared bit is enough. An object with bits 6 is returned for
    // mask 2 (6 & 2 = 2) and left out for mask 1 (6 & 1 = 0). The result keeps the order of the
    // class list.
    std::vector<InterfacePtr<IAdornmentShape>> QueryAdornments(int32 drawOrder) const override
    {
        std::vector<InterfacePtr<IAdornmentShape>> found;
        for (ClassID adornment : fAdornments) {
            auto made = fObjects.find(adornment.Get());
            // A failed creation is stored as well, as a null pointer: the class is not tried again
            // on later calls, and the null test below skips it.
            if (made == fObjects.end())
                made = fObjects
                           .emplace(adornment.Get(), InterfacePtr<IAdornmentShape>(static_cast<IAdornmentShape*>(
                                                         CreateObject(adornment, IID_IADORNMENTSHAPE))))
                           .first;
            if (made->second && (made->second->GetDrawOrderBits() & drawOrder) != 0) found.push_back(made->second);
        }
        return found;
    }

    void AddAdornment(ClassID adornment) override
    {
        if (HasAdornment(adornment)) return;
        PreDirty();
        fAdornments.push_back(adornment);
    }

    void RemoveAdornment(ClassID adornment) override
    {
        if (!HasAdornment(adornment)) return;
        PreDirty();
        // The early return above guarantees that find succeeds here; erasing at end() would be
        // undefined.
        fAdornments.erase(std::find(fAdornments.begin(), fAdornments.end(), adornment));
    }

    // The count, then each class.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // When writing, this is the count that goes out; when reading, the transfer replaces it
        // with the stored one.
        int32 count = static_cast<int32>(fAdornments.size());
        stream->XferInt32(count);
        if (stream->IsReading()) {
            fAdornments.clear();
            // The list is already cleared at this point, so a count out of range leaves it empty.
            // 4096 is still accepted, 4097 is not.
            if (count < 0 || count > kMaxAdornments) return;
            for (int32 i = 0; i < count; ++i) {
                int32 value = 0;
                stream->XferInt32(value);
                fAdornments.push_back(ClassID(static_cast<uint32>(value)));
            }
            return;
        }
        for (ClassID adornment : fAdornments) {
            // The stream carries signed values. A class of 0x80000001 goes out as a negative
            // number, and the cast to uint32 on reading gives the same bits back.
            int32 value = static_cast<int32>(adornment.Get());
            stream->XferInt32(value);
        }
    }

private:
    // The order matters beyond this class: GetAdornments in PageItemAdornmentUtils sorts stably,
    // so adornments of equal priority stay in this order.
    K2Vector<ClassID> fAdornments;
    // Not persistent: an undone removal finds its class's object again.
    mutable std::map<uint32, InterfacePtr<IAdornmentShape>> fObjects;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PageItemAdornmentList, kPageItemAdornmentListImpl)
