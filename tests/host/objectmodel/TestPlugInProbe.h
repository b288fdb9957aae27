#pragma once
// What the tiny test plug-in libraries put on the utility boss, so that tests reach code
// inside a dlopen'ed library only through the host, as the UI plug-in reaches the model.
// Each library is built from one source with its own base number B: plug-in ID B,
// probe implementation B+1, probe class B+2, probe interface B+3.

#include "objectmodel/IPMUnknown.h"

class ITestPlugInProbe : public IPMUnknown {
public:
    // How often the library's GetPlugIn has been called since the library was loaded.
    virtual int32 GetPlugInCalls() const = 0;
    virtual int32 GetBase() const = 0;
};

inline PMIID ProbeIID(uint32 base)
{
    return PMIID{base + 3};
}
