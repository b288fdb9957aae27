#pragma once
// The companion script exchange service, when installed, on the utility boss: it brings the
// user's scripts up to date and takes a script file to share. Neither plug-in implements it.

#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

constexpr PMIID IID_ITBSCRIPTEXCHANGE{0x535d9};

class ITBScriptExchange : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSCRIPTEXCHANGE;

    // Non-zero on success; `message` (possibly empty) is the service's word to the user.
    virtual int32 UpdateScripts(PMString& message, int32 flags) = 0;
    virtual int32 UploadScript(const IDFile& script, PMString& message) = 0;
};
