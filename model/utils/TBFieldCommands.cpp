/*
 * Forwards each call to a command parser or HTML fragment, and any parser object built here ends
 * with its call. The entry points that run commands differ in what the parser is given first:
 * nothing, a project, a field name with a text range, or a drawing port with its bounds. They then
 * share one parser method, which fills the result and error text.
 */
#include "TBFieldCommands.h"

#include "TBEmbeddedCommandParser.h"

#include "TBHTMLTextFragment.h"

void TBFieldCommands::GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                               StringList& examples, int16 kind)
{
    TBEmbeddedCommandParser::GetAvailableFunctionList(names, descriptions, parameters, examples, kind);
}

void TBFieldCommands::ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& text, PMString& result)
{
    // The record is tested first, so without one the text is not even scanned for commands.
    if (!record || !TBEmbeddedCommandParser::ContainsEmbeddedFunctions(text)) {
        result = text;
        return;
    }
    TBEmbeddedCommandParser parser(project);
    // Receives the error text, which is dropped together with the returned flag; ExecuteCommands
    // hands both to its caller.
    PMString ignored;
    parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, &ignored);
}

bool16 TBFieldCommands::ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& text, PMString& result,
                                        PMString* error)
{
    // There is no shortcut as in ProcessCommands: a null record or text without commands reaches
    // the parser too.
    TBEmbeddedCommandParser parser;
    return parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
}

bool16 TBFieldCommands::ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project,
                                                          ITBRecord* record, const PMString& fieldName,
                                                          const PMString& text, PMString& result, PMString* error,
                                                          PMString& row)
{
    TBEmbeddedCommandParser parser;
    parser.SetFieldName(fieldName);
    parser.SetTextRange(&range);
    const bool16 succeeded = parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
    // Read after the run and before the parser goes out of scope; a failed run overwrites the
    // caller's row as well.
    row = parser.GetRowIdentifier();
    return succeeded;
}

bool16 TBFieldCommands::ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds,
                                                          ITBProject* project, ITBRecord* record,
                                                          const PMString& fieldName, const PMString& text,
                                                          PMString& result, PMString* error)
{
    TBEmbeddedCommandParser parser(project, fieldName, port, bounds);
    return parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
}

bool16 TBFieldCommands::ParseForTABLE(const WideString& html, int& columns, int& rows)
{
    TBHTMLTextFragment fragment(0);
    // Both counts start at 0 and are copied out whatever the outcome, so the caller's old values
    // never remain.
    int32 foundColumns = 0;
    int32 foundRows = 0;
    const bool16 found = fragment.ParseForTABLE(html, foundColumns, foundRows);
    columns = foundColumns;
    rows = foundRows;
    return found;
}
