// The value interfaces of host text attributes. Any attribute class, plug-in ones too,
// may declare these implementations for its value.

#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttrUID.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TextAttrUID : public CPMUnknown<ITextAttrUID> {
public:
    explicit TextAttrUID(IPMUnknown* boss) : CPMUnknown<ITextAttrUID>(boss) {}
    UID Get() const override { return fValue; }
    void Set(UID value) override
    {
        // PreDirty has to run before the field changes, while the object still holds its old
        // value; the other setters keep the same order.
        PreDirty();
        fValue = value;
    }
    // The same call reads or writes, depending on the stream. Going through XferReference marks
    // the value as a reference to an object and not as a plain number.
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fValue); }

private:
    UID fValue;
};

class TextAttrRealNumber : public CPMUnknown<ITextAttrRealNumber> {
public:
    explicit TextAttrRealNumber(IPMUnknown* boss) : CPMUnknown<ITextAttrRealNumber>(boss) {}
    PMReal Get() const override { return fValue; }
    void Set(const PMReal& value) override
    {
        PreDirty();
        fValue = value;
    }
    // PMReal transfers itself in both directions, so its format is the stored format.
    void ReadWrite(IPMStream* stream, ImplementationID) { fValue.ReadWrite(stream); }

private:
    PMReal fValue;
};

class TextAttrString : public CPMUnknown<ITextAttrString> {
public:
    explicit TextAttrString(IPMUnknown* boss) : CPMUnknown<ITextAttrString>(boss) {}
    const PMString& Get() const override { return fValue; }
    void Set(const PMString& value) override
    {
        PreDirty();
        fValue = value;
        // The string is data, such as a font style name, and must not be translated. The flag is
        // set after the assignment, which replaces the whole string.
        fValue.SetTranslatable(kFalse);
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fValue.ReadWrite(stream);
        // Reading bypasses Set, so the flag has to be set again here.
        if (stream->IsReading()) fValue.SetTranslatable(kFalse);
    }

private:
    PMString fValue;
};

}  // namespace

// Persistent registration goes with the ReadWrite that each of these classes supplies.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextAttrUID, kTextAttrUIDImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextAttrRealNumber, kTextAttrRealNumberImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextAttrString, kTextAttrStringImpl)
