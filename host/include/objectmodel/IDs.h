#pragma once
// The numeric ID spaces of the object model. The same number is often used at once as
// a class, an interface and an implementation ID, so each space is its own type and a
// number can only be used in the space it was named for.

#include "base/BaseTypes.h"

#include <compare>
#include <functional>

template <class Space>
class IDValue {
public:
    constexpr IDValue() = default;
    constexpr explicit IDValue(uint32 value) : fValue(value) {}
    constexpr uint32 Get() const { return fValue; }
    constexpr bool IsValid() const { return fValue != 0; }
    constexpr bool operator==(const IDValue&) const = default;
    constexpr auto operator<=>(const IDValue&) const = default;

private:
    uint32 fValue = 0;
};

template <class Space>
struct std::hash<IDValue<Space>> {
    size_t operator()(const IDValue<Space>& id) const noexcept { return std::hash<uint32>()(id.Get()); }
};

using ClassID = IDValue<struct ClassIDSpace>;
using PMIID = IDValue<struct InterfaceIDSpace>;
using ImplementationID = IDValue<struct ImplementationIDSpace>;
using PluginID = IDValue<struct PluginIDSpace>;
using ServiceID = IDValue<struct ServiceIDSpace>;
using WidgetID = IDValue<struct WidgetIDSpace>;
using ActionID = IDValue<struct ActionIDSpace>;
// Change messages broadcast by subjects are named in their own space.
using MessageID = IDValue<struct MessageIDSpace>;
// Resource IDs inside one plug-in's resources (string tables, views, error tables).
using RsrcID = IDValue<struct RsrcIDSpace>;

constexpr ClassID kInvalidClass{0};
constexpr PMIID kInvalidInterfaceID{0};
constexpr ImplementationID kInvalidImpl{0};
constexpr PluginID kInvalidPlugin{0};
constexpr ServiceID kInvalidService{0};
