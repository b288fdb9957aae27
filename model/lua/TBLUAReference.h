#pragma once
// The reference of the Lua commands, a static page compiled into the plug-in, written into the
// reports folder and opened for the user.

#include "base/BaseTypes.h"

// The page in pieces, written one after the other; ended by a null pointer.
extern const char* const luaBlocks[];
// The stylesheet "ldoc.css" the page links to.
extern const char* const styleSheet;

class TBLUAReference {
public:
    // "LUADOC.HTML" and "ldoc.css" into "Tabrova Zodi Reports" under the project home, each
    // written beside its old copy first and put in its place only once complete; the page is
    // then opened. False without a workspace or when a file could not be written.
    static bool16 ReportLUA();
};
