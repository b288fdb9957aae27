#pragma once
// The formatting-rule data stored on a rule box (and on the record markers of a rule placed
// in text): which rule the item shows, the rule's time stamp when it was applied, the key
// its update-key script gave, and a flags byte whose bit 0x01 locks the item against
// re-applying. Setters are journaled: call them inside a command.

#include "TBID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;

class ITBRulePersistData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEPERSISTDATA;

    enum : uint8 { kRulePersistDataLocked = 0x01 };

    virtual void SetRuleName(const WideString& name) = 0;
    // Empty when no rule is applied.
    virtual const WideString& GetRuleName() const = 0;
    virtual bool16 IsLocked() const = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void SetRevisionNo(uint64 revision) = 0;
    virtual uint64 GetRevisionNo() const = 0;
    virtual void SetUpdateKey(const WideString& key) = 0;
    virtual const WideString& GetUpdateKey() const = 0;
    // Name, revision, flags and update key of `other`.
    virtual void Copy(const ITBRulePersistData* other) = 0;
    // The name only.
    virtual void CopyAllButRevisionNumber(const ITBRulePersistData* other) = 0;
    // While false (for every instance), writing any record writes nothing; reading still
    // reads. A stored rule's own page items carry no placement data that way.
    virtual bool16 IsReadWriteAllowed() const = 0;
    // The previous setting.
    virtual bool16 SetAllowReadWrite(bool16 allow) = 0;
    // No rule name and revision 0; lock and update key stay.
    virtual void Clear() = 0;
    virtual void SetFlags(uint8 flags) = 0;
    virtual uint8 GetFlags() const = 0;
    // The stored form: a byte version (2 with an update key), the flags, the name, the
    // revision and the update key.
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation) = 0;
};
