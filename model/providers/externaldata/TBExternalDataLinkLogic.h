#pragma once
// An "and" or "or" node of a relationship's condition tree.

#include "TBExternalDataLinkCondition.h"

class TBExternalDataLinkLogic : public TBExternalDataLinkCondition {
public:
    explicit TBExternalDataLinkLogic(eType type = eAnd) { fType = type; }

    // "or": true at the first true child, false without children; anything else is "and":
    // false at the first false child, true without children.
    bool16 Evaluate(ITBRecord* record, ITBRecord* parentRow) const override;
    bool16 HasChildren() const override { return fChildren.empty() ? kFalse : kTrue; }
    Children::const_iterator begin() const override { return fChildren.begin(); }
    Children::const_iterator end() const override { return fChildren.end(); }
    Children::iterator begin() override { return fChildren.begin(); }
    Children::iterator end() override { return fChildren.end(); }
    void clear() override { fChildren.clear(); }
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void PrepareForEvaluation(ITBFieldDefinitionList* fields) override;
    Ptr AddChildLogic(eType type) override;
    Ptr AddChildComparison(int32 kind, const PMString& lhs, ITBDSVFilter::eOperand op, const PMString& rhs) override;
    // A comparison with the defaults (kind 0, equals, empty names).
    Ptr AddChildComparison();
    bool16 ThisOrChildrenHasValidationError(ITBExternalDataManager* manager) const override;
    int32 Validate(ITBExternalDataManager*) const override { return 0; }

private:
    Children fChildren;
};
