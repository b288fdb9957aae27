#pragma once
// Base of cursor providers: the default cursor, asked again as the mouse moves.

#include "objectmodel/CPMUnknown.h"
#include "ui/ICursorProvider.h"

class CCursorProvider : public CPMUnknown<ICursorProvider> {
public:
    explicit CCursorProvider(IPMUnknown* boss) : CPMUnknown<ICursorProvider>(boss) {}

    CursorSpec GetCursor(IPMUnknown*, const PMPoint&, uint32) override { return kDefaultCursor; }
    int32 UpdateCursorOnMouseMove() override { return 1; }
};
