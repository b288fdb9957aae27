/*
 * Keeps an object's labels in a map sorted by key and streams them with the object.
 */
#include "scripting/IScriptLabel.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <iterator>
#include <map>

namespace {

class ScriptLabel : public CPMUnknown<IScriptLabel> {
public:
    explicit ScriptLabel(IPMUnknown* boss) : CPMUnknown<IScriptLabel>(boss) {}

    PMString GetTag(const PMString& key) const override
    {
        auto found = fTags.find(key);
        return found == fTags.end() ? PMString() : found->second;
    }

    void SetTag(const PMString& key, const PMString& value) override
    {
        auto found = fTags.find(key);
        // Setting the value a key already has must not dirty the object. Otherwise PreDirty comes
        // first, before the map changes.
        if (found != fTags.end() && found->second == value) return;
        PreDirty();
        fTags[key] = value;
    }

    int32 GetTagCount() const override { return static_cast<int32>(fTags.size()); }

    PMString GetNthTagKey(int32 n) const override
    {
        // The index follows key order, not the order of setting, so a new label can shift the
        // index of others. An index out of range gives an empty key.
        if (n < 0 || n >= GetTagCount()) return PMString();
        return std::next(fTags.begin(), n)->first;
    }

    // Count, then key and value of each label in key order.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = GetTagCount();
        // One call serves both directions: writing sends the count out, reading replaces it with
        // the stored one.
        stream->XferInt32(count);
        if (stream->IsWriting()) {
            for (auto& [key, value] : fTags) {
                // Map keys are const, while ReadWrite also reads into its object, so a copy of the
                // key is streamed.
                PMString keyCopy(key);
                keyCopy.ReadWrite(stream);
                value.ReadWrite(stream);
            }
            return;
        }
        fTags.clear();
        // A stream that has failed ends the loop, whatever number the count holds.
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            PMString key;
            PMString value;
            key.ReadWrite(stream);
            value.ReadWrite(stream);
            fTags[key] = value;
        }
    }

private:
    std::map<PMString, PMString> fTags;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ScriptLabel, kScriptLabelImpl)
