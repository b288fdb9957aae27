#pragma once
// The product template object (ITBProductStyle) as far as placing a snippet into a frame
// needs it: the snippet's items filled from the wrapper's product the way a document update
// fills them. The template's own pagination rules, tables and fitting belong to the product
// templates and the pagination module: without them there are no rules to apply.

#include "ITBProductStyle.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

class TBProductTemplate : public CPMUnknown<ITBProductStyle> {
public:
    explicit TBProductTemplate(IPMUnknown* boss);
    ~TBProductTemplate() override;

    // Without the pagination module there are no post-pagination rules: nothing is done.
    void ApplyPostPaginationRules(IHierarchy* frame, ITBProductGroupWrapper* wrapper, PMString* message) override;
    void Initialise(const UIDList& items, ITBProductGroupWrapper* wrapper, int32 usage, int32 processFlags,
                    int16 flag, int32 mergeType) override;
    // The items' tagged frames and field markers filled from the wrapper's product; 1 with
    // `message` when there are no items or no wrapper.
    ErrorCode PopulateAndApplyPaginationRules(PMString& message) override;
    UIDList GetUIDList() const override { return fItems; }
    // The tables' operations are the product style's (TBProductStyle).
    int32 PopulateTableNoExpansion(ITableModel* table, ITBProductGroupWrapper* wrapper, int16 collapse, int16 merge,
                                   void* attributes) override;
    ErrorCode CreateMatrixTable2(ITableModel* table, int32 copies, int16 headerColumns) override;

private:
    UIDList fItems;
    ITBProductGroupWrapper* fWrapper = nullptr;  // one reference
};
