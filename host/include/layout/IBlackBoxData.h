#pragma once
// Entries a plug-in keeps with a page item: bytes under a numeric key, opaque to the host.
// Persistent, so save, undo and copies of the item carry them. Change them through
// IBlackBoxCommands, which makes each change an undoable command.

#include "base/BaseTypes.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class IBlackBoxData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBLACKBOXDATA;

    virtual bool HasEntry(uint32 key) const = 0;
    // Empty when there is no entry under `key` (an entry may also hold no bytes: ask HasEntry).
    virtual std::vector<uint8> GetEntry(uint32 key) const = 0;
    // The number of bytes under `key`; 0 when there is no entry.
    virtual int32 GetDataLength(uint32 key) const = 0;
    // Replaces an entry under the same key.
    virtual void SetEntry(uint32 key, const std::vector<uint8>& bytes) = 0;
    // False when there was no entry under `key`.
    virtual bool RemoveEntry(uint32 key) = 0;
    // Keys in ascending order.
    virtual std::vector<uint32> GetKeys() const = 0;
};
