#pragma once
// What the combined data source dialog's two table renderers share while they draw a row: the
// session's palette and fonts, the row's rectangle, its ground, and the icons and texts they
// place (icons of the plug-in's resources loaded for each draw, texts shortened to a width).

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "base/BaseTypes.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/InterfacePtr.h"

class IGraphicsContext;
class IGraphicsPort;
class PNGIcon;

class TBUIExternalDataRowPainting {
public:
    TBUIExternalDataRowPainting(const PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context);

    // False without a rectangle, a port, the palette or the fonts: nothing is drawn then.
    bool IsReady() const { return fReady; }
    // The row's ground in palette entry `ground` (half a point below its top), then the whole
    // rectangle in the selection's entry 13 when `selected`.
    void FillGround(int32 ground, bool selected) const;
    void DrawIcon(const PNGIcon& icon, double left, double top) const;
    void DrawIcon(PluginID plugin, int32 id, double left, double top) const;
    // `text` shortened with an ellipsis to `width`, its baseline from (x, baseline), in the
    // interface colour `colour` and the second interface font.
    void DrawText(PMString text, int32 colour, double width, double x, double baseline) const;

    ITBUIInterfaceColors* Palette() const { return fPalette.get(); }
    double X() const { return fX; }
    double Y() const { return fY; }
    double W() const { return fW; }
    double H() const { return fH; }

    static int32 Trunc(double value);

private:
    InterfacePtr<ITBUIInterfaceColors> fPalette;
    InterfacePtr<ITBUIInterfaceFonts> fFonts;
    IGraphicsPort* fPort;
    IGraphicsContext* fContext;
    double fX = 0;
    double fY = 0;
    double fW = 0;
    double fH = 0;
    bool fReady = false;
};
