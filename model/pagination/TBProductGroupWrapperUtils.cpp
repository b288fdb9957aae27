#include "TBProductGroupWrapperUtils.h"

#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"

ITBProductGroupWrapper* TBProductGroupWrapperUtils::FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                                                   const PMString& fieldName)
{
    if (!wrapper) return nullptr;
    if (wrapper->GetType() == ITBProductGroupWrapper::kRecordWrapper) {
        ITBRecord* record = wrapper->GetRecordForField(fieldName);
        if (record && record->GetFieldByName(fieldName)) return wrapper;
    }
    for (int32 i = 0; i < wrapper->Length(); ++i)
        if (ITBProductGroupWrapper* found =
                FindWrapperContaintingRealField(wrapper->GetByIndex(static_cast<uint32>(i)), fieldName))
            return found;
    return nullptr;
}
