#pragma once
// Filling a product template's items from a product: its tagged frames and field markers the
// way a document update fills them, then the specifiers that name a field of the product.

#include "base/BaseTypes.h"
#include "base/UID.h"

class ITBProductGroupWrapper;
class PMString;

class TBProductTemplate {
public:
    // 0, or the error code with `message` saying why; 1 when there are no items or no product.
    static ErrorCode Populate(const UIDList& items, ITBProductGroupWrapper* product, PMString& message);
};
