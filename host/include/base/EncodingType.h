#pragma once
// The text encodings a stream export can write: the platform's own (the stand-in's platform
// strings are UTF-8) or two-byte Unicode, code units as they lie in memory.

#include "base/BaseTypes.h"

enum EncodingType : int32 {
    kPlatformEncoding = 0,
    kTwoByteUnicodeEncoding = 4,
};
