#pragma once
// HTML text parsed as the HTML text fragments parse it, for the general utility service (on
// the utility boss): the clean-up of HTML field content and the measuring of HTML tables.
// Neither throws.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class PMString;
class WideString;

class ITBHTMLTextParsing : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBHTMLTEXTPARSING;

    // The HTML re-serialised from its parsed body in clean-up mode; empty when the text
    // cannot be parsed.
    virtual void CleanUpHTML(PMString& text) const = 0;
    // Rows and widest row of the top-level tables of `html`; false with both 0 without a
    // table.
    virtual bool16 ParseForTABLE(const WideString& html, int& columns, int& rows) const = 0;
};
