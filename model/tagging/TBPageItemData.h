#pragma once
// The tag data of a page item, persistent on the page item. Stream version 2: project name,
// record key, field name, type, error flag, spider-import flag (version 1 has no flag).
// Scripts change it through the set-page-item-data command, so placed counts follow.

#include "ITBPageItemData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBPageItemData : public CPMUnknown<ITBPageItemData> {
public:
    explicit TBPageItemData(IPMUnknown* boss);

    void SetProjectName(const PMString& name) override;
    const PMString& GetProjectName() const override { return fProjectName; }
    void SetUniqueIdentifier(const PMString& key) override;
    const PMString& GetUniqueIdentifier() const override { return fUniqueIdentifier; }
    void SetFieldName(const PMString& name) override;
    const PMString& GetFieldName() const override { return fFieldName; }
    void SetType(eType type) override;
    eType GetType() const override { return fType; }
    void SetError(eErrorFlag error) override;
    eErrorFlag GetError() const override { return fError; }
    void SetSpiderImport(bool16 spiderImport) override;
    bool16 GetSpiderImport() const override { return fSpiderImport; }

    void ScriptingOut(K2Vector<PMString>& out) const override;
    bool16 ScriptingIn(const K2Vector<PMString>& in) override;

    bool16 IsFieldOrSpecifier() const override;
    bool16 IsFieldOrLockedField() const override;
    bool16 IsField() const override;
    bool16 HasRecordData() const override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    template <class T>
    void Store(T& field, const T& value);

    PMString fProjectName;
    PMString fUniqueIdentifier;
    PMString fFieldName;
    eType fType = kUntagged;
    eErrorFlag fError = kPageItemErrorNone;
    bool16 fSpiderImport = kFalse;
};
