#pragma once
// The entry points of the general utility service into the field command language (on the
// utility boss): listing the commands and running command text for a record without
// holding a parser. Each call builds and discards its own parser; none throws. The utility
// service hands its operations of the same names on to here.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IGraphicsPort;
class ITBProject;
class ITBRecord;
namespace InDesign {
class TextRange;
}

class ITBFieldCommands : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFIELDCOMMANDS;

    using StringList = K2Vector<PMString, K2Allocator<PMString>>;

    virtual void GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                          StringList& examples, int16 kind) const = 0;
    // The text unchanged without a record or without commands; command errors keep `result`
    // as it was.
    virtual void ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& text,
                                 PMString& result) const = 0;
    virtual bool16 ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& text, PMString& result,
                                   PMString* error) const = 0;
    // For a field placed at `range`; `row` receives the row the table commands used.
    virtual bool16 ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project, ITBRecord* record,
                                                     const PMString& fieldName, const PMString& text, PMString& result,
                                                     PMString* error, PMString& row) const = 0;
    // With a drawing target, for commands that draw.
    virtual bool16 ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds, ITBProject* project,
                                                     ITBRecord* record, const PMString& fieldName, const PMString& text,
                                                     PMString& result, PMString* error) const = 0;
};
