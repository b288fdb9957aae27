#pragma once
// Searches over and pruned copies of product-group wrapper trees (see
// ITBProductGroupWrapperUtils).

#include "ITBProductGroupWrapperUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBProductGroupWrapperUtils : public CPMUnknown<ITBProductGroupWrapperUtils> {
public:
    explicit TBProductGroupWrapperUtils(IPMUnknown* boss);

    ITBProductGroupWrapper* QueryWrapperContainingOnlyUsedFields(ITableModel* table, ITBProductGroupWrapper* tree,
                                                                 ITBDSVFilter* filter) override;
    ITBProductGroupWrapper* QueryWrapperContainingOnlySpecifiedFields(const K2Vector<PMString>& fieldNames,
                                                                      ITBProductGroupWrapper* tree,
                                                                      ITBDSVFilter* filter) override;
    int32 GetLevel(ITBProductGroupWrapper* node) const override;
    ITBProductGroupWrapper* FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                            const PMString& fieldName) const override;
    bool16 WrapperContainsRealField(ITBProductGroupWrapper* node, const PMString& fieldName) const override;
    void RemoveSelectedColumnsContainingPlaceholderFields(ITBProductGroupWrapper* node) const override;
    ITBProductGroupWrapper* QueryFilteredWrapper(ITBProductGroupWrapper* tree, ITBDSVFilter* filter) const override;
    ITBProductGroupWrapper* QueryWrapperForPositionIndex(const PMString& position, ITBProductGroupWrapper* node,
                                                         bool16& error) const override;
    ITBRecordList* QueryRecordList(const ITBProductGroupWrapper* node, ITBRecordList* list) const override;
    ITBProductGroupWrapper* QueryGroupByName(ITBProductGroupWrapper* node, const PMString& name) const override;
    ITBProductGroupWrapper* FindGroupByName(ITBProductGroupWrapper* node, const PMString& name) const override;
    void GetUniqueValues(ITBProductGroupWrapper* node, const PMString& fieldName,
                         K2Vector<PMString>& values) const override;
    ITBProductGroupWrapper* NewFieldSourceWrapper(ITBWrapperFieldSource* source) const override;
};
