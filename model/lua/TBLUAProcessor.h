#pragma once
// A Lua data provider's runner (see ITBLUAProcessor): the script runs once in a state of
// its own, made by its command processor with the objects a provider script is offered, and
// its global functions are called on request.

#include "ITBLUAProcessor.h"
#include "TBLUACommandProcessor.h"
#include "TTBRefCountedObject.h"

class TBLUAProcessor : public TTBRefCountedObject<ITBLUAProcessor> {
public:
    // The objects and modules a provider script's state is offered.
    static constexpr int32 kProviderCommandAvailability = 0x8DEDE6;

    TBLUAProcessor();
    ~TBLUAProcessor() override;
    TBLUAProcessor(const TBLUAProcessor&) = delete;
    TBLUAProcessor& operator=(const TBLUAProcessor&) = delete;

    bool16 LoadScript(const std::string& script, PMString& error) override;
    int32 CallSynchronizeWithDataSource(Options& options, ITBProject* project, ITBRecordList* records,
                                        ITBFieldDefinitionList* fields, PMString& error) override;
    int32 CallPreconfigure(Options& options, PMString& error) override;
    int32 CallReconfigure(Options& options, PMString& error) override;
    int32 CallSaveRecords(Options& options, ITBProject* project, ITBRecordList* records, PMString& error) override;
    int32 CallGetDataSourceInfo(Options& options, PMString& info, PMString& error) override;
    bool16 CanResolveImageURI(const PMString& uri, const ITBField* field) override;
    int32 ResolveAssetURI(Options& options, PMString& uri, PMString& error) override;
    int32 GetImage(Options& options, const PMString& uri, const IDFile& file, PMString& error) override;
    int32 CallConfigureUI(Options& options, PMString& error) override;
    bool16 OptionListsMatch(const Options& a, const Options& b) const override;

    int32 GetCommandAvailability() const override { return kProviderCommandAvailability; }
    lua_State* GetState() const override { return fState; }

private:
    // Pushes the global `name`; false when it is no function, TBError "<name> not found"
    // when it must exist. An internal error without a state.
    bool16 _FunctionExists(const char* name, bool16 mustExist);
    // Calls the function below its arguments; TBError "call to '<name>' gave error : ..." or
    // "<name> failed with no error".
    void _PCALL(const char* name, int32 argumentCount, int32 resultCount);
    static bool16 _PushOptions(lua_State* state, const Options& options);
    static bool16 _PopOptions(lua_State* state, Options& options, bool16 raise);
    int32 CallForTable(const char* name, int32 missing, Options& options, PMString& error, const char* unhandled);

    TBLUACommandProcessor fCommands;
    lua_State* fState = nullptr;
};
