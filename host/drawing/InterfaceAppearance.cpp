// The interface's fonts and colours (on the session). The fonts are the stand-in's own
// (names and sizes in host-surface.md); the colours come in a light and a dark table.

#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"

#include "compose/TextMetric.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

#include <algorithm>
#include <map>

namespace {

// Both appearances of one colour ID stand side by side, so one lookup serves the light and the
// dark interface alike. Components run from 0 to 1.
struct ColorPair {
    RealAGMColor fLight;
    RealAGMColor fDark;
};

const std::map<int32, ColorPair>& InterfaceColorTable()
{
    // Built at the first call and const from then on, so an iterator taken from it stays valid. An
    // ID that is no key here counts as unknown.
    static const std::map<int32, ColorPair> table = {
        {0, {{0.95, 0.95, 0.95}, {0.95, 0.95, 0.95}}},        // text on dark ground
        {3, {{0.941, 0.941, 0.941}, {0.196, 0.196, 0.196}}},  // panel background
        {12, {{0.1, 0.1, 0.1}, {0.85, 0.85, 0.85}}},          // label text
        {15, {{0.4, 0.4, 0.4}, {0.6, 0.6, 0.6}}},             // secondary text
        {16, {{0.278, 0.51, 0.855}, {0.196, 0.376, 0.659}}},  // selection background
        {17, {{1, 1, 1}, {1, 1, 1}}},                         // text on the selection
        {48, {{0.7, 0.7, 0.7}, {0.35, 0.35, 0.35}}},          // borders and grid lines
        {55, {{0, 0, 0}, {0.9, 0.9, 0.9}}},                   // list text
        {61, {{0.55, 0.55, 0.55}, {0.45, 0.45, 0.45}}},       // disabled text
    };
    return table;
}

struct NamedInterfaceColor {
    const char* fName;
    RealAGMColor fColor;
};

const NamedInterfaceColor kNamedInterfaceColors[] = {
    {"Light Blue", {0.31, 0.6, 1}}, {"Red", {1, 0, 0}},        {"Green", {0.31, 1, 0.31}},
    {"Blue", {0, 0, 1}},            {"Yellow", {1, 1, 0.31}},  {"Magenta", {1, 0.31, 1}},
    {"Cyan", {0, 1, 1}},            {"Gray", {0.5, 0.5, 0.5}}, {"Black", {0, 0, 0}},
    {"Orange", {1, 0.5, 0}},        {"Dark Green", {0, 0.33, 0}}, {"Teal", {0, 0.6, 0.6}},
};

class InterfaceColors : public CPMUnknown<IInterfaceColors> {
public:
    explicit InterfaceColors(IPMUnknown* boss) : CPMUnknown<IInterfaceColors>(boss) {}

    bool16 GetRealAGMColor(int32 colorID, RealAGMColor& color) const override
    {
        auto found = InterfaceColorTable().find(colorID);
        if (found == InterfaceColorTable().end()) {
            // The output is written on failure too, so a caller that ignores the result gets a
            // default colour and not whatever its variable held before.
            color = RealAGMColor();
            return kFalse;
        }
        color = IsDarkInterface() ? found->second.fDark : found->second.fLight;
        return kTrue;
    }
    PMReal GetInterfaceBrightness() const override { return fBrightness; }
    void SetInterfaceBrightness(const PMReal& brightness) override
    {
        const PMReal allowed = std::clamp(ToDouble(brightness), 0.0, 1.0);
        // Works on the clamped value: 1.4 is stored as 1, and setting 1.4 again finds no
        // difference and tells nobody.
        if (allowed == fBrightness) return;
        // Stored before the observers are told, so one that asks for a colour while it handles the
        // change gets it from the right table.
        fBrightness = allowed;
        InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
        if (subject) subject->Change(kInterfaceBrightnessChangedMessage, IID_IINTERFACECOLORS, this);
    }
    // Exactly 0.5 counts as dark, 0.51 as light.
    bool16 IsDarkInterface() const override { return fBrightness > 0.5 ? kFalse : kTrue; }
    int32 CountNamedColors() const override { return static_cast<int32>(std::size(kNamedInterfaceColors)); }
    PMString GetNthNamedColorName(int32 n) const override
    {
        // The table has twelve entries, so 11 is the last index with a name; a negative one and 12
        // both give the default string.
        if (n < 0 || n >= CountNamedColors()) return PMString();
        PMString name(kNamedInterfaceColors[n].fName);
        name.SetTranslatable(kFalse);
        return name;
    }
    bool16 GetNthNamedColor(int32 n, RealAGMColor& color) const override
    {
        // The range is tested before the table is read, and a bad index still writes a default
        // colour.
        color = n < 0 || n >= CountNamedColors() ? RealAGMColor() : kNamedInterfaceColors[n].fColor;
        return n >= 0 && n < CountNamedColors() ? kTrue : kFalse;
    }

private:
    PMReal fBrightness = 1;
};

class InterfaceFonts : public CPMUnknown<IInterfaceFonts> {
public:
    explicit InterfaceFonts(IPMUnknown* boss) : CPMUnknown<IInterfaceFonts>(boss)
    {
        // GetFontInfo falls back on this entry through at(), which throws if the key is absent, so
        // it must always be entered here.
        fFonts[kInterfaceFontStandard] = Font(kInterfaceFontStandard, "Interface", 11, InterfaceFontInfo::kPlain);
        fFonts[kInterfaceFontSmall] = Font(kInterfaceFontSmall, "Interface Small", 10, InterfaceFontInfo::kPlain);
        fFonts[kInterfaceFontSmallBold] =
            Font(kInterfaceFontSmallBold, "Interface Small Bold", 10, InterfaceFontInfo::kBold);
    }

    // The reference points into the map the constructor filled. Nothing changes that map later, so
    // the reference holds as long as this object does.
    const InterfaceFontInfo& GetFontInfo(int32 fontID) const override
    {
        auto found = fFonts.find(fontID);
        return found == fFonts.end() ? fFonts.at(kInterfaceFontStandard) : found->second;
    }

private:
    static InterfaceFontInfo Font(int32 id, const char* name, double size, int32 style)
    {
        InterfaceFontInfo font;
        font.fID = id;
        font.fName = PMString(name, PMString::kDontTranslateDuringCall);
        font.fSize = size;
        font.fStyle = style;
        return font;
    }

    std::map<int32, InterfaceFontInfo> fFonts;
};

}  // namespace

PMReal InterfaceFontInfo::GetVerticalPosition(const PMReal& boxHeight) const
{
    // The metric's line is 1.2 sizes high with the baseline 0.8 sizes below the line's top.
    const double line = TextMetric::LineHeight(ToDouble(fSize));
    // Centres the line in the box, then goes down to the baseline. For size 10 in a box 20 high,
    // the line is 12: (20 - 12) / 2 = 4 above it, plus 12 * 0.8 / 1.2 = 8, gives 12.
    return (ToDouble(boxHeight) - line) / 2 + line * (0.8 / TextMetric::kAutoLeadingFactor);
}

REGISTER_HOST_IMPLEMENTATION(InterfaceColors, kInterfaceColorsImpl)
REGISTER_HOST_IMPLEMENTATION(InterfaceFonts, kInterfaceFontsImpl)
