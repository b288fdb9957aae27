#pragma once
// The widgets a widget holds, in order: later ones lie on top of earlier ones. The panel
// keeps one reference to each and is its widget parent; removing a widget lets it go.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IControlView;

class IPanelControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELCONTROLDATA;
    // As many levels as any tree has.
    static constexpr int32 kSearchAllLevels = 9999;

    virtual int32 Length() const = 0;
    // The widget at `index` (borrowed), or null.
    virtual IControlView* GetWidget(int32 index) const = 0;
    virtual int32 GetIndex(const IControlView* widget) const = 0;
    // Adds at `position` (-1: at the end). A widget already held by another panel is taken
    // out of it first; adding a panel to itself or to a widget it holds is refused (false).
    virtual bool16 AddWidget(IControlView* widget, int32 position = -1, bool16 invalidate = kTrue) = 0;
    virtual void RemoveWidget(int32 index, bool16 invalidate = kTrue) = 0;
    virtual void RemoveWidget(IControlView* widget, bool16 invalidate = kTrue) = 0;
    virtual void ReleaseAll(bool16 invalidate = kTrue) = 0;
    // The first widget with `id` among the held widgets and theirs, `depth` levels down
    // (1: the held widgets only), each widget before the ones it holds; borrowed, or null.
    virtual IControlView* FindWidget(const WidgetID& id, int32 depth = kSearchAllLevels) const = 0;
};
