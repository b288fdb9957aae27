#pragma once
// A language text can be set in. Sorting, hyphenation and spelling follow its ICU locale.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ILanguage : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILANGUAGE;

    // The ICU locale name, such as "de_DE" or "sv_SE"; empty for the root locale.
    virtual PMString GetICULocaleName() const = 0;
};
