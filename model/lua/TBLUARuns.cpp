#include "TBLUARuns.h"

#include "TBLUACommandProcessor.h"
#include "TBLUATextProcessor.h"

#include "ITBHTMLTable.h"

#include "objectmodel/InterfaceFactory.h"

TBLUARuns::TBLUARuns(IPMUnknown* boss) : CPMUnknown<ITBLUARuns>(boss) {}

int16 TBLUARuns::RunCommand(const PMString& command, Variables& variables, ITBProject* project, ITBRecord* record,
                            ITBField* field, ITBLUAExecutionContext* context, PMString* result,
                            Availability availability) const
{
    TBLUACommandProcessor processor(availability);
    processor.SetProject(project);
    processor.SetRecord(record);
    processor.SetField(field);
    processor.SetExecutionContext(context);
    return processor.RunCommand(command, variables, result);
}

ITBHTMLTable* TBLUARuns::QueryTable(const PMString& command, Variables& variables, ITBProject* project,
                                   ITBRecord* record, ITBField* field, PMString* error,
                                   Availability availability) const
{
    TBLUACommandProcessor processor(availability);
    processor.SetProject(project);
    processor.SetRecord(record);
    processor.SetField(field);
    PMString result;
    if (!processor.RunCommand(command, variables, &result)) {
        if (error) *error = result;
        return nullptr;
    }
    ITBHTMLTable* table = processor.PeekConsole() ? processor.PeekConsole() : processor.GetResultTable();
    if (table) table->AddRef();
    return table;
}

int16 TBLUARuns::RunCommandInWrapperContext(const PMString& command, Variables& variables,
                                            ITBProductGroupWrapper* wrapper, ITBProject* project, PMString* result,
                                            Availability availability) const
{
    TBLUACommandProcessor processor(availability);
    processor.AddToContext(wrapper);
    processor.SetProject(project);
    return processor.RunCommand(command, variables, result);
}

int32 TBLUARuns::ProcessText(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length, int32 flags,
                             int32& delta, PMString& error, int16& processed) const
{
    TBLUATextProcessor processor(wrapper, story, start, length, flags);
    const int32 result = processor.ProcessText(delta, error);
    processed = processor.GetProcessed();
    return result;
}

int32 TBLUARuns::ProcessLUA(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length, int32 flags,
                            const PMString& script, PMString& error, Variables& variables) const
{
    TBLUATextProcessor processor(wrapper, story, start, length, flags);
    return processor.ProcessLUA(script, error, variables);
}

ITBLUARuns::ScriptCompare TBLUARuns::GetScriptCompare() const
{
    return &TBLUACommandProcessor::LUA_COMPAREPROC;
}

REGISTER_IMPLEMENTATION(TBLUARuns, kTBLUARunsImpl)
