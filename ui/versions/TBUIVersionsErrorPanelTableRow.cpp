/*
 * Takes a reference on the container and gives it back on destruction, so GetContainer stays valid
 * while the row lives; a null container is accepted.
 */
#include "TBUIVersionsErrorPanelTableRow.h"

#include "ContainerData.h"

TBUIVersionsErrorPanelTableRow::TBUIVersionsErrorPanelTableRow(ContainerData* container, const PMString& slotName)
    : fContainer(container), fSlotName(slotName)
{
    if (fContainer) fContainer->AddRef();
}

TBUIVersionsErrorPanelTableRow::~TBUIVersionsErrorPanelTableRow()
{
    if (fContainer) fContainer->Release();
}
