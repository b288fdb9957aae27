/*
 * Runs Lua commands and text scripts for callers that hold only the interface. A command method
 * builds a processor on the stack, limits it by the caller's access where it takes one, sets the
 * objects the script works on, runs the command and takes the answer out before the processor
 * goes. The text methods do the same with a text processor, and the rest forward to static
 * functions. The class has no fields of its own, so whatever must outlive a run leaves through a
 * parameter or a counted reference.
 */
#include "TBLUARuns.h"

#include "ExpandScriptDocumentation.h"
#include "TBLUAReference.h"

#include "TBLUACommandProcessor.h"
#include "TBLUAMethodCall.h"
#include "TBLUATextProcessor.h"

#include "ITBHTMLTable.h"
#include "ITBProductGroupWrapper.h"

#include "objectmodel/InterfaceFactory.h"

namespace {

// Any access but kSystemAccess gets the text content libraries and a confined run, so a new access
// value is confined unless it is excepted here. It must be called before the command runs, since
// it only changes settings.
void LimitTo(TBLUACommandProcessor& processor, ITBLUARuns::Access access)
{
    if (access == ITBLUARuns::kSystemAccess) return;
    processor.SetLibraryProfile(TBLUACommandProcessor::kTextContentLibraries);
    processor.SetConfined(kTrue);
}

}  // namespace

TBLUARuns::TBLUARuns(IPMUnknown* boss) : CPMUnknown<ITBLUARuns>(boss) {}

int16 TBLUARuns::RunCommand(const PMString& command, Variables& variables, ITBProject* project, ITBRecord* record,
                            ITBField* field, ITBLUAExecutionContext* context, PMString* result,
                            Availability availability, Access access) const
{
    TBLUACommandProcessor processor(availability);
    LimitTo(processor, access);
    processor.SetProject(project);
    processor.SetRecord(record);
    processor.SetField(field);
    processor.SetExecutionContext(context);
    return processor.RunCommand(command, variables, result);
}

// Null means that the run failed or that it left no table. Only a failure writes to error, so a
// caller who clears it first can tell the two apart.
ITBHTMLTable* TBLUARuns::QueryTable(const PMString& command, Variables& variables, ITBProject* project,
                                   ITBRecord* record, ITBField* field, PMString* error,
                                   Availability availability, Access access) const
{
    TBLUACommandProcessor processor(availability);
    LimitTo(processor, access);
    processor.SetProject(project);
    processor.SetRecord(record);
    processor.SetField(field);
    PMString result;
    if (!processor.RunCommand(command, variables, &result)) {
        if (error) *error = result;
        return nullptr;
    }
    // The console comes first: a script that prints and also leaves a result table answers with
    // what it printed.
    ITBHTMLTable* table = processor.PeekConsole() ? processor.PeekConsole() : processor.GetResultTable();
    // The processor goes at the return, so the caller gets a reference of its own and must release
    // it.
    if (table) table->AddRef();
    return table;
}

int16 TBLUARuns::RunCommandInWrapperContext(const PMString& command, Variables& variables,
                                            ITBProductGroupWrapper* wrapper, ITBProject* project, PMString* result,
                                            Availability availability, Access access) const
{
    TBLUACommandProcessor processor(availability);
    LimitTo(processor, access);
    // The whole wrapper goes into the context and the project is the caller's, whereas
    // RunCommandForWrapper adds the first record wrapper only and takes the project from it.
    processor.AddToContext(wrapper);
    processor.SetProject(project);
    // The script of a rule or a label is run for one product: its fields are the run's, as
    // in a run for a wrapper's first record.
    if (ITBProductGroupWrapper* first = wrapper ? wrapper->GetFirstRecordWrapper() : nullptr) {
        processor.SetRecord(first->GetRecordForFieldByIndex(0));
        processor.SetField(first->GetFieldByIndex(0));
    }
    return processor.RunCommand(command, variables, result);
}

int32 TBLUARuns::ProcessText(ITBProductGroupWrapper* wrapper, ITextModel* story, int32 start, int32 length, int32 flags,
                             int32& delta, PMString& error, int16& processed) const
{
    TBLUATextProcessor processor(wrapper, story, start, length, flags);
    const int32 result = processor.ProcessText(delta, error);
    // Read only after ProcessText has run, and handed over whether or not it succeeded.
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

// A null wrapper, or one without a first record wrapper, still runs the command, with no project,
// record, field or context set.
int16 TBLUARuns::RunCommandForWrapper(const PMString& command, Variables& variables, ITBProductGroupWrapper* wrapper,
                                      PMString* result, Availability availability, Access access) const
{
    TBLUACommandProcessor processor(availability);
    LimitTo(processor, access);
    if (ITBProductGroupWrapper* first = wrapper ? wrapper->GetFirstRecordWrapper() : nullptr) {
        processor.SetProject(first->GetProjectForFieldByIndex(0));
        processor.SetRecord(first->GetRecordForFieldByIndex(0));
        processor.SetField(first->GetFieldByIndex(0));
        processor.AddToContext(first);
    }
    return processor.RunCommand(command, variables, result);
}

// The run and the reading of its results are two steps, and both must succeed for a nonzero
// answer. A script that runs without error but returns nothing gives done 1 and a kept count of 0,
// so the caller gets the message below and 0.
int16 TBLUARuns::RunCommandForRecords(const PMString& command, Variables& variables, ITBRecordList* records,
                                      ITBFieldDefinitionList* definitions, PMString* result,
                                      Availability availability) const
{
    TBLUACommandProcessor processor(availability);
    int16 done = processor.RunCommandNoClose(command, variables, result);
    if (done && processor.KeptResultCount() == 0) {
        if (result)
            *result = PMString("Unexpected return from Script, expected new RECORDSET but was NULL",
                               PMString::kDontTranslateDuringCall);
        done = 0;
    } else if (done) {
        done = TBLUACommandProcessor::GetRecordsAndDefinitionsList(records, definitions, result);
    }
    // Reached after a failure as well as a success, and only once the lists are filled, because
    // RunCommandNoClose leaves the state open for that reading.
    processor.CloseKeptState();
    return done;
}

// Unlike QueryTable, this ignores the outcome of the run, so a table can come back together with
// an error text. The caller owns a reference to the table.
ITBHTMLTable* TBLUARuns::QueryTableBasic(const PMString& command, Variables& variables, PMString* error,
                                         Availability availability) const
{
    TBLUACommandProcessor processor(availability);
    // What the script printed before it failed is part of the answer.
    processor.RunCommand(command, variables, error);
    ITBHTMLTable* table = processor.PeekConsole() ? processor.PeekConsole() : processor.GetResultTable();
    if (table) table->AddRef();
    return table;
}

// Works on the state the caller passes in; no processor is built for it.
int16 TBLUARuns::RunMethod(lua_State* state, PMString& name, int reference, Variables& variables, PMString& error,
                           Variables* tableEntries, int16 asGlobals) const
{
    return TBLUAMethodCall::RunLUAMethod(state, name, reference, variables, error, tableEntries, asGlobals);
}

int16 TBLUARuns::ExecuteMethod(const PMString& command, const PMString& name, std::string& resultText,
                               PMString& error) const
{
    return TBLUAMethodCall::ExecuteLUAMethod(command, name, resultText, error);
}

int16 TBLUARuns::PreprocessRecords(const PMString& command, ITBFieldDefinitionList* definitions, ITBRecordList* records,
                                   PMString& result, Availability availability) const
{
    TBLUACommandProcessor processor(availability);
    return processor.ProcessRecords(command, definitions, records, result) ? 1 : 0;
}

bool16 TBLUARuns::ReportLUA() const
{
    return TBLUAReference::ReportLUA();
}

bool16 TBLUARuns::ExpandScriptDocumentation(PMString& indexPath) const
{
    return ExpandScriptDocumentation::ExpandScriptDocumentationProcess(indexPath);
}

REGISTER_IMPLEMENTATION(TBLUARuns, kTBLUARunsImpl)
