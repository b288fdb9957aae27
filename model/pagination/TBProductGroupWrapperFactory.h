#pragma once
// The wrapper factory on project objects and data source views. It keeps nothing between
// calls: each call builds a fresh tree from the object it sits on.

#include "ITBProductGroupWrapperFactory.h"
#include "objectmodel/CPMUnknown.h"

class TBProductGroupWrapperFactory : public CPMUnknown<ITBProductGroupWrapperFactory> {
public:
    explicit TBProductGroupWrapperFactory(IPMUnknown* boss);

    ITBProductGroupWrapper* QueryWrapperForSelection(eQueryWrapperFlags flags, int16 includeCollapsed) override;
    ITBProductGroupWrapper* QueryWrapperForField(const PMString& fieldName) override;
    ITBProductGroupWrapper* QueryWrapperForRecordAndField(ITBRecord* record, ITBField* field) override;
    ITBProductGroupWrapper* QueryWrapperForRecords(ITBRecordList* records) override;
    ITBProductGroupWrapper* QueryWrapperForAll() override;
    ITBProductGroupWrapper* QueryWrapperForRecord(ITBRecord* record) override;

private:
    // The worker of the panel operations: the selected rows, or every row.
    ITBProductGroupWrapper* QueryWrapperFor(eQueryWrapperFlags flags, int16 useSelection, int16 includeCollapsed);
};
