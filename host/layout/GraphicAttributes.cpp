// Graphic attributes of page items by class, and the command that applies them.

#include "layout/IGraphicAttributes.h"

#include "base/IPMStream.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/SwatchIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <map>

namespace {

// Reads or writes the whole map with the same calls, so the two directions cannot drift apart. The
// form is a count, then for each entry its key, the UID flag, the real and the UID. Both values
// are streamed whatever the flag says, which gives entries of either kind the same fields.
// Changing the order or number of these calls changes the stored format.
void XferAttributes(IPMStream* stream, std::map<uint32, IGraphicAttributes::Value>& values)
{
    int32 count = static_cast<int32>(values.size());
    stream->XferInt32(count);
    // Reading replaces the map, so an attribute the object had before but the stream lacks does
    // not linger.
    if (stream->IsReading()) values.clear();
    auto xfer = [stream](int32& key, IGraphicAttributes::Value& value) {
        // XferBool works on a bool16 variable, so the flag goes through a local and is copied
        // back. When writing, the copy back changes nothing.
        bool16 isUID = value.fIsUID;
        stream->XferInt32(key);
        stream->XferBool(isUID);
        value.fIsUID = isUID;
        value.fReal.ReadWrite(stream);
        stream->XferReference(value.fUID);
    };
    if (stream->IsReading()) {
        // The count is the file's word: reading stops where its bytes do, keeping only whole
        // entries.
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            int32 key = 0;
            IGraphicAttributes::Value value;
            xfer(key, value);
            // With a count of 5 but bytes for 2 entries, the third turn leaves the stream in a bad
            // state, its entry is dropped and the loop ends with 2 in the map. A negative count
            // reads none, and a repeated key keeps its last value.
            if (stream->GetStreamState() == IPMStream::kStreamStateGood) values[static_cast<uint32>(key)] = value;
        }
        return;
    }
    for (auto& [attribute, value] : values) {
        // Keys are unsigned in the map and signed in the stream; the cast back on reading restores
        // the same number. The map is ordered, so equal sets are written in the same order.
        int32 key = static_cast<int32>(attribute);
        xfer(key, value);
    }
}


// The attributes stored with a page item, keyed by the number of the attribute's class. An entry
// is either a real or a UID, as its flag tells, and setting one kind replaces an entry of the
// other.
class GraphicAttributes : public CPMUnknown<IGraphicAttributes> {
public:
    explicit GraphicAttributes(IPMUnknown* boss) : CPMUnknown<IGraphicAttributes>(boss) {}

    bool16 GetReal(ClassID attribute, PMReal& value) const override
    {
        const auto found = fValues.find(attribute.Get());
        // Asking for the wrong kind is answered like a missing attribute, and `value` stays as it
        // was.
        if (found == fValues.end() || found->second.fIsUID) return kFalse;
        value = found->second.fReal;
        return kTrue;
    }
    bool16 GetUID(ClassID attribute, UID& value) const override
    {
        const auto found = fValues.find(attribute.Get());
        if (found == fValues.end() || !found->second.fIsUID) return kFalse;
        value = found->second.fUID;
        return kTrue;
    }
    // A reference to the live map, not a copy: later changes show through it, so do not set
    // attributes on this object while iterating.
    const std::map<uint32, Value>& GetAll() const override { return fValues; }

    void SetReal(ClassID attribute, const PMReal& value) override
    {
        Value made;
        made.fReal = value;
        Set(attribute, made);
    }
    void SetUID(ClassID attribute, UID value) override
    {
        Value made;
        made.fIsUID = true;
        made.fUID = value;
        Set(attribute, made);
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { XferAttributes(stream, fValues); }

private:
    // Both setters end here. An equal value returns early, so applying what an item already has
    // does not mark it as changed.
    void Set(ClassID attribute, const Value& value)
    {
        const auto found = fValues.find(attribute.Get());
        if (found != fValues.end() && found->second == value) return;
        // Must come before the write, while the object still holds its old state.
        PreDirty();
        fValues[attribute.Get()] = value;
    }

    std::map<uint32, Value> fValues;
};

// The command's own copy of what it applies: not stored.
class GraphicAttributesCmdData : public CPMUnknown<IGraphicAttributes> {
public:
    explicit GraphicAttributesCmdData(IPMUnknown* boss) : CPMUnknown<IGraphicAttributes>(boss) {}

    // The getters always answer kFalse; what was set is read through GetAll, as the command does.
    bool16 GetReal(ClassID, PMReal&) const override { return kFalse; }
    bool16 GetUID(ClassID, UID&) const override { return kFalse; }
    const std::map<uint32, Value>& GetAll() const override { return fValues; }
    void SetReal(ClassID attribute, const PMReal& value) override
    {
        Value made;
        made.fReal = value;
        // No PreDirty, unlike the stored attributes, since this object is not part of a document.
        // Setting an attribute again replaces the earlier value.
        fValues[attribute.Get()] = made;
    }
    void SetUID(ClassID attribute, UID value) override
    {
        Value made;
        made.fIsUID = true;
        made.fUID = value;
        fValues[attribute.Get()] = made;
    }

private:
    std::map<uint32, Value> fValues;
};

// Item list: page items. IGraphicAttributes: what each item takes.
class ApplyGraphicAttributesCmd : public Command {
public:
    explicit ApplyGraphicAttributesCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Apply Attributes", PMString::kDontTranslateDuringCall); }

    // Checks the whole request before touching an item. If the third of three items cannot take
    // attributes, the first two are left unchanged as well. An empty item list or an empty set of
    // attributes is a failure too, not a silent success.
    void Do() override
    {
        InterfacePtr<IGraphicAttributes> data(this, IID_IGRAPHICATTRIBUTES);
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        if (!data || !db || items.IsEmpty() || data->GetAll().empty()) return Fail();
        // UID values must name swatches, looked up in the items' own database because a UID means
        // nothing outside its database.
        for (const auto& [attribute, value] : data->GetAll())
            if (value.fIsUID && db->GetClass(value.fUID) != kSwatchBoss) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IGraphicAttributes> target(items.GetRef(i), IID_IGRAPHICATTRIBUTES);
            if (!target) return Fail();
        }
        for (int32 i = 0; i < items.Length(); ++i) {
            // Not tested for null again: the loop before has already found this interface on each
            // item.
            InterfacePtr<IGraphicAttributes> target(items.GetRef(i), IID_IGRAPHICATTRIBUTES);
            for (const auto& [attribute, value] : data->GetAll()) {
                if (value.fIsUID)
                    target->SetUID(ClassID(attribute), value.fUID);
                else
                    target->SetReal(ClassID(attribute), value.fReal);
            }
        }
    }

private:
    // Do returns nothing, so the global error code is how the failure gets out.
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(GraphicAttributes, kGraphicAttributesImpl)
REGISTER_HOST_IMPLEMENTATION(GraphicAttributesCmdData, kGraphicAttributesCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyGraphicAttributesCmd, kApplyGraphicAttributesCmdImpl)
