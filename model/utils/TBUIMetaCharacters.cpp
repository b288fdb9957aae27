#include "TBUIMetaCharacters.h"

const std::array<TBUIMetaCharacter, 36> kTBUIMetaCharacters{{
    {U'#', 0x0018},   // automatic page number
    {U'x', 0x0019},   // section marker
    {U'8', 0x2022},   // bullet
    {U'^', 0x005E},   // caret
    {U'2', 0x00A9},   // copyright sign
    {U'p', 0x000D},   // paragraph end
    {U'n', 0x000A},   // forced line break
    {U'7', 0x00B6},   // pilcrow
    {U'r', 0x00AE},   // registered sign
    {U'6', 0x00A7},   // section sign
    {U't', 0x0009},   // tab
    {U'\\', 0x0003},  // end nested style
    {U'y', 0x0008},   // right-indent tab
    {U'i', 0x0007},   // indent to here
    {U'_', 0x2014},   // em dash
    {U'm', 0x2003},   // em space
    {U'=', 0x2013},   // en dash
    {U'>', 0x2002},   // en space
    {U'f', 0x2001},   // flush space (em quad)
    {U'|', 0x200A},   // hair space
    {U's', 0x2008},   // punctuation space
    {U'<', 0x2009},   // thin space
    {U'-', 0x00AD},   // soft hyphen
    {U'~', 0x2011},   // non-breaking hyphen
    {U'{', 0x201C},   // left double quotation mark
    {U'}', 0x201D},   // right double quotation mark
    {U'[', 0x2018},   // left single quotation mark
    {U']', 0x2019},   // right single quotation mark
    {U'h', 0x0003},   // end nested style, second code
    {U'k', 0x200B},   // zero width space (discretionary line break)
    {U'S', 0x00A0},   // no-break space
    {U'3', 0x2004},   // three-per-em space
    {U'4', 0x2005},   // four-per-em space
    {U'%', 0x2006},   // six-per-em space
    {U'/', 0x2007},   // figure space
    {0, 0},
}};
