#pragma once
// Changes the black-box entries of a page item as undoable commands (utility boss).

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class IBlackBoxCommands : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBLACKBOXCOMMANDS;

    // Adds or replaces the entry `key` of `item`. kFailure when the item keeps no entries.
    virtual ErrorCode AddEntry(const UIDRef& item, uint32 key, const std::vector<uint8>& bytes) const = 0;
    // Copies at most `size` bytes of the entry `key` of `item` into `buffer`; the number
    // copied, 0 when the item keeps no entries or has none under `key`.
    virtual int32 ReadData(const UIDRef& item, uint32 key, void* buffer, int32 size) const = 0;
    // Removes the entry `key` of `item`; an absent entry is no error and adds no undo step.
    virtual ErrorCode RemoveEntry(const UIDRef& item, uint32 key) const = 0;
};
