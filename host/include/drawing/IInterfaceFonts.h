#pragma once
// The fonts the host's own user interface draws in (on the session). Owner-drawn widgets
// ask for one by its interface font ID; an ID the host does not know answers the standard
// interface font (kInterfaceFontStandard).

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

constexpr int32 kInterfaceFontStandard = 257;   // "Interface" 11 pt: labels, rows
constexpr int32 kInterfaceFontSmall = 263;      // "Interface Small" 10 pt: dense rows, tabs
constexpr int32 kInterfaceFontSmallBold = 264;  // "Interface Small Bold" 10 pt bold: emphasis

// A font as the interface draws it. Sizes are in points.
struct InterfaceFontInfo {
    enum Style : int32 { kPlain = 0, kBold = 1, kItalic = 2 };

    int32 fID = kInterfaceFontStandard;
    PMString fName;
    PMReal fSize = 11;
    int32 fStyle = kPlain;

    bool IsBold() const { return (fStyle & kBold) != 0; }
    PMString GetFontName() const { return fName; }
    PMReal GetFontSize() const { return fSize; }
    // The baseline of one line of text centred in a box `boxHeight` high, from its top.
    PMReal GetVerticalPosition(const PMReal& boxHeight) const;
};

class IInterfaceFonts : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINTERFACEFONTS;

    // Owned by the service, valid while the session lives.
    virtual const InterfaceFontInfo& GetFontInfo(int32 fontID) const = 0;
};
