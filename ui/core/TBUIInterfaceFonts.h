#pragma once
// The fonts of owner-drawn text (see ITBUIInterfaceFonts).

#include "ITBUIInterfaceFonts.h"
#include "objectmodel/CPMUnknown.h"

class TBUIInterfaceFonts : public CPMUnknown<ITBUIInterfaceFonts> {
public:
    explicit TBUIInterfaceFonts(IPMUnknown* boss);

    void SetHeaderFont(int32 fontID) override { fHeaderFontID = fontID; }
    const InterfaceFontInfo& GetHeaderFont() const override { return Lookup(fHeaderFontID); }
    void SetFont(int32 fontID) override { fFontID = fontID; }
    const InterfaceFontInfo& GetFont() const override { return Lookup(fFontID); }
    void DrawString(IGraphicsContext* context, const PMPoint& where, const PMString& text,
                    const InterfaceFontInfo& font, int32 textColorID, int32 width) const override;
    PMReal MeasureString(IGraphicsContext* context, const PMString& text, const InterfaceFontInfo& font) const override;
    PMString GetFontName() const override { return GetFont().GetFontName(); }
    PMString GetHeaderFontName() const override { return GetHeaderFont().GetFontName(); }
    int32 GetHeaderFontID() const override { return fHeaderFontID; }
    int32 GetFontID() const override { return fFontID; }

private:
    static const InterfaceFontInfo& Lookup(int32 fontID);

    int32 fFontID = kInterfaceFontStandard;
    int32 fHeaderFontID = kInterfaceFontStandard;
};
