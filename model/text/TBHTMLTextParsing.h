#pragma once
// HTML text parsed by the HTML text fragment for the general utility service: clean-up of
// HTML field content and the rows and columns of HTML tables.

#include "ITBHTMLTextParsing.h"

#include "objectmodel/CPMUnknown.h"

class TBHTMLTextParsing : public CPMUnknown<ITBHTMLTextParsing> {
public:
    explicit TBHTMLTextParsing(IPMUnknown* boss) : CPMUnknown<ITBHTMLTextParsing>(boss) {}

    // The HTML re-serialised from its parsed body: text cleaned by the HTML white-space
    // rules, comments kept, a carriage return at the edges of headings, paragraphs, lists
    // and list items (none trailing behind nothing but tags) and a line feed after each
    // br start tag. Empty when the text cannot be parsed.
    static void CleanUp(PMString& text);

    void CleanUpHTML(PMString& text) const override;
    bool16 ParseForTABLE(const WideString& html, int& columns, int& rows) const override;
};
