#include "TBUIInterfaceColors.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIInterfaceColors, kTBUIInterfaceColorsImpl)

namespace {

constexpr double kTolerance = 1e-8;

RealAGMColor Grey(double level)
{
    return {level, level, level};
}

RealAGMColor Shifted(const RealAGMColor& base, double by)
{
    return {base.red + by, base.green + by, base.blue + by};
}

RealAGMColor HostColour(const IInterfaceColors* host, int32 id)
{
    RealAGMColor colour;
    if (host) host->GetRealAGMColor(id, colour);
    return colour;
}

}  // namespace

TBUIInterfaceColors::TBUIInterfaceColors(IPMUnknown* boss)
    : CPMUnknown<ITBUIInterfaceColors>(boss), fPalette(kEntryCount, RealAGMColor{})
{
    RefreshPalette();
}

const RealAGMColor& TBUIInterfaceColors::GetColor(int32 index)
{
    RefreshPalette();
    if (index < 0 || index >= kEntryCount) index = 0;
    return fPalette[static_cast<size_t>(index)];
}

void TBUIInterfaceColors::RefreshPalette()
{
    InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    // The session may still be making its interfaces: the palette waits for the next read.
    if (!host) return;
    const double brightness = host->GetInterfaceBrightness().GetValue();
    if (std::fabs(brightness - fBrightness.GetValue()) < kTolerance) return;

    const RealAGMColor base = HostColour(host, 3);
    const bool bright = brightness > 0.5 + kTolerance;
    fDark = bright ? kFalse : kTrue;
    const double sign = bright ? 1.0 : -1.0;
    auto& p = fPalette;
    p[0] = base;
    p[14] = base;
    p[4] = Shifted(base, 0.05 * sign);
    p[9] = p[4];
    p[10] = Shifted(base, -0.1 * sign);
    p[11] = Shifted(base, -0.05 * sign);
    p[12] = Shifted(base, -0.0166 * sign);
    if (bright) {
        p[5] = {0.6666, 0.8666, 0.6666};
        p[6] = {0.3666, 0.8666, 0.3666};
        p[7] = {0.99609375, 0.19140625, 0.09375};
        p[8] = {0.3666, 0.8666, 0.3666};
        p[15] = {0.99609375, 0.96875, 0.7890625};
        p[2] = Grey(0.9);
        p[3] = Grey(0.1);
    } else {
        p[5] = {0.3333, 0.4333, 0.3333};
        p[6] = {0.1833, 0.4333, 0.1833};
        p[7] = {0.498046875, 0.095703125, 0.046875};
        p[8] = {0.14664, 0.34664, 0.14664};
        p[15] = {0.470703125, 0.375, 0.037109375};
        p[2] = Grey(brightness / 2);
        p[3] = Grey(brightness / 2);
    }
    p[1] = HostColour(host, 16);
    p[13] = p[1];
    p[16] = HostColour(host, 55);
    p[17] = HostColour(host, 17);
    fBrightness = brightness;
}
