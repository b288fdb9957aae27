#pragma once
// A key as events name it: a character key by its character, the other keys by the
// constants below (above the characters' range).

#include "base/BaseTypes.h"

#include <string>

class VirtualKey {
public:
    constexpr VirtualKey() = default;
    constexpr explicit VirtualKey(uint32 code) : fCode(code) {}

    constexpr uint32 GetCode() const { return fCode; }
    constexpr bool IsValid() const { return fCode != 0; }
    // A character key: the character it types.
    constexpr bool IsCharacter() const { return fCode >= 0x20 && fCode < 0x110000; }
    constexpr bool operator==(const VirtualKey&) const = default;

    // The key's name as scripts write it ("Return", "Tab", ...; a character as itself).
    std::string GetName() const;
    // The key a name stands for; an invalid key for an unknown name.
    static VirtualKey FromName(const std::string& name);

private:
    uint32 fCode = 0;
};

constexpr VirtualKey kVirtualReturnKey{0x110001};
constexpr VirtualKey kVirtualEnterKey{0x110002};
constexpr VirtualKey kVirtualTabKey{0x110003};
constexpr VirtualKey kVirtualBackspaceKey{0x110004};
constexpr VirtualKey kVirtualDeleteKey{0x110005};
constexpr VirtualKey kVirtualEscapeKey{0x110006};
constexpr VirtualKey kVirtualHomeKey{0x110007};
constexpr VirtualKey kVirtualEndKey{0x110008};
constexpr VirtualKey kVirtualUpArrowKey{0x110009};
constexpr VirtualKey kVirtualDownArrowKey{0x11000A};
constexpr VirtualKey kVirtualLeftArrowKey{0x11000B};
constexpr VirtualKey kVirtualRightArrowKey{0x11000C};
constexpr VirtualKey kVirtualPageUpKey{0x11000D};
constexpr VirtualKey kVirtualPageDownKey{0x11000E};
