#pragma once
// How a data source view groups its rows: one criterion per nesting level, plus the flag
// that dissolves groups whose only content is one empty sub-group. On the view
// (persistent) and on the set-group-options command, whose copy the caller fills.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVGroupOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVGROUPOPTIONS;
    static constexpr int32 kMaxLevels = 999;

    // One grouping level: the key field, the field shown as the group's label, the field
    // that orders the groups (empty: the key) and an optional match that keeps one value.
    struct GroupCriteria {
        PMString fField;
        PMString fDisplay;
        bool16 fAscending = kTrue;
        PMString fSort;
        bool16 fHasMatchValue = kFalse;
        PMString fMatchValue;
        PMString fMatchName;
        bool16 fMatchLock = kFalse;

        bool operator==(const GroupCriteria& other) const = default;
    };

    virtual const K2Vector<GroupCriteria>& GetCriteriaList() const = 0;
    // Levels beyond kMaxLevels are dropped.
    virtual void SetCriteriaList(const K2Vector<GroupCriteria>& criteria) = 0;
    virtual int32 GetGroupOptionValue() const = 0;
    virtual void SetGroupOptionValue(int32 value) = 0;
    virtual bool16 GetHideSingleEmptyGroups() const = 0;
    virtual void SetHideSingleEmptyGroups(bool16 hide) = 0;
    // Copies criteria, option value and flag from `other`; nil changes nothing.
    virtual void Clone(const ITBDSVGroupOptions* other) = 0;
    virtual bool16 Compare(const ITBDSVGroupOptions* other) const = 0;
};
