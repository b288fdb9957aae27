#pragma once
// A leaf of a relationship's condition tree: a field of the candidate record compared with a
// field of the parent row (kind 1) or with a value (kind 2) through the views service's
// field matching. Field names are resolved to positions once per join.

#include "TBExternalDataLinkCondition.h"

class ITBDSVUtilities;

class TBExternalDataLinkComparison : public TBExternalDataLinkCondition {
public:
    TBExternalDataLinkComparison() { fType = eComparison; }
    TBExternalDataLinkComparison(int32 kind, const PMString& lhs, ITBDSVFilter::eOperand op, const PMString& rhs);

    bool16 Evaluate(ITBRecord* record, ITBRecord* parentRow) const override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void PrepareForEvaluation(ITBFieldDefinitionList* fields) override;
    void GetComparisonParameters(int32& kind, PMString& lhs, ITBDSVFilter::eOperand& op,
                                 PMString& rhs) const override;
    bool16 ThisOrChildrenHasValidationError(ITBExternalDataManager* manager) const override;
    int32 Validate(ITBExternalDataManager* manager) const override;

    // A leaf has no children to add, in either form.
    using TBExternalDataLinkCondition::AddChildComparison;
    Ptr AddChildComparison() { return nullptr; }
    const PMString& GetLHS() const { return fLHS; }
    void SetLHS(const PMString& lhs) { fLHS = lhs; }
    const PMString& GetRHS() const { return fRHS; }
    void SetRHS(const PMString& rhs) { fRHS = rhs; }

    // What the join's prepared indexes need: the kind, the operator and the positions found by
    // the last PrepareForEvaluation (-1 when the name was not in the field list).
    int32 GetKind() const { return fComparisionType; }
    ITBDSVFilter::eOperand GetOperator() const { return fComparisonOperator; }
    int32 GetLHSIndex() const { return fLHSIndex; }
    int32 GetRHSIndex() const { return fRHSIndex; }

private:
    // The prepared service, or the one the utility boss gives now.
    ITBDSVUtilities* Utilities() const;

    PMString fLHS;
    PMString fRHS;
    int32 fComparisionType = 0;
    ITBDSVFilter::eOperand fComparisonOperator = ITBDSVFilter::kEquals;
    int32 fLHSIndex = -1;
    int32 fRHSIndex = -1;
    // The views service, found once per join: evaluation runs for every candidate of every
    // row. Borrowed; the utility boss outlives every join.
    ITBDSVUtilities* fUtilities = nullptr;
};
