/*
 * Declares a link that names its data source, its parent link and the condition that decides which
 * records join a parent row. PrepareForEvaluation has to run before EvaluateCondition whenever the
 * field list changes, because the comparisons in the tree work with field positions looked up
 * there.
 */
#pragma once
// A relationship of a combined data source (see ITBExternalDataLink).

#include "ITBExternalDataLink.h"

class TBExternalDataLink : public ITBExternalDataLink {
public:
    // An empty "and" root, which every record matches. The creator sets both link IDs.
    TBExternalDataLink();

    int32 GetJoinType() const override { return fJoinType; }
    void SetJoinType(int32 joinType) override { fJoinType = joinType; }
    int32 GetLinkID() const override { return fLinkID; }
    void SetLinkID(int32 id) override { fLinkID = id; }
    int32 GetParentLinkID() const override { return fParentLinkID; }
    void SetParentLinkID(int32 id) override { fParentLinkID = id; }
    const PMString& GetDataSourceName() const override { return fDataSourceName; }
    void SetDataSourceName(const PMString& name) override { fDataSourceName = name; }
    // The tree is shared, not copied: a caller that changes it changes this link's condition.
    ITBExternalDataLinkCondition::Ptr GetCondition() const override { return fCondition; }
    void SetCondition(const ITBExternalDataLinkCondition::Ptr& condition) override { fCondition = condition; }
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    bool16 EvaluateCondition(ITBRecord* record, ITBRecord* parentRow) const override;
    void PrepareForEvaluation(ITBFieldDefinitionList* fields) override;
    bool16 ThisOrChildrenHasValidationError(ITBExternalDataManager* manager) const override;
    int32 Validate(ITBExternalDataManager* manager) const override;

private:
    int32 fLinkID = 0;
    // A new link hangs directly under the root until a parent is set.
    int32 fParentLinkID = kRootParentID;
    PMString fDataSourceName;
    // May be null after SetCondition; the methods that use it allow for that.
    ITBExternalDataLinkCondition::Ptr fCondition;
    int32 fJoinType = 0;
};
