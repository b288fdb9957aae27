#pragma once
// A data provider whose logic lives in a Lua script: it compiles the script once in a
// state of its own and calls the script's provider functions on request.
//
// The Call operations, ResolveAssetURI and GetImage answer 0 done, 1 failed (with `error`
// set, not to be translated) or 2, a defined no-op that each operation names. Options cross
// as one Lua table keyed by name (text, integer, boolean and real options only).

#include "ITBDataProvider.h"
#include "ITBRefCountedObject.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class IDFile;
class ITBField;
class ITBFieldDefinitionList;
class ITBProject;
class ITBRecordList;
struct lua_State;

class ITBLUAProcessor : public ITBRefCountedObject {
public:
    using Options = K2Vector<ITBDataProvider::Option>;

    // Compiles and runs the script (an enciphered one deciphered first) in a new state. On
    // failure, Lua's message in `error` and the previous script's state stays in use.
    virtual bool16 LoadScript(const std::string& script, PMString& error) = 0;
    // `Synchronize(options, DATASOURCE)`: a RECORDSET replaces `records` (and `fields` when it
    // has definitions) and the table the options; nil (canceled) gives 2, nothing changed.
    virtual int32 CallSynchronizeWithDataSource(Options& options, ITBProject* project, ITBRecordList* records,
                                                ITBFieldDefinitionList* fields, PMString& error) = 0;
    // `Initialize()`: the table's options appended to `options`.
    virtual int32 CallPreconfigure(Options& options, PMString& error) = 0;
    // `Reconfigure(options)`: its table replaces the options; 0 without the function, 2 when
    // it gives no usable table.
    virtual int32 CallReconfigure(Options& options, PMString& error) = 0;
    // `SaveRecords(options, DATASOURCE, RECORDSET)`: the table, as the script left it,
    // replaces the options; 2 without the function.
    virtual int32 CallSaveRecords(Options& options, ITBProject* project, ITBRecordList* records,
                                  PMString& error) = 0;
    // `GetDataSourceInfo(options)`: the text under "info" of its table; 1 without one.
    virtual int32 CallGetDataSourceInfo(Options& options, PMString& info, PMString& error) = 0;
    // `CanResolveAssetURI(field name, uri)`: its boolean; false without the function or on
    // any failure.
    virtual bool16 CanResolveImageURI(const PMString& uri, const ITBField* field) = 0;
    // `ResolveAssetURI(options, uri)`: its text replaces `uri`.
    virtual int32 ResolveAssetURI(Options& options, PMString& uri, PMString& error) = 0;
    // `GetAsset(options, uri, path)`: the script writes the asset into `file`.
    virtual int32 GetImage(Options& options, const PMString& uri, const IDFile& file, PMString& error) = 0;
    // `ConfigureUI(options)`: as CallReconfigure, but 1 without the function.
    virtual int32 CallConfigureUI(Options& options, PMString& error) = 0;
    // Every option of `a` has an equal first namesake in `b` (reals within 1e-8).
    virtual bool16 OptionListsMatch(const Options& a, const Options& b) const = 0;

    // What the provider script's state is offered (TBLUACommandProcessor's mask).
    virtual int32 GetCommandAvailability() const = 0;
    // The state of the loaded script; nil until a script is loaded.
    virtual lua_State* GetState() const = 0;
};
