#pragma once
// The cursor over a data source panel's table: the column-resize cursor where a press
// would resize a column, fix the leading columns (the add modifier on the first column's
// left edge while none is fixed) or resize a cell component; the sort cursor of the
// direction over the header of a column the view sorts by; the default elsewhere and
// whenever something it asks is missing. Nothing is kept between two questions.

#include "ui/CCursorProvider.h"

class TBUITableCursorProvider : public CCursorProvider {
public:
    static constexpr CursorSpec kResizeCursor{278, PluginID{0x16401}};
    static constexpr CursorSpec kSortedAscendingCursor{147, PluginID{0x8cc00}};
    static constexpr CursorSpec kSortedDescendingCursor{146, PluginID{0x8cc00}};

    explicit TBUITableCursorProvider(IPMUnknown* boss) : CCursorProvider(boss) {}

    CursorSpec GetCursor(IPMUnknown* widget, const PMPoint& globalLocation, uint32 modifiers) override;
};
