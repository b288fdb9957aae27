#pragma once
// The text of an error code: the plug-in's own codes through its string tables, any other
// code through the host's error strings, with "~1".."~4" filled in from the parameters.
// Found on the utility boss, so the UI plug-in builds the same texts as the model.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class PMString;

class ITBErrorUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBERRORUTILS;

    // Fills `message` with the text of `code` and answers `code`. Each parameter may be nil;
    // parameters are inserted untranslated. Never fails: an unknown code gives the host's
    // text, which may be empty.
    virtual int32 GetErrorString(int32 code, PMString& message, const PMString* p1 = nullptr,
                                 const PMString* p2 = nullptr, const PMString* p3 = nullptr,
                                 const PMString* p4 = nullptr) const = 0;
};
