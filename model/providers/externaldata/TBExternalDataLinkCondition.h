#pragma once
// The shared part of the condition tree's nodes (see ITBExternalDataLinkCondition): the node
// type, the element and attribute names, and the answers of a node without children.

#include "ITBExternalDataLinkCondition.h"

class TBExternalDataLinkCondition : public ITBExternalDataLinkCondition {
public:
    static const char* const kConditionsNodeName;
    static const char* const kConditionNodeName;
    static const char* const kTypeAttributeName;
    static const char* const kComparisonTypeAttributeValue;
    static const char* const kAndTypeAttributeValue;
    static const char* const kOrTypeAttributeValue;

    TBExternalDataLinkCondition() = default;

    bool16 HasChildren() const override { return kFalse; }
    Children::const_iterator begin() const override { return NoChildren().begin(); }
    Children::const_iterator end() const override { return NoChildren().end(); }
    Children::iterator begin() override { return NoChildren().begin(); }
    Children::iterator end() override { return NoChildren().end(); }
    void clear() override {}
    Ptr AddChildLogic(eType) override { return nullptr; }
    Ptr AddChildComparison(int32, const PMString&, ITBDSVFilter::eOperand, const PMString&) override
    {
        return nullptr;
    }
    void GetComparisonParameters(int32&, PMString&, ITBDSVFilter::eOperand&, PMString&) const override {}
    eType GetType() const override { return fType; }
    void SetType(eType type) override { fType = type; }

    // A new node for the element: "and" and "or" give logic nodes, anything else (also no
    // "type") a comparison. The node has not read itself yet.
    static Ptr CreateObjectFromXMLNode(ITBXMLClassMapper* mapper);
    // The XML word of a node type.
    static const char* TypeName(eType type);

protected:
    eType fType = eAnd;

private:
    static Children& NoChildren();
};
