#pragma once
// Interface 0x1642d of a palette's window: a call the plug-ins make on the nearest holder
// of a docked panel before they resize its palette. Nothing of the headless host's palettes
// depends on it, so it changes nothing; the calls are counted for tests to read.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IPaletteContentUpdate : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPALETTECONTENTUPDATE;

    virtual void Update() = 0;
    virtual int32 GetUpdateCount() const = 0;
};
