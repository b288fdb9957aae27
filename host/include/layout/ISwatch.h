#pragma once
// One swatch: a name, a colour, RGB (three values 0-255) or CMYK (four percentages), and a
// tint in percent (100 unless set).

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "layout/SwatchIDs.h"

#include <vector>

class ISwatch : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCH;

    enum ColorModel : int32 { kRGB = 1, kCMYK = 2 };
    struct Color {
        ColorModel fModel = kRGB;
        double fValues[4] = {0, 0, 0, 0};
        bool operator==(const Color&) const = default;
    };
    // The colour space codes of the colour services.
    static constexpr int32 kRGBSpace = 5;
    static constexpr int32 kCMYKSpace = 6;

    virtual PMString GetName() const = 0;
    // The name as swatch lists show it: the name, followed by the tint when not full
    // ("Red 50%").
    virtual PMString GetDisplayName() const = 0;
    virtual Color GetColor() const = 0;
    virtual double GetTint() const = 0;

    // The colour as the colour services give it: the space code and the components as
    // fractions of 1.
    virtual int32 GetColorSpace() const = 0;
    virtual std::vector<double> GetComponents() const = 0;
};
