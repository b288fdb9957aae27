#pragma once
// The palette of owner-drawn widgets (see ITBUIInterfaceColors), recomputed only when the
// host's interface brightness has changed since the last computation.

#include "ITBUIInterfaceColors.h"
#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

class TBUIInterfaceColors : public CPMUnknown<ITBUIInterfaceColors> {
public:
    explicit TBUIInterfaceColors(IPMUnknown* boss);

    bool16 IsDarkInterface() const override { return fDark; }
    const RealAGMColor& GetColor(int32 index) override;
    int32 GetTextColorID() const override { return 55; }
    int32 GetHighlightedTextColorID() const override { return 17; }
    PMReal GetLighterShadeOffset() const override { return 0.05; }
    PMReal GetDarkerShadeOffset() const override { return -0.05; }

private:
    void RefreshPalette();

    K2Vector<RealAGMColor> fPalette;
    bool16 fDark = kFalse;
    PMReal fBrightness = -1;
};
