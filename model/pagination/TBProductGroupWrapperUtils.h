#pragma once
// Searches over product-group wrapper trees (see ITBProductGroupWrapperUtils).

#include "ITBProductGroupWrapperUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBProductGroupWrapperUtils : public CPMUnknown<ITBProductGroupWrapperUtils> {
public:
    explicit TBProductGroupWrapperUtils(IPMUnknown* boss);

    ITBProductGroupWrapper* FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                            const PMString& fieldName) const override;
    ITBProductGroupWrapper* NewFieldSourceWrapper(ITBWrapperFieldSource* source) const override;
};
