#pragma once
// The cursor over the record panel's table: the left-right resize cursor within reach of the
// divider of the name column (wherever a drag has put it), the default cursor elsewhere.

#include "ui/CCursorProvider.h"

class TBUIRecordPanelCursorProvider : public CCursorProvider {
public:
    static constexpr CursorSpec kResizeCursor{278, PluginID{0x16401}};

    explicit TBUIRecordPanelCursorProvider(IPMUnknown* boss) : CCursorProvider(boss) {}

    CursorSpec GetCursor(IPMUnknown* widget, const PMPoint& globalLocation, uint32 modifiers) override;
};
