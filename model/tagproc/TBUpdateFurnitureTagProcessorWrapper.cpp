/*
 * Answers field look-ups for a furniture frame by trying the chosen positions in order. Each
 * attempt sets up a fresh record helper and moves on to the next position when that fails; when
 * none answers, the result is null. What a position must satisfy differs between look-ups by name
 * and by index.
 */
#include "TBUpdateFurnitureTagProcessorWrapper.h"

#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBProjectRecordHelper.h"
#include "TBUpdateFurnitureTagProcessor.h"

TBUpdateFurnitureTagProcessorWrapper::TBUpdateFurnitureTagProcessorWrapper(const K2Vector<PositionInfo*>& positions)
    : fPositions(positions)
{
}

// A record that resolves is not enough here: the project must also find a proxy record that
// contains it for this name, otherwise the next position is tried.
ITBRecord* TBUpdateFurnitureTagProcessorWrapper::GetRecordForField(const PMString& name) const
{
    for (const PositionInfo* position : fPositions) {
        TBProjectRecordHelper helper;
        if (!helper.Initialise(position->fProjectName, position->fUniqueIdentifier, 0)) continue;
        if (ITBRecord* holder = helper.GetProject()->FindProxyRecordContainingActualRecord(helper.GetRecord(), name);
            holder)
            return holder->Resolve(name);
    }
    return nullptr;
}

ITBField* TBUpdateFurnitureTagProcessorWrapper::GetFieldByName(const PMString& name) const
{
    ITBRecord* record = GetRecordForField(name);
    return record ? record->GetFieldByName(name) : nullptr;
}

// The name takes part in the helper's set-up, so the position that answers here need not be the
// one the look-up by index settles on.
ITBProject* TBUpdateFurnitureTagProcessorWrapper::GetProjectForField(const PMString& name) const
{
    for (const PositionInfo* position : fPositions) {
        TBProjectRecordHelper helper;
        if (helper.Initialise(position->fProjectName, position->fUniqueIdentifier, name, 0))
            return helper.GetProject();
    }
    return nullptr;
}

ITBProject* TBUpdateFurnitureTagProcessorWrapper::GetProjectForFieldByIndex(uint32) const
{
    for (const PositionInfo* position : fPositions) {
        TBProjectRecordHelper helper;
        if (helper.Initialise(position->fProjectName, position->fUniqueIdentifier, 0)) return helper.GetProject();
    }
    return nullptr;
}

ITBRecord* TBUpdateFurnitureTagProcessorWrapper::GetRecordForFieldByIndex(uint32) const
{
    for (const PositionInfo* position : fPositions) {
        TBProjectRecordHelper helper;
        if (helper.Initialise(position->fProjectName, position->fUniqueIdentifier, 0)) return helper.GetRecord();
    }
    return nullptr;
}
