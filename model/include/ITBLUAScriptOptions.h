#pragma once
// The script options of the project's data source, on the project object: named, typed
// values that scripts read and set, kept in "Options.xml" of the data source's "Data"
// folder. The Lua integration holds them; the project asks them for callers outside Lua.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class PMString;
class TBLUADataOptions;

class ITBLUAScriptOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLUASCRIPTOPTIONS;

    // Points the options at `folder`'s "Options.xml"; with the cache on, another path than
    // before reads the file again. Whether the file exists.
    virtual bool16 Init(const PMString& folder, bool16 cache) = 0;
    // The file is read again at the next question.
    virtual void SetReloadCache() = 0;
    // The option's value as text ("true"/"false" for a boolean); false, `value` empty, for
    // an empty key or a name not there.
    virtual bool16 GetOption(const PMString& key, PMString& value) = 0;
    // The options themselves, for the Lua objects; they live as long as the project object.
    virtual TBLUADataOptions* GetDataOptions() = 0;
};
