#pragma once
// The host's own characters below U+0020: anchors, note and footnote references and
// breaks, which stand in a story for something other than text.

#include "base/BaseTypes.h"

namespace TextChar {

constexpr bool IsK2SpecificChar(char16_t c)
{
    switch (c) {
    case 0x0004:  // footnote reference
    case 0x0016:  // table anchor
    case 0x0017:  // table continued
    case 0x001A:  // note anchor
    case 0x001B:  // even page break
    case 0x001C:  // column break
    case 0x001D:  // frame break
    case 0x001E:  // page break
    case 0x001F:  // odd page break
        return true;
    default:
        return false;
    }
}

}  // namespace TextChar
