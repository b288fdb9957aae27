#pragma once
// HTML field content read by the HTML text parser, on the utility boss
// (Utils<ITBHTMLTextUtils>), for the subsystems before HTML text. Stateless.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBHTMLTable;
class PMString;
class WideString;

class ITBHTMLTextUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBHTMLTEXTUTILS;

    // The first top-level table of the content (document order) as a table model whose
    // cells hold their content as cleaned HTML, laid out in at most `maxRows` by
    // `maxColumns` (spans included): one reference for the caller in `table`, nil when the
    // content holds no table; `cut` tells whether cells past the limits were left out.
    // `htmlFlags` are a field's text options' HTML flags. False, with the parser's text of
    // failure in `error` and `table` nil, when the content cannot be parsed.
    virtual bool16 ParseFirstHTMLTable(const WideString& html, int32 htmlFlags, int32 maxRows, int32 maxColumns,
                                       ITBHTMLTable*& table, bool16& cut, PMString& error) const = 0;
};
