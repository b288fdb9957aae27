#pragma once
// The 18-entry palette of owner-drawn widgets, on the session, computed from the host's
// interface brightness and colours and following a change of theme at the next GetColor.
// Tables read entry 0 for a row's normal background and entry 8 for the row of a placed
// record.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "drawing/IInterfaceColors.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIInterfaceColors : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIINTERFACECOLORS;

    enum eEntry : int32 { kNormalBackground = 0, kPlacedBackground = 8, kEntryCount = 18 };

    // The state of the last palette computation.
    virtual bool16 IsDarkInterface() const = 0;
    // Entry 0 to 17 of the palette brought up to date; owned by the service. An index
    // outside the palette answers entry 0.
    virtual const RealAGMColor& GetColor(int32 index) = 0;
    // Host interface colour IDs of text in owner-drawn rows, normal and highlighted.
    virtual int32 GetTextColorID() const = 0;
    virtual int32 GetHighlightedTextColorID() const = 0;
    // Shade steps for callers.
    virtual PMReal GetLighterShadeOffset() const = 0;
    virtual PMReal GetDarkerShadeOffset() const = 0;
};
