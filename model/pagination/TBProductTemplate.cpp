#include "TBProductTemplate.h"

#include "ITBProductGroupWrapper.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBProductStyle.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBProductTemplate, kTBProductTemplateImpl)

TBProductTemplate::TBProductTemplate(IPMUnknown* boss) : CPMUnknown<ITBProductStyle>(boss) {}

TBProductTemplate::~TBProductTemplate()
{
    if (fWrapper) fWrapper->Release();
}

void TBProductTemplate::ApplyPostPaginationRules(IHierarchy*, ITBProductGroupWrapper*, PMString*) {}

void TBProductTemplate::Initialise(const UIDList& items, ITBProductGroupWrapper* wrapper, int32, int32, int16, int32)
{
    fItems = items;
    if (wrapper) wrapper->AddRef();
    if (fWrapper) fWrapper->Release();
    fWrapper = wrapper;
}

ErrorCode TBProductTemplate::PopulateAndApplyPaginationRules(PMString& message)
{
    Utils<ITBUtils> utils;
    if (fItems.IsEmpty() || !fWrapper || !utils) {
        message = PMString("The product template has no items or no product to fill them with.",
                           PMString::kDontTranslateDuringCall);
        return 1;
    }
    CmdUtils::SequenceContext sequence;
    TBUpdateDocumentTagProcessor processor(fWrapper, nullptr);
    const ErrorCode updated = utils->DoTagProcessor(fItems, &processor, kFalse);
    if (updated != kSuccess) return updated;
    // The template's own placeholders: specifiers that name a field of the product.
    TBPopulateFieldSpecProcessor specifiers(fWrapper, 1);
    return utils->DoTagProcessor(fItems, &specifiers, kFalse);
}

int32 TBProductTemplate::PopulateTableNoExpansion(ITableModel* table, ITBProductGroupWrapper* wrapper, int16 collapse,
                                                  int16 merge, void* attributes)
{
    return TBProductStyle().PopulateTableNoExpansion(table, wrapper, collapse, merge, attributes);
}

ErrorCode TBProductTemplate::CreateMatrixTable2(ITableModel* table, int32 copies, int16 headerColumns)
{
    return TBProductStyle().CreateMatrixTable2(table, copies, headerColumns);
}
