#include "TBGroupTableCommands.h"

#include "TBGroupRun.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBHTMLTable.h"
#include "ITBLUARuns.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"

#include "TBStringUtils.h"

#include "objectmodel/Utils.h"

#include <deque>
#include <unordered_set>
#include <vector>

namespace {

using RecordIterator = TBGroupRun::RecordIterator;
using TablePtr = TBRefCountedPtr<ITBTabularData>;

constexpr auto kGroupTableLuaAvailability = static_cast<TBLUARunValues::eCommandAvailability>(0x90DC6);

// The record's table of the named tabular field; `code` 0 gives the failure the field's own
// code, else that code with `prefix` before the field's message.
ITBTabularData* QueryGroupSourceTable(const TBCommandCall& call, ITBRecord* record, const PMString& name, int32 code,
                                      const char* prefix)
{
    ITBField* field = TBGroupRun::RequireField(call, record, name);
    int32 status = 0;
    PMString error;
    ITBTabularData* table = field->QueryTabularData(call.fParser.GetProject(), record, status, error, 0);
    if (table && status == 0) return table;
    if (table) table->Release();
    PMString message(prefix, PMString::kDontTranslateDuringCall);
    message.Append(error);
    message.SetTranslatable(kFalse);
    throw TBError(code != 0 ? code : (status != 0 ? status : 1), message, kTrue);
}

ITBField* RequireComputedField(const TBCommandCall& call, ITBRecord* record)
{
    ITBField* field = call.fParser.GetFieldByName(call.fParser.GetProject(), record, call.fParser.GetFieldName());
    if (!field) throw TBError(__FILE__, __LINE__);
    return field;
}

// The field's table script reworks the HTML table for the record; nil when it has none or
// the script gave no table. `error` gets the script's message. The script is kept with the
// data source's field settings: it runs confined, as the field's own table build runs it.
ITBHTMLTable* QueryScriptedTable(const TBCommandCall& call, ITBRecord* record, ITBField* field, ITBHTMLTable* table,
                                 PMString& error)
{
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition || definition->GetTabularLua().IsEmpty()) return nullptr;
    Utils<ITBLUARuns> lua;
    if (!lua) throw TBError(__FILE__, __LINE__);
    ITBLUARuns::Variables variables;
    TBLUARunValues::Variable variable;
    variable.fName = PMString("table");
    variable.fType = TBLUARunValues::kVariableTable;
    variable.fTable = table;
    variables.push_back(variable);
    return lua->QueryTable(definition->GetTabularLua(), variables, call.fParser.GetProject(), record, field, &error,
                           kGroupTableLuaAvailability, ITBLUARuns::kWithoutSystemAccess);
}

// A new table with one reference for the caller: the factory's come without.
ITBTabularData* NewGroupTable()
{
    ITBTabularData* table = Utils<ITBClassFactory>()->NewTabularData();
    if (!table) throw TBError(__FILE__, __LINE__);
    table->AddRef();
    return table;
}

void HandleStackedTables(const TBCommandCall& call)
{
    const int32 startRow = std::max(1, call.Count() > 3 ? call.Param(3).GetAsNumber() : 1);
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        if (first == end) return;
        ITBProject* project = call.fParser.GetProject();
        // The records' tables are the project's own: the stack is a table of its own.
        TablePtr combined(NewGroupTable(), kFalse);
        K2Vector<PMString> keys;
        for (RecordIterator at = first; at != end; ++at) {
            keys.push_back((*at)->GetUniqueIdentifier());
            TablePtr table(QueryGroupSourceTable(call, *at, call.Param(2), 1, "Error accessing field data: "), kFalse);
            combined.get()->AppendBelow(table.get(), static_cast<int16>(at == first ? 0 : startRow - 1));
        }
        ITBField* field = RequireComputedField(call, *first);
        combined.get()->SetProject(project);
        combined.get()->SetRecord(*first);
        combined.get()->SetField(field);
        TBRefCountedPtr<ITBHTMLTable> html(combined.get()->QueryHTMLTable(), kFalse);
        PMString error;
        TBRefCountedPtr<ITBHTMLTable> scripted(
            html.get() ? QueryScriptedTable(call, *first, field, html.get(), error) : nullptr, kFalse);
        if (!error.IsEmpty())
            combined.get()->Initialize_ErrorContent(error);
        else if (scripted.get())
            combined.get()->Initialize_TBHTMLTable(project, *first, field, scripted.get());
        project->CachePersistentTabularData(call.fParser.GetFieldName(), keys, combined.get());
        TBGroupRun::StoreOnAll(call, first, end, PMString());
    });
}

PMString StrippedCellText(const ITBTabularData::ICell* cell)
{
    PMString text(cell->GetContent());
    TBStringUtils::StripWhiteSpace(text);
    return text;
}

void HandleHeaderUnion(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), PMString(), [&](RecordIterator first, RecordIterator end) {
        ITBProject* project = call.fParser.GetProject();
        std::deque<TablePtr> tables;  // the pointers stay where they are made
        std::vector<PMString> labels;
        std::unordered_set<PMString> seen;
        for (RecordIterator at = first; at != end; ++at) {
            tables.emplace_back(QueryGroupSourceTable(call, *at, call.Param(1), 0, ""), kFalse);
            ITBTabularData* table = tables.back().get();
            if (table->ColCount() < 1) continue;
            for (int32 row = 0; row < table->RowCount(); ++row)
                if (const ITBTabularData::ICell* cell = table->GetCell(row, 0)) {
                    PMString label = StrippedCellText(cell);
                    if (seen.insert(label).second) labels.push_back(label);
                }
        }
        for (RecordIterator at = first; at != end; ++at) {
            ITBTabularData* source = tables[static_cast<size_t>(at - first)].get();
            // The factory's objects come without a reference.
            TBRefCountedPtr<ITBHTMLTable> html(Utils<ITBClassFactory>()->NewHTMLTable(), kTrue);
            if (!html.get()) throw TBError(__FILE__, __LINE__);
            for (size_t k = 0; k < labels.size(); ++k) {
                const auto row = static_cast<int32>(k);
                html.get()->GetCell(0, row).fText = labels[k];
                const ITBTabularData::IRow* found = source->FindRowByColumnContent(labels[k], 0);
                if (!found) continue;
                for (int32 c = 1; c < source->ColCount(); ++c)
                    if (const ITBTabularData::ICell* cell = found->GetCell(c))
                        html.get()->GetCell(c, row).fText = cell->GetContent();
            }
            ITBField* field = RequireComputedField(call, *at);
            TablePtr table(NewGroupTable(), kFalse);
            PMString error;
            TBRefCountedPtr<ITBHTMLTable> scripted(QueryScriptedTable(call, *at, field, html.get(), error), kFalse);
            if (!error.IsEmpty()) throw TBError(1, error, kTrue);
            table.get()->Initialize_TBHTMLTable(project, *at, field, scripted.get() ? scripted.get() : html.get());
            project->CacheTabularData((*at)->GetUniqueIdentifier(), call.fParser.GetFieldName(), table.get());
        }
        TBGroupRun::StoreOnAll(call, first, end, PMString());
    });
}

}  // namespace

void TBGroupTableCommands::Register(TBCommandHandler* table)
{
    table[142] = &HandleHeaderUnion;
    table[154] = &HandleStackedTables;
}
