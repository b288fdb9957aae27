#include "TBProductGroupWrapperUtils.h"

#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "TBFieldSourceWrapper.h"

#include "ITBWrapperFieldSource.h"

#include "objectmodel/InterfaceFactory.h"

#include <memory>
#include <utility>

TBProductGroupWrapperUtils::TBProductGroupWrapperUtils(IPMUnknown* boss) : CPMUnknown<ITBProductGroupWrapperUtils>(boss)
{
}

ITBProductGroupWrapper* TBProductGroupWrapperUtils::FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                                                    const PMString& fieldName) const
{
    if (!wrapper) return nullptr;
    if (wrapper->GetType() == ITBProductGroupWrapper::kRecordWrapper) {
        // A combined row holds a placeholder where its sources give nothing: not the field.
        ITBRecord* record = wrapper->GetRecordForField(fieldName);
        ITBField* field = record ? record->GetFieldByName(fieldName) : nullptr;
        if (field && !field->IsPlaceHolder()) return wrapper;
    }
    for (int32 i = 0; i < wrapper->Length(); ++i)
        if (ITBProductGroupWrapper* found =
                FindWrapperContaintingRealField(wrapper->GetByIndex(static_cast<uint32>(i)), fieldName))
            return found;
    return nullptr;
}

ITBProductGroupWrapper* TBProductGroupWrapperUtils::NewFieldSourceWrapper(ITBWrapperFieldSource* source) const
{
    std::unique_ptr<ITBWrapperFieldSource> owned(source);
    return owned ? new TBFieldSourceWrapper(std::move(owned)) : nullptr;
}

REGISTER_IMPLEMENTATION(TBProductGroupWrapperUtils, kTBProductGroupWrapperUtilsImpl)
