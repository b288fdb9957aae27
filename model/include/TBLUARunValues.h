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
class ITBProject;
class ITBRecordList;
class TBCustomReportAttribute;

class TBLUARunValues {
public:
    // Bit mask of the Lua object types and modules a run's state receives; -1 gives
    // everything. Callers pass masks as numbers (0x90DC6, 0xFF7FFFFF, ...).
    enum eCommandAvailability : int32 { kAllCommands = -1 };

    // Kinds of a variable: how it is pushed and whether it comes back after a run. Kinds 12
    // to 14 push nothing; a kind outside 0 to 16 fails the run.
    static constexpr int32 kVariableBoolean = 0;         // a boolean
    static constexpr int32 kVariableText = 1;            // a string; read back
    static constexpr int32 kVariableNumber = 2;          // a number; read back (0 when the global is none)
    static constexpr int32 kVariableInteger = 3;         // an integer
    static constexpr int32 kVariablePointer = 4;         // a light userdata
    static constexpr int32 kVariableTable = 5;           // a TABLE over an HTML table
    static constexpr int32 kVariablePageItem = 6;        // a FRAME over a page item
    static constexpr int32 kVariableRecordSet = 7;       // a RECORDSET over a record list; read back
    static constexpr int32 kVariableDocument = 8;        // a DOCUMENT naming a document
    static constexpr int32 kVariableFormattingRule = 9;  // a FORMATTINGRULE over a placed rule item
    static constexpr int32 kVariableSelection = 10;      // a SELECTION over a product-group wrapper
    static constexpr int32 kVariableProject = 11;        // a DATASOURCE over a data source
    static constexpr int32 kVariableScriptObject = 15;   // a host scripting object
    static constexpr int32 kVariableLink = 16;           // a LINK over a copy of a report attribute
    // The kinds only a method call (ITBUtils::RunLUAMethod) takes: a DIALOG over a copy of the
    // dialog description in fPointer; the table held by the registry reference in fInteger;
    // a light userdata fPointer that is always set as the global fName.
    static constexpr int32 kMethodDialogData = 12;
    static constexpr int32 kMethodTableReference = 13;
    static constexpr int32 kMethodGlobalPointer = 14;

    // One named value handed between a Lua run and its caller.
    struct Variable {
        Variable() = default;
        Variable(const PMString& name, int32 value) : fName(name), fType(kVariableInteger), fInteger(value) {}
        Variable(const PMString& name, bool value) : fName(name), fType(kVariableBoolean), fFlag(value) {}
        Variable(const PMString& name, const PMString& text) : fName(name), fType(kVariableText), fText(text) {}
        // Borrowed; the DATASOURCE takes its own reference.
        Variable(const PMString& name, ITBProject* project) : fName(name), fType(kVariableProject), fProject(project) {}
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

        // A host scripting object (borrowed; the Lua object takes its own reference), seen
        // as a "Cell".
        Variable(const PMString& name, class IScript* script)
            : fName(name), fType(kVariableScriptObject), fScript(script)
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
        bool fFlag = false;
        PMReal fReal = 0.0;
        // The value of a kVariablePointer variable.
        void* fPointer = nullptr;
        // The data source of a kVariableProject variable; borrowed.
        ITBProject* fProject = nullptr;
        K2Vector<Variable> fValues;
        // The table of a kVariableTable variable; borrowed.
        ITBHTMLTable* fTable = nullptr;
        // The lists of a kVariableRecordSet variable; borrowed.
        ITBRecordList* fRecords = nullptr;
        ITBFieldDefinitionList* fDefinitions = nullptr;
        // The attribute of a kVariableLink variable; borrowed.
        const TBCustomReportAttribute* fLink = nullptr;
        // The document of a kVariableDocument variable, the item of a kVariablePageItem one.
        UIDRef fDocument;
        // The wrapper of a kVariableSelection variable; borrowed (the SELECTION takes a reference).
        ITBProductGroupWrapper* fWrapper = nullptr;
        // The item and template of a kVariableFormattingRule variable; borrowed.
        UIDRef fItem;
        ITBProductStyle* fProductStyle = nullptr;
        // The object of a kVariableScriptObject variable; borrowed.
        class IScript* fScript = nullptr;
    };
};
