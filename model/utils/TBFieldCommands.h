#pragma once
// The utility service's entry points into the field command language: listing the commands
// and running command text for a record without holding a parser, and measuring the HTML
// tables the language counts rows and columns of. Every call builds and discards its own
// parser; none throws.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/WideString.h"

class IGraphicsPort;
class ITBProject;
class ITBRecord;
namespace InDesign {
class TextRange;
}

class TBFieldCommands {
public:
    using StringList = K2Vector<PMString, K2Allocator<PMString>>;

    TBFieldCommands() = delete;

    static void GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                         StringList& examples, int16 kind);
    // The text unchanged without a record or without commands; command errors keep `result` as it was.
    static void ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& text, PMString& result);
    static bool16 ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& text, PMString& result,
                                  PMString* error);
    // For a field placed at `range`; `row` receives the row the table commands used.
    static bool16 ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project, ITBRecord* record,
                                                    const PMString& fieldName, const PMString& text, PMString& result,
                                                    PMString* error, PMString& row);
    // With a drawing target, for commands that draw.
    static bool16 ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds, ITBProject* project,
                                                    ITBRecord* record, const PMString& fieldName,
                                                    const PMString& text, PMString& result, PMString* error);
    // Rows and widest row of the top-level tables of `html`; false with both 0 without a table.
    static bool16 ParseForTABLE(const WideString& html, int& columns, int& rows);
};
