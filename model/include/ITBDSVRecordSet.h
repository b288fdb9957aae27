#pragma once
// The record sets that restrict a data source view to the records they describe, and the
// population of the view with those records. Not stored: a view rebuilt from a page item
// gets the item's record sets each time.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBRecordList;
class TBRecordSets;

class ITBDSVRecordSet : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVRECORDSET;

    // Answers of Populate.
    static constexpr int32 kPopulated = 0;
    static constexpr int32 kMissingObject = 2;

    // Fills the view with the project's records that the record sets describe, in project
    // order; kMissingObject, with the view unchanged, when the view has no project.
    virtual int32 Populate(bool16 flag) = 0;
    // Keeps a copy; nil empties the record sets.
    virtual void SetRecordSets(const TBRecordSets* sets) = 0;
    virtual const TBRecordSets& GetRecordSets() const = 0;
    // The records the last Populate filled the view with, one reference for the caller;
    // nil before the first.
    virtual ITBRecordList* QueryPopulatedRecords() const = 0;
};
