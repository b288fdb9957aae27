#pragma once
// Taking over the links the other vendor's catalogue plug-in left in a document, on the
// utility boss: bracketed text links become field marker pairs, record runs record markers
// tied to a formatting rule, linked page items tagged frames, all for one project. The user
// is asked once, at the first link there is to convert; "No" leaves the document as it was.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class PMString;
class UIDRef;

class ITBForeignLinkMigration : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFOREIGNLINKMIGRATION;

    // The whole run, in one command sequence; a non-zero `allLayers` takes in every layer,
    // else only the active one. The run's own errors are shown to the user; a fault it did
    // not foresee undoes its conversions and goes on to the caller as an internal TBError.
    virtual void MigrateLinks(const UIDRef& document, const PMString& projectName, int16 allLayers) const = 0;
};
