#include "compose/TextMetric.h"

#include <unicode/uchar.h>

namespace TextMetric {

namespace {

double Factor(textchar c)
{
    switch (c) {
    case 0x0009: return 1.0;  // tab: a fixed em, there are no tab stops
    case 0x0020:
    case 0x00A0: return 0.25;
    case 0x0018: return 0.5;  // an automatic page number shows as one digit
    case 0x2002: return 0.5;  // en space
    case 0x2003: return 1.0;  // em space
    case 0x2009: return 0.2;  // thin space
    case 0x000D:
    case 0x000A:
    case 0x001C:
    case 0x001D:
    case 0x001E:
    case 0x001F:
    case 0x0016:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0xFEFF: return 0.0;
    default: break;
    }
    if (c < 0x20) return 0.0;
    switch (c) {
    case 'i': case 'j': case 'l': case 'I': case '.': case ',': case ':': case ';': case '\'': case '!': case '|':
        return 0.28;
    case 'f': case 't': case 'r': case '(': case ')': case '[': case ']': case '"': case '-':
        return 0.35;
    case 'm': case 'w': case 'M': case 'W': case '@': case '%':
        return 0.85;
    default: break;
    }
    if (c >= 'A' && c <= 'Z') return 0.65;
    if (c >= '0' && c <= '9') return 0.5;
    if (c >= 0x3000 && c <= 0x9FFF) return 1.0;  // CJK: full width
    // Emoji are full width as CJK is: those beyond the first plane (U+1F000 to U+1FBFF, by the
    // first half of their pair) and the first plane's own that show as emoji by default.
    if (c >= 0xD83C && c <= 0xD83E) return 1.0;
    if (c >= 0x2300 && c < 0x2C00 && u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION)) return 1.0;
    if (c >= 0xFE00 && c <= 0xFE0F) return 0.0;  // a variation selector: the character before it has the room
    if (c >= 0xDC00 && c <= 0xDFFF) return 0.0;  // the second half of a pair was measured with the first
    return 0.5;
}

}  // namespace

double CharWidth(textchar c, double pointSize, double horizontalScale, bool bold)
{
    const double width = Factor(c) * pointSize * horizontalScale / 100.0;
    return bold ? width * 1.1 : width;
}

double LineHeight(double pointSize)
{
    return pointSize * kAutoLeadingFactor;
}

bool IsBreakingSpace(textchar c)
{
    return c == 0x0020 || c == 0x0009 || c == 0x2002 || c == 0x2003 || c == 0x2009 || c == 0x200B;
}

}  // namespace TextMetric
