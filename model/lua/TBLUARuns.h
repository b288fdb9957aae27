#pragma once
// The Lua runs of the subsystems below the Lua integration (see ITBLUARuns).

#include "ITBLUARuns.h"
#include "objectmodel/CPMUnknown.h"

class TBLUARuns : public CPMUnknown<ITBLUARuns> {
public:
    explicit TBLUARuns(IPMUnknown* boss);

    int16 RunCommand(const PMString& command, Variables& variables, ITBProject* project, ITBRecord* record,
                     ITBField* field, ITBLUAExecutionContext* context, PMString* result,
                     Availability availability) const override;
    ITBHTMLTable* QueryTable(const PMString& command, Variables& variables, ITBProject* project, ITBRecord* record,
                             ITBField* field, PMString* error, Availability availability) const override;
    int16 RunCommandInWrapperContext(const PMString& command, Variables& variables, ITBProductGroupWrapper* wrapper,
                                     ITBProject* project, PMString* result, Availability availability) const override;
    int32 ProcessText(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length, int32 flags,
                      int32& delta, PMString& error, int16& processed) const override;
    int32 ProcessLUA(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length, int32 flags,
                     const PMString& script, PMString& error, Variables& variables) const override;
    ScriptCompare GetScriptCompare() const override;
};
