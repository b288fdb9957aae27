#pragma once
// The "Combined" data provider: the provider of combined data sources. It reads and saves
// nothing itself (the project gathers and joins the sources through its external data
// manager when it synchronises); it says that it is combined and keeps the manager's sources
// and links in the project's configuration.

#include "TBCDataProvider.h"

class TBExternalDataProvider : public TBCDataProvider {
public:
    explicit TBExternalDataProvider(IPMUnknown* boss) : TBCDataProvider(boss) {}

    bool16 IsCombined() override { return kTrue; }
    void SetOptions(int16) override {}
    int32 LoadRecords(ITBRecordList*, ITBFieldDefinitionList*, ITBProject::eSynchronizeType, PMString*) override
    {
        return 0;
    }
    int32 Reserved1(void*, void*, void*, void*) override { return 2; }
    int32 SaveRecords(ITBRecordList*, eSaveOptions) override { return 3; }
    PMString GetSpecifier() override { return PMString(); }
    void SetSpecifier(const PMString&) override {}
    void SetQuery(const PMString& query) override { SetSpecifier(query); }
    bool16 ReadWriteConfiguration(IPMStream*) override { return kTrue; }
    // "provider" = "Combined", then the external data manager's "datasources" and "links" on
    // the same element; false when the object carries no manager.
    bool16 ReadWriteXML(ITBXMLClassMapper* mapper) override;
    const char* GetName() override { return "Combined"; }
    void GetDisplayName(PMString& name) override;
    bool16 Reserved2() override { return kTrue; }
    bool16 Reserved3() override { return kFalse; }
    bool16 NoKeyFieldsRequired() override { return kTrue; }
    void Reserved4(bool16) override {}
    bool16 SetOption(const WideString&, const WideString&) override { return kFalse; }
    bool16 GetOption(const WideString&, WideString&) override { return kFalse; }
    void GetAvailableOptions(K2Vector<Option>&) override {}
};
