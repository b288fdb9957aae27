#include "ui/IEvent.h"

#include "user/ModifierKeys.h"

#include <array>
#include <cstdio>

namespace {

struct NamedKey {
    VirtualKey fKey;
    const char* fName;
};

constexpr std::array<NamedKey, 14> kNamedKeys{{
    {kVirtualReturnKey, "Return"},
    {kVirtualEnterKey, "Enter"},
    {kVirtualTabKey, "Tab"},
    {kVirtualBackspaceKey, "Backspace"},
    {kVirtualDeleteKey, "Delete"},
    {kVirtualEscapeKey, "Escape"},
    {kVirtualHomeKey, "Home"},
    {kVirtualEndKey, "End"},
    {kVirtualUpArrowKey, "Up"},
    {kVirtualDownArrowKey, "Down"},
    {kVirtualLeftArrowKey, "Left"},
    {kVirtualRightArrowKey, "Right"},
    {kVirtualPageUpKey, "PageUp"},
    {kVirtualPageDownKey, "PageDown"},
}};

}  // namespace

std::string VirtualKey::GetName() const
{
    for (const NamedKey& named : kNamedKeys)
        if (named.fKey == *this) return named.fName;
    if (!IsCharacter()) return "none";
    // The character in UTF-8.
    std::string name;
    const uint32 c = fCode;
    if (c < 0x80) {
        name += static_cast<char>(c);
    } else if (c < 0x800) {
        name += static_cast<char>(0xC0 | (c >> 6));
        name += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        name += static_cast<char>(0xE0 | (c >> 12));
        name += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        name += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        name += static_cast<char>(0xF0 | (c >> 18));
        name += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        name += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        name += static_cast<char>(0x80 | (c & 0x3F));
    }
    return name;
}

VirtualKey VirtualKey::FromName(const std::string& name)
{
    for (const NamedKey& named : kNamedKeys)
        if (name == named.fName) return named.fKey;
    if (name == "Space") return VirtualKey(' ');
    if (name.size() == 1 && static_cast<unsigned char>(name[0]) >= 0x20 && static_cast<unsigned char>(name[0]) < 0x7F)
        return VirtualKey(static_cast<uint32>(name[0]));
    return VirtualKey();
}

bool16 IEvent::ShiftKeyDown() const
{
    return (GetModifiers() & ModifierKeys::kShift) != 0;
}

bool16 IEvent::OptionAltKeyDown() const
{
    return (GetModifiers() & ModifierKeys::kOptionAlt) != 0;
}

bool16 IEvent::CommandKeyDown() const
{
    return (GetModifiers() & ModifierKeys::kCommand) != 0;
}

bool16 IEvent::ControlKeyDown() const
{
    return (GetModifiers() & ModifierKeys::kControl) != 0;
}

const char* IEvent::GetTypeName() const
{
    switch (GetType()) {
        case kLButtonDn:
            return "lbutton-down";
        case kLButtonUp:
            return "lbutton-up";
        case kRButtonDn:
            return "rbutton-down";
        case kRButtonUp:
            return "rbutton-up";
        case kButtonDblClk:
            return "double-click";
        case kButtonTrplClk:
            return "triple-click";
        case kMouseMove:
            return "mouse-move";
        case kMouseWheel:
            return "mouse-wheel";
        case kKeyDown:
            return "key-down";
        case kKeyUp:
            return "key-up";
    }
    return "event";
}

HostEvent HostEvent::Mouse(EventType type, const PMPoint& where, uint32 modifiers, int32 clickCount)
{
    HostEvent event;
    event.fType = type;
    event.fWhere = where;
    event.fModifiers = modifiers;
    event.fClickCount = type == kButtonDblClk ? 2 : type == kButtonTrplClk ? 3 : clickCount;
    return event;
}

HostEvent HostEvent::Wheel(const PMPoint& where, const PMPoint& lines, const PMPoint& precise, uint32 modifiers)
{
    HostEvent event;
    event.fType = kMouseWheel;
    event.fWhere = where;
    event.fModifiers = modifiers;
    event.fLines = lines;
    event.fPrecise = precise;
    return event;
}

HostEvent HostEvent::Key(EventType type, VirtualKey key, uint32 modifiers)
{
    HostEvent event;
    event.fType = type;
    event.fKey = key;
    event.fModifiers = modifiers;
    return event;
}

bool16 HostEvent::LeftButtonDown() const
{
    return fType == kLButtonDn || fType == kButtonDblClk || fType == kButtonTrplClk;
}

bool16 HostEvent::RightButtonDown() const
{
    return fType == kRButtonDn;
}

UTF32TextChar HostEvent::GetChar() const
{
    return fKey.IsCharacter() ? static_cast<UTF32TextChar>(fKey.GetCode()) : 0;
}
