#pragma once
// An icon of a plug-in's resources: PNG bytes the plug-in declares (IconResource), found
// by plug-in and resource ID; its size is read from the PNG. Icons of host plug-ins that
// have no bytes here are blank squares of their size. Drawing records the icon (no pixels).

#include "base/BaseTypes.h"
#include "base/PMRect.h"
#include "objectmodel/IDs.h"

class IViewPort;

class PNGIcon {
public:
    PNGIcon() = default;

    // False, the icon left empty, when the plug-in declares no such icon or its bytes are
    // not a PNG.
    bool16 LoadIcon(PluginID plugin, RsrcID id, bool16 highResolution = kTrue, bool16 cache = kFalse);
    bool16 IsLoaded() const { return fLoaded; }
    int32 GetWidth() const { return fWidth; }
    int32 GetHeight() const { return fHeight; }

    // Records the icon into `frame`; a disabled icon draws dimmed. An empty icon draws
    // nothing and records "missing icon".
    void Draw(IViewPort* viewPort, const PMRect& frame, bool16 highlighted = kFalse, bool16 enabled = kTrue) const;

private:
    PluginID fPlugin;
    RsrcID fID;
    int32 fWidth = 0;
    int32 fHeight = 0;
    bool16 fLoaded = kFalse;
};

// The platform's rectangle is ours.
inline PMRect ToSys(const PMRect& rect)
{
    return rect;
}
