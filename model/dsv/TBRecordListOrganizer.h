/*
 * Declares a boss interface implementation that adds no data members of its own, so what a sort or
 * grouping works on comes in as arguments or is reached through the boss.
 */
#pragma once
// The record list organiser on a record-list object: sorts and groups the list beside it.

#include "ITBRecordListOrganizer.h"

#include "objectmodel/CPMUnknown.h"

class TBRecordListOrganizer : public CPMUnknown<ITBRecordListOrganizer> {
public:
    explicit TBRecordListOrganizer(IPMUnknown* boss) : CPMUnknown<ITBRecordListOrganizer>(boss) {}

    void SortByGroupConfiguration(const GroupCriteriaList& groups, const SortCriteriaList& sorts,
                                  ITBFieldDefinitionList* definitions) override;
    void SortByGroupConfigurationReading(const GroupCriteriaList& groups, const SortCriteriaList& sorts,
                                         ITBFieldDefinitionList* definitions, BlockReader& reader,
                                         std::vector<uint32>& from) override;
    void GetGroupList(const GroupCriteriaList& groups, GroupList& out, ITBFieldDefinitionList* definitions) override;
    void QuickSort(const PMString& fieldName, ITBFieldDefinitionList* definitions) override;

private:
    // Chosen over the public three-argument overload by argument count alone: default values for
    // `reader` and `from` would make three-argument calls ambiguous. Both are pointers and so can
    // be nil, which the references of SortByGroupConfigurationReading cannot express.
    void SortByGroupConfiguration(const GroupCriteriaList& groups, const SortCriteriaList& sorts,
                                  ITBFieldDefinitionList* definitions, BlockReader* reader, std::vector<uint32>* from);
};
