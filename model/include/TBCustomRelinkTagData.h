#pragma once
// One link of the custom relink: the reference a field marker pair or tagged frame has now
// (old) and the one it is to get (new), each with the state bits of what of it exists in
// the open data, and the error of a script that failed on it. Both plug-ins read this
// layout (the relink dialog shows the records), so it has no virtual functions; lists share
// records, and a change through one list is seen through every other.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class TBCustomRelinkTagData {
public:
    // State bits: which parts of a reference were found.
    static constexpr int32 kRelinkProjectFound = 0x01;
    static constexpr int32 kRelinkRecordFound = 0x02;
    static constexpr int32 kRelinkFieldFound = 0x04;
    static constexpr int32 kRelinkRecordIDFound = 0x08;
    static constexpr int32 kRelinkFieldIDFound = 0x10;

    TBCustomRelinkTagData(int32 kind, const PMString& projectName, const PMString& key, const PMString& fieldName,
                          const PMString& recordID, const PMString& fieldID, int32 state);
    TBCustomRelinkTagData(const TBCustomRelinkTagData&) = delete;
    TBCustomRelinkTagData& operator=(const TBCustomRelinkTagData&) = delete;

    // The record starts without holders and is freed when the last one lets go.
    void AddRef() { ++fRefCount; }
    void Release()
    {
        if (--fRefCount == 0) delete this;
    }
    int32 GetRefCount() const { return fRefCount; }

    // The five old strings are equal, exactly and case-sensitively.
    bool16 Matches(const TBCustomRelinkTagData& other) const;
    bool16 HasChildIDs() const;
    // The new strings equal the old ones.
    bool16 IsUnchanged() const;
    bool16 HasScriptError() const { return fScriptFailed != 0 ? kTrue : kFalse; }

    int32 GetKind() const { return fKind; }
    const PMString& GetProjectName() const { return fProjectName; }
    void SetProjectName(const PMString& name) { fProjectName = name; }
    const PMString& GetKey() const { return fKey; }
    void SetKey(const PMString& key) { fKey = key; }
    const PMString& GetFieldName() const { return fFieldName; }
    void SetFieldName(const PMString& name) { fFieldName = name; }
    int32 GetState() const { return fState; }
    void SetState(int32 state) { fState = state; }
    const PMString& GetRecordID() const { return fRecordID; }
    void SetRecordID(const PMString& id) { fRecordID = id; }
    const PMString& GetFieldID() const { return fFieldID; }
    void SetFieldID(const PMString& id) { fFieldID = id; }

    const PMString& GetNewProjectName() const { return fNewProjectName; }
    void SetNewProjectName(const PMString& name) { fNewProjectName = name; }
    const PMString& GetNewKey() const { return fNewKey; }
    void SetNewKey(const PMString& key) { fNewKey = key; }
    const PMString& GetNewFieldName() const { return fNewFieldName; }
    void SetNewFieldName(const PMString& name) { fNewFieldName = name; }
    int32 GetNewState() const { return fNewState; }
    void SetNewState(int32 state) { fNewState = state; }
    const PMString& GetNewRecordID() const { return fNewRecordID; }
    void SetNewRecordID(const PMString& id) { fNewRecordID = id; }
    const PMString& GetNewFieldID() const { return fNewFieldID; }
    void SetNewFieldID(const PMString& id) { fNewFieldID = id; }

    int32 GetScriptFailed() const { return fScriptFailed; }
    void SetScriptFailed(int32 failed) { fScriptFailed = failed; }
    const PMString& GetScriptError() const { return fScriptError; }
    void SetScriptError(const PMString& error) { fScriptError = error; }

private:
    ~TBCustomRelinkTagData() = default;

    int32 fRefCount = 0;
    int32 fKind = 1;
    PMString fProjectName;
    PMString fKey;
    PMString fFieldName;
    int32 fState = 0;
    PMString fRecordID;
    PMString fFieldID;
    PMString fNewProjectName;
    PMString fNewKey;
    PMString fNewFieldName;
    int32 fNewState = 0;
    PMString fNewRecordID;
    PMString fNewFieldID;
    int32 fScriptFailed = 0;
    PMString fScriptError;
};
