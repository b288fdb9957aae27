// Records handed between scripts and the system outside the object methods: a data selection
// script's RECORDSET turned into a product selection, and a preprocessing script that
// rewrites records through a table.

#include "TBLUACommandProcessor.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBLUARECORDSET.h"
#include "TBRefCountedPtr.h"

#include "objectmodel/Utils.h"

#include <lua.hpp>

// Passes records through scripts in two ways. ProcessRecords lays the records out in a table, with
// field names in row 0 and contents from row 1, lets a script rework it, then empties both lists
// and rebuilds them from the table. RunDataSelectionCommand runs a script in a Lua state that
// stays open afterwards, reads the RECORDSET on top of its stack and wraps the records as selected
// products under a new group. The set belongs to that kept state, so on success the state is
// closed after the group is built.
bool16 TBLUACommandProcessor::ProcessRecords(const PMString& command, ITBFieldDefinitionList* definitions,
                                             ITBRecordList* records, PMString& result)
{
    Utils<ITBClassFactory> factory;
    if (!factory || !definitions || !records) {
        result = PMString("the records cannot be processed here", PMString::kDontTranslateDuringCall);
        return kFalse;
    }
    TBRefCountedPtr<ITBHTMLTable> table(factory->NewHTMLTable(), kTrue);
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBHTMLTable::Cell& cell = table->GetCell(i, 0);
        cell.fText = definitions->GetByIndex(static_cast<uint32>(i))->GetName();
        cell.fHeader = kTrue;
    }
    int32 row = 1;
    for (ITBRecord* record : *records) {
        int32 column = 0;
        for (ITBField* field : *record) table->GetCell(column++, row).fText = field->GetContent();
        ++row;
    }

    K2Vector<Variable> variables;
    Variable variable;
    variable.fName = PMString("table", PMString::kDontTranslateDuringCall);
    variable.fType = kVariableTable;
    variable.fTable = table.get();
    variables.push_back(variable);
    // A script that fails has not said what the records are to become: they stay.
    if (!RunCommand(command, variables, &result)) return kFalse;

    // From here the table is the single source of both lists. A script that leaves it without rows
    // has asked for no fields and no records, which counts as success.
    definitions->EmptyList();
    records->EmptyList();
    if (table->GetRowCount() == 0) return kTrue;
    const int32 columns = table->GetColCount();
    for (int32 c = 0; c < columns; ++c) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(table->GetCell(c, 0).fText);
        definition->SetLogicalPosition(static_cast<int16>(c));
        definitions->Append(definition.get());
    }
    // Row 0 has become the definitions, so a table of 4 rows yields 3 records, each with one field
    // per definition in column order.
    for (int32 r = 1; r < table->GetRowCount(); ++r) {
        ITBRecord* made = factory->NewRecord();
        if (!made) break;
        TBRefCountedPtr<ITBRecord> record(made, kTrue);
        for (int32 c = 0; c < columns; ++c) {
            ITBField* field = record->AddNewField();
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(c)));
            field->SetContent(table->GetCell(c, r).fText, ITBField::kContentSourceDefault, nullptr);
        }
        // The key is built once the fields are filled, since it is made from the record's content.
        record->BuildUniqueIdentifier();
        records->Append(record.get());
    }
    return kTrue;
}

bool16 TBLUACommandProcessor::RunDataSelectionCommand(const PMString& command, PMString& error,
                                                      ITBProductGroupWrapper* context,
                                                      ITBProductGroupWrapper** selection)
{
    // Cleared before anything can fail, so a caller finds null on the failing paths.
    if (selection) *selection = nullptr;
    if (context) AddToContext(context);
    K2Vector<Variable> variables;
    if (!RunCommandNoClose(command, variables, &error)) {
        CloseKeptState();
        return kFalse;
    }
    lua_State* state = GetKeptState();
    // The state and the result count are tested first, so index -1 is read only when the script
    // has returned something.
    TBLUARECORDSET* set = state && KeptResultCount() > 0 ? l_CheckRECORDSET(state, -1) : nullptr;
    Utils<ITBClassFactory> factory;
    if (!set || !set->GetRecords() || !factory) {
        error = PMString("RECORDSET not returned", PMString::kDontTranslateDuringCall);
        CloseKeptState();
        return kFalse;
    }
    ITBProductGroupWrapper* group = factory->NewTopLevelGroupWrapper(set->GetProject());
    // This reference goes to the caller through `selection`, who then has to release it. Without
    // an out pointer it is given up below and the group is not handed on.
    group->AddRef();
    int32 position = 0;
    for (ITBRecord* record : *set->GetRecords()) {
        TBRefCountedPtr<ITBProductGroupWrapper> product(factory->NewProductWrapper(set->GetProject(), record, 0),
                                                        kTrue);
        product->SetSelected(kTrue);
        product->SetIndexInParent(position++);
        group->Append(product.get());
    }
    CloseKeptState();
    if (selection)
        *selection = group;
    else
        group->Release();
    return kTrue;
}
