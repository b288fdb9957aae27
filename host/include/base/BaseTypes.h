#pragma once
// Fixed-width numbers and small value types every host header speaks in.

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using uchar = unsigned char;

// The host's 16-bit boolean: kept as its own width because streams write it as two bytes.
using bool16 = int16;
constexpr bool16 kTrue = 1;
constexpr bool16 kFalse = 0;

// One UTF-16 code unit; text positions everywhere count these.
using textchar = char16_t;
using UTF32TextChar = char32_t;

// Host error codes: 0 is success, anything else a failure, 2 the user's cancel.
using ErrorCode = int32;
constexpr ErrorCode kSuccess = 0;
constexpr ErrorCode kFailure = 1;
constexpr ErrorCode kCancel = 2;
