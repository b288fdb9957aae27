/*
 * Keeps a counted reference on the project from construction to destruction, so the pointer stays
 * valid however long the process waits.
 */
#include "TBUpdateFormattedContentIdler.h"

#include "ITBProjectUtils.h"
#include "TBProject.h"
#include "objectmodel/InterfacePtr.h"

TBUpdateFormattedContentIdler::TBUpdateFormattedContentIdler(TBProject* project) : fProject(project)
{
    if (fProject) fProject->AddRef();
}

TBUpdateFormattedContentIdler::~TBUpdateFormattedContentIdler()
{
    if (fProject) fProject->Release();
}

bool16 TBUpdateFormattedContentIdler::Process()
{
    // Both paths return kTrue; the redraw follows the build so that the views show the new
    // content.
    if (!fProject) return kTrue;
    fProject->CreateFormattedContentForCustomFields(kFalse, kFalse, kFalse, 0x101);
    InterfacePtr<ITBProjectUtils> utils(fProject, IID_ITBPROJECTUTILS);
    if (utils) utils->RedrawDSVs(0x38);
    return kTrue;
}
