#pragma once
// The URL a page item links to as a hyperlink source; empty when it links nowhere.

#include "base/PMString.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPageItemHyperlink : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMHYPERLINK;

    virtual const PMString& GetURL() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetURL(const PMString& url) = 0;
};
