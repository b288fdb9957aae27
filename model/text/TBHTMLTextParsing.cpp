/*
 * Passes HTML text to a TBHTMLTextFragment made for the one call and hands back its result, so no
 * parse state is kept between calls.
 */
#include "TBHTMLTextParsing.h"

#include "TBHTMLTextFragment.h"

#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/InterfaceFactory.h"

void TBHTMLTextParsing::CleanUp(PMString& text)
{
    TBHTMLTextFragment fragment(0);
    text.Units() = fragment.ParseForCleanup(WideString(text)) ? fragment.GetText().Units() : std::u16string();
}

void TBHTMLTextParsing::CleanUpHTML(PMString& text) const
{
    CleanUp(text);
}

bool16 TBHTMLTextParsing::ParseForTABLE(const WideString& html, int& columns, int& rows) const
{
    TBHTMLTextFragment fragment(0);
    int32 foundColumns = 0;
    int32 foundRows = 0;
    const bool16 found = fragment.ParseForTABLE(html, foundColumns, foundRows);
    // Both outputs are written even when no table is found.
    columns = foundColumns;
    rows = foundRows;
    return found;
}

REGISTER_IMPLEMENTATION(TBHTMLTextParsing, kTBHTMLTextParsingImpl)
