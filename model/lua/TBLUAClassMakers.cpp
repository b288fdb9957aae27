// The class factory's makers of Lua processors and execution contexts.

#include "TBClassMakers.h"
#include "TBLUAExecutionContext.h"
#include "TBLUAProcessor.h"

REGISTER_CLASS_MAKER(fNewLUAProcessor, []() -> ITBLUAProcessor* { return new TBLUAProcessor; })
REGISTER_CLASS_MAKER(fNewLUAExecutionContext, [](ITBProject* project, int16 flag) -> ITBLUAExecutionContext* {
    return new TBLUAExecutionContext(project, flag);
})
