#pragma once
// What the stand-in pagination module does once a product template is filled: it walks the
// template's items, each page item before what it holds, and has the template apply what the
// item asks for. A text frame whose story has a rule set is filled through that rule set; a
// frame whose attributes name an object style, swatch fields or a fitting (grow and flow aside)
// gets its own pagination rules for the product's first record; a grow-and-flow frame grows
// down its page,
// and the text it cannot take flows on into a frame of the next page, threaded after it (a page
// added at the document's end when there is none), as often as the text needs. The first step
// that fails stops the walk with its code and text.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"

class ITBPaginationUtils;
class ITBProductGroupWrapper;
class ITBProductStyle;
class UIDList;

class PaginationTemplateRules {
public:
    // `pages` adds the pages text flows onto.
    PaginationTemplateRules(ITBProductStyle* style, ITBProductGroupWrapper* product, ITBPaginationUtils* pages)
        : fStyle(style), fProduct(product), fPages(pages)
    {
    }

    ErrorCode Apply(const UIDList& items, PMString& error);

    // The most frames one grow-and-flow frame's text flows into; text beyond them is reported.
    static constexpr int32 kMostFlowFrames = 64;

private:
    ErrorCode ApplyToItem(const UIDRef& item, PMString& error);
    ErrorCode GrowAndFlow(const UIDRef& frame, PMString& error);
    // A text frame of the page after `frame`'s, threaded after it: its column across the page
    // where `frame` stands, from the top margin to the bottom one.
    UIDRef FlowOn(const UIDRef& frame, PMString& error);

    ITBProductStyle* fStyle;
    ITBProductGroupWrapper* fProduct;
    ITBPaginationUtils* fPages;
};
