/*
 * Paints one entry of a Panorama and runs the script's Lua functions for its drawing and its
 * clicks. Draw stores the entry's rectangle, clips, fills the background and then calls the draw
 * function with the port moved to the entry's corner. Clicks arrive through RunClick, which tests
 * the point against that stored rectangle, so a Draw or a SetRect has to come first. Both paths
 * hand RunLUAMethod the script's table and a list of named entries; a failed draw writes its error
 * inside the entry, a failed click shows an alert.
 */
#include "TBEPanorama.h"

#include "TBUIUntranslated.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUtils.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

namespace {

using PanoramaVariable = TBLUARunValues::Variable;

constexpr int32 kPanoramaSelectedColour = 16;
constexpr int32 kPanoramaErrorFont = 263;
// Slack for comparing PMReal edges, so that an edge which differs from the view's only by rounding
// still counts as touching it.
constexpr PMReal kPanoramaTolerance = 1e-8;

PanoramaVariable PanoramaPointer(const char* name, void* pointer)
{
    PanoramaVariable variable;
    variable.fName = PMString(name);
    variable.fType = TBLUARunValues::kMethodGlobalPointer;
    variable.fPointer = pointer;
    return variable;
}

PanoramaVariable PanoramaTable(int32 reference)
{
    PanoramaVariable variable;
    variable.fName = PMString("table");
    variable.fType = TBLUARunValues::kMethodTableReference;
    variable.fInteger = reference;
    return variable;
}

// Drops the fraction towards zero: 12.9 gives 12 and -0.5 gives 0.
int32 PanoramaWhole(const PMReal& value)
{
    return static_cast<int32>(ToDouble(value));
}

}  // namespace

void TBEPanorama::Draw(int32 index, IGraphicsPort* port, IGraphicsContext* context, const PMRect& view,
                       IInterfaceColors* colours, const PMReal& x, const PMReal& y, ITBEPanoramaData*,
                       const RectRegion*)
{
    if (!port) return;
    port->gsave();
    // A width of 0 means the entry fills the view.
    const int32 width = fWidth != 0 ? fWidth : PanoramaWhole(view.Width());
    // The stored rectangle spans the whole view even when the entry is painted narrower, so a
    // click beside the painted part still hits it.
    fRect = PMRect(view.Left(), y, view.Right(), y + fHeight);
    // The right edge is the width itself, not x + width.
    const PMRect drawn(x, y, width, y + fHeight);
    // Only the clip is pulled in, one unit inside each view edge the entry reaches, which keeps
    // the view's one-unit frame from being painted over. In a 200 by 100 view at the origin, an
    // entry of width 0 and height 30 at y -10 is drawn from (0, -10) to (200, 20) but clipped to
    // (1, 1) to (199, 20).
    PMRect clip = drawn;
    if (clip.Top() <= view.Top() + kPanoramaTolerance) clip.Top() = view.Top() + 1;
    if (clip.Bottom() >= view.Bottom() - kPanoramaTolerance) clip.Bottom() = view.Bottom() - 1;
    if (clip.Right() >= view.Right() - kPanoramaTolerance) clip.Right() = view.Right() - 1;
    if (clip.Left() <= view.Left() + kPanoramaTolerance) clip.Left() = view.Left() + 1;
    port->newpath();
    port->rectpath(clip.Left(), clip.Top(), clip.Width(), clip.Height());
    port->clip();

    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    // The flag is read before the palette is brought up to date: it is the last refresh's.
    const bool16 dark = palette ? palette->IsDarkInterface() : kFalse;
    RealAGMColor background;
    if (palette) background = palette->GetColor(0);
    // The selection colour replaces the palette's background, so it has to be looked up last.
    if (fSelected && colours) colours->GetRealAGMColor(kPanoramaSelectedColour, background);
    port->setrgbcolor(background.red, background.green, background.blue);
    port->fillrect(drawn.Left(), drawn.Top(), drawn.Width(), drawn.Height());

    Utils<ITBUtils> utils;
    // Without a Lua state or a draw function the entry is just its background. This exit undoes
    // the one gsave made so far; the normal end undoes two.
    if (!fLuaState || !utils || (fDrawRef <= 0 && fDrawMethod.empty())) {
        port->grestore();
        return;
    }
    port->gsave();
    port->translate(drawn.Left(), drawn.Top());
    ITBUtils::Variables variables;
    variables.push_back(PanoramaPointer("port", port));
    variables.push_back(PanoramaPointer("context", context));
    variables.push_back(PanoramaTable(fTableRef));
    // The script gets the index as the caller passed it, and the view counts from 1.
    ITBUtils::Variables entries{{PMString("index"), index},
                                {PMString("top"), drawn.Top()},
                                {PMString("left"), drawn.Left()},
                                {PMString("width"), drawn.Width()},
                                {PMString("darktheme"), dark != kFalse}};
    PMString name(fDrawMethod);
    PMString error;
    if (!utils->RunLUAMethod(fLuaState, name, fDrawRef, variables, error, &entries, kFalse)) {
        InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
        if (fonts && context) {
            // In item coordinates: the port's origin is the item's top-left corner.
            StringUtils::PMDrawString(context, PMPoint(2, drawn.Height() - 4), TBUIUntranslated(error),
                                      fonts->GetFontInfo(kPanoramaErrorFont),
                                      palette ? palette->GetTextColorID() : 0);
        }
    }
    port->grestore();
    port->grestore();
}

// All four edges count as inside, so two stacked entries share the line between them; a walk from
// the top gives it to the upper one.
bool16 TBEPanorama::HitTest(int32 x, int32 y) const
{
    return fRect.Left() <= x && x <= fRect.Right() && fRect.Top() <= y && y <= fRect.Bottom();
}

// Answers kFalse only for a point outside the entry. A hit counts as handled even if no function
// is set or the function fails.
bool16 TBEPanorama::RunClick(int32 x, int32 y, const PMString& method, int32 reference)
{
    if (!HitTest(x, y)) return kFalse;
    Utils<ITBUtils> utils;
    if (!fLuaState || !utils || (reference <= 0 && method.empty())) return kTrue;
    ITBUtils::Variables variables;
    variables.push_back(PanoramaTable(fTableRef));
    ITBUtils::Variables entries;
    // The script gets the point relative to the stored rectangle's top-left: with a top of 40, a
    // click at y 55 arrives as event.y 15.
    AddEventVariables(entries, x - PanoramaWhole(fRect.Left()), y - PanoramaWhole(fRect.Top()));
    PMString name(method);
    PMString error;
    if (!utils->RunLUAMethod(fLuaState, name, reference, variables, error, &entries, kFalse))
        CAlert::ErrorAlert(TBUIUntranslated(error));
    return kTrue;
}

void TBEPanorama::AddEventVariables(K2Vector<TBLUARunValues::Variable>& entries, int32 x, int32 y) const
{
    entries.push_back({PMString("event.x"), x});
    entries.push_back({PMString("event.y"), y});
    entries.push_back({PMString("event.cmdKey"), IsCommandKeyPressed() != kFalse});
    entries.push_back({PMString("event.shiftKey"), IsShiftKeyPressed() != kFalse});
    entries.push_back({PMString("event.altKey"), IsOptionAltKeyPressed() != kFalse});
    entries.push_back({PMString("event.ctrlKey"), IsMacControlKeyPressed() != kFalse});
}

// Takes over the ID and the selected flag only. Size, functions, table and Lua state keep the
// values this entry already has.
void TBEPanorama::CopyFrom(const ITBEPanorama* other)
{
    if (!other) return;
    fID = other->GetID();
    fSelected = other->IsSelected();
}
