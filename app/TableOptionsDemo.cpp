#include "TableOptionsDemo.h"

#include "CatalogueProject.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableAttributeUtils.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "TBApplyRulesPrefs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "testing/DocumentDumper.h"

#include <ostream>
#include <sstream>
#include <string>

namespace {

const char* DeleteName(TBTableRowOptions::eDeleteRowOption option)
{
    switch (option) {
    case TBTableRowOptions::kDeleteRowIfFieldsEmpty: return "whenfieldsareempty";
    case TBTableRowOptions::kDeleteRowIfCellsEmpty: return "whencellsareempty";
    default: return "never";
    }
}

const char* WidthName(TBTableColumnOptions::TBTableColumnWidthAttr option)
{
    switch (option) {
    case TBTableColumnOptions::eColumnWidthVariable: return "variable";
    case TBTableColumnOptions::eColumnWidthFitToText: return "fittotext";
    case TBTableColumnOptions::eColumnWidthFieldSpecified: return "fieldspecified";
    default: return "fixed";
    }
}

}  // namespace

std::string TableDump(const UIDRef& document, const UIDRef& table)
{
    const std::string dump = DocumentDumper::Dump(document);
    const size_t start = dump.find("table uid " + std::to_string(table.GetUID().Get()) + " ");
    if (start == std::string::npos) return "(not in the dump)\n";
    std::istringstream lines(dump.substr(start));
    std::string shown, line;
    std::getline(lines, line);
    shown += "  " + line + "\n";
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0)
        if (line.rfind("  label ", 0) != 0) shown += "  " + line + "\n";
    return shown;
}

bool ShowTableOptions(const UIDRef& document, const UIDRef& table, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ITBUserDataProviderData> dataOptions(catalogue, IID_ITBUSERDATAPROVIDERDATA);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    Utils<ITBTableAttributeUtils> attributes;
    Utils<ITBUtils> utils;
    ITBRecord* cushion = catalogue ? catalogue->FindRecord(PMString("TB-200")) : nullptr;
    ITBField* sizes = cushion ? cushion->GetFieldByName(PMString("Sizes")) : nullptr;
    if (!dataOptions || !history || !model || !attributes || !utils || !sizes) {
        out << "The placed sizes table could not be given options.\n";
        return false;
    }

    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(PMString("Sizes Table Options", PMString::kDontTranslateDuringCall));
    const RowRange body = model->GetBodyRows();
    bool set = true;
    for (int32 row = body.start; row < body.End(); ++row)
        set = attributes->SetDeleteRowOption(model, row, TBTableRowOptions::kDeleteRowIfCellsEmpty) == kSuccess && set;
    set = attributes->SetWidthOption(model, 0, TBTableColumnOptions::eColumnWidthFitToText) == kSuccess && set;
    set = attributes->SetMinWidthColumnOption(model, 0, PMReal(40)) == kSuccess && set;
    set = attributes->SetMaxWidthColumnOption(model, 0, PMReal(150)) == kSuccess && set;
    // The second column takes what the first leaves of the table's width.
    set = attributes->SetWidthOption(model, 1, TBTableColumnOptions::eColumnWidthVariable) == kSuccess && set;
    CmdUtils::EndCommandSequence(sequence);
    out << "The sizes table's options, read back: body row " << body.start << " delete "
        << DeleteName(attributes->GetDeleteRowOption(model, body.start)) << ", column 0 width "
        << WidthName(attributes->GetWidthOption(model, 0)) << " from "
        << ToDouble(attributes->GetMinWidthOption(model, 0)) << " to " << ToDouble(attributes->GetMaxWidthOption(model, 0))
        << " pt, column 1 width " << WidthName(attributes->GetWidthOption(model, 1)) << "\n";

    // A size without text in the data: its row comes out empty and goes.
    const PMString before = sizes->GetContent();
    PMString more(before);
    more.Append(PMString(",\n", PMString::kDontTranslateDuringCall));
    PMString error;
    sizes->SetContent(more, ITBField::kContentSourceDefault, cushion);
    const bool asked = dataOptions->GetUpdateTablesStructureForTabularFields();
    dataOptions->SetUpdateTablesStructureForTabularFields(kTrue);
    const bool refreshed = sizes->RefreshTabularData(catalogue, cushion, error) == 0;
    if (refreshed)
        utils->UpdateDocumentSelection(catalogue, document, kDontApplyFormattingRules, kDontApplyPaginationRules, kTrue,
                                       kFalse, kFalse);
    const int32 rows = model->GetTotalRows().count;
    out << "Filled again from data with one empty size: the table has " << rows
        << " rows, its first column fitted to its text and the second taking the rest:\n"
        << TableDump(document, table);
    out << "  the options stay with the rows: body row " << body.start << " delete "
        << DeleteName(attributes->GetDeleteRowOption(model, body.start)) << "\n";

    history->Undo(document);
    history->Undo(document);
    dataOptions->SetUpdateTablesStructureForTabularFields(asked);
    sizes->SetContent(before, ITBField::kContentSourceDefault, cushion);
    sizes->RefreshTabularData(catalogue, cushion, error);
    const bool undone = attributes->GetDeleteRowOption(model, body.start) == TBTableRowOptions::kDeleteRowNever;
    out << "Both steps undone: the table has its " << model->GetTotalRows().count << " rows and no options again: "
        << (undone ? "yes" : "NO") << "\n\n";
    return set && refreshed && undone;
}
