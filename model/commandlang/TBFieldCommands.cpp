#include "TBFieldCommands.h"

#include "TBEmbeddedCommandParser.h"

#include "objectmodel/InterfaceFactory.h"

void TBFieldCommands::GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                               StringList& examples, int16 kind) const
{
    TBEmbeddedCommandParser::GetAvailableFunctionList(names, descriptions, parameters, examples, kind);
}

void TBFieldCommands::ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& text,
                                      PMString& result) const
{
    if (!record || !TBEmbeddedCommandParser::ContainsEmbeddedFunctions(text)) {
        result = text;
        return;
    }
    TBEmbeddedCommandParser parser(project);
    PMString ignored;
    parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, &ignored);
}

bool16 TBFieldCommands::ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& text, PMString& result,
                                        PMString* error) const
{
    TBEmbeddedCommandParser parser;
    return parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
}

bool16 TBFieldCommands::ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project,
                                                          ITBRecord* record, const PMString& fieldName,
                                                          const PMString& text, PMString& result, PMString* error,
                                                          PMString& row) const
{
    TBEmbeddedCommandParser parser;
    parser.SetFieldName(fieldName);
    parser.SetTextRange(&range);
    const bool16 succeeded = parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
    row = parser.GetRowIdentifier();
    return succeeded;
}

bool16 TBFieldCommands::ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds,
                                                          ITBProject* project, ITBRecord* record,
                                                          const PMString& fieldName, const PMString& text,
                                                          PMString& result, PMString* error) const
{
    TBEmbeddedCommandParser parser(project, fieldName, port, bounds);
    return parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
}

REGISTER_IMPLEMENTATION(TBFieldCommands, kTBFieldCommandsImpl)
