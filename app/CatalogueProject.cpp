#include "CatalogueProject.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "TBNumericOptions.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>

namespace {


// The catalogue's own settings for its fields: a currency mask for the price and
// cleansing pairs for the description; the key comes from the provider's options.
void SetCatalogueOptions(ITBFieldDefinitionList* definitions)
{
    Utils<ITBClassFactory> factory;
    for (int32 i = 0; factory && i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        const std::string name = definition->GetName().GetUTF8String();
        if (name == "Price") {
            definition->SetType(ITBFieldDefinition::kNumeric);
            std::unique_ptr<TBNumericOptions> price(factory->NewNumericOptions());
            price->SetCategory(TBNumericOptions::kFormatCategoryCurrency);
            price->SetMask(PMString("$###,###.##;-$###,###.##"));
            definition->SetNumericOptions(*price);
        }
        if (name == "Description")
            definition->GetTextOptionsPtr()->SetCleansingOptions(PMString(" cm= centimetres; ml= millilitres;"));
    }
    definitions->SetDirty(kTrue, kTrue);
}

CatalogueLines LinesOf(ITBProject* project)
{
    CatalogueLines lines;
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (int32 r = 0; records && r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        CatalogueLine line{record->GetUniqueIdentifier().GetUTF8String(), {}};
        for (int32 f = 0; f < record->GetNumberOfFields(); ++f)
            line.fFormatted.push_back(
                record->GetFieldByIndex(static_cast<int16>(f))->GetFormattedContent().GetUTF8String());
        lines.push_back(std::move(line));
    }
    return lines;
}

void Print(const CatalogueLines& lines, std::ostream& out)
{
    for (const CatalogueLine& line : lines) {
        out << "  " << line.fKey << ":";
        for (size_t f = 0; f < line.fFormatted.size(); ++f) out << (f ? " | " : " ") << line.fFormatted[f];
        out << "\n";
    }
}

InterfacePtr<ITBProjectManager> QueryManager()
{
    return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
}

}  // namespace

bool UseWorkspace(const std::filesystem::path& workspace, std::ostream& out)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    std::error_code error;
    std::filesystem::create_directories(workspace, error);
    if (!preferences || error) {
        out << "The workspace folder " << workspace.string() << " could not be set up"
            << (error ? ": " + error.message() : std::string()) << ".\n";
        return false;
    }
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    return true;
}

std::filesystem::path UseSandboxWorkspaceWith(const std::filesystem::path& source, const std::string& name,
                                              std::ostream& out)
{
    const std::filesystem::path workspace = FileUtils::GetSandboxRoot().GetPath() / "Workspace";
    std::error_code error;
    std::filesystem::create_directories(workspace, error);
    const std::filesystem::path copy = workspace / name;
    if (!error) std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        out << "The data file could not be copied into the workspace: " << error.message() << "\n";
        return {};
    }
    return UseWorkspace(workspace, out) ? copy : std::filesystem::path();
}

bool CreateCatalogue(const std::filesystem::path& csv, CatalogueLines& lines, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager = QueryManager();
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    Utils<ITBCommands> commands;
    if (!manager || !settings || !commands) {
        out << "The project manager is not available.\n";
        return false;
    }
    // The File provider takes its options from its preferences when a data source is made.
    settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
    UIDRef project = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
    if (project.GetDataBase() == nullptr) {
        out << "The new data source could not be made from " << csv.string() << "\n";
        return false;
    }
    InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, kCatalogue, kFalse));
    PMString error;
    if (!save || commands->ProcessCommand(save, kFalse, &error) != kSuccess) {
        out << "The data source \"Catalogue\" could not be saved: " << error.GetUTF8String() << "\n";
        return false;
    }
    InterfacePtr<ITBProject> catalogue(project, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    SetCatalogueOptions(definitions);
    catalogue->RecreateFormattedContent(kFalse);
    if (catalogue->Save(0xFFFF, error, kFalse) != kSuccess) {
        out << "The data source \"Catalogue\" could not be saved: " << error.GetUTF8String() << "\n";
        return false;
    }
    out << "Data source \"Catalogue\" created from " << csv.filename().string() << " through the File provider:";
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* d = definitions->GetByIndex(static_cast<uint32>(i));
        out << " " << d->GetName().GetUTF8String() << (d->IsKeyField() ? " (key)" : "")
            << (d->GetType() == ITBFieldDefinition::kNumeric ? " (numeric)" : "");
    }
    out << "\nRecords formatted by the model plug-in:\n";
    lines = LinesOf(catalogue);
    Print(lines, out);
    out << "\n";
    return true;
}

bool SynchroniseCatalogueWith(const std::filesystem::path& file, SynchroniseCounts& counts, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager = QueryManager();
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    InterfacePtr<ITBDataProvider> provider(catalogue, IID_ITBDATAPROVIDER);
    if (!catalogue || !provider) {
        out << "The data source \"Catalogue\" could not be opened.\n";
        return false;
    }
    provider->SetSpecifier(FileUtils::SysFileToPMString(IDFile(file)));
    int16 fieldsChanged = 0;
    PMString error;
    if (catalogue->DoSynchronize(fieldsChanged, counts.fUnchanged, counts.fAdded, counts.fUpdated, counts.fDeleted,
                                 error, ITBProject::eNormal, 0) != kSuccess) {
        out << "The data source \"Catalogue\" could not be synchronised: " << error.GetUTF8String() << "\n";
        return false;
    }
    return true;
}

bool SynchroniseCatalogue(const std::filesystem::path& original, const std::filesystem::path& changed,
                          std::ostream& out)
{
    std::ifstream in(original, std::ios::binary);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    if (rows.size() < 4) {
        out << "The products file " << original.string() << " has too few products to change.\n";
        return false;
    }
    // The first product costs more, the last one is gone, and a new one joins.
    const std::string oldPrice = ",49.90,";
    const size_t at = rows[1].find(oldPrice);
    if (at != std::string::npos) rows[1].replace(at, oldPrice.size(), ",54.90,");
    const std::string removed = rows.back().substr(0, rows.back().find(','));
    rows.pop_back();
    // The new product has as many fields as the header names (the header has no quoted commas).
    std::string newProduct = "TB-400,Walnut Tray,31.00,\"Oiled walnut, 40 x 25 cm\"";
    const auto headerFields = std::count(rows[0].begin(), rows[0].end(), ',') + 1;
    for (auto fields = 4; fields < headerFields; ++fields) newProduct += ",Kitchen";
    rows.push_back(newProduct);
    {
        std::ofstream file(changed, std::ios::binary | std::ios::trunc);
        for (const std::string& row : rows) file << row << "\n";
    }

    InterfacePtr<ITBProjectManager> manager = QueryManager();
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    SynchroniseCounts counts;
    if (!SynchroniseCatalogueWith(changed, counts, out)) return false;
    const uint32 added = counts.fAdded, updated = counts.fUpdated, deleted = counts.fDeleted;
    out << "Synchronised with " << changed.filename().string() << " (TB-100 repriced, " << removed
        << " removed, TB-400 added): " << added << " new, " << updated << " updated, " << deleted << " deleted, "
        << counts.fUnchanged << " unchanged\n";
    ITBRecord* repriced = catalogue->FindRecord(PMString("TB-100"));
    ITBField* price = repriced ? repriced->GetFieldByName(PMString("Price")) : nullptr;
    if (!price) {
        out << "The repriced product TB-100 is missing after the synchronisation.\n";
        return false;
    }
    out << "TB-100's price is now " << price->GetFormattedContent().GetUTF8String() << " (status "
        << (repriced->GetSynchroniseStatus() == ITBRecord::kUpdated ? "updated" : "not updated") << ")\n";
    const CatalogueLines lines = LinesOf(catalogue);
    Print(lines, out);
    out << "\n";
    return added == 1 && updated == 1 && deleted == 1 && !catalogue->FindRecord(PMString(removed.c_str()));
}
