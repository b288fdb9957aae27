#include "TBTagUtils.h"

#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBTagUtils, kTBTagUtilsImpl)

TBTagUtils::TBTagUtils(IPMUnknown* boss) : CPMUnknown<ITBTagUtils>(boss) {}

bool TBTagUtils::IsUsableDocument(const UIDRef& document)
{
    return document.GetDataBase() != nullptr && document.GetUID() != kInvalidUID;
}
