#include "UpdateDocumentDemo.h"

#include "CatalogueProject.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "TBApplyRulesPrefs.h"
#include "TBID.h"

#include "base/GridAddress.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/ITableTextContainer.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <ostream>
#include <string>

namespace {

// The text of the newest alert, its paragraphs on lines of their own.
std::string LastAlert()
{
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    if (alerts.empty()) return "(no message)";
    std::string text = alerts.back().fText.GetUTF8String();
    for (size_t at = 0; (at = text.find("\r\r", at)) != std::string::npos;) text.replace(at, 2, "\n  ");
    return text;
}

bool Update(ITBProject* catalogue, const UIDRef& document)
{
    Utils<ITBUtils> utils;
    if (!utils) return false;
    utils->UpdateDocumentSelection(catalogue, document, kDontApplyFormattingRules, kDontApplyPaginationRules, kTrue,
                                   kFalse, kFalse);
    return true;
}

// The table's rows, cells separated by " | " and markers shown as '|'.
std::string TableRows(ITableModel* table)
{
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> story(container ? container->QueryTextModel() : nullptr);
    if (!story) return "(no table)";
    std::string rows;
    for (int32 r = 0; r < table->GetTotalRows().count; ++r) {
        rows += "\n   ";
        for (int32 c = 0; c < table->GetTotalCols().count; ++c) {
            int32 start = 0;
            const int32 span = story->GetOwnedThreadSpan(::GetUID(table), table->GetGridID(GridAddress(r, c)), &start);
            std::string text = PMString(story->GetText(start, span - 1)).GetUTF8String();
            for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
            rows += " " + text;
        }
    }
    return rows;
}

}  // namespace

bool ShowTableUpdate(const UIDRef& document, const UIDRef& table, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ITBUserDataProviderData> options(catalogue, IID_ITBUSERDATAPROVIDERDATA);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<ITBTablePopulationData> population(model && attributes ? attributes->QueryTablePopulationData(model)
                                                                        : nullptr);
    ITBRecord* cushion = catalogue ? catalogue->FindRecord(PMString("TB-200")) : nullptr;
    ITBField* sizes = cushion ? cushion->GetFieldByName(PMString("Sizes")) : nullptr;
    if (!options || !history || !population || !sizes) {
        out << "The placed sizes table could not be made ready for an update.\n";
        return false;
    }
    ITBTablePopulationData::TabularFieldSettings& source = population->GetTabularFieldSettings();
    out << "The sizes table keeps where its rows come from: field " << source.fFieldName.GetUTF8String() << " of "
        << source.fRecord.GetUTF8String() << " in " << source.fDataSource.GetUTF8String() << "\n";

    // The designer has the table filled in place; the data source asks for tables to follow
    // their fields.
    source.fUpdateStrategy = ITBTablePopulationData::kPopulateRows;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(PMString("Fill Sizes In Place", PMString::kDontTranslateDuringCall));
    const bool16 assigned = population->Assign(model);
    CmdUtils::EndCommandSequence(sequence);
    const bool16 asked = options->GetUpdateTablesStructureForTabularFields();
    options->SetUpdateTablesStructureForTabularFields(kTrue);

    const PMString before = sizes->GetContent();
    PMString more(before);
    more.Append(PMString("80 x 80 cm,49.00\n", PMString::kDontTranslateDuringCall));
    PMString error;
    sizes->SetContent(more, ITBField::kContentSourceDefault, cushion);
    const bool refreshed = sizes->RefreshTabularData(catalogue, cushion, error) == 0;
    const int32 rowsBefore = model->GetTotalRows().count;
    const bool updated = refreshed && Update(catalogue, document);
    const int32 rowsAfter = model->GetTotalRows().count;
    out << "TB-200 gets the size 80 x 80 cm; the update fills the table again (" << rowsBefore << " rows, now "
        << rowsAfter << "):" << TableRows(model) << "\n  " << LastAlert() << "\n";
    // The update's error check may recount the placed fields in an undo step of its own.
    if (CmdUtils::GetUndoStepName(document.GetDataBase()) == PMString("0x53500kTBUpdateTableMenuNameKey")) {
        out << "  (the placed counts were checked again in an undo step of their own, undone first)\n";
        history->Undo(document);
    }
    history->Undo(document);
    const int32 rowsUndone = model->GetTotalRows().count;
    out << "After undo the table has " << rowsUndone << " rows again\n\n";

    options->SetUpdateTablesStructureForTabularFields(asked);
    sizes->SetContent(before, ITBField::kContentSourceDefault, cushion);
    sizes->RefreshTabularData(catalogue, cushion, error);
    return assigned && updated && rowsAfter == rowsBefore + 1 && rowsUndone == rowsBefore;
}
