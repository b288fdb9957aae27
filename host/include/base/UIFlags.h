#pragma once
// How much user interface an operation may show (import and place commands carry it).

#include "base/BaseTypes.h"

namespace K2 {
enum UIFlags : int32 {
    kSuppressUI = 0,  // nothing: every question takes its default answer
    kMinimalUI = 1,   // only what cannot be answered otherwise
    kFullUI = 2,      // every dialog and alert the operation has
};
}  // namespace K2
