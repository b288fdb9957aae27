#pragma once
// A cursor: its resource ID and the plug-in that owns it (the host's own for host cursors).

#include "objectmodel/IDs.h"

#include <string>

struct CursorSpec {
    int32 fCursorID = 0;
    PluginID fPlugin;

    constexpr bool operator==(const CursorSpec&) const = default;
    // "cursor 370 of 0x1", for records.
    std::string Describe() const;
};

// The arrow the host shows where no widget asks for another.
constexpr CursorSpec kDefaultCursor{0, PluginID{0x1}};
