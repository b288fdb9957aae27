#pragma once
// The "Lua" data provider: a data source whose logic is the script "Provider.lua" in the
// folder its specifier names. Each synchronisation loads the script afresh and calls its
// Synchronize; saving calls its SaveRecords. The options the script exchanges are the
// provider's own, kept with the data source's configuration.

#include "ITBDataProvider.h"
#include "TBCDataProvider.h"

class ITBLUAProcessor;

class TBLuaDataProvider : public TBCDataProvider {
public:
    explicit TBLuaDataProvider(IPMUnknown* boss) : TBCDataProvider(boss) {}
    ~TBLuaDataProvider() override;

    void SetOptions(int16) override {}
    // 0, or 6 with the script's error in `error` (the records are then as they were); a
    // script that cancels (nil) leaves them as they were too.
    int32 LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions, ITBProject::eSynchronizeType type,
                      PMString* error) override;
    int32 Reserved1(void*, void*, void*, void*) override { return 0; }
    // 0, or 1 when the script fails or has no SaveRecords.
    int32 SaveRecords(ITBRecordList* records, eSaveOptions options) override;
    PMString GetSpecifier() override { return fFolder; }
    void SetSpecifier(const PMString& specifier) override;
    void SetQuery(const PMString& query) override { SetSpecifier(query); }
    bool16 ReadWriteConfiguration(IPMStream* stream) override;
    bool16 ReadWriteXML(ITBXMLClassMapper* mapper) override;
    const char* GetName() override { return "Lua"; }
    void GetDisplayName(PMString& name) override;
    bool16 Reserved2() override { return kTrue; }
    bool16 Reserved3() override { return kFalse; }
    void Reserved4(bool16) override {}
    // Any name: a text option the script sees in its options table.
    bool16 SetOption(const WideString& key, const WideString& value) override;
    bool16 GetOption(const WideString& key, WideString& value) override;
    void GetAvailableOptions(K2Vector<Option>& options) override;

private:
    // The processor with the folder's script loaded; null with `error` set.
    ITBLUAProcessor* LoadedProcessor(PMString& error);

    PMString fFolder;
    K2Vector<Option> fOptions;
    ITBLUAProcessor* fProcessor = nullptr;
};
