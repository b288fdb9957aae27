#pragma once
// Reading a Lua script file into text (on the utility boss), for the general utility
// service's Lua entry points.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class PMString;

class ITBLUAScriptLoader : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLUASCRIPTLOADER;

    // UTF-16 when the file starts with a byte-order mark, UTF-8 otherwise. False, with
    // `text` untouched, when the file cannot be read.
    virtual int16 LoadLuaFile(const IDFile& script, PMString& text) const = 0;
};
