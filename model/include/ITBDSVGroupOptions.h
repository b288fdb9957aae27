#pragma once
// How a data source view groups its rows: one criterion per nesting level, plus the flag
// that dissolves groups whose only content is one empty sub-group. On the view
// (persistent) and on the set-group-options command, whose copy the caller fills.
//
// Field names are looked up without regard to case; Compare is case-sensitive.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ILanguage.h"

class ITBXMLClassMapper;

class ITBDSVGroupOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVGROUPOPTIONS;
    static constexpr int32 kMaxLevels = 999;

    // One grouping level: the key field, the field shown as the group's label, the field
    // that orders the groups (empty: the key; the keep-source-order key: the data source's
    // order) and an optional match that keeps one value, whose group label the record
    // organiser records in `fMatchName`. A locked match survives clearing.
    struct GroupCriteria {
        PMString fField;
        PMString fDisplay;
        bool16 fAscending = kTrue;
        PMString fSort;
        bool16 fHasMatchValue = kFalse;
        PMString fMatchValue;
        PMString fMatchName;
        bool16 fMatchLock = kFalse;
        InterfacePtr<ILanguage> fLanguage;

        bool operator==(const GroupCriteria& other) const
        {
            return fField == other.fField && fDisplay == other.fDisplay && fAscending == other.fAscending &&
                   fSort == other.fSort && fHasMatchValue == other.fHasMatchValue && fMatchValue == other.fMatchValue &&
                   fMatchName == other.fMatchName && fMatchLock == other.fMatchLock;
        }
    };

    virtual const K2Vector<GroupCriteria>& GetCriteriaList() const = 0;
    // Levels beyond kMaxLevels are dropped.
    virtual void SetCriteriaList(const K2Vector<GroupCriteria>& criteria) = 0;
    virtual int32 CountCriteria() const = 0;
    virtual int32 GetGroupOptionValue() const = 0;
    virtual void SetGroupOptionValue(int32 value) = 0;
    // Copies criteria, option value and flag from `other`; nil changes nothing.
    virtual void Clone(const ITBDSVGroupOptions* other) = 0;
    // The first level grouping by `field`; false, `criteria` untouched, when none.
    virtual bool16 GetCriteria(const PMString& field, GroupCriteria& criteria) const = 0;
    virtual bool16 SetCriteria(const PMString& field, const GroupCriteria& criteria) = 0;
    // Whether a level at or after the unlocked position groups by `field`.
    virtual bool16 CanRemove(const PMString& field) const = 0;
    // Removes the level grouping by `field`, or appends one; false at kMaxLevels.
    virtual bool16 AddOrRemove(const PMString& field) = 0;
    virtual bool16 IsGroupedBy(const PMString& field) const = 0;
    // The key field of level `level` counted from 1 (the last level beyond the end).
    virtual PMString GetGroupKey(int32 level) const = 0;
    virtual bool16 GetGroupsDisplayField(const PMString& field, PMString& display) const = 0;
    // The "hidesingleemptygroups" attribute and a "group" child per level.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // Clears the match of every level from `start` (from the unlocked position when
    // `keepLocked`).
    virtual void ClearMatchNames(int32 start, bool16 keepLocked) = 0;
    virtual bool16 HasMatchableValues() const = 0;
    // The number of leading levels with a match value.
    virtual int32 CountMatchableValues() const = 0;
    // Removes every level (from the unlocked position when `keepLocked`).
    virtual void RemoveAll(bool16 keepLocked) = 0;
    // The levels only; the option value and the flag are not compared.
    virtual bool16 Compare(const ITBDSVGroupOptions* other) const = 0;
    virtual bool16 GetHideSingleEmptyGroups() const = 0;
    virtual void SetHideSingleEmptyGroups(bool16 hide) = 0;
};
