#pragma once
// One swatch: a name and a colour, RGB (three values 0-255) or CMYK (four percentages).

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "layout/SwatchIDs.h"

class ISwatch : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCH;

    enum ColorModel : int32 { kRGB = 1, kCMYK = 2 };
    struct Color {
        ColorModel fModel = kRGB;
        double fValues[4] = {0, 0, 0, 0};
        bool operator==(const Color&) const = default;
    };

    virtual PMString GetName() const = 0;
    virtual Color GetColor() const = 0;
};
