/*
 * Maps the type word of a condition element to a new tree node and a node type back to its word,
 * so reading and writing share one set of names. Childless nodes get their iterators from one
 * static list.
 */
#include "TBExternalDataLinkCondition.h"

#include "ITBXMLClassMapper.h"
#include "TBExternalDataLinkComparison.h"
#include "TBExternalDataLinkLogic.h"

const char* const TBExternalDataLinkCondition::kConditionsNodeName = "conditions";
const char* const TBExternalDataLinkCondition::kConditionNodeName = "condition";
const char* const TBExternalDataLinkCondition::kTypeAttributeName = "type";
const char* const TBExternalDataLinkCondition::kComparisonTypeAttributeValue = "comparison";
const char* const TBExternalDataLinkCondition::kAndTypeAttributeValue = "and";
const char* const TBExternalDataLinkCondition::kOrTypeAttributeValue = "or";

ITBExternalDataLinkCondition::Children& TBExternalDataLinkCondition::NoChildren()
{
    // One list for both begin() and end(), because iterators may only be compared within the same
    // container. It must stay empty, since each childless node shares it.
    static Children none;
    return none;
}

const char* TBExternalDataLinkCondition::TypeName(eType type)
{
    switch (type) {
        case eComparison: return kComparisonTypeAttributeValue;
        case eOr: return kOrTypeAttributeValue;
        default: return kAndTypeAttributeValue;
    }
}

ITBExternalDataLinkCondition::Ptr TBExternalDataLinkCondition::CreateObjectFromXMLNode(ITBXMLClassMapper* mapper)
{
    PMString type;
    // Without a mapper the word stays empty, which ends in a comparison.
    if (mapper) mapper->ReadWriteAttribute(PMString(kTypeAttributeName), type, kFalse);
    if (type == PMString(kAndTypeAttributeValue)) return std::make_shared<TBExternalDataLinkLogic>(eAnd);
    if (type == PMString(kOrTypeAttributeValue)) return std::make_shared<TBExternalDataLinkLogic>(eOr);
    return std::make_shared<TBExternalDataLinkComparison>();
}
