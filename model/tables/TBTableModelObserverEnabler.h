#pragma once
// Switches the table model observer on or off for one scope. Code that inserts or copies rows
// and columns itself, and copies their options with them, turns it off so that the observer
// does not write the options a second time. Scopes nest: each restores the state it found,
// on every exit, exceptions included.

#include "base/BaseTypes.h"

class TBTableModelObserverEnabler {
public:
    explicit TBTableModelObserverEnabler(bool16 state) : fSaved(fEnableDisableState)
    {
        fEnableDisableState = state;
    }
    ~TBTableModelObserverEnabler() { fEnableDisableState = fSaved; }
    TBTableModelObserverEnabler(const TBTableModelObserverEnabler&) = delete;
    TBTableModelObserverEnabler& operator=(const TBTableModelObserverEnabler&) = delete;

    static int16 IsEnabled() { return fEnableDisableState; }

    inline static int16 fEnableDisableState = 1;

private:
    int16 fSaved;
};
