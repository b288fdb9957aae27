#pragma once
// The operations every data source must have, answered with nothing, for the tests' own
// project doubles: a double derives from InertProject<ITBProject> (a plain object) or
// InertProject<CPMUnknown<ITBProject>> (a boss implementation) and gives what it plays.

#include "ITBProject.h"
#include "TBError.h"

template <class Base>
class InertProject : public Base {
public:
    using Base::Base;

    bool16 IsLoaded() const override { return kTrue; }
    int32 CountRecordsDifferentToDocument() const override { return 0; }
    ITBRecord* FindRecord(const PMString&) const override { return nullptr; }
    ITBRecord* QueryRecord(const PMString&) const override { return nullptr; }
    ITBRecord* QueryRecordIgnoreWhiteSpace(const PMString&) const override { return nullptr; }
    bool16 GetTabularFieldPlacedStatus(ITBRecord*, ITBField*, const PMString&, int16&) const override { return kFalse; }
    void AdjustTabularFieldPlacedStatus(ITBRecord*, ITBField*, const PMString&, int16, int16) override {}
    int32 AddCustomField(ITBFieldDefinition*, ITBFieldDefinitionList*, ITBRecordList*) override { return 0; }
    int32 AddCustomField(ITBFieldDefinition*) override { return 1; }
    int32 RemoveCustomField(ITBFieldDefinition*, int16) override { return 0; }
    int32 CustomFieldsAddedOrRemoved() override { return 0; }
    void RecreateFormattedContent(int16) override {}
    int32 AdoptFieldDefinitionsToAllDSVs() override { return 0; }
    int32 Save(int32, PMString&, int16) override { return kSuccess; }
    TBError ExecuteScriptEvent(const PMString&, ITBRecord*, ITBField*, UIDRef*, IDocument*, ITBProductGroupWrapper*,
                               PMString*) override
    {
        return TBError(kSuccess);
    }
};
