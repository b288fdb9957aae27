#pragma once
// A product template: what the update pass asks of it. Created as a new object of its
// class; a host without the product templates has no such class, and creating it fails.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchy;
class ITableModel;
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

    // Fills every field specifier in the table's cells that names a tabular cell with that
    // cell's content from the wrapper's tabular data, adding no row or column: the number of
    // specifiers filled. A template without tables fills none.
    virtual int32 PopulateTableNoExpansion(ITableModel*, ITBProductGroupWrapper*, int16 /*collapse*/, int16 /*merge*/,
                                           void* /*attributes*/)
    {
        return 0;
    }
    // Widens the table by `copies` copies of its body columns (those after the
    // `headerColumns` left header columns) at its end: 0, or the error code of a failed copy.
    // A template without tables changes nothing and answers 1.
    virtual ErrorCode CreateMatrixTable2(ITableModel*, int32 /*copies*/, int16 /*headerColumns*/) { return 1; }
};

inline ErrorCode ITBProductStyle::PopulateAndApplyPaginationRules(PMString& message)
{
    message = PMString("Populating a product template is not available yet.", PMString::kDontTranslateDuringCall);
    return 1;
}
