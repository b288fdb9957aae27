/*
 * Keeps an item's byte entries by key and reads or writes them with the item. Changes call
 * PreDirty before touching the map, and a change that leaves the contents equal skips it, so the
 * item is not marked for nothing.
 */
#include "layout/IBlackBoxData.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <map>

namespace {

// A stream cut short reads as an empty set rather than as bytes of the wrong length.
constexpr int32 kMaxEntryBytes = 64 * 1024 * 1024;

class BlackBoxData : public CPMUnknown<IBlackBoxData> {
public:
    explicit BlackBoxData(IPMUnknown* boss) : CPMUnknown<IBlackBoxData>(boss) {}

    bool HasEntry(uint32 key) const override { return fEntries.count(key) != 0; }

    std::vector<uint8> GetEntry(uint32 key) const override
    {
        auto found = fEntries.find(key);
        return found == fEntries.end() ? std::vector<uint8>() : found->second;
    }

    int32 GetDataLength(uint32 key) const override
    {
        auto found = fEntries.find(key);
        return found == fEntries.end() ? 0 : static_cast<int32>(found->second.size());
    }

    void SetEntry(uint32 key, const std::vector<uint8>& bytes) override
    {
        auto found = fEntries.find(key);
        if (found != fEntries.end() && found->second == bytes) return;
        // Has to come before the assignment, while the entry still has its old bytes.
        PreDirty();
        fEntries[key] = bytes;
    }

    bool RemoveEntry(uint32 key) override
    {
        if (!HasEntry(key)) return false;
        PreDirty();
        fEntries.erase(key);
        return true;
    }

    std::vector<uint32> GetKeys() const override
    {
        std::vector<uint32> keys;
        for (const auto& entry : fEntries) keys.push_back(entry.first);
        return keys;
    }

    // Count, then key, length and bytes of each entry in key order.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // Serves both directions: the number of entries when writing, replaced by the stream's
        // number when reading.
        int32 count = static_cast<int32>(fEntries.size());
        stream->XferInt32(count);
        if (stream->IsWriting()) {
            for (auto& [key, bytes] : fEntries) {
                // The stream carries signed values, so the key is cast both ways: 0xFFFFFFFF is
                // written as -1 and reads back as 0xFFFFFFFF.
                int32 wideKey = static_cast<int32>(key);
                int32 length = static_cast<int32>(bytes.size());
                stream->XferInt32(wideKey);
                stream->XferInt32(length);
                if (length > 0) stream->XferBytes(bytes.data(), length);
            }
            return;
        }
        fEntries.clear();
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            int32 key = 0;
            int32 length = 0;
            stream->XferInt32(key);
            stream->XferInt32(length);
            // Tested before the buffer is allocated, so a damaged length cannot ask for a negative
            // or huge size. Reading ends there, and entries already read stay in the map.
            if (length < 0 || length > kMaxEntryBytes) break;
            std::vector<uint8> bytes(static_cast<size_t>(length));
            if (length > 0 && stream->XferBytes(bytes.data(), length) != length) break;
            fEntries[static_cast<uint32>(key)] = std::move(bytes);
        }
    }

private:
    // The map is ordered, so GetKeys and the written stream both run in ascending key order, and
    // equal contents give the same bytes whatever order they were added in.
    std::map<uint32, std::vector<uint8>> fEntries;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(BlackBoxData, kBlackBoxDataImpl)
