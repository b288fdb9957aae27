#include "TBTopLevelGroupWrapper.h"

TBTopLevelGroupWrapper::TBTopLevelGroupWrapper(bool16 hasGeometry, ITBProject* project) : TBGroupWrapper(hasGeometry)
{
    SetRootProject(project);
}
