#pragma once
// How a data source view orders its rows: an ordered list of sort criteria, the first the
// most significant. On the view (persistent) and on the set-sort-options command, whose
// copy the caller fills before processing it.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVSortOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVSORTOPTIONS;

    // One sort level. The group position is the record organiser's working value and is
    // neither streamed nor compared.
    struct SortCriteria {
        int32 fIndex = 0;
        bool16 fAscending = kTrue;
        PMString fName;
        int32 fGroupIndex = 0;

        bool operator==(const SortCriteria& other) const
        {
            return fIndex == other.fIndex && fAscending == other.fAscending && fName == other.fName;
        }
    };

    virtual const K2Vector<SortCriteria>& GetCriteriaList() const = 0;
    virtual void SetCriteriaList(const K2Vector<SortCriteria>& criteria) = 0;
    // Makes this object's criteria a copy of `other`'s; nil changes nothing.
    virtual void Clone(const ITBDSVSortOptions* other) = 0;
    virtual bool16 Compare(const ITBDSVSortOptions* other) const = 0;
};
