#pragma once
// A record of the versions' data source as the versions model files it: the version and slot
// it belongs to and its place among that version's records in the slot. Both plug-ins read
// it (the versions panel follows the selected fields' records to their slots); only the
// model makes them.

#include "ITBVersionData.h"
#include "TBVersionCounted.h"

class ITBRecord;

class VersionRecord : public TBVersionCounted {
public:
    VersionRecord(ITBRecord* record, const PMString& version, const PMString& slot);
    ~VersionRecord() override;

    ITBRecord* fRecord;
    VersionSlot fSlot;
    // Its place among the records of its version in its slot; -1 outside the filter.
    int32 fMemberIndex = -1;
};
