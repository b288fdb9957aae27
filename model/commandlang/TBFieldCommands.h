#pragma once
// The utility service's entry points into the field command language: listing the commands
// and running command text for a record without holding a parser. Every call builds and
// discards its own parser; none throws.

#include "ITBFieldCommands.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class IGraphicsPort;
class ITBProject;
class ITBRecord;
namespace InDesign {
class TextRange;
}

class TBFieldCommands : public CPMUnknown<ITBFieldCommands> {
public:
    explicit TBFieldCommands(IPMUnknown* boss) : CPMUnknown<ITBFieldCommands>(boss) {}

    void GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                  StringList& examples, int16 kind) const override;
    // The text unchanged without a record or without commands; command errors keep `result` as it was.
    void ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& text, PMString& result) const override;
    bool16 ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& text, PMString& result,
                           PMString* error) const override;
    // For a field placed at `range`; `row` receives the row the table commands used.
    bool16 ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project, ITBRecord* record,
                                             const PMString& fieldName, const PMString& text, PMString& result,
                                             PMString* error, PMString& row) const override;
    // With a drawing target, for commands that draw.
    bool16 ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds, ITBProject* project,
                                             ITBRecord* record, const PMString& fieldName, const PMString& text,
                                             PMString& result, PMString* error) const override;
};
