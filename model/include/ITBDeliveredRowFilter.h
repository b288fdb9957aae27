#pragma once
// The comparison of a data source's rows with a project's records as they are read, so that a
// synchronisation keeps only the new and changed rows instead of a whole second record set. A
// source that makes its records one at a time asks the list it delivers into for its filter
// (ITBRecordList::GetDeliveryFilter), starts it with the delivery's definitions and offers it
// each record as it is made.

#include <vector>

class ITBFieldDefinition;
class ITBRecord;

class ITBDeliveredRowFilter {
public:
    virtual ~ITBDeliveredRowFilter() = default;

    // The definitions of the cells, in their order. False when the rows cannot be compared as
    // they are read: every row is then kept, as without a filter.
    virtual bool Start(const std::vector<ITBFieldDefinition*>& columns) = 0;
    // Whether the list is to take `record` (its key built; the caller holds it). A record not
    // kept is released by the caller at once and its values may be taken back.
    virtual bool Keep(ITBRecord* record) = 0;
};
