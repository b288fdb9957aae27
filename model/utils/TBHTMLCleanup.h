#pragma once
// The clean-up parse of HTML text (HTML5 parsing with Gumbo): the body is written back
// with its tags as text, the character data cleaned by the HTML white-space rules and the
// comments kept, then paragraph and line breaks are placed as the text styling places
// them when it inserts HTML. No option flags: white space is never preserved.

#include <string>

class TBHTMLCleanup {
public:
    TBHTMLCleanup() = delete;

    // False, with `out` untouched, when the text gives no parse or no body element.
    static bool ParseForCleanup(const std::u16string& html, std::u16string& out);
};
