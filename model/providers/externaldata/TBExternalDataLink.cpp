/*
 * Stores one link of a combined data source and passes the work on its condition to the condition
 * tree. Evaluation, preparation and validation go to the root node, while the link itself checks
 * only that its data source exists and is valid.
 */
#include "TBExternalDataLink.h"

#include "ITBExternalDataManager.h"
#include "ITBXMLClassMapper.h"
#include "TBExternalDataLinkLogic.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

TBExternalDataLink::TBExternalDataLink() : fCondition(std::make_shared<TBExternalDataLinkLogic>()) {}

void TBExternalDataLink::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    // A dumping mapper gets nothing from a link.
    if (!mapper || mapper->IsDumping()) return;
    mapper->ReadWriteAttribute(PMString("linkid"), fLinkID, kTrue);
    mapper->ReadWriteAttribute(PMString("parentlinkid"), fParentLinkID, kTrue);
    mapper->ReadWriteAttribute(PMString("datasourcename"), fDataSourceName, kTrue);
    mapper->ReadWriteAttribute(PMString("jointype"), fJoinType, kTrue);
    TBRefCountedPtr<ITBXMLClassMapper> conditions(
        mapper->GetChildNodeMapper(PMString(TBExternalDataLinkCondition::kConditionsNodeName), kTrue), kFalse);
    TBRefCountedPtr<ITBXMLClassMapper> root(
        conditions->GetChildNodeMapper(PMString(TBExternalDataLinkCondition::kConditionNodeName), kTrue), kFalse);
    // SetCondition may have left a null root, and reading needs a node to fill.
    if (!fCondition) fCondition = std::make_shared<TBExternalDataLinkLogic>();
    fCondition->ReadWriteXML(root.get());
}

bool16 TBExternalDataLink::EvaluateCondition(ITBRecord* record, ITBRecord* parentRow) const
{
    // No condition means no restriction, so every pair of records matches.
    return fCondition ? fCondition->Evaluate(record, parentRow) : kTrue;
}

void TBExternalDataLink::PrepareForEvaluation(ITBFieldDefinitionList* fields)
{
    if (fCondition) fCondition->PrepareForEvaluation(fields);
}

bool16 TBExternalDataLink::ThisOrChildrenHasValidationError(ITBExternalDataManager* manager) const
{
    // The link's own source is tested first; the condition is asked only when that has no error.
    if (Validate(manager) != 0) return kTrue;
    return fCondition ? fCondition->ThisOrChildrenHasValidationError(manager) : kFalse;
}

int32 TBExternalDataLink::Validate(ITBExternalDataManager* manager) const
{
    auto source = manager ? manager->GetExternalDataSource(fDataSourceName) : nullptr;
    // A null manager and an unknown source name give the same error code.
    return source ? source->Validate() : kTBExternalDataSourceErr;
}
