#pragma once
// Makes a plug-in's error codes known to the host's error strings: answers the string key
// of each code it knows.

#include "base/PMString.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/IPMUnknown.h"

class IErrorStringService : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IERRORSTRINGSERVICE;

    virtual bool16 HasUserErrorString(ErrorCode code) const = 0;
    // The key of `code` (translatable), or an empty string when the service lacks it.
    virtual PMString GetUserErrorString(ErrorCode code) const = 0;
};
