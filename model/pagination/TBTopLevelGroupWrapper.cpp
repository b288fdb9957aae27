#include "TBTopLevelGroupWrapper.h"

#include "ITBDebugUtils.h"

#include "objectmodel/Utils.h"

TBTopLevelGroupWrapper::TBTopLevelGroupWrapper(bool16 hasGeometry, ITBProject* project) : TBGroupWrapper(hasGeometry)
{
    SetRootProject(project);
}

void TBTopLevelGroupWrapper::Trace(int32 indent) const
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    auto write = [&](const char* text) {
        if (log->IsLogging()) log->SuperLog(ITBDebugUtils::kLogNormal, "%s", text);
    };
    for (int32 i = 0; i < indent; ++i) write("    ");
    write("<TBTopLevelGroupWrapper ");
    TraceSelectedFields();
    write(">\n");
    TraceChildren(indent);
    for (int32 i = 0; i < indent; ++i) write("    ");
    write("</TBTopLevelGroupWrapper>\n");
}
