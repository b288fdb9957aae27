/*
 * Makes a small stock list as a second data source, then combines it with the catalogue by
 * answering the host's combined data source dialogs from a script. The combined rows are printed,
 * one figure in the stock file is changed, and a synchronise of the combined source alone has to
 * bring that change through. The order matters: the file exists before its source is made, the
 * source is saved before the dialog can choose it, and the script is loaded before the dialog
 * opens.
 */
#include "CombinedStock.h"

#include "DataSourcesPrint.h"
#include "ITBCommands.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/UserScript.h"

#include <fstream>
#include <ostream>
#include <string>

namespace {

// The dialog lines choose the source by this name and the combined fields start with it, as in
// "Stock.SKU", so a change here has to be made there and in PrintRows too.
const PMString kStock("Stock", PMString::kDontTranslateDuringCall);

// Rewrites the whole file, with only the figure for TB-100 variable: "12" gives the line
// "TB-100,12". The stream is a temporary, so the file is flushed and closed by the end of the
// statement, before a data source reads it.
void WriteStock(const std::filesystem::path& file, const char* lamps)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "SKU,Stock\nTB-100," << lamps << "\nTB-200,0\nTB-300,7\n";
}

// Missing commands, a command that cannot be made and a command that fails all end in the same
// message; in the first two cases no error text follows the colon.
bool Save(UIDRef project, const PMString& name, bool16 allowNoKeys, std::ostream& out)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> save(commands ? commands->QueryTBSaveProjectCmd(project, name, allowNoKeys) : nullptr);
    PMString error;
    if (save && commands->ProcessCommand(save, kFalse, &error) == kSuccess) return true;
    out << "The data source \"" << name.GetUTF8String() << "\" could not be saved: " << error.GetUTF8String() << "\n";
    return false;
}

// Every product of the catalogue, with its stock when the stock list has it: what the user does
// in the combined data source dialog and the dialogs it opens. Both members are added, the
// catalogue dragged onto the empty relationships and the stock list onto the catalogue's row,
// joined where its SKU is the catalogue's.
constexpr const char* kCombinedStockDialogLines =
    "dialog 524: set 0x8cc97 \"CatalogueStock\"; click 0x8cca7; click 0x8cca7; "
    "drag 0xa42af 50 25 to 0xa42ad 50 5; drag 0xa42af 50 45 to 0xa42ad 50 5; ok\n"
    "dialog 526: choose 0x146cd5 \"Catalogue\"; check 0x146cd9; ok\n"
    "dialog 526: choose 0x146cd5 \"Stock\"; check 0x146cd9; ok\n"
    "dialog 528: ok\n"
    "dialog 528: choose 0xa427e #1; click 0x8cca7; ok\n"
    "dialog 530: ok\n"
    "dialog 530: choose 0x146cd5 \"Stock.SKU\"; choose 0x146cd6 \"is\"; choose 0x146cd8 \"Catalogue.SKU\"; ok\n";

void PrintRows(ITBProject* project, std::ostream& out)
{
    InterfacePtr<ITBRecordList> rows(project, IID_ITBRECORDLIST);
    // The list is tested in the loop's condition, so a project without one prints no rows.
    for (int32 r = 0; rows && r < rows->Length(); ++r) {
        ITBRecord* row = rows->GetAt(r);
        const auto text = [row](const char* name) {
            // Fields of the combined source carry their member's name in front, which keeps the
            // two SKU columns apart. A name that is not found prints as "-".
            const ITBField* field = row->GetFieldByName(PMString(name));
            return field ? field->GetFormattedContent().GetUTF8String() : std::string("-");
        };
        out << "  " << text("Catalogue.SKU") << "  " << text("Catalogue.Name") << "  stock " << text("Stock.Stock") << "\n";
    }
}

}  // namespace

bool ShowCombinedStock(const std::filesystem::path& workspace, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    if (!manager || !settings) {
        out << "The project manager is not available.\n";
        return false;
    }
    const std::filesystem::path stockFile = workspace / "stock.csv";
    WriteStock(stockFile, "12");
    // Names SKU as the key field before the source is made. The save below does not allow a source
    // without keys.
    settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
    const UIDRef stock =
        manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(stockFile)));
    // A reference without a database means that no project was made, and the save is then not
    // tried.
    if (!stock.GetDataBase() || !Save(stock, kStock, kFalse, out)) {
        out << "The data source \"Stock\" could not be made from " << stockFile.string() << "\n";
        return false;
    }

    // Made as the user makes one from the File menu: the combined data source dialog asks for
    // the members and their relationships and saves the new source under the name given there.
    std::string linesError;
    // The lines have to be in place before CreateProject, which opens the dialogs and does not
    // return until they have been answered.
    if (!UserScript::Load(kCombinedStockDialogLines, linesError)) {
        out << "The combined data source dialog's lines are wrong: " << linesError << "\n";
        return false;
    }
    const UIDRef made = manager->CreateProject(PMString("Combined"), PMString(), PMString());
    InterfacePtr<ITBExternalDataManager> external(made, IID_ITBEXTERNALDATAMANAGER);
    // Two links are expected, one for each member. The descriptions below read links 0 and 1
    // without testing them and depend on this count.
    if (!external || external->GetExternalDataLinkCount() != 2) {
        out << "A combined data source could not be made in its dialog.\n";
        return false;
    }
    InterfacePtr<ITBProject> combined(made, IID_ITBPROJECT);
    out << "Made in the combined data source dialog:";
    for (int32 i = 0; i < external->GetExternalDataSourceCount(); ++i)
        out << " member \"" << external->GetNthExternalDataSource(i)->GetFieldPrefix().GetUTF8String() << "\"";
    // Link 0 is the catalogue, at the top of the relationships, and link 1 the stock list dragged
    // onto it, so the join condition is read from link 1.
    const auto joined = external->GetNthExternalDataLink(1);
    out << ", " << joined->GetDataSourceName().GetUTF8String() << " joined below "
        << external->GetNthExternalDataLink(0)->GetDataSourceName().GetUTF8String() << " where "
        << (joined->GetCondition() ? DescribeLinkCondition(*joined->GetCondition()) : std::string("nothing")) << "\n";
    out << "Combined data source \"CatalogueStock\": the catalogue's products with their stock, joined by SKU:\n";
    PrintRows(combined, out);

    // Lowers the lamp's stock from 12 to 11 in the file only. The stock source is not synchronised
    // by itself here, so the new figure has to arrive through the combined source.
    WriteStock(stockFile, "11");
    int16 fieldsChanged = 0;
    uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
    PMString error;
    if (combined->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error, ITBProject::eNormal, 0) !=
        kSuccess) {
        out << "The combined data source could not be synchronised: " << error.GetUTF8String() << "\n";
        return false;
    }
    out << "One lamp sold, the combined source synchronised: " << added << " new, " << updated << " updated, "
        << deleted << " deleted, " << unchanged << " unchanged\n";
    PrintRows(combined, out);
    out << "\n";
    // One changed figure has to show as exactly one updated row, that of TB-100. A row added or
    // deleted means that the join or the keys did not hold, and counts as failure even though the
    // synchronise itself succeeded.
    return updated == 1 && added == 0 && deleted == 0;
}
