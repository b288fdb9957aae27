#pragma once
// A document layer's settings; its items live in the spread layers that name it.

#include "base/PMReal.h"
#include "base/PMString.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class IDocumentLayer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTLAYER;

    virtual PMString GetName() const = 0;
    virtual bool16 IsVisible() const = 0;
    virtual bool16 IsLocked() const = 0;
    // The UI colour the layer's items are outlined in (LayerColorUtils below).
    virtual int32 GetUIColor() const = 0;
    // A layer that does not print (its items still show), and a layer of guides only.
    virtual bool16 IsPrintable() const = 0;
    virtual bool16 IsGuideLayer() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetName(const PMString& name) = 0;
    virtual void SetVisible(bool16 visible) = 0;
    virtual void SetLocked(bool16 locked) = 0;
    virtual void SetUIColor(int32 color) = 0;
    virtual void SetPrintable(bool16 printable) = 0;
    virtual void SetGuideLayer(bool16 guides) = 0;
};

namespace LayerColorUtils {
// New layers take the UI colours 0, 1, 2, ... in turn, from the first again after the last.
int32 GetUIColorCount();
// Red, green and blue of the UI colour, each 0 to 1; false (and `rgb` empty) for none.
bool16 GetRGB(int32 color, std::vector<PMReal>& rgb);
}  // namespace LayerColorUtils
