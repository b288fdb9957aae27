#pragma once
// The record sets that restrict a data source view to the records they describe, and the
// population of the view with those records. Not stored: a view rebuilt from a page item
// gets the item's record sets each time.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;
class ITBRecordList;
class TBRecordSets;

class ITBDSVRecordSet : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVRECORDSET;

    // Answers of Populate.
    static constexpr int32 kPopulated = 0;
    static constexpr int32 kMissingObject = 2;

    // Fills the view's panel with the project's records that the record sets describe, in
    // project order (the view's filters apply), marks the panel started and redraws it;
    // kMissingObject, with the view unchanged, when the view has no project.
    virtual int32 Populate(bool16 flag) = 0;
    // Keeps a copy; nil empties the record sets.
    virtual void SetRecordSets(const TBRecordSets* sets) = 0;
    // The wrapper of everything the view shows (one reference), or nil without a factory.
    virtual ITBProductGroupWrapper* QueryTopLevelWrapper() = 0;
    virtual const TBRecordSets& GetRecordSets() const = 0;
};
