#pragma once
// A master spread's name: a short prefix that page strings of its pages show ("A") and a
// base name ("Master"); together "A-Master".

#include "base/PMString.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMasterSpread : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERSPREAD;

    virtual PMString GetPrefix() const = 0;
    virtual PMString GetBaseName() const = 0;
    virtual PMString GetName() const = 0;  // prefix, "-", base name

    // Changes (inside commands: journaled for undo).
    virtual void SetName(const PMString& prefix, const PMString& baseName) = 0;
};
