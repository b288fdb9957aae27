/*
 * Copies a member's settings between a data source and its table row, in both directions. The
 * changed, header and validation fields are left alone by both copies.
 */
#include "TBUIExternalDataPanelTableRow.h"

TBUIExternalDataPanelTableRow::TBUIExternalDataPanelTableRow(const SourcePtr& source)
{
    ReadFromDataSource(source, kTrue);
}

void TBUIExternalDataPanelTableRow::ReadFromDataSource(const SourcePtr& source, bool16 withName)
{
    if (!source) return;
    // With withName false the row keeps the name it has, while the other values are still
    // refreshed.
    if (withName) fName = source->GetName();
    fKeyPrefix = source->GetKeyPrefix();
    fFieldPrefix = source->GetFieldPrefix();
    fSynchronizeAutomatically = source->GetSynchronizeAutomatically();
    fAccessible = source->IsAccessible();
}

void TBUIExternalDataPanelTableRow::WriteToDataSource(const SourcePtr& source, bool16 withName) const
{
    if (!source) return;
    if (withName) source->SetName(fName);
    source->SetKeyPrefix(fKeyPrefix);
    source->SetFieldPrefix(fFieldPrefix);
    source->SetSynchronizeAutomatically(fSynchronizeAutomatically);
}
