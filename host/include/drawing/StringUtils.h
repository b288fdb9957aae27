#pragma once
// Measuring and drawing one line of interface text with the composer's metric (the width
// of a text here is the width it has in a story at that size). Text colours are interface
// colour IDs (IInterfaceColors).

#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class IGraphicsContext;
struct InterfaceFontInfo;
struct RealAGMColor;

namespace StringUtils {

// The ellipsis the host shortens with.
inline constexpr char16_t kEllipsis = u'\u2026';

// Width (x) and line height (y) of `text` in `font`. `context` may be null.
PMPoint PMMeasureString(IGraphicsContext* context, const PMString& text, const InterfaceFontInfo& font,
                        bool16 translate = kFalse);
// The same measure as the system's own text drawing would take it.
PMPoint PMMeasureStringDroverized(IGraphicsContext* context, const PMString& text, const InterfaceFontInfo& font);

// Shortens `text` in place to fit `maxWidth`: unchanged when it fits; otherwise the longest
// start that fits with "…" after it; empty when not even "…" fits. `truncated` (optional)
// and the answer tell whether the text was changed. The result is not translatable.
bool16 PMEllipsizeString(IGraphicsContext* context, const PMReal& maxWidth, PMString& text,
                         const InterfaceFontInfo& font, bool16* truncated = nullptr, bool16 translate = kFalse);

// Puts the parameters into an alert or dialog text: each "^n" and each "~n" (n from 1 to 7)
// becomes the n-th parameter, a parameter not given counting as empty. One pass: what a
// parameter brings in (a name holding "^2") is not replaced again. Any other "^" or "~"
// stays. The result is a text to show as it is: not translatable.
void ReplaceStringParameters(PMString* text, const PMString& p1 = PMString(), const PMString& p2 = PMString(),
                             const PMString& p3 = PMString(), const PMString& p4 = PMString(),
                             const PMString& p5 = PMString(), const PMString& p6 = PMString(),
                             const PMString& p7 = PMString());

// Draws `text` with its baseline starting at `where` in `font` and interface colour
// `colorID` on the context's port.
void PMDrawString(IGraphicsContext* context, const PMPoint& where, const PMString& text, const InterfaceFontInfo& font,
                  int32 colorID, bool16 translate = kFalse, bool16 highlighted = kFalse);
// The same in a colour of the caller's.
void PMDrawStringRGB(IGraphicsContext* context, const PMPoint& where, const PMString& text,
                     const InterfaceFontInfo& font, const RealAGMColor& color, bool16 translate = kFalse,
                     bool16 highlighted = kFalse, int32 antiAliasing = 1);

}  // namespace StringUtils
