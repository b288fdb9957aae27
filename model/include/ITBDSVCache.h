#pragma once
// The row cache of a data source view, on the view (persistent): the panel's top-level rows,
// groups with their children, as one byte block that each row writes and reads itself. Its
// state: 0 inactive, 1 permanent (the view shows exactly the cached records: a locked view),
// 2 an ordinary cached table kept for a quick refill.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBRecordList;

class ITBDSVCache : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVCACHE;

    // Writes the panel's present rows into the block; the state stays as it is. While a
    // quick search is applied the rows shown are not the view's and nothing is written: a
    // permanent cache keeps its records, an ordinary one, no longer holding the view's
    // rows, is emptied and made inactive so that no start shows it. True when the rows
    // were written.
    virtual bool16 Save() = 0;
    virtual bool16 IsEmpty() const = 0;
    virtual bool16 IsActive() const = 0;
    virtual bool16 IsPermanent() const = 0;
    virtual void SetState(int16 state) = 0;
    virtual int16 GetState() const = 0;
    // A new list of the cached records the project still has, with one reference for the
    // caller; nil without the view's project.
    virtual ITBRecordList* QueryCachedProducts() const = 0;
    // Empties the block and makes the cache inactive.
    virtual void Flush() = 0;
    // Whether a cached record is gone from the project.
    virtual bool16 ContainsUnknowns() const = 0;
    // Becomes a copy of `other`'s block and state.
    virtual void Clone(const ITBDSVCache* other) = 0;
    // Replaces the panel's rows with those rebuilt from the block, records the project no
    // longer has left out; `hasGroups` tells whether a group was among the top-level rows.
    virtual void PopulateTable(bool16& hasGroups) = 0;
};
