#pragma once
// A data source's script options: named, typed values (text, integer, boolean, real) that
// scripts read and set, kept in "Options.xml" of the data source's "Data" folder, and the
// conversions between such an option list and a Lua table (names to values).
//
// Options.xml: the 55-byte declaration, then <tabrova><options> with one element per
// option, named after it, with the attributes "type" ("str", "int", "bool", "real") and
// "value". A name that is no XML name (and "option" itself) is written as the "name"
// attribute of an "option" element instead. Names are compared exactly; a lookup takes the
// first option of a name. An empty options element reads as an empty list.
//
// The Lua operations never raise a Lua error themselves: the caller asks GetThrowError()
// afterwards and raises GetErrorString() as one.

#include "ITBDataProvider.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

struct lua_State;

class TBLUADataOptions {
public:
    using Options = K2Vector<ITBDataProvider::Option>;

    TBLUADataOptions() = default;
    explicit TBLUADataOptions(bool16 cache) : fCache(cache) {}

    // Points the options at `folder`'s "Options.xml"; with the cache on, another path than
    // before reads the file again. Whether the file exists.
    bool16 Init(const PMString& folder);
    bool16 Init(const PMString& folder, bool16 cache);
    void ResetError();
    void SetThrowError(bool16 pending) { fErrorPending = pending; }
    bool16 GetThrowError() const { return fErrorPending; }
    PMString* GetErrorString() { return &fErrorText; }
    void SetCacheData(bool16 cache) { fCache = cache; }
    void SetGotData(bool16 loaded) { fLoaded = loaded; }
    // The file is read again at the next question.
    void SetReloadCache() { fLoaded = kFalse; }
    const PMString& GetPath() const { return fPath; }
    const Options& GetOptions() const { return fOptions; }

    // The file's options replace the list (once, with the cache on); false for a missing
    // file, a malformed one and one without the options element (the list then stays as it
    // was).
    bool16 Load() { return ReadXML(); }
    bool16 ReadXML();
    bool16 ParseFileContent(Options& options);
    // Writes the whole list to the file.
    bool16 Save();
    bool16 BuildXML(const Options& options, PMString& text) const;
    bool16 WriteXML(const PMString& text) const;
    void Empty() { fOptions.clear(); }

    // Lua: the key is the text at stack index 2; GetOption and GetOptions push one value.
    bool16 GetOption(lua_State* L);
    bool16 SetOption(lua_State* L);
    bool16 GetOptions(lua_State* L);
    // The table is at stack index 2; it replaces every option when it can be read whole.
    bool16 SetOptions(lua_State* L);
    bool16 GetOption(lua_State* L, Options& options);
    bool16 SetOption(lua_State* L, Options& options);
    bool16 PopOption(lua_State* L, Options& options, int32 keyIndex, int32 valueIndex);

    // The list as one table pushed on the stack.
    static bool16 PushOptions(lua_State* L, const Options& options);
    // The table at `tableIndex` appended to `options`; a value that is no table fails
    // ("function expected to return a table"; raised as TBError with `raise`), a nested
    // table fails ("configuration contains an unsupported data type").
    static bool16 PopOptions(lua_State* L, Options& options, int32 tableIndex, int32 iterationIndex, int32 keyIndex,
                             int32 valueIndex, bool16 raise, PMString* errorText);

    // For callers outside Lua: the option's value as text ("true"/"false" for a boolean);
    // false, `value` empty, for an empty key or a name not there.
    bool16 GetOption(const PMString& key, PMString& value);

private:
    void RecordError(const PMString& text);
    const ITBDataProvider::Option* Find(const PMString& name) const;

    bool16 fErrorPending = kFalse;
    bool16 fCache = kFalse;
    bool16 fLoaded = kFalse;
    PMString fErrorText;
    PMString fPath;
    Options fOptions;
};
