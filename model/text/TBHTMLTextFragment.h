#pragma once
// One piece of HTML field content parsed as HTML5 (Gumbo) and written back as text. Two
// clean-ups: `CleanupHTML` re-serialises the body (tags lower-case, attribute values
// single-quoted, every element closed, "&", "<" and ">" of text and "&" and "'" of values
// as references), as field content is compared with document text;
// `ParseForCleanup` also places paragraph and line breaks as the text styling places them
// when it inserts HTML, and keeps comments. Either way the result is read with `GetText`.

#include "base/BaseTypes.h"
#include "base/WideString.h"

class TBHTMLTextFragment {
public:
    // Option flags of a field's text options.
    enum { kHTMLPreserveWhitespace = 1, kHTMLBodyContentOnly = 2 };

    explicit TBHTMLTextFragment(int32 htmlFlags) : fFlags(htmlFlags) {}

    // False when the text gives no parse or no body element; the text is then the reason
    // ("<<INVALID HTML>>", "<<MISSING BODY NODE>>").
    bool16 CleanupHTML(const WideString& html);
    // False, with the text untouched, when the text gives no parse or no body element.
    // White space is never preserved here.
    bool16 ParseForCleanup(const WideString& html);

    const WideString& GetText() const { return fText; }

private:
    int32 fFlags;
    WideString fText;
};
