/*
 * Places the sizes table in the front document, updates that document from the catalogue and
 * prints the table, then updates and prints again on a second call. PlaceUpdatedSizesTable must
 * come first: it sets the table to be filled in place and hands back the table and its printed
 * form, which PrintUpdatedTables compares with its own. Both use the same update, which reads the
 * sizes data afresh and marks its heading, and both build their text in the same way, so the two
 * strings can be compared directly.
 */
#include "PanelTableUpdate.h"

#include "CatalogueProject.h"
#include "SizesTable.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTabularData.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "TBApplyRulesPrefs.h"
#include "TBRefCountedPtr.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "testing/DocumentDumper.h"

#include <ostream>
#include <sstream>

namespace {

// The table's part of the document dump, labels included: its "table uid" line and the
// indented lines under it.
std::string PanelTableDump(const UIDRef& document, const UIDRef& table)
{
    const std::string dump = DocumentDumper::Dump(document);
    // The space after the number keeps table uid 12 from matching a line for uid 123.
    const size_t start = dump.find("table uid " + std::to_string(table.GetUID().Get()) + " ");
    if (start == std::string::npos) return "  (the table is not in the document)\n";
    std::istringstream lines(dump.substr(start));
    std::string shown, line;
    // The table's own line is taken as it is. The lines after it belong to the table while they
    // begin with two spaces, and the first that does not ends it.
    std::getline(lines, line);
    shown += "  " + line + "\n";
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0) shown += "  " + line + "\n";
    return shown;
}

const char* PanelWidthName(TBTableColumnOptions::TBTableColumnWidthAttr mode)
{
    // A mode without a case of its own is shown as fixed.
    switch (mode) {
        case TBTableColumnOptions::eColumnWidthVariable: return "variable";
        case TBTableColumnOptions::eColumnWidthFitToText: return "fit to text";
        case TBTableColumnOptions::eColumnWidthFieldSpecified: return "from a field";
        default: return "fixed";
    }
}

const char* PanelDeleteName(TBTableColumnOptions::TBTableColumnDeleteAttr option)
{
    switch (option) {
        case TBTableColumnOptions::eColumnDeleteIfFieldsEmpty: return "if its fields are empty";
        case TBTableColumnOptions::eColumnDeleteIfCellsEmpty: return "if its cells are empty";
        default: return "never";
    }
}

// Each column's options as the table keeps them.
std::string PanelColumnOptions(const UIDRef& table)
{
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    Utils<ITBTableAttributeUtils> attributes;
    if (!model || !attributes) return "  (no column options)\n";
    std::ostringstream shown;
    for (int32 c = 0; c < model->GetTotalCols().count; ++c) {
        const auto mode = attributes->GetWidthOption(model, c);
        shown << "    col " << c << " options: width " << PanelWidthName(mode);
        if (mode == TBTableColumnOptions::eColumnWidthFitToText)
            shown << " " << ToDouble(attributes->GetMinWidthOption(model, c)) << " to "
                  << ToDouble(attributes->GetMaxWidthOption(model, c));
        shown << ", delete " << PanelDeleteName(attributes->GetDeleteOption(model, c)) << ", "
              << (attributes->GetAlignOption(model, c) == TBTableColumnOptions::eColumnBlockAlign ? "block aligned"
                                                                                                   : "not aligned")
              << "\n";
    }
    return shown.str();
}

// The document filled again from the catalogue, tables rebuilt to their options.
bool PanelUpdateDocument(const UIDRef& document, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ITBUserDataProviderData> dataOptions(catalogue, IID_ITBUSERDATAPROVIDERDATA);
    Utils<ITBUtils> utils;
    if (!dataOptions || !utils) {
        out << "The front document cannot be updated from the catalogue.\n";
        return false;
    }
    ITBRecord* cushion = catalogue->FindRecord(PMString("TB-200", PMString::kDontTranslateDuringCall));
    ITBField* sizes = cushion ? cushion->GetFieldByName(PMString("Sizes", PMString::kDontTranslateDuringCall)) : nullptr;
    // The project's setting is kept and put back on both ways out below, as the update wants
    // tables rebuilt whatever it was.
    const bool16 asked = dataOptions->GetUpdateTablesStructureForTabularFields();
    dataOptions->SetUpdateTablesStructureForTabularFields(kTrue);
    PMString error;
    // Starts as a failure, so a refresh that does not return 0 leaves it at 1 and the update is
    // not run.
    int32 status = 1;
    if (sizes && sizes->RefreshTabularData(catalogue, cushion, error) == 0) {
        // The update reads the data read here: it gets the heading the placement gave it.
        TBRefCountedPtr<ITBTabularData> data(sizes->QueryTabularData(catalogue, cushion, status, error, 0), kFalse);
        // A null result counts as a failure even when the status came back as 0.
        if (data && status == 0) MarkSizesHeading(data.get());
        else status = 1;
    }
    // A product or field that is missing does not stop the update: the document is still filled,
    // without the heading step.
    if (sizes && status != 0) {
        out << "The sizes table's data could not be read again: " << error.GetUTF8String() << "\n";
        dataOptions->SetUpdateTablesStructureForTabularFields(asked);
        return false;
    }
    utils->UpdateDocumentSelection(catalogue, document, kDontApplyFormattingRules, kDontApplyPaginationRules, kTrue,
                                   kFalse, kFalse);
    dataOptions->SetUpdateTablesStructureForTabularFields(asked);
    return true;
}

// A table placed from its field is made anew by the updates (strategy 2), which leaves its cells
// to the field-by-field walk and so never applies its column options: this one is filled in
// place (strategy 1), its rows, widths and collapsing done again by each update.
bool PanelFillSizesInPlace(const UIDRef& table)
{
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<ITBTablePopulationData> population(model && attributes ? attributes->QueryTablePopulationData(model)
                                                                        : nullptr);
    if (!population) return false;
    // The settings are changed in this object first and handed to the table by Assign below.
    population->GetTabularFieldSettings().fUpdateStrategy = ITBTablePopulationData::kPopulateRows;
    // The table's width follows its columns, up to the width it was placed at: a column that
    // fits its text keeps the width of its text, not what a fixed table would leave it.
    InterfacePtr<ITableColumnWidths> widths(model, IID_ITABLECOLUMNWIDTHS);
    if (!widths) return false;
    ITBTablePopulationData::TableSettings& size = population->GetTableSettings();
    size.fFixedWidth = kFalse;
    size.fMinWidth = 0;
    size.fMaxWidth = 0;
    // Summed from zero over the current columns: widths of 100, 80 and 60 give a maximum of 240.
    for (int32 c = 0; c < model->GetTotalCols().count; ++c) size.fMaxWidth += widths->GetColumnWidth(c);
    // The sequence is ended whether or not Assign succeeds, so that it is not left open.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(PMString("Fill Sizes In Place", PMString::kDontTranslateDuringCall));
    const bool16 assigned = population->Assign(model);
    CmdUtils::EndCommandSequence(sequence);
    return assigned;
}

}  // namespace

bool PlaceUpdatedSizesTable(const std::filesystem::path& example, const PanelFrontDocument& front, UIDRef& table,
                            std::string& dump, std::ostream& out)
{
    // What the placing prints is held back and shown just when placing or setting up the table
    // fails.
    std::ostringstream placing;
    // The order counts: the table is placed before its reference is tested, and its settings are
    // changed once it is known to lie in a database.
    if (!PlaceSizesTable(example, front.fStory, placing, &table) || !table.GetDataBase() ||
        !PanelFillSizesInPlace(table)) {
        out << placing.str() << "The sizes table could not be set to be filled in place by the updates.\n";
        return false;
    }
    // The in-place setting has to be there before this first update, so that the table printed
    // here and the one printed later are results of the same strategy.
    if (!PanelUpdateDocument(front.fDocument, out)) return false;
    dump = PanelTableDump(front.fDocument, table) + PanelColumnOptions(table);
    out << "The front document's sizes table, updated before the --user lines:\n" << dump;
    return true;
}

bool PrintUpdatedTables(const PanelFrontDocument& front, const UIDRef& table, const std::string& before,
                        std::ostream& out)
{
    if (!PanelUpdateDocument(front.fDocument, out)) return false;
    // Composed exactly as the text handed in as `before`; a different order or an added line would
    // give "no" for an unchanged table.
    const std::string after = PanelTableDump(front.fDocument, table) + PanelColumnOptions(table);
    out << "The front document's sizes table, updated after the --user lines:\n"
        << after << "  as before the lines: " << (after == before ? "yes" : "no") << "\n";
    // A table that differs is reported in the text and does not make the step fail.
    return true;
}
