#include "MarlowfenTablePickup.h"

#include "ITBProject.h"
#include "TBError.h"
#include "TBID.h"

MarlowfenTablePickup::MarlowfenTablePickup(ITBProject* project) : fProject(project)
{
    if (fProject) fProject->AddRef();
}

MarlowfenTablePickup::~MarlowfenTablePickup()
{
    if (fProject) fProject->Release();
}

void MarlowfenTablePickup::PickupTableHeader(ITableModel*, ITBRecord*)
{
    throw TBError(kTBUnexpectedErr, PMString("MarlowfenTablePickup::PickupTableHeader is not available yet."), kTrue);
}
