#pragma once
// The outcome of the record panel's latest search: its hits in the order the search found
// them, each a record, maybe one of its fields, and where in the field's formatted content
// the match lies. On an object of its own that the record panel's holder keeps, beside the
// flag (IBoolData) that tells whether a search is in force.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;

// One hit. Holds a reference on its record and field while it lives. Start and length are
// in characters of the field's formatted content; -1 and -1 for a whole record (record
// numbers, a data source panel's selection), -2 and -2 for a field selected in the document.
class TBUIRecordSearchHit {
public:
    TBUIRecordSearchHit(ITBRecord* record, ITBField* field, int32 start, int32 length);
    TBUIRecordSearchHit(const TBUIRecordSearchHit& other);
    TBUIRecordSearchHit& operator=(const TBUIRecordSearchHit& other);
    virtual ~TBUIRecordSearchHit();

    // Borrowed.
    ITBRecord* GetRecord() const { return fRecord; }
    ITBField* GetField() const { return fField; }
    int32 GetStart() const { return fStart; }
    int32 GetLength() const { return fLength; }

private:
    ITBField* fField = nullptr;
    ITBRecord* fRecord = nullptr;
    int32 fStart = -1;
    int32 fLength = -1;
};

class ITBUIRecordPanelSearchResults : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIRECORDPANELSEARCHRESULTS;

    virtual void Clear() = 0;
    virtual void AddHit(ITBRecord* record, ITBField* field, int32 start, int32 length) = 0;
    // The whole record: no field, -1 and -1.
    virtual void AddRecordHit(ITBRecord* record) = 0;
    virtual int32 CountHits() const = 0;
    // `index` below CountHits(); the list keeps the hit.
    virtual const TBUIRecordSearchHit& GetHit(int32 index) const = 0;
    // A group wrapper with one product per hit, in hit order (one reference for the caller),
    // or nil without hits.
    virtual ITBProductGroupWrapper* QueryProductGroupWrapper(ITBProject* project) const = 0;
};
