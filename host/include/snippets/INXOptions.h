#pragma once
// The options a snippet export or import is asked with, as host option bits. The stand-in
// writes and reads one form whatever they say; callers pass them along as the host expects.

#include "base/BaseTypes.h"

class INXOptions {
public:
    constexpr INXOptions() = default;
    constexpr explicit INXOptions(int32 bits) : fBits(bits) {}

    constexpr int32 GetBits() const { return fBits; }

private:
    int32 fBits = 0;
};
