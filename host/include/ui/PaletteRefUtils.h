#pragma once
// Palettes of the session's panel manager. Every function does nothing (and answers an
// invalid reference) without one.

#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "ui/PaletteRef.h"

class PaletteRefUtils {
public:
    static PaletteRef NewFloatingTabGroupContainerPalette();
    static PaletteRef NewTabGroupPalette(const PaletteRef& container);
    static void CenterPaletteOnScreen(const PaletteRef& container);
    static void ResizePalette(const PaletteRef& container, const PMPoint& dimensions);
    // The container's bounds (empty without one).
    static PMRect GetPaletteBounds(const PaletteRef& container);
};
