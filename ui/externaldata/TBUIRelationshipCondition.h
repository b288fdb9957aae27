#pragma once
// One node of a relationship's join condition tree as the combined data source dialogs edit
// it: a comparison (left field, operator, right side) or an "and"/"or" group with ordered
// children it owns. Converted from and to the model's link conditions when a dialog opens
// and when it is confirmed. Copies keep the IDs of the nodes they copy.

#include "ITBExternalDataLink.h"
#include "ITBExternalDataLinkCondition.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <memory>
#include <vector>

// The next ID of a node or relationship row: one counter for both, from 1001, never reused.
int32 TBUINextRelationshipObjectID();

class TBUIRelationshipCondition {
public:
    enum eNodeType : int32 { kNotSet = 0, kWhere = 1, kAndGroup = 2, kOrGroup = 3, kComparison = 6 };
    using LinkPtr = std::shared_ptr<ITBExternalDataLink>;
    using ConditionPtr = std::shared_ptr<ITBExternalDataLinkCondition>;

    TBUIRelationshipCondition();
    TBUIRelationshipCondition(const TBUIRelationshipCondition& other);
    TBUIRelationshipCondition& operator=(const TBUIRelationshipCondition& other);
    virtual ~TBUIRelationshipCondition();

    virtual const PMString& GetLeftField() const { return fLeftField; }
    virtual void SetLeftField(const PMString& field) { fLeftField = field; }
    virtual const PMString& GetRightSide() const { return fRightSide; }
    virtual void SetRightSide(const PMString& side) { fRightSide = side; }

    int32 GetNodeType() const { return fNodeType; }
    void SetNodeType(int32 type) { fNodeType = type; }
    int32 GetRightKind() const { return fRightKind; }
    void SetRightKind(int32 kind) { fRightKind = kind; }
    int32 GetOperator() const { return fOperator; }
    void SetOperator(int32 op) { fOperator = op; }
    int32 GetID() const { return fID; }
    void SetID(int32 id) { fID = id; }
    int32 GetParentID() const { return fParentID; }
    void SetParentID(int32 id) { fParentID = id; }
    int32 GetJoinType() const { return fJoinType; }
    void SetJoinType(int32 joinType) { fJoinType = joinType; }
    const std::vector<TBUIRelationshipCondition*>& GetChildren() const { return fChildren; }

    // Takes ownership; the child's parent becomes this node.
    void AddChild(TBUIRelationshipCondition* child);
    void DeleteChildren();
    // Back to a new node's values, keeping ID, parent and join type.
    void Reset();
    void CopyValues(const TBUIRelationshipCondition& other);
    // Deep copies of the other's children, with their IDs.
    void CopyChildren(const TBUIRelationshipCondition& other);

    static int32 ToNodeType(int32 modelType);
    static int32 ToConditionType(int32 nodeType);

    void ReadFromCondition(const ConditionPtr& condition);
    void ReadFromLink(const LinkPtr& link);
    // Replaces the link's condition tree by this root's children.
    void WriteToLink(const LinkPtr& link) const;
    static void WriteChildCondition(const ConditionPtr& parent, const TBUIRelationshipCondition* node);

private:
    void ReadContentOf(const ITBExternalDataLinkCondition& condition);

    PMString fLeftField;
    PMString fRightSide;
    int32 fRightKind = 0;
    int32 fOperator = ITBDSVFilter::kEquals;
    int32 fNodeType = kNotSet;
    std::vector<TBUIRelationshipCondition*> fChildren;
    int32 fID = 0;
    int32 fParentID = 0;
    int32 fJoinType = 0;
};

// The type of the field `fieldName` (exact name, the first of equal names) of the workspace's
// data source `dataSourceName`; 1 when there is no such source or field.
int32 GetFieldType(const PMString& dataSourceName, const PMString& fieldName);
