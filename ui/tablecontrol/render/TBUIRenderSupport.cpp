/*
 * Draws the tables' icons, finds the interface colours and puts visible marks in place of control
 * characters. LoadCachedIcons has to run before DrawIcon is asked for a twisty or synchronisation
 * icon, since DrawIcon takes those from the shared array without loading them. Other icons are
 * loaded anew at each drawing.
 */
#include "TBUIRenderSupport.h"

#include "TBUIID.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/PNGIcon.h"
#include "session/ISession.h"

#include <algorithm>
#include <array>
#include <utility>

namespace TBUIRenderSupport {

namespace {

// The position in this list is also the icon's index in CachedIcons, so both arrays need the same
// length.
constexpr std::array<eIcon, 6> kCachedIcons{kTwistyCollapsedIcon, kTwistyExpandedIcon, kTwistySnapExpandedIcon,
                                            kInsertedIcon,        kUpdatedIcon,        kDeletedIcon};

// Process-wide, as the renderer's own statics: made empty at start-up, filled once.
std::array<PNGIcon, 6>& CachedIcons()
{
    static std::array<PNGIcon, 6> icons;
    return icons;
}

bool& IconsLoaded()
{
    static bool loaded = false;
    return loaded;
}

}  // namespace

void LoadCachedIcons()
{
    if (IconsLoaded()) return;
    // Set before the loading, so the icons are loaded in one go and not tried again, whatever the
    // outcome.
    IconsLoaded() = true;
    for (size_t i = 0; i < kCachedIcons.size(); ++i)
        CachedIcons()[i].LoadIcon(kTBUIPluginID, RsrcID(kCachedIcons[i]), kTrue, kFalse);
}

void DrawIcon(IGraphicsContext* context, eIcon icon, int32 x, int32 y)
{
    if (!context) return;
    const PMRect square = ToSys(PMRect(x, y, x + 16, y + 16));
    const auto cached = std::find(kCachedIcons.begin(), kCachedIcons.end(), icon);
    if (cached != kCachedIcons.end()) {
        CachedIcons()[static_cast<size_t>(cached - kCachedIcons.begin())].Draw(context->GetViewPort(), square);
        return;
    }
    PNGIcon once;
    once.LoadIcon(kTBUIPluginID, RsrcID(icon), kTrue, kFalse);
    once.Draw(context->GetViewPort(), square);
}

InterfacePtr<ITBUIInterfaceColors> QueryPalette(const IPMUnknown* owner)
{
    InterfacePtr<ITBUIInterfaceColors> palette(owner, IID_ITBUIINTERFACECOLORS);
    // The session's colours stand in when the owner has none; the result can still be null, which
    // callers check.
    if (!palette) palette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    return palette;
}

// Swaps unit for unit, so the length stays the same. DrawCellText uses the result to tell whether
// a tab was left.
bool ReplaceCharacter(PMString& text, char16_t from, char16_t to)
{
    bool replaced = false;
    for (char16_t& unit : text.Units()) {
        if (unit != from) continue;
        unit = to;
        replaced = true;
    }
    return replaced;
}

void ShowControlCharacters(PMString& text)
{
    ReplaceCharacter(text, u'\r', kPilcrow);
    ReplaceCharacter(text, u'\n', kNotSign);
    ReplaceCharacter(text, u'\t', kTabMark);
}

}  // namespace TBUIRenderSupport
