#pragma once
// Builds product/group wrapper trees for the rest of the system. Every tree is rooted in a
// top-level group of the project concerned and handed over with one reference.
//
// On a project object the record operations use its project; on a data source view the
// panel operations use the view's utilities, table, columns and grouping.

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProductGroupWrapper;
class ITBRecord;
class ITBRecordList;

class ITBProductGroupWrapperFactory : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPRODUCTGROUPWRAPPERFACTORY;

    // How a selected group row whose rows are not selected enters a selection's tree: 1 as a
    // selected group holding all its rows; any other value not at all.
    using eQueryWrapperFlags = int32;

    // The panel's selected rows under a root of the view's project with the panel's selected
    // columns (as field positions) and the view; one group per leading matched grouping level
    // above them. `includeCollapsed` looks into closed groups too. Nil when nothing is selected.
    virtual ITBProductGroupWrapper* QueryWrapperForSelection(eQueryWrapperFlags flags, int16 includeCollapsed) = 0;
    // Every record the panel shows as a selected leaf, the field added to the selected columns.
    virtual ITBProductGroupWrapper* QueryWrapperForField(const PMString& fieldName) = 0;

    // A root for the project of the object the factory sits on, with `field` as its only
    // selected column and one selected leaf for `record`; nil without a project, its field
    // definitions or a field the definitions know.
    virtual ITBProductGroupWrapper* QueryWrapperForRecordAndField(ITBRecord* record, ITBField* field) = 0;
    // A root for the project with one selected leaf per record of `records`, in their order;
    // nil without a project or a record list.
    virtual ITBProductGroupWrapper* QueryWrapperForRecords(ITBRecordList* records) = 0;
    // Every row of the panel, selected or not, as QueryWrapperForSelection builds it.
    virtual ITBProductGroupWrapper* QueryWrapperForAll() = 0;
    // A root for the project with one selected leaf for `record`.
    virtual ITBProductGroupWrapper* QueryWrapperForRecord(ITBRecord* record) = 0;
};
