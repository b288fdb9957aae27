/*
 * Holds the grouping levels of a view and two settings beside them, with lookups answered from the
 * list in memory. Changes go through the setters, which record the object as changed; the stream
 * and XML routines fill the members directly.
 */
#pragma once
// ITBDSVGroupOptions on the view boss (persistent) and on the set-group-options command.

#include "ITBDSVGroupOptions.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVGroupOptions : public CPMUnknown<ITBDSVGroupOptions> {
public:
    explicit TBDSVGroupOptions(IPMUnknown* boss);

    // Refers to the live list, not a copy. Code that edits the levels while using it should copy
    // it first, as PurgeUnwanted does.
    const K2Vector<GroupCriteria>& GetCriteriaList() const override { return fCriteria; }
    void SetCriteriaList(const K2Vector<GroupCriteria>& criteria) override;
    int32 CountCriteria() const override { return fCriteria.Length(); }
    int32 GetGroupOptionValue() const override { return fGroupOptionValue; }
    void SetGroupOptionValue(int32 value) override;
    void Clone(const ITBDSVGroupOptions* other) override;
    bool16 GetCriteria(const PMString& field, GroupCriteria& criteria) const override;
    bool16 SetCriteria(const PMString& field, const GroupCriteria& criteria) override;
    bool16 CanRemove(const PMString& field) const override;
    bool16 AddOrRemove(const PMString& field) override;
    // Locks make no difference here, unlike in CanRemove.
    bool16 IsGroupedBy(const PMString& field) const override { return Find(field, 0) >= 0 ? kTrue : kFalse; }
    PMString GetGroupKey(int32 level) const override;
    bool16 GetGroupsDisplayField(const PMString& field, PMString& display) const override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void ClearMatchNames(int32 start, bool16 keepLocked) override;
    bool16 HasMatchableValues() const override;
    int32 CountMatchableValues() const override;
    void RemoveAll(bool16 keepLocked) override;
    bool16 Compare(const ITBDSVGroupOptions* other) const override;
    bool16 GetHideSingleEmptyGroups() const override { return fHideSingleEmptyGroups; }
    void SetHideSingleEmptyGroups(bool16 hide) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    // The first level from `from` on grouping by `field`, or -1.
    int32 Find(const PMString& field, int32 from) const;
    // One past the last level, from `from` on, whose match is locked.
    int32 UnlockedPosition(int32 from) const;

    // Outermost level first. The setters and both readers keep it to at most kMaxLevels entries.
    K2Vector<GroupCriteria> fCriteria;
    // Carried by Clone and the stream, but not by the XML.
    int32 fGroupOptionValue = 0;
    // When set, TBDSVRecordOrganizer::Group merges a lone sub-group with an empty value into the
    // group above it.
    bool16 fHideSingleEmptyGroups = kFalse;
};
