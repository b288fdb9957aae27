#pragma once
// A product template: what the update pass asks of it. Created as a new object of its
// class; a host without the product templates has no such class, and creating it fails.

#include "base/BaseTypes.h"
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
};
