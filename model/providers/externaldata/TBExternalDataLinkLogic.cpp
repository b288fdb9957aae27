/*
 * Evaluates, stores and extends the inner nodes of a condition tree. Evaluation, preparation and
 * the error check walk the children in list order and recurse through their virtual methods, so
 * nesting needs no special case. Prepare the finished tree: a child added or read afterwards has
 * not yet resolved its field names.
 */
#include "TBExternalDataLinkLogic.h"

#include "ITBXMLClassMapper.h"
#include "TBExternalDataLinkComparison.h"
#include "TBRefCountedPtr.h"

bool16 TBExternalDataLinkLogic::Evaluate(ITBRecord* record, ITBRecord* parentRow) const
{
    if (fType == eOr) {
        for (const Ptr& child : fChildren)
            if (child->Evaluate(record, parentRow)) return kTrue;
        return kFalse;
    }
    for (const Ptr& child : fChildren)
        if (!child->Evaluate(record, parentRow)) return kFalse;
    return kTrue;
}

void TBExternalDataLinkLogic::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || mapper->IsDumping()) return;
    const PMString typeAttribute(kTypeAttributeName);
    if (mapper->IsWriting()) {
        // Any type but "or" is written as "and", which matches how Evaluate treats it.
        PMString type(TypeName(fType == eOr ? eOr : eAnd));
        mapper->ReadWriteAttribute(typeAttribute, type, kFalse);
        for (const Ptr& child : fChildren) {
            TBRefCountedPtr<ITBXMLClassMapper> element(mapper->CreateChildNodeMapper(PMString(kConditionNodeName)),
                                                       kFalse);
            if (!element) return;
            // The type must be on the element because CreateObjectFromXMLNode chooses the child's
            // class from it when the tree is read back.
            element->SetAttributeByName(typeAttribute, PMString(TypeName(child->GetType())));
            child->ReadWriteXML(element.get());
        }
        return;
    }
    // A second read replaces the children instead of adding to them.
    fChildren.clear();
    PMString type;
    mapper->ReadWriteAttribute(typeAttribute, type, kFalse);
    // A comparison element leaves this node empty and its type unchanged. An absent or unknown
    // word also keeps the type, but the nested conditions are still read.
    if (type == PMString(kComparisonTypeAttributeValue)) return;
    if (type == PMString(kAndTypeAttributeValue)) fType = eAnd;
    if (type == PMString(kOrTypeAttributeValue)) fType = eOr;
    TBRefCountedList<ITBXMLClassMapper> elements;
    mapper->ReadCollectionOf(elements, PMString(kConditionNodeName), 0, 2147483647);
    for (int32 i = 0; i < elements.Length(); ++i) {
        ITBXMLClassMapper* element = elements.GetAt(static_cast<uint32>(i));
        Ptr child = CreateObjectFromXMLNode(element);
        // The new node knows only its class so far; this call fills it and, for a logic node,
        // descends one level.
        child->ReadWriteXML(element);
        fChildren.push_back(child);
    }
}

void TBExternalDataLinkLogic::PrepareForEvaluation(ITBFieldDefinitionList* fields)
{
    for (const Ptr& child : fChildren) child->PrepareForEvaluation(fields);
}

ITBExternalDataLinkCondition::Ptr TBExternalDataLinkLogic::AddChildLogic(eType type)
{
    Ptr child = std::make_shared<TBExternalDataLinkLogic>(type);
    fChildren.push_back(child);
    return child;
}

ITBExternalDataLinkCondition::Ptr TBExternalDataLinkLogic::AddChildComparison(int32 kind, const PMString& lhs,
                                                                              ITBDSVFilter::eOperand op,
                                                                              const PMString& rhs)
{
    Ptr child = std::make_shared<TBExternalDataLinkComparison>(kind, lhs, op, rhs);
    fChildren.push_back(child);
    return child;
}

ITBExternalDataLinkCondition::Ptr TBExternalDataLinkLogic::AddChildComparison()
{
    Ptr child = std::make_shared<TBExternalDataLinkComparison>();
    fChildren.push_back(child);
    return child;
}

bool16 TBExternalDataLinkLogic::ThisOrChildrenHasValidationError(ITBExternalDataManager* manager) const
{
    // Stops at the first child that reports an error, so later children may not be asked.
    for (const Ptr& child : fChildren)
        if (child->ThisOrChildrenHasValidationError(manager)) return kTrue;
    return kFalse;
}
