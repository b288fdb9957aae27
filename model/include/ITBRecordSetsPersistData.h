#pragma once
// The record sets a page item was populated from, and the pagination level that goes with
// them, stored with the page item. Changes go through the set-record-sets command.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;
class TBRecordSet;
class TBRecordSets;

class ITBRecordSetsPersistData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRECORDSETSPERSISTDATA;

    virtual bool16 HasRecordSetsData() const = 0;
    // Removes record sets and pagination level (undoably).
    virtual void Flush() = 0;
    // One switch for every page item: while 0, page items write themselves without their
    // data. Answers the previous value.
    virtual int16 SetAllowReadWrite(int16 allow) = 0;
    virtual int16 GetAllowReadWrite() const = 0;
    // Keeps a copy; nil removes the record sets.
    virtual void SetRecordSetsData(const TBRecordSets* sets) = 0;
    // Nil when none are stored.
    virtual const TBRecordSets* GetRecordSetsData() const = 0;
    virtual TBRecordSets* GetRecordSetsData() = 0;
    // Keeps a copy; nil removes the level.
    virtual void SetPaginationLevel(const TBRecordSet* level) = 0;
    virtual const TBRecordSet* GetPaginationLevel() const = 0;
    // Of the stored record sets; 0 without.
    virtual uint64 GetModificationTime() const = 0;
    virtual int32 GetNumberOfRecords() const = 0;
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation) = 0;
    // Takes the other's record sets and pagination level (or their absence).
    virtual void Copy(const ITBRecordSetsPersistData* other) = 0;
    // Drop what is held without marking the change; for readers and the destructor.
    virtual void Clear_fRecordSets() = 0;
    virtual void Clear_fPaginationLevel() = 0;
};
