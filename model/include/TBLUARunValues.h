#pragma once
// What a Lua run and its caller hand each other: the mask of what the run's state receives
// and the named values that go in as globals and come back. Callers below the Lua
// integration fill these in and hand them to its run service on the utility boss.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

class ITBFieldDefinitionList;
class ITBHTMLTable;
class ITBProductGroupWrapper;
class ITBProductStyle;
class ITBRecordList;
class TBCustomReportAttribute;

class TBLUARunValues {
public:
    // Bit mask of the Lua object types and modules a run's state receives; -1 gives
    // everything. Callers pass masks as numbers (0x90DC6, 0xFF7FFFFF, ...).
    enum eCommandAvailability : int32 { kAllCommands = -1 };

    // Kinds of a variable: how it is pushed and whether it comes back after a run.
    static constexpr int32 kVariableInteger = 0;         // pushed as an integer
    static constexpr int32 kVariableText = 1;            // a string; read back
    static constexpr int32 kVariableNumber = 2;          // a number; read back
    static constexpr int32 kVariableTable = 5;           // an HTML table
    static constexpr int32 kVariableRecordSet = 7;       // a RECORDSET over a record list; read back
    static constexpr int32 kVariableDocument = 8;        // a DOCUMENT naming a document
    static constexpr int32 kVariableSelection = 10;      // a SELECTION over a product-group wrapper
    static constexpr int32 kVariableFormattingRule = 9;  // a FORMATTINGRULE over a placed rule item
    static constexpr int32 kVariableLink = 16;           // a LINK over a copy of a report attribute

    // One named value handed between a Lua run and its caller.
    struct Variable {
        Variable() = default;
        Variable(const PMString& name, int32 value) : fName(name), fType(kVariableInteger), fInteger(value) {}
        Variable(const PMString& name, const PMReal& value) : fName(name), fType(kVariableNumber), fReal(value) {}
        // The script works on these very lists: records it removes or adds and fields it
        // adds are the caller's. A set the script puts in the global's place is copied back.
        Variable(const PMString& name, ITBRecordList* records, ITBFieldDefinitionList* definitions)
            : fName(name), fType(kVariableRecordSet), fRecords(records), fDefinitions(definitions)
        {
        }

        Variable(const PMString& name, const UIDRef& document)
            : fName(name), fType(kVariableDocument), fDocument(document)
        {
        }
        // `wrapper` may be nil: the script gets a SELECTION without records.
        Variable(const PMString& name, ITBProductGroupWrapper* wrapper)
            : fName(name), fType(kVariableSelection), fWrapper(wrapper)
        {
        }
        // The placed rule item and the product template that populated it (borrowed).
        Variable(const PMString& name, const UIDRef& ruleItem, ITBProductStyle* style)
            : fName(name), fType(kVariableFormattingRule), fItem(ruleItem), fProductStyle(style)
        {
        }

        // The script reads a copy of `link`.
        Variable(const PMString& name, const TBCustomReportAttribute* link)
            : fName(name), fType(kVariableLink), fLink(link)
        {
        }

        PMString fName;
        int32 fType = 0;
        PMString fText;
        int32 fInteger = 0;
        PMReal fReal = 0.0;
        K2Vector<Variable> fValues;
        // The table of a kVariableTable variable; borrowed.
        ITBHTMLTable* fTable = nullptr;
        // The lists of a kVariableRecordSet variable; borrowed.
        ITBRecordList* fRecords = nullptr;
        ITBFieldDefinitionList* fDefinitions = nullptr;
        // The attribute of a kVariableLink variable; borrowed.
        const TBCustomReportAttribute* fLink = nullptr;
        // The document of a kVariableDocument variable.
        UIDRef fDocument;
        // The wrapper of a kVariableSelection variable; borrowed (the SELECTION takes a reference).
        ITBProductGroupWrapper* fWrapper = nullptr;
        // The item and template of a kVariableFormattingRule variable; borrowed.
        UIDRef fItem;
        ITBProductStyle* fProductStyle = nullptr;
    };
};
