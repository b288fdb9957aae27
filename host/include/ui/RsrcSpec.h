#pragma once
// Names a resource of a plug-in: the locale, the plug-in, the resource kind and its ID.

#include "objectmodel/IDs.h"

#include <string>

// The resource kind of widget trees, the four characters 'VIEW'.
constexpr uint32 kViewRsrcType = 0x56494557;

struct RsrcSpec {
    std::string fLocale;  // empty: the user interface's locale
    PluginID fPlugin;
    uint32 fType = kViewRsrcType;
    RsrcID fID;

    RsrcSpec() = default;
    RsrcSpec(std::string locale, PluginID plugin, uint32 type, RsrcID id)
        : fLocale(std::move(locale)), fPlugin(plugin), fType(type), fID(id)
    {
    }
    // "'VIEW' 480 of plug-in 0x8cc00 (en_US)", for messages.
    std::string Describe() const;
};
