/*
 * Holds the rule name, revision, update key and flags that link an object to a formatting rule.
 * The lock is a bit of the flags, so locking and unlocking pass through SetFlags and are dirtied
 * and streamed with the rest. Whether records are written at all is decided outside the single
 * record, by a shared switch.
 */
#pragma once
// ITBRulePersistData on page items and record-marker attributes. Stream: version byte (2
// only when an update key is kept), flags byte, rule name, 64-bit revision, then the update
// key for version 2.

#include "ITBRulePersistData.h"
#include "objectmodel/CPMUnknown.h"

class TBRulePersistData : public CPMUnknown<ITBRulePersistData> {
public:
    explicit TBRulePersistData(IPMUnknown* boss) : CPMUnknown<ITBRulePersistData>(boss) {}

    void SetRuleName(const WideString& name) override;
    const WideString& GetRuleName() const override { return fRuleName; }
    bool16 IsLocked() const override { return (fFlags & kRulePersistDataLocked) ? kTrue : kFalse; }
    void Lock() override { SetFlags(GetFlags() | kRulePersistDataLocked); }
    // The ~ widens the mask to int, and the cast brings it back to eight bits; the other flags
    // survive.
    void Unlock() override { SetFlags(GetFlags() & static_cast<uint8>(~kRulePersistDataLocked)); }
    void SetRevisionNo(uint64 revision) override;
    uint64 GetRevisionNo() const override { return fRevisionNo; }
    void SetUpdateKey(const WideString& key) override;
    const WideString& GetUpdateKey() const override { return fUpdateKey; }
    void Copy(const ITBRulePersistData* other) override;
    void CopyAllButRevisionNumber(const ITBRulePersistData* other) override;
    bool16 IsReadWriteAllowed() const override { return fAllowReadWrite; }
    bool16 SetAllowReadWrite(bool16 allow) override;
    void Clear() override;
    void SetFlags(uint8 flags) override;
    uint8 GetFlags() const override { return fFlags; }

    void ReadWrite(IPMStream* stream, ImplementationID implementation) override;

private:
    // One value for all instances: SetAllowReadWrite called on any object stops or resumes writing
    // for every record, and the previous value it returns lets the caller restore the switch
    // afterwards.
    static inline bool16 fAllowReadWrite = kTrue;

    uint8 fFlags = 0;
    WideString fRuleName;
    uint64 fRevisionNo = 0;
    WideString fUpdateKey;
};
