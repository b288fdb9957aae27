#pragma once
// Modifier keys as the host reports them at the moment of the call. The headless user
// holds them as the script set them (HeadlessUser::SetModifierKeys); every read is recorded.

#include "base/BaseTypes.h"

namespace ModifierKeys {
constexpr uint32 kNone = 0;
constexpr uint32 kShift = 1 << 0;
constexpr uint32 kOptionAlt = 1 << 1;
constexpr uint32 kCommand = 1 << 2;
constexpr uint32 kControl = 1 << 3;
}  // namespace ModifierKeys

bool16 IsShiftKeyPressed();
bool16 IsOptionAltKeyPressed();
bool16 IsCommandKeyPressed();
bool16 IsControlKeyPressed();
// The control key under the name some callers use; the same key as IsControlKeyPressed.
bool16 IsMacControlKeyPressed();
