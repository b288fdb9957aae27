#pragma once
// How a port's paint combines with what is drawn already (on the port's boss). Mode 0 paints
// over; the other modes are the port's: a recording port only notes them.

#include "base/BaseTypes.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDrawingMode : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDRAWINGMODE;

    virtual int32 GetDrawingMode() const = 0;
    virtual void SetDrawingMode(int32 mode) = 0;
    // Sets `mode` and gives back the mode that was in force through it.
    void ExchangeDrawingMode(int32& mode)
    {
        const int32 was = GetDrawingMode();
        SetDrawingMode(mode);
        mode = was;
    }
};
