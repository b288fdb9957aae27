#pragma once
// The fonts of owner-drawn text, on the session, by host interface font ID (both 257 until
// a caller sets them), with the measuring, shortening and drawing of strings in them. A
// font is looked up afresh at every request.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "drawing/IInterfaceFonts.h"
#include "objectmodel/IPMUnknown.h"

class IGraphicsContext;

class ITBUIInterfaceFonts : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIINTERFACEFONTS;

    virtual void SetHeaderFont(int32 fontID) = 0;
    virtual const InterfaceFontInfo& GetHeaderFont() const = 0;
    virtual void SetFont(int32 fontID) = 0;
    virtual const InterfaceFontInfo& GetFont() const = 0;
    // Shortened with an ellipsis to `width` first unless it is -1.
    virtual void DrawString(IGraphicsContext* context, const PMPoint& where, const PMString& text,
                            const InterfaceFontInfo& font, int32 textColorID, int32 width) const = 0;
    virtual PMReal MeasureString(IGraphicsContext* context, const PMString& text, const InterfaceFontInfo& font) const = 0;
    virtual PMString GetFontName() const = 0;
    virtual PMString GetHeaderFontName() const = 0;
    virtual int32 GetHeaderFontID() const = 0;
    virtual int32 GetFontID() const = 0;
};
