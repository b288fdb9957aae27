#pragma once
// A row of the combined data source dialog's relationships table: one joined data source,
// its place in the tree of joins while the dialog runs, the IDs of the model's link it was
// read from, and its join condition tree.

#include "TBTableRow.h"
#include "TBUIRelationshipCondition.h"

#include <vector>

class TBUIRelationshipTableRow : public TBTableRow {
public:
    using LinkPtr = TBUIRelationshipCondition::LinkPtr;

    TBUIRelationshipTableRow();
    explicit TBUIRelationshipTableRow(const LinkPtr& link);
    ~TBUIRelationshipTableRow() override = default;

    // The link's source, IDs and conditions; nothing for an empty link.
    void ReadFromLink(const LinkPtr& link);
    // The row's own IDs as the link's, its source and its conditions; nothing for an empty link.
    void WriteToLink(const LinkPtr& link) const;

    void AddChildID(int32 id);
    void RemoveChildID(int32 id);
    const std::vector<int32>& GetChildIDs() const { return fChildIDs; }
    bool16 HasChildren() const { return fChildIDs.empty() ? kFalse : kTrue; }

    int32 GetID() const { return fID; }
    int32 GetParentID() const { return fParentID; }
    void SetParentID(int32 id) { fParentID = id; }
    int32 GetLinkID() const { return fLinkID; }
    int32 GetLinkParentID() const { return fLinkParentID; }
    void SetLinkParentID(int32 id) { fLinkParentID = id; }
    int32 GetDepth() const { return fDepth; }
    void SetDepth(int32 depth) { fDepth = depth; }
    const PMString& GetDataSourceName() const { return fDataSourceName; }
    void SetDataSourceName(const PMString& name) { fDataSourceName = name; }
    const PMString& GetKeyPrefix() const { return fKeyPrefix; }
    void SetKeyPrefix(const PMString& prefix) { fKeyPrefix = prefix; }
    const PMString& GetFieldPrefix() const { return fFieldPrefix; }
    void SetFieldPrefix(const PMString& prefix) { fFieldPrefix = prefix; }
    int32 GetValidationError() const { return fHasValidationError; }
    void SetValidationError(int32 error) { fHasValidationError = error; }
    TBUIRelationshipCondition& GetCondition() { return fCondition; }
    const TBUIRelationshipCondition& GetCondition() const { return fCondition; }

private:
    std::vector<int32> fChildIDs;
    // Built before the row's own ID is taken: a new row's root node has the ID below the row's.
    TBUIRelationshipCondition fCondition;
    int32 fID;
    int32 fParentID = -1;
    int32 fLinkParentID = -1;
    int32 fLinkID = -1;
    int32 fDepth = 0;
    PMString fDataSourceName;
    PMString fKeyPrefix;
    PMString fFieldPrefix;
    int32 fHasValidationError = 0;
};
