#pragma once
// A product template: what the update pass asks of it. Created as a new object of its
// class; a host without the product templates has no such class, and creating it fails.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchy;
class ITBProductGroupWrapper;
class PMString;

// Kept beside the interface until the product templates name them with their other IDs.
constexpr PMIID IID_ITBPRODUCTSTYLE{0x53539};    // a product template
constexpr ClassID kTBProductStyleBoss{0x53580};  // the product template object

class ITBProductStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPRODUCTSTYLE;

    // The kind of table a template builds; its values are the templates' own.
    enum eTableType : int32 {};

    // Applies the template's post-pagination rules of the frame, for the wrapper's record
    // when there is one; `message`, when given, receives a failure's text.
    virtual void ApplyPostPaginationRules(IHierarchy* frame, ITBProductGroupWrapper* wrapper, PMString* message) = 0;

    // Prepares the template over `items` for the wrapper's product; `usage` says where the
    // items are placed (4: into a frame, as an imported snippet), `processFlags` what is to
    // be done with them. A template that only applies post-pagination rules takes no items.
    virtual void Initialise(const UIDList&, ITBProductGroupWrapper*, int32 /*usage*/, int32 /*processFlags*/,
                            int16 /*flag*/, int32 /*mergeType*/)
    {
    }
    // Fills the items with the wrapper's data and applies the template's pagination rules;
    // 0, or an error code with `message` saying why.
    virtual ErrorCode PopulateAndApplyPaginationRules(PMString& message);
    // The page items that make up the populated product.
    virtual UIDList GetUIDList() const { return UIDList(); }
};

inline ErrorCode ITBProductStyle::PopulateAndApplyPaginationRules(PMString& message)
{
    message = PMString("Populating a product template is not available yet.", PMString::kDontTranslateDuringCall);
    return 1;
}
