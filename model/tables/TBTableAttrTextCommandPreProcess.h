#pragma once
// The table-attribute hook on text commands. Only its suspend counter is here so far: while
// it is above 0 the hook leaves edits alone. Callers raise it before their edits and lower
// it after them; the Suspend scope does both.

#include "base/BaseTypes.h"

class TBTableAttrTextCommandPreProcess {
public:
    inline static int16 fSuspend = 0;

    class Suspend {
    public:
        Suspend() { ++fSuspend; }
        ~Suspend() { --fSuspend; }
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;
    };
};
