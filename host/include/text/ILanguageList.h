#pragma once
// The session's languages, on the session workspace: what a text can be set in, each an
// ILanguage with its ICU locale.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/LanguageIDs.h"
#include "text/TextIDs.h"

class ILanguage;

class ILanguageList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILANGUAGELIST;

    virtual int32 CountLanguages() const = 0;
    // One reference for the caller; nil out of range.
    virtual ILanguage* QueryNthLanguage(int32 n) const = 0;
    virtual PMString GetNthLanguageName(int32 n) const = 0;
    // The language of that name (letter case ignored), one reference for the caller; nil
    // when the session has none of that name.
    virtual ILanguage* QueryLanguageByName(const PMString& name) const = 0;
};
