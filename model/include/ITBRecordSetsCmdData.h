#pragma once
// The parameters of the set-record-sets command: the record sets to store on its page
// items and, when one is to be stored, a pagination level.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class TBRecordSet;
class TBRecordSets;

class ITBRecordSetsCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRECORDSETSCMDDATA;

    // Keeps a copy.
    virtual void SetRecordSets(const TBRecordSets& sets) = 0;
    virtual const TBRecordSets& GetRecordSets() const = 0;
    // Keeps a copy of the level, replacing the one held.
    virtual void SetPaginationLevel(const TBRecordSet* level) = 0;
    // Nil when none was given.
    virtual const TBRecordSet* GetPaginationLevel() const = 0;
};
