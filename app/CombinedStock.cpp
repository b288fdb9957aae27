#include "CombinedStock.h"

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

#include <fstream>
#include <ostream>
#include <string>

namespace {

const PMString kStock("Stock", PMString::kDontTranslateDuringCall);
const PMString kCombined("CatalogueStock", PMString::kDontTranslateDuringCall);

void WriteStock(const std::filesystem::path& file, const char* lamps)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "SKU,Stock\nTB-100," << lamps << "\nTB-200,0\nTB-300,7\n";
}

// A combined source has no key fields of its own: its rows are keyed by their sources.
bool Save(UIDRef project, const PMString& name, bool16 allowNoKeys, std::ostream& out)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> save(commands ? commands->QueryTBSaveProjectCmd(project, name, allowNoKeys) : nullptr);
    PMString error;
    if (save && commands->ProcessCommand(save, kFalse, &error) == kSuccess) return true;
    out << "The data source \"" << name.GetUTF8String() << "\" could not be saved: " << error.GetUTF8String() << "\n";
    return false;
}

// Every product of the catalogue, with its stock when the stock list has it.
void Join(ITBExternalDataManager* external)
{
    const char* sources[][2] = {{"Catalogue", "C_"}, {"Stock", "S_"}};
    for (const auto& named : sources) {
        auto source = external->NewExternalDataSource();
        source->SetName(PMString(named[0]));
        source->SetFieldPrefix(PMString(named[1]));
        source->SetKeyPrefix(PMString(named[0]));
        source->SetSynchronizeAutomatically(kTrue);
        external->AddExternalDataSource(source);
    }
    auto root = external->NewExternalDataLink();
    root->SetLinkID(1);
    root->SetParentLinkID(-1);
    root->SetDataSourceName(PMString("Catalogue"));
    external->AddExternalDataLink(root);
    auto stock = external->NewExternalDataLink();
    stock->SetLinkID(2);
    stock->SetParentLinkID(1);
    stock->SetDataSourceName(PMString("Stock"));
    stock->GetCondition()->AddChildComparison(ITBExternalDataLinkCondition::kFieldWithField, PMString("S_SKU"),
                                              ITBDSVFilter::kEquals, PMString("C_SKU"));
    external->AddExternalDataLink(stock);
}

void PrintRows(ITBProject* project, std::ostream& out)
{
    InterfacePtr<ITBRecordList> rows(project, IID_ITBRECORDLIST);
    for (int32 r = 0; rows && r < rows->Length(); ++r) {
        ITBRecord* row = rows->GetAt(r);
        const auto text = [row](const char* name) {
            const ITBField* field = row->GetFieldByName(PMString(name));
            return field ? field->GetFormattedContent().GetUTF8String() : std::string("-");
        };
        out << "  " << text("C_SKU") << "  " << text("C_Name") << "  stock " << text("S_Stock") << "\n";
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
    settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
    const UIDRef stock =
        manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(stockFile)));
    if (!stock.GetDataBase() || !Save(stock, kStock, kFalse, out)) {
        out << "The data source \"Stock\" could not be made from " << stockFile.string() << "\n";
        return false;
    }

    // Made by the project manager's command: the user-interface set-up would ask the user in the
    // combined data source dialog.
    UIDRef made;
    PMString madeError;
    if (manager->DoCommandNewProject(PMString("Combined"), made, madeError) != kSuccess) made = UIDRef();
    InterfacePtr<ITBExternalDataManager> external(made, IID_ITBEXTERNALDATAMANAGER);
    if (!external) {
        out << "A combined data source could not be made.\n";
        return false;
    }
    Join(external);
    if (!Save(made, kCombined, kTrue, out)) return false;
    InterfacePtr<ITBProject> combined(made, IID_ITBPROJECT);
    out << "Combined data source \"CatalogueStock\": the catalogue's products with their stock, joined by SKU:\n";
    PrintRows(combined, out);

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
    return updated == 1 && added == 0 && deleted == 0;
}
