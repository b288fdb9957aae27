/*
 * Replacing a set's project or definitions swaps a reference, while replacing its records refills
 * the list it already holds.
 */
#include "TBLUARECORDSET.h"

#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "objectmodel/ObjectModel.h"

TBLUARECORDSET::TBLUARECORDSET(ITBProject* project)
    : fProject(project, IID_ITBPROJECT),
      fRecords(static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)))
{
}

TBLUARECORDSET::TBLUARECORDSET(ITBProject* project, ITBRecordList* records, ITBFieldDefinitionList* definitions)
    : fProject(project, IID_ITBPROJECT),
      fRecords(records, IID_ITBRECORDLIST),
      fDefinitions(definitions, IID_ITBFIELDDEFINITIONLIST)
{
}

void TBLUARECORDSET::SetProject(ITBProject* project)
{
    fProject = InterfacePtr<ITBProject>(project, IID_ITBPROJECT);
}

void TBLUARECORDSET::SetRecords(ITBRecordList* records)
{
    // The list object itself stays, so a caller's list given to the constructor receives the new
    // content. Without either list, or given its own, the set is left unchanged.
    if (!fRecords || !records || records == fRecords.get()) return;
    fRecords->Copy(records, kFalse);
}

void TBLUARECORDSET::SetFieldDefinitions(ITBFieldDefinitionList* definitions)
{
    fDefinitions = InterfacePtr<ITBFieldDefinitionList>(definitions, IID_ITBFIELDDEFINITIONLIST);
}

ITBFieldDefinitionList* TBLUARECORDSET::ForceGetFieldDefinitions()
{
    // A failed creation leaves the pointer null, so the result can be null and the next call tries
    // again.
    if (!fDefinitions)
        fDefinitions = InterfacePtr<ITBFieldDefinitionList>(
            static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
    return fDefinitions.get();
}
