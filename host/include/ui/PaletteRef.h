#pragma once
// Names a palette of the panel manager: a container palette (a window, floating or not)
// or a tab group inside one. An invalid reference names none.

#include "base/BaseTypes.h"

class PaletteRef {
public:
    constexpr PaletteRef() = default;
    constexpr explicit PaletteRef(int32 id) : fID(id) {}

    constexpr int32 GetID() const { return fID; }
    constexpr bool IsValid() const { return fID != 0; }
    constexpr bool operator==(const PaletteRef&) const = default;

private:
    int32 fID = 0;
};
