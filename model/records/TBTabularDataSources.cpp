// TBTabularData's initialisers: one pipeline for every source. The source fills an HTML
// table, the definition's Lua script may rework it, the table is ingested, every cell
// gets its IDs and command, and the project's local updates are applied. Any failure
// turns the table into the error table that shows the message, one line per row.

#include "TBTabularData.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBHTMLTextUtils.h"
#include "ITBLUARuns.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "ITBXPathUtils.h"
#include "TBDelimitedTableSplitter.h"
#include "TBError.h"
#include "TBID.h"
#include "TBProjectProductFieldString.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"

#include <string>

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

namespace {

// Turns delimited text, XML, HTML, linked records, scripts and ready-made HTML tables into the
// cells of a TBTabularData. Each Initialize_ method first stores project, record and field,
// because the shared steps read them from the members, and then builds inside a try block whose
// handlers end in Fail. The delimited, XML, HTML and data source methods finish through
// FinishFromHTMLTable, where a script may replace the table; the other three go straight to
// IngestAndInitialise. They return 0 on success and a nonzero code on failure.
constexpr TBLUARunValues::eCommandAvailability kTabularLuaAvailability =
    static_cast<TBLUARunValues::eCommandAvailability>(0x90DC6);

// The table the field's own script makes or reworks (one reference for the caller), or nil;
// `error` gets the script's message. The script is kept with the data source's field
// settings, which travel with the data source from whoever made it: it runs confined, so
// that one that never ends or takes all memory fails, its error shown in the table, instead
// of holding the program.
ITBHTMLTable* QueryFieldScriptTable(const PMString& script, ITBProject* project, ITBRecord* record, ITBField* field,
                                    PMString& error, ITBLUARuns::Variables& variables)
{
    Utils<ITBLUARuns> lua;
    if (!lua) throw TBError(__FILE__, __LINE__);
    return lua->QueryTable(script, variables, project, record, field, &error, kTabularLuaAvailability,
                           ITBLUARuns::kWithoutSystemAccess);
}

// A new HTML table held for the length of a build.
ITBHTMLTable* NewHTMLTable()
{
    Utils<ITBClassFactory> factory;
    ITBHTMLTable* table = factory ? factory->NewHTMLTable() : nullptr;
    if (!table) throw TBError(__FILE__, __LINE__);
    // This is the reference that callers hand to TBRefCountedPtr with kFalse, which takes it over
    // without adding another. As a missing table has thrown by now, they need no nil test.
    table->AddRef();
    return table;
}

PMString ConvertedFromUI(const WideString& text)
{
    // Without the utilities the text comes back unconverted.
    PMString converted(text);
    Utils<ITBUtils> utils;
    if (utils) utils->ConvertFromUI(converted);
    return converted;
}

// A whole number of at least 1 from the scope "Tabrova", else `fallback`.
int32 TabularSourcesSetting(const char* key, int32 fallback)
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    int32 value = 0;
    if (!store || !store->GetKeyValueAsInt(Untranslatable(key), value, Untranslatable("Tabrova"))) return fallback;
    return value >= 1 ? value : fallback;
}

[[noreturn]] void ThrowTableCut(int32 rows, int32 columns)
{
    // The caller passes the limits it applied, so the message shows the numbers that were really
    // in force, whether set or default.
    PMString message = Untranslatable("The table's rows and spans reach past ");
    message.AppendNumber(rows);
    message.Append(Untranslatable(" rows or "));
    message.AppendNumber(columns);
    message.Append(Untranslatable(" columns (the settings \"Maximum Table Rows\" and \"Maximum Table Columns\")"));
    throw TBError(1, message, kTrue);
}

// `at` is the position of a "<", and letter case is ignored for ASCII letters. For "</TABLE>" at 0
// with `closing`, i starts at 2, the slash is checked at 1, and the name ends at 7, where ">" is
// no letter, so it matches. Text that ends inside the name is no tag.
bool IsTableTagAt(const std::u16string& text, size_t at, bool closing)
{
    static const char16_t kName[] = u"table";
    size_t i = at + 1 + (closing ? 1 : 0);
    if (closing && (i > text.size() || text[i - 1] != u'/')) return false;
    for (size_t k = 0; kName[k]; ++k, ++i) {
        if (i >= text.size()) return false;
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 32) : text[i];
        if (c != kName[k]) return false;
    }
    // "<tablex" is another tag.
    return i >= text.size() || !((text[i] >= u'a' && text[i] <= u'z') || (text[i] >= u'A' && text[i] <= u'Z'));
}

// The first top-level TABLE element of `markup`, from its opening tag through the closing
// tag that matches it (or the end of the markup when none does).
bool FirstTableElement(const PMString& markup, PMString& element)
{
    // Depth counts nested tables so that an inner closing tag does not end the element: an outer
    // table holding one inner table goes 1, 2, 1, 0, and the element ends at 0. Closing tags
    // before the first opening tag are not counted, so they cannot take the depth below zero.
    const std::u16string& text = markup.Units();
    size_t start = std::u16string::npos;
    int32 depth = 0;
    for (size_t at = text.find(u'<'); at != std::u16string::npos; at = text.find(u'<', at + 1)) {
        if (IsTableTagAt(text, at, false)) {
            if (depth++ == 0 && start == std::u16string::npos) start = at;
        } else if (start != std::u16string::npos && IsTableTagAt(text, at, true) && --depth == 0) {
            // A closing tag without its ">" takes the rest of the markup with it.
            const size_t close = text.find(u'>', at);
            const size_t end = close == std::u16string::npos ? text.size() : close + 1;
            element = PMString(text.substr(start, end - start));
            return true;
        }
    }
    if (start == std::u16string::npos) return false;
    element = PMString(text.substr(start));
    return true;
}

// The first table of `markup` into `table`, within the grid the settings allow; a table
// reaching past them is an error that names the limits rather than a table cut short.
bool16 PopBoundedTable(ITBHTMLTable* table, const PMString& markup)
{
    const int32 rows = TabularSourcesSetting("Maximum Table Rows", ITBHTMLTable::kDefaultMaxRows);
    const int32 columns = TabularSourcesSetting("Maximum Table Columns", ITBHTMLTable::kDefaultMaxColumns);
    // The limits must be set before PopTable fills the grid; WasCut afterwards tells whether they
    // were reached. Markup without a table gives kFalse and leaves it to the caller whether that
    // is an error.
    table->SetGridLimits(rows, columns);
    PMString element;
    if (!FirstTableElement(markup, element)) return kFalse;
    const bool16 found = table->PopTable(element, kTrue) != 0 ? kTrue : kFalse;
    if (found && table->WasCut()) ThrowTableCut(rows, columns);
    return found;
}

ITBProjectManager* QueryManager()
{
    return QuerySessionPreferences<ITBProjectManager>();
}

}  // namespace

// Replaces whatever a broken-off build left with the message. The text is marked as not
// translatable so that it is shown as it stands. `error` may be nil when the caller has nowhere to
// put the message, and a failure that carries code 0 is returned as 1, so that it cannot pass for
// success.
int32 TBTabularData::Fail(int32 code, const PMString& message, PMString* error)
{
    PMString text(message);
    text.SetTranslatable(kFalse);
    if (error) *error = text;
    Initialize_ErrorContent(text);
    return code == 0 ? 1 : code;
}

void TBTabularData::IngestAndInitialise(ITBHTMLTable* table)
{
    // The order matters: the cells must exist before they get their IDs, and the project's local
    // updates go over the finished cells. An exception from any step leaves a half-built table,
    // which the calling Initialize_ method's handler replaces through Fail.
    Ingest(table);
    InitializeCellInternals(fProject, fRecord, 0);
    ApplyLocalUpdates();
}

// The script sees the source's table as the variable "table". It may return another table, which
// is then ingested, or none, in which case the one passed in is ingested with any changes the
// script made to it. A script error wins over a returned table and is thrown before anything is
// ingested. A nil definition counts as one without a script.
void TBTabularData::FinishFromHTMLTable(const ITBFieldDefinition* definition, ITBHTMLTable* table)
{
    if (!definition || definition->GetTabularLua().IsEmpty()) {
        IngestAndInitialise(table);
        return;
    }
    ITBLUARuns::Variables variables;
    TBLUARunValues::Variable variable;
    variable.fName = Untranslatable("table");
    variable.fType = TBLUARunValues::kVariableTable;
    variable.fTable = table;
    variables.push_back(variable);
    PMString error;
    TBRefCountedPtr<ITBHTMLTable> reworked(
        QueryFieldScriptTable(definition->GetTabularLua(), fProject, fRecord, fField, error, variables), kFalse);
    if (!error.IsEmpty()) throw TBError(1, error, kTrue);
    IngestAndInitialise(reworked ? reworked.get() : table);
}

int32 TBTabularData::Initialize_Delimited(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                          ITBField* field, const WideString& rowSeparator,
                                          const WideString& columnSeparator, const WideString& content, int16,
                                          PMString& error)
{
    SetProject(project);
    SetRecord(record);
    SetField(field);
    try {
        Setup(definition);
        TBRefCountedPtr<ITBHTMLTable> table(NewHTMLTable(), kFalse);
        const PMString rows = ConvertedFromUI(rowSeparator);
        const PMString columns = ConvertedFromUI(columnSeparator);
        TBDelimitedTableSplitter splitter(rows.Units(), columns.Units());
        int32 row = 0;
        // The temporary made from the content lives until the whole Split call ends, so the views
        // handed to the callback stay valid while it runs. Each cell is copied into a PMString
        // there, as the views must not outlive the call.
        splitter.Split(PMString(content).Units(), [&](const std::vector<std::u16string_view>& cells) {
            // ITBHTMLTable::GetCell takes the column first, the reverse of this class's own
            // GetCell. With "," and ";" as column and row separators, "a,b;c" puts a at (0, 0), b
            // at (1, 0) and c at (0, 1).
            for (size_t c = 0; c < cells.size(); ++c)
                table->GetCell(static_cast<int32>(c), row).fText = PMString(cells[c]);
            ++row;
        });
        FinishFromHTMLTable(definition, table.get());
        return 0;
    } catch (const TBError& failure) {
        return Fail(failure.GetErrorCode(), failure.GetErrorText(), &error);
    } catch (...) {
        return Fail(1, Untranslatable("Unknown Error"), &error);
    }
}

int32 TBTabularData::Initialize_XML(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                    ITBField* field, const WideString& stylesheet, const WideString& content, int16,
                                    PMString& error)
{
    SetProject(project);
    SetRecord(record);
    SetField(field);
    try {
        Setup(definition);
        // Without a stylesheet there is nothing to turn the XML into a table: the method succeeds
        // with no table ingested and the script not run.
        if (stylesheet.empty()) return 0;
        // The utility comes with the optional XML data provider.
        Utils<ITBXPathUtils> xml;
        if (!xml) throw TBError(kTBXMLModuleNotAvailableErr, Untranslatable("XML module not available"), kTrue);
        const std::string source = PMString(content).GetUTF8String();
        PMString utilityError;
        void* document = xml->ParseDocument(source.data(), static_cast<int32>(source.size()), utilityError);
        if (!document) throw TBError(1, utilityError, kTrue);
        const std::string xsl = PMString(stylesheet).GetUTF8String();
        PMString output;
        const bool16 applied =
            xml->ApplyStylesheet(document, xsl.data(), static_cast<int32>(xsl.size()), output, utilityError);
        // Released before the result is tested, so that a failed transformation gives the document
        // back too.
        xml->ReleaseDocument(document);
        if (!applied) throw TBError(1, utilityError, kTrue);
        TBRefCountedPtr<ITBHTMLTable> table(NewHTMLTable(), kFalse);
        // The stylesheet's output must be markup with a TABLE element; output without one is an
        // error here, unlike in Initialize_HTML.
        if (!PopBoundedTable(table.get(), output)) throw TBError(kTBTableDataMismatchErr);
        FinishFromHTMLTable(definition, table.get());
        return 0;
    } catch (const TBError& failure) {
        return Fail(failure.GetErrorCode(), failure.GetErrorText(), &error);
    } catch (...) {
        return Fail(1, Untranslatable("Unknown Error"), &error);
    }
}

int32 TBTabularData::Initialize_HTML(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                     ITBField* field, const WideString& content, int16, PMString& error)
{
    SetProject(project);
    SetRecord(record);
    SetField(field);
    try {
        Setup(definition);
        // The first table of the content, its cells' content as cleaned HTML; content
        // without one leaves the table empty.
        const int32 rows = TabularSourcesSetting("Maximum Table Rows", ITBHTMLTable::kDefaultMaxRows);
        const int32 columns = TabularSourcesSetting("Maximum Table Columns", ITBHTMLTable::kDefaultMaxColumns);
        Utils<ITBHTMLTextUtils> html;
        if (!html) throw TBError(__FILE__, __LINE__);
        ITBHTMLTable* first = nullptr;
        bool16 cut = kFalse;
        PMString parseError;
        // The parser gets the grid limits directly and reports its failure by its result, so this
        // path calls Fail itself instead of throwing.
        if (!html->ParseFirstHTMLTable(content, definition ? definition->GetTextOptions().GetHTMLFlags() : 0, rows,
                                       columns, first, cut, parseError))
            return Fail(1, parseError, &error);
        TBRefCountedPtr<ITBHTMLTable> table(first, kFalse);
        if (!table) return 0;
        // Tested once the holder has the table, so that the exception releases it.
        if (cut) ThrowTableCut(rows, columns);
        FinishFromHTMLTable(definition, table.get());
        return 0;
    } catch (const TBError& failure) {
        return Fail(failure.GetErrorCode(), failure.GetErrorText(), &error);
    } catch (...) {
        return Fail(1, Untranslatable("Unknown Error"), &error);
    }
}

// Splits at carriage returns and skips empty lines without using up a row: "A", two returns and
// "B" give A in row 0 and B in row 1. An empty message leaves no rows at all. Clearing comes first
// because a failed build may already have ingested cells.
void TBTabularData::Initialize_ErrorContent(PMString& message)
{
    RemoveAllRows();
    int32 start = 0;
    int32 row = 0;
    while (start < message.CharCount()) {
        int32 end = message.IndexOfWChar(static_cast<textchar>(0x0D), start);
        if (end < 0) end = message.CharCount();
        if (end > start) {
            ICell* cell = GetCell(row++, 0, ICell::kDynamic);
            cell->SetData(message.Substring(start, end - start));
            cell->AddState(kCellError);
        }
        start = end + 1;
    }
}

int32 TBTabularData::Initialize_DataSource(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition,
                                           ITBField* field, int16, PMString& error)
{
    SetProject(project);
    SetRecord(record);
    SetField(field);
    // Set before anything can fail, so it also holds when the result is the error table.
    fFieldBound = kTrue;
    try {
        if (!field || !record || !definition) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProjectManager> manager(QueryManager());
        if (!manager) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProject> linked(manager->QueryProjectByName(definition->GetTabularDataSource(), 1));
        if (!linked) throw TBError(1, Untranslatable("Data source not available or defined"), kTrue);
        InterfacePtr<ITBFieldDefinitionList> linkedDefinitions(linked, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        if (!linkedDefinitions || !definitions) throw TBError(__FILE__, __LINE__);

        const PMString& matchName = definition->GetTabularMatchField();
        // Two field names are in play: the match field belongs to the linked data source, the with
        // field to the current record. If they are "Code" and "Part", linked records whose Code
        // equals this record's Part become rows.
        const int32 keyColumn = linkedDefinitions->GetIndexByName(matchName);
        if (keyColumn < 0) {
            PMString message = Untranslatable("Field to match not found in linked data source - ");
            message.Append(matchName);
            throw TBError(1, message, kTrue);
        }
        // The message names the field that is missing: the current record's field.
        const PMString& withName = definition->GetTabularWithField();
        const ITBField* withField = record->GetFieldByName(withName);
        if (!withField) {
            PMString message = Untranslatable("Field to match not found  - ");
            message.Append(withName);
            throw TBError(1, message, kTrue);
        }
        InterfacePtr<ITBRecordList> records(linked, IID_ITBRECORDLIST);
        if (!records) throw TBError(__FILE__, __LINE__);

        TBRefCountedPtr<ITBHTMLTable> table(NewHTMLTable(), kFalse);
        const K2Vector<PMString>& names = definition->GetTabularFields();
        // Row 0 holds the field names as headings, which is why the matching records start at row
        // 1. With no match the table still has its heading row.
        for (size_t i = 0; i < names.size(); ++i) {
            TBHTMLTableCell& cell = table->GetCell(static_cast<int32>(i), 0);
            cell.fText = names[i];
            cell.fHeader = kTrue;
        }
        const PMString& key = withField->GetFormattedContent();
        // The linked data source's index of the match field names the records to look at, as
        // every record's table asks; each is still checked, as the records may have changed
        // since the index was made. Without an index every record is looked at.
        K2Vector<int32> positions;
        const bool16 indexed = linked->FindRecordPositionsByField(keyColumn, key, positions);
        // An index that finds nothing gives no candidates; only a missing index leads to the full
        // scan. Positions 4 and 9 mean that just those two records are looked at.
        const int32 candidates = indexed ? static_cast<int32>(positions.size()) : records->Length();
        int32 row = 1;
        for (int32 i = 0; i < candidates; ++i) {
            ITBRecord* candidate = records->GetAt(indexed ? positions[static_cast<size_t>(i)] : i);
            if (!candidate || candidate->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
            const ITBField* match = candidate->GetFieldByIndex(static_cast<int16>(keyColumn));
            if (!match || match->GetFormattedContent() != key) continue;
            // This i counts columns and hides the outer one, which counts candidates.
            for (size_t i = 0; i < names.size(); ++i) {
                const ITBField* value = candidate->GetFieldByName(names[i]);
                // A field the linked record lacks leaves its cell without text, and the later
                // fields keep their columns.
                if (!value) continue;
                TBHTMLTableCell& cell = table->GetCell(static_cast<int32>(i), row);
                cell.fText = value->GetFormattedContent();
                // Records where the value came from, as project name, record identifier and field
                // name, so that the cell stays tied to its source field.
                ITBCellFormattingOptions* options = cell.GetFormattingOptions();
                if (options)
                    options->SetLinkedField(TBProjectProductFieldString(
                        linked->GetProjectName(), candidate->GetUniqueIdentifier(), names[i], PMString()));
            }
            // Advances only for a record that matched, so skipped candidates leave no gaps between
            // rows.
            ++row;
        }
        FinishFromHTMLTable(definition, table.get());
        return 0;
    } catch (const TBError& failure) {
        return Fail(failure.GetErrorCode(), failure.GetErrorText(), &error);
    } catch (...) {
        return Fail(1, Untranslatable("Unknown Error"), &error);
    }
}

int32 TBTabularData::Initialize_LUA(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition,
                                    ITBField* field, int16, PMString& error)
{
    SetProject(project);
    SetRecord(record);
    SetField(field);
    try {
        if (!field) throw TBError(__FILE__, __LINE__);
        const PMString script = definition ? definition->GetTabularLua() : PMString();
        PMString scriptError;
        ITBLUARuns::Variables none;
        TBRefCountedPtr<ITBHTMLTable> table(QueryFieldScriptTable(script, project, record, field, scriptError, none),
                                            kFalse);
        // The script must both return a table and report no error. Here it makes the whole table
        // instead of reworking one, so FinishFromHTMLTable is not used, which would run the same
        // script again.
        if (table && scriptError.IsEmpty()) {
            IngestAndInitialise(table.get());
            return 0;
        }
        // The script's own message is kept when there is one; the general text with the field's
        // name stands in only when the script ended quietly without a table.
        if (scriptError.IsEmpty()) {
            scriptError = Untranslatable("table not provided by tabular field ");
            scriptError.Append(field->GetName());
        }
        throw TBError(1, scriptError, kTrue);
    } catch (const TBError& failure) {
        return Fail(failure.GetErrorCode(), failure.GetErrorText(), &error);
    } catch (...) {
        return Fail(1, Untranslatable("Unknown error"), nullptr);
    }
}

int32 TBTabularData::Initialize_CustomField(ITBProject* project, ITBRecord* record, ITBField* field,
                                            const PMString& script, Variables* variables, int16, PMString& error)
{
    SetProject(project);
    SetRecord(record);
    SetField(field);
    try {
        if (!field) throw TBError(__FILE__, __LINE__);
        Utils<ITBUtils> utils;
        if (!utils) throw TBError(__FILE__, __LINE__);
        PMString scriptError;
        // The script and its variables come from the caller rather than from a field definition,
        // and the holder takes over the returned table's reference.
        TBRefCountedPtr<ITBHTMLTable> table(
            utils->QueryLUATable(script, project, record, field, &scriptError, variables, kTabularLuaAvailability),
            kFalse);
        if (table && scriptError.IsEmpty()) {
            IngestAndInitialise(table.get());
            return 0;
        }
        throw TBError(1, scriptError, kTrue);
    } catch (const TBError& failure) {
        return Fail(failure.GetErrorCode(), failure.GetErrorText(), &error);
    } catch (...) {
        return Fail(1, Untranslatable("Unknown error"), nullptr);
    }
}

int32 TBTabularData::Initialize_TBHTMLTable(ITBProject* project, ITBRecord* record, ITBField* field,
                                            ITBHTMLTable* table)
{
    SetProject(project);
    SetRecord(record);
    SetField(field);
    try {
        if (!field) throw TBError(__FILE__, __LINE__);
        // The table stays the caller's: no holder is made, so its reference is not released here.
        // With no error parameter either, a failure's text is found only in the error table, its
        // code in the result.
        IngestAndInitialise(table);
        return 0;
    } catch (const TBError& failure) {
        return Fail(failure.GetErrorCode(), failure.GetErrorText(), nullptr);
    } catch (...) {
        return Fail(1, Untranslatable("Unknown error"), nullptr);
    }
}
