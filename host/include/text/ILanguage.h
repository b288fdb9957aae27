#pragma once
// A language text can be set in. Sorting, hyphenation and spelling follow its ICU locale;
// its typographer's quotes are those of that locale.

#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <array>

class ILanguage : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILANGUAGE;

    // The ICU locale name, such as "de_DE" or "sv_SE"; empty for the root locale.
    virtual PMString GetICULocaleName() const = 0;
    // The name lists show, such as "German".
    virtual PMString GetName() const = 0;
    // Opening and closing single quote, then opening and closing double quote.
    virtual std::array<textchar, 4> GetQuotes() const = 0;
    // Whether the other language is this one (same name and locale).
    virtual bool16 IsSameLanguage(const ILanguage* other) const = 0;
};
