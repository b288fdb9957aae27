#pragma once
// What the page items' on-page labels share: their 10-point font and its measures, and
// the answers every adornment of a page item gives alike (drawn over the whole item, the
// item's own bounds in print, no hit, never for hidden items or in print).

#include "base/PMString.h"
#include "drawing/IInterfaceFonts.h"
#include "layout/IAdornmentShape.h"
#include "objectmodel/CPMUnknown.h"

class GraphicsData;
class IGraphicsPort;
class IDataBase;

class TBUIAdornmentLabel : public CPMUnknown<IAdornmentShape> {
public:
    explicit TBUIAdornmentLabel(IPMUnknown* boss) : CPMUnknown<IAdornmentShape>(boss) {}

    struct Measure {
        PMReal fWidth, fAscent, fDescent;
        PMReal Height() const { return fAscent + fDescent; }
    };
    // The font `name` in plain style at 10 points; false when the name is empty.
    static bool GetFont(const PMString& name, InterfaceFontInfo& font);
    static Measure MeasureText(const InterfaceFontInfo& font, const PMString& text);
    // The plug-in's interface font, by name.
    static PMString InterfaceFontName();
    // The item's box in its inner coordinates; false without a geometry.
    static bool GetFrameBox(IPMUnknown* shape, PMRect& box);
    // Whether the document of `db` shows its field markers (and with them the frame tags).
    static bool DocumentShowsMarkers(IDataBase* db);
    // Label paints are in mode 3 while drawn; the same call gives the mode back after.
    static void ExchangeLabelMode(GraphicsData* graphics, int32& mode);
    static void SetColour(IGraphicsPort* port, double r, double g, double b);

    int32 GetDrawOrderBits() override { return kAdornmentAfterShape; }
    PMRect GetPrintedAdornmentBounds(IPMUnknown*, int32, const PMRect& itemBounds, const PMMatrix&) override
    {
        return itemBounds;
    }
    void Invalidate(IPMUnknown*, int32, const PMMatrix&) override {}
    PMReal GetPriority() override { return PMReal(0); }
    void AddToContentInkBounds(IPMUnknown*, PMRect&, const PMMatrix&) override {}
    bool16 WillPrint(IPMUnknown*) override { return kFalse; }
    bool16 WillDraw(IPMUnknown*, int32) override { return kFalse; }
    bool16 HitTest(IPMUnknown*, int32, const PMPoint&) override { return kFalse; }
};
