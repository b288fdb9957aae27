#pragma once
// Builds product/group wrapper trees for the rest of the system. Every tree is rooted in a
// top-level group of the project concerned and handed over with one reference.
//
// Only what the subsystems built so far call is declared; the pagination subsystem gives
// the factory its panel and record-list operations.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProductGroupWrapper;
class ITBRecord;
class ITBRecordList;

class ITBProductGroupWrapperFactory : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPRODUCTGROUPWRAPPERFACTORY;

    // A root for the project of the object the factory sits on, with `field` as its only
    // selected column and one selected leaf for `record`; nil without a project, its field
    // definitions or a field the definitions know.
    virtual ITBProductGroupWrapper* QueryWrapperForRecordAndField(ITBRecord* record, ITBField* field) = 0;
    // A root for the project with one selected leaf per record of `records`, in their order;
    // nil without a project or a record list.
    virtual ITBProductGroupWrapper* QueryWrapperForRecords(ITBRecordList* records) = 0;
};
