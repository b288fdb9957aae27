#pragma once
// The wide string of the other vendor's catalogue data: a WideString whose own operation
// strips spaces, as that data's keys were compared. Only U+0020 counts as a space.

#include "base/WideString.h"

class WWString : public WideString {
public:
    enum WhitespaceType : int32 {
        kLeadingWhitespace = 0,
        kTrailingWhitespace = 1,
        kLeadingAndTrailingWhitespace = 2,
        kAllWhitespace = 3,
    };

    using WideString::WideString;
    WWString() = default;
    explicit WWString(const WideString& text) : WideString(text) {}

    void StripWhiteSpace(WhitespaceType kind);
};

// The empty string a failed lookup answers.
extern const WWString kNullWWString;
