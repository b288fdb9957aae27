/*
 * Implements ITBLUARuns, so that callers can run Lua through the interface without knowing the
 * command processor. A run that takes an Access is confined unless that is kSystemAccess. Tables
 * come back with a reference the caller must release, and the methods are const because nothing is
 * kept here from one call to the next.
 */
#pragma once
// The Lua runs of the subsystems below the Lua integration (see ITBLUARuns).

#include "ITBLUARuns.h"
#include "objectmodel/CPMUnknown.h"

class TBLUARuns : public CPMUnknown<ITBLUARuns> {
public:
    explicit TBLUARuns(IPMUnknown* boss);

    int16 RunCommand(const PMString& command, Variables& variables, ITBProject* project, ITBRecord* record,
                     ITBField* field, ITBLUAExecutionContext* context, PMString* result, Availability availability,
                     Access access) const override;
    // On failure the answer is null and error, which may itself be null, takes the processor's
    // text.
    ITBHTMLTable* QueryTable(const PMString& command, Variables& variables, ITBProject* project, ITBRecord* record,
                             ITBField* field, PMString* error, Availability availability,
                             Access access) const override;
    // With a null wrapper the run still has its project, but no record or field.
    int16 RunCommandInWrapperContext(const PMString& command, Variables& variables, ITBProductGroupWrapper* wrapper,
                                     ITBProject* project, PMString* result, Availability availability,
                                     Access access) const override;
    // processed is written after a failure too, so it does not tell success.
    int32 ProcessText(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length, int32 flags,
                      int32& delta, PMString& error, int16& processed) const override;
    int32 ProcessLUA(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length, int32 flags,
                     const PMString& script, PMString& error, Variables& variables) const override;
    ScriptCompare GetScriptCompare() const override;
    int16 RunCommandForWrapper(const PMString& command, Variables& variables, ITBProductGroupWrapper* wrapper,
                               PMString* result, Availability availability, Access access) const override;
    // The two lists are read from the script's results only when it ran and left at least one.
    int16 RunCommandForRecords(const PMString& command, Variables& variables, ITBRecordList* records,
                               ITBFieldDefinitionList* definitions, PMString* result,
                               Availability availability) const override;
    // A table may come back from a script that failed, so the pointer alone does not tell success.
    ITBHTMLTable* QueryTableBasic(const PMString& command, Variables& variables, PMString* error,
                                  Availability availability) const override;
    int16 RunMethod(lua_State* state, PMString& name, int reference, Variables& variables, PMString& error,
                    Variables* tableEntries, int16 asGlobals) const override;
    int16 ExecuteMethod(const PMString& command, const PMString& name, std::string& resultText,
                        PMString& error) const override;
    int16 PreprocessRecords(const PMString& command, ITBFieldDefinitionList* definitions, ITBRecordList* records,
                            PMString& result, Availability availability) const override;
    bool16 ReportLUA() const override;
    bool16 ExpandScriptDocumentation(PMString& indexPath) const override;
};
