#pragma once
// Text-editing preferences of a workspace (the session's, and each document's own copy):
// whether typed straight quotes become the language's typographer's quotes.

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ITextEditPrefs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTEDITPREFS;

    // On unless the user turned it off.
    virtual bool16 GetSmartQuotes() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetSmartQuotes(bool16 on) = 0;
};
