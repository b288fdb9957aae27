// Template tables that grow across, that are filled where they stand, and that are filled
// from their population description: a tabular field, or XML turned into table markup by a
// stylesheet. Also the column widths shared by content that any kind of table may ask for.

#include "TBProductStyle.h"

#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTableUtils.h"
#include "TBError.h"
#include "TBHTMLTable.h"
#include "TBHostTableColumn.h"
#include "TBID.h"
#include "TBMatrixTableResizing.h"
#include "TBRefCountedPtr.h"
#include "TBTemplateTableRows.h"
#include "TBUntranslatable.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "user/RangeProgressBar.h"

#include <optional>

namespace {

// The markup from the first table's opening tag on; empty when there is none.
PMString FirstTableMarkup(const PMString& html)
{
    // Only A to Z are lowered, one unit for one unit, so a position found in this copy is also
    // right in the original markup.
    std::u16string lower = html.Units();
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    for (size_t at = lower.find(u"<table"); at != std::u16string::npos; at = lower.find(u"<table", at + 1)) {
        // The unit after the six of "<table" must end the name, or a longer tag name would match.
        // In "<p><TABLE border" the match is at 3 and the unit at 9 is a space, so the result
        // starts at 3 and runs to the end of the markup, later tables included.
        const size_t next = at + 6;
        // Markup that stops right after the name has no complete tag.
        if (next >= lower.size()) break;
        const char16_t c = lower[next];
        if (c == u'>' || c == u'/' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            return PMString(WideString(html.Units().substr(at)));
    }
    return PMString();
}

}  // namespace

namespace {

// Every record and relational record of the tree, in order, gets the next template column;
// groups and levels give none of their own.
void HorizontalTablePopulation(TBProductStyle& style, ITableModel* table, TBProductStyle::TBHostTableColumns& columns,
                               ITBProductGroupWrapper* wrapper, int32& insertion, RangeProgressBar* bar,
                               uint32& progress, ITBPaginationPageItemAttributes* attributes)
{
    if (!wrapper) return;
    if (bar) {
        // Each wrapper visited counts as one step, groups and levels too, not just those that give
        // a column. Cancelling leaves the whole recursion by exception.
        bar->SetPosition(static_cast<int32>(++progress));
        if (bar->WasCancelled()) throw TBProductStyle::TBProductStyleCancelledException();
    }
    const int32 type = wrapper->GetType();
    // InsertAndPopulateColumn moves insertion on by the width of the new column, and because it is
    // shared by reference through the recursion, the columns end up in the order of the walk.
    if (type == ITBProductGroupWrapper::kRecordWrapper || type == ITBProductGroupWrapper::kRelationalRecordWrapper)
        style.InsertAndPopulateColumn(table, insertion, wrapper, attributes, columns.GetNextColumn());
    for (ITBProductGroupWrapper* child : *wrapper)
        HorizontalTablePopulation(style, table, columns, child, insertion, bar, progress, attributes);
}

}  // namespace

// Copies template columns to the right of the template, one for each record, and deletes the
// template columns afterwards. The answer is 1 when the table is finished, also when it was
// deleted or collapsed, and 0 when the header, the footer or the deletion fails. Missing arguments
// or utilities throw instead.
int16 TBProductStyle::PopulateTableHorizontally(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                                ITBPaginationPageItemAttributes* attributes)
{
    Utils<ITBTableUtils> tableUtils;
    Utils<ITBTableAttributeUtils> attributeUtils;
    if (!table || !wrapper || !tableUtils || !attributeUtils) throw TBError(__FILE__, __LINE__);
    TBHostTableColumns columns = InspectTableStructureForHorizontalPopulation(table);
    ColRange templates = table->GetTotalCols();
    // One past the last column. New columns go in from here on, so the numbers of the template
    // columns stay valid until they are deleted.
    int32 insertion = templates.End();
    std::optional<RangeProgressBar> bar;
    if (fUsageContext == 0)
        bar.emplace(PMString("0x53500kTBPopulatingTableKey"), 0, wrapper->TotalLength(), kFalse, kTrue);
    uint32 progress = 0;
    // Measured before columns come and go, because ApplyColumnAttributes at the end needs the
    // width of the design.
    const PMReal width = tableUtils->GetTableWidth(table);
    if (columns.Length() > 1) {
        // The first column leads: filled once with the whole wrapper and kept.
        TBHostTableColumn* leading = columns.GetNextColumn();
        PopulateColumn(table, wrapper, attributes, leading);
        // The leading column leaves the range to be deleted: with three single columns, templates
        // goes from start 0, count 3 to start 1, count 2. The count is read before the erase,
        // which keeps the column from taking a turn for the records.
        const int32 count = leading->GetNumberOfColumns();
        templates = ColRange(templates.start + count, templates.count - count);
        columns.erase(leading);
    }
    HorizontalTablePopulation(*this, table, columns, wrapper, insertion, bar ? &*bar : nullptr, progress, attributes);

    // Equal ranges mean that the table consists of nothing but template columns. With a leading
    // column they can't be equal, since templates then starts further right: without records, the
    // leading column stays and the other template columns go.
    const ColRange now = table->GetTotalCols();
    if (now.start == templates.start && now.count == templates.count) {
        // No record gave a column and no leading column stays.
        DeleteTable(table);
        return 1;
    }
    if (templates.count > 0) {
        InterfacePtr<ICommand> remove(
            TableCommandUtils::CreateDeleteColsCmd(::GetUIDRef(table), templates.start, templates.count));
        if (!remove) throw TBError(__FILE__, __LINE__);
        if (CmdUtils::ProcessCommand(remove) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return 0;
        }
    }
    // The header and footer wait until the template columns are gone, so no cells are filled that
    // are about to be deleted.
    if (PopulateHeader(table, wrapper, attributes, kTrue) != 0) return 0;
    if (PopulateFooter(table, wrapper, attributes, kTrue) != 0) return 0;
    // After a collapse there is nothing left to merge or to size.
    if (HandleCollapsing(table)) return 1;
    MergeSections(table, attributes);
    attributeUtils->ApplyColumnAttributes(table, static_cast<ITBProductStyle::eTableType>(2), width);
    return 1;
}

// Puts a copy of the template column behind column insertion - 1 and fills it with the record.
// With insertion at 3, a copy two columns wide takes 3 and 4, and insertion becomes 5. Without a
// template column the record is passed over and insertion stays.
void TBProductStyle::InsertAndPopulateColumn(ITableModel* table, int32& insertion, ITBProductGroupWrapper* wrapper,
                                             ITBPaginationPageItemAttributes* attributes,
                                             TBHostTableColumn* templateColumn)
{
    if (!templateColumn) return;
    std::unique_ptr<TBHostTableColumn> copy = templateColumn->InsertCopyOfColumnWithThrow(table, insertion - 1, kTrue);
    if (!copy) throw TBError(__FILE__, __LINE__);
    // The template's widths come first, since PopulateColumn may then set widths that the record's
    // fields ask for; the other way round those would be lost.
    TBMatrixTableResizing::TakeColumnWidths(table, templateColumn->GetColumnNumber(), copy->GetColumnNumber(),
                                            copy->GetNumberOfColumns());
    PopulateColumn(table, wrapper, attributes, copy.get());
    insertion += copy->GetNumberOfColumns();
}

// Fills every cell of the column's area and then applies field widths to each grid column it
// covers, because one template column can be several grid columns wide.
void TBProductStyle::PopulateColumn(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                    ITBPaginationPageItemAttributes* attributes, TBHostTableColumn* column)
{
    Utils<ITBTableAttributeUtils> attributeUtils;
    if (!table || !column || !attributeUtils) throw TBError(__FILE__, __LINE__);
    PopulateCells(table, column->GetGridArea(), wrapper, attributes);
    for (int32 c = 0; c < column->GetNumberOfColumns(); ++c)
        attributeUtils->ApplyFieldSpecifiedColumnWidthsToColumn(table, column->GetColumnNumber() + c, wrapper);
}

// Fills the header, body and footer where they stand and adds no rows or columns. Missing
// arguments and failed parts are answered with 0 rather than thrown. The merge flag also goes to
// the header and the footer, and collapse decides whether HandleCollapsing is asked at all.
int32 TBProductStyle::PopulateTableNoExpansion(ITableModel* table, ITBProductGroupWrapper* wrapper, bool16 collapse,
                                               bool16 merge, ITBPaginationPageItemAttributes* attributes)
{
    Utils<ITBTableUtils> tableUtils;
    Utils<ITBTableAttributeUtils> attributeUtils;
    if (!table || !wrapper || !tableUtils || !attributeUtils) return 0;
    const PMReal width = tableUtils->GetTableWidth(table);
    if (PopulateHeader(table, wrapper, attributes, merge) != 0) return 0;
    if (PopulateRange(table, table->GetBodyRows(), wrapper, attributes) != 0) return 0;
    if (PopulateFooter(table, wrapper, attributes, merge) != 0) return 0;
    if (collapse && HandleCollapsing(table)) return 1;
    if (merge) {
        MergeSections(table, attributes);
        attributeUtils->ApplyColumnAttributes(table, static_cast<ITBProductStyle::eTableType>(2), width);
    }
    return 1;
}

// Fills a table from the population description in its label. A tabular field fills the table
// directly and ends there. Any other kind first has the fields in its cells filled in place; an
// HTML table then goes on from source XML through the stylesheet to markup, whose first table is
// parsed and poured into the design.
void TBProductStyle::PopulateXSLTable(ITableModel* table, ITBProductGroupWrapper* wrapper, const PMString& label)
{
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(::CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    if (!data || !table) throw TBError(__FILE__, __LINE__);
    data->SetScriptLabel(label);
    PMString message;
    // Anything but 0 is an error code, thrown with the message that came with it; the other steps
    // of this method follow the same pattern.
    if (const int32 read = data->Read(message); read != 0) throw TBError(read, message, kTrue);
    const int32 kind = data->GetType();
    if (kind == ITBTablePopulationData::kTabularField) {
        const int32 filled = data->PopulateTableFromTabularField(table, wrapper, message);
        if (filled == kTBTableDataMismatchErr) {
            // No tabular data to place: the table goes rather than showing its design.
            DeleteTable(table);
            return;
        }
        // A table that collapsed while being filled is a valid result, not an error.
        if (filled != 0 && filled != kTBTableCollapsedErr) throw TBError(filled, message, kTrue);
        return;
    }
    PopulateTableNoExpansion(table, wrapper, kFalse, kFalse, nullptr);
    if (kind != ITBTablePopulationData::kHTMLTable) return;

    PMString xml;
    if (const int32 sourced = data->GetSourceXML(wrapper, xml, message); sourced != 0)
        throw TBError(sourced, message, kTrue);
    PMString html;
    // Cleared so that a message from reading the XML can't pass for one from the stylesheet and
    // keep the default text below from being used.
    message.Clear();
    if (const int32 applied = data->ApplyXSL(xml, html, message); applied != 0) {
        if (message.IsEmpty()) message = Untranslatable("Error applying stylesheet");
        throw TBError(applied, message, kTrue);
    }
    const PMString markup = FirstTableMarkup(html);
    if (markup.IsEmpty()) throw TBError(1, Untranslatable("The stylesheet made no table."), kTrue);
    TBRefCountedPtr<TBHTMLTable> parsed(new TBHTMLTable, kTrue);
    parsed->PopTable(markup, kTrue);
    const ITBTablePopulationData::HTMLTableSettings& settings = data->GetHTMLTableSettings();
    // Has to come before MakeTablesCompatible, so that the design table is matched to the columns
    // that remain.
    if (settings.fRemoveEmptyColumns) parsed->RemoveEmptyColumns();
    ITBRecord* record = wrapper ? wrapper->GetRecordForFieldByIndex(0) : nullptr;
    // The first selected field is preferred, then the field at index 0. Without a record, both the
    // field and its definition stay null.
    ITBField* field = record ? wrapper->GetNthSelectedField(0) : nullptr;
    if (!field && record) field = wrapper->GetFieldByIndex(0);
    ITBProject* project = wrapper ? wrapper->GetProjectForFieldByIndex(0) : nullptr;
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    // The design table gets its shape before the cells are filled. Both calls must be given the
    // same header, footer and starting column settings, or the text would not land in the cells
    // prepared for it.
    parsed->MakeTablesCompatible(table, settings.fUseDesignHeader, settings.fUseDesignFooter, settings.fStartingColumn);
    parsed->FillTable(project, record, definition, table, 0, settings.fUseDesignHeader, settings.fUseDesignFooter,
                      settings.fStartingColumn, kTrue);
}

// This method and ProcessOptionalColumnResizing only pass their arguments on to
// TBMatrixTableResizing, so a change to the rules there reaches every caller of both.
void TBProductStyle::ResizeColumnsToFitContent(ITableModel* table, int32 first, int32 count, int16 includeHeader)
{
    TBMatrixTableResizing::ResizeColumnsToFitContent(table, first, count, includeHeader);
}

void TBProductStyle::ProcessOptionalColumnResizing(const PMString& label, ITableModel* table)
{
    TBMatrixTableResizing::ProcessOptionalColumnResizing(label, table);
}
