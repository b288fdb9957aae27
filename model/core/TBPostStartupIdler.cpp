/*
 * Asks the project manager to remove unused projects, and reports whether that could be done yet.
 */
#include "TBPostStartupIdler.h"

#include "ITBProjectManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

bool16 TBPostStartupIdler::Process()
{
    InterfacePtr<ITBProjectManager> projects(QuerySessionPreferences<ITBProjectManager>());
    if (!projects) return kFalse;
    projects->RemoveUnusedProjects();
    return kTrue;
}
