/*
 * Fills the items in two passes over the same list, both through DoTagProcessor: the document
 * update first, then the field specifiers. The second pass runs only if the first succeeded, and
 * its result becomes the result of the call.
 */
#include "TBProductTemplate.h"

#include "ITBProductGroupWrapper.h"
#include "ITBUtils.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "base/PMString.h"
#include "objectmodel/Utils.h"

ErrorCode TBProductTemplate::Populate(const UIDList& items, ITBProductGroupWrapper* product, PMString& message)
{
    Utils<ITBUtils> utils;
    // A missing ITBUtils gives the same code and message.
    if (items.IsEmpty() || !product || !utils) {
        message = PMString("The product template has no items or no product to fill them with.",
                           PMString::kDontTranslateDuringCall);
        return 1;
    }
    TBUpdateDocumentTagProcessor processor(product, nullptr);
    const ErrorCode updated = utils->DoTagProcessor(items, &processor, kFalse);
    if (updated != kSuccess) return updated;
    // The template's own placeholders: specifiers that name a field of the product.
    TBPopulateFieldSpecProcessor specifiers(product, 1);
    return utils->DoTagProcessor(items, &specifiers, kFalse);
}
