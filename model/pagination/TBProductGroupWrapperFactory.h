#pragma once
// The wrapper factory on project objects. It keeps nothing between calls: each call builds
// a fresh tree from the project of the object it sits on.

#include "ITBProductGroupWrapperFactory.h"
#include "objectmodel/CPMUnknown.h"

class TBProductGroupWrapperFactory : public CPMUnknown<ITBProductGroupWrapperFactory> {
public:
    explicit TBProductGroupWrapperFactory(IPMUnknown* boss);

    ITBProductGroupWrapper* QueryWrapperForRecordAndField(ITBRecord* record, ITBField* field) override;
    ITBProductGroupWrapper* QueryWrapperForRecords(ITBRecordList* records) override;
};
