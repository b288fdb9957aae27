#pragma once
// A product template: the page items that pagination places once per product or group and
// then fills with that product's data. Created as a new object of its class; a host without
// the product templates has no such class, and creating it fails.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchy;
class ITableModel;
class ITextModel;
class ITBPaginationPageItemAttributes;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class PMString;
class UIDRef;

// Kept beside the interface until the product templates name them with their other IDs.
constexpr PMIID IID_ITBPRODUCTSTYLE{0x53539};    // a product template
constexpr ClassID kTBProductStyleBoss{0x53580};  // the product template object

class ITBProductStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPRODUCTSTYLE;

    // The kind of table a template builds; its values are the templates' own.
    enum eTableType : int32 {};
    // Where the items are placed: 0 the run undoes itself on failure, 1 in the caller's
    // command sequence, 2 also without releasing anchored objects, 5 without position codes
    // on the top-level items; other values behave as 1.
    using eUsageContext = int32;
    // 0x1 conditional text, 0x2 rule boxes keep their record sets, 0x10 the placed rules are
    // updated after the walk, 0x20 every placed rule is updated.
    using eProcessFlags = int32;
    using eMergeType = int32;
    using eRemoveType = int32;

    // Prepares the template over `items` for the product (which must not be nil).
    virtual void Initialise(const UIDList& items, ITBProductGroupWrapper* product, eUsageContext context,
                            eProcessFlags flags, bool16 growAndFlow, eMergeType mergeType)
    {
    }
    // Prepares the template over `items` without a product.
    virtual void Initialise(const UIDList& items, eUsageContext context) {}
    virtual void SetApplyPositionCodes(bool16) {}
    virtual void SetNoExpansion(bool16) {}
    // No rule is applied after pagination: true.
    virtual bool16 ApplyPostPaginationRules(IHierarchy* item, ITBProductGroupWrapper* product, PMString* error) = 0;
    // Fills the items with the product's data and applies the template's pagination rules;
    // 0, or an error code with `error` (when given) saying why.
    virtual ErrorCode PopulateAndApplyPaginationRules(PMString* error);
    // Fills a range of text outside any template with the product's data; false with
    // `error` on failure, the document as before.
    virtual bool16 PopulateTextRange(ITextModel* model, int32 start, int32 length, PMString* error);
    // The page items that make up the populated product.
    virtual UIDList GetUIDList() const { return UIDList(); }
    // Grows the text frame down to its page's bottom (within the template's depths) until its
    // text fits, `overset` telling whether text is still left over and `full` whether the frame
    // shows none at all: true when fitted, false with `error` saying why. Where the text left
    // over goes is the caller's (the pagination module's) to decide.
    virtual bool16 ProcessGrowAndFlow(const UIDRef&, bool16& overset, bool16& full, eMergeType, PMString& error,
                                      ITBProductGroupWrapper*)
    {
        error = NotAvailable("ProcessGrowAndFlow");
        return kFalse;
    }
    // The operations below without a result do nothing in a template that lacks them.
    // The template items the product needs; changes nothing.
    virtual void GetBoxesToCopy(ITBProductGroupWrapper* product, UIDList& boxes) {}
    // Removes the paragraphs of the range whose fields came out empty; false when a deletion
    // failed.
    virtual bool16 RemoveEmptyFieldParas(ITextModel*, int32 start, int32 length, eRemoveType) { return kFalse; }
    // The frame's own pagination rules for the record: the object style and swatches its
    // fields name, and its fitting. 0, or the error code with `error` (when given) saying why;
    // what was applied before a failure stays for the caller's sequence to take back.
    virtual ErrorCode ApplyTarnolyPaginationRules(const UIDRef&, ITBProject*, ITBRecord*, PMString* error = nullptr)
    {
        return kSuccess;
    }
    // Fills the text frame's story through the rule set applied to it, with the wrapper's
    // records: 0 (also for a frame without text or rule set), or the rule set's error code
    // with `error` (when given) its message.
    virtual ErrorCode ProcessHierarchy_ApplyRuleSet(IHierarchy*, ITBProductGroupWrapper*, PMString* error = nullptr)
    {
        return kSuccess;
    }
    // Widens the table by `copies` copies of its body columns (those after the
    // `headerColumns` left header columns) at its end: 0, or the error code of a failed copy.
    // A template without tables changes nothing and answers 1.
    virtual ErrorCode CreateMatrixTable2(ITableModel*, int32 /*copies*/, bool16 /*headerColumns*/) { return 1; }
    virtual void ReleaseAnchorsWalkHierarchy(IHierarchy*) {}
    virtual ErrorCode ReleaseAnchoredObjects(PMString* error);
    virtual void DoUngroup(const UIDRef&) {}
    virtual bool16 HasKeepWithNextOverride() { return kFalse; }
    // Fills the table where it stands, adding no row or column: 1, or 0 when a section's
    // population failed. A template never initialised fills only the specifiers that name a
    // tabular cell, with that cell's content from the product's tabular data (1 when it
    // filled any). A template without tables fills none.
    virtual int32 PopulateTableNoExpansion(ITableModel*, ITBProductGroupWrapper*, bool16 /*collapse*/, bool16 /*merge*/,
                                           ITBPaginationPageItemAttributes*)
    {
        return 0;
    }
    virtual eProcessFlags GetProcessFlags() { return 0; }
    virtual ~ITBProductStyle() = default;
    // Replaces the template's item list.
    virtual void SetUIDList(const UIDList&) {}

protected:
    // What a template without the operation answers: the failure, named.
    static PMString NotAvailable(const char* operation)
    {
        PMString text("TBProductStyle::", PMString::kDontTranslateDuringCall);
        text.Append(operation);
        text.Append(" is not available yet.");
        return text;
    }
};

inline ErrorCode ITBProductStyle::PopulateAndApplyPaginationRules(PMString* error)
{
    if (error) *error = NotAvailable("PopulateAndApplyPaginationRules");
    return 1;
}
inline bool16 ITBProductStyle::PopulateTextRange(ITextModel*, int32, int32, PMString* error)
{
    if (error) *error = NotAvailable("PopulateTextRange");
    return kFalse;
}
inline ErrorCode ITBProductStyle::ReleaseAnchoredObjects(PMString* error)
{
    if (error) *error = NotAvailable("ReleaseAnchoredObjects");
    return 1;
}
