#pragma once
// The host's streaming of an object's own data (interface 0x130): read comes before write.
// The stand-in keeps no data: it records each call with its direction and arguments.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

#include <string>
#include <vector>

class IPMStream;

class IObjectStreaming : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBJECTSTREAMING;

    virtual void Read(IPMStream* stream, int32 a, int32 b, int32 c) = 0;
    virtual void Write(IPMStream* stream, int32 a) = 0;
};

namespace ObjectStreamingCalls {
// "read 1 0 0" or "write 0" for every call since the last Clear, in order.
const std::vector<std::string>& Recorded();
void Clear();
}  // namespace ObjectStreamingCalls
