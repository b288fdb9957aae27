#include "AdoptFieldsDemo.h"
#include "AutoPickupDemo.h"
#include "CataloguePackage.h"
#include "CatalogueProject.h"
#include "CatalogueView.h"
#include "CombinedStock.h"
#include "CommandReference.h"
#include "DataSourcePanelDemo.h"
#include "DocumentPictures.h"
#include "ForeignLinksDemo.h"
#include "HostRun.h"
#include "Jobs.h"
#include "KeyFinderDemo.h"
#include "PanelDemo.h"
#include "PanelPasteDemo.h"
#include "ExamplePictures.h"
#include "PriceListPickupDemo.h"
#include "ProjectUtilitiesDemo.h"
#include "ShowMeAndViewPackageDemo.h"
#include "VersionsDemo.h"
#include "ViewPresetsDemo.h"

#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

namespace {

// "Name  Price" paragraphs, one per product, from the content the model formatted.
std::string CatalogueText(const CatalogueLines& records)
{
    std::string text;
    for (const CatalogueLine& record : records) {
        if (record.fFormatted.size() < 3) continue;
        if (!text.empty()) text += '\r';
        text += record.fFormatted[1] + "\t" + record.fFormatted[2];
    }
    return text;
}

// The workspace's scoped settings store, or null.
InterfacePtr<ITBPreferenceManager> QuerySettings()
{
    return InterfacePtr<ITBPreferenceManager>(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
}

// Changes one setting through the model's store (which writes the preferences file), then
// starts the host again on the same sandbox and reads the value back from the file.
bool ShowSettingsRoundTrip(std::unique_ptr<HeadlessHost>& host, const JobOptions& options, std::ostream& out)
{
    static const PMString kKey("CacheFormattedData"), kScope("Tabrova");
    auto settings = QuerySettings();
    if (!settings || !settings->SetKeyValue(kKey, PMString("false"), kScope, kTrue)) {
        out << "The settings store is not available.\n";
        return false;
    }
    IDFile preferences;
    FileUtils::GetUserPreferencesFolder(preferences);
    const auto file = preferences.GetPath() / "Norvane Software" / "Tabrova Zodi Preferences.xml";
    out << "Preferences file written: " << file.string() << "\n";
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out << "  " << line << "\n";

    JobOptions again = options;
    again.fSandboxRoot = FileUtils::GetSandboxRoot().GetPath();
    // The store belongs to the session that ends with Quit: no reference may outlive it.
    settings.reset();
    host->Quit();
    host = StartHostForJob(again, out);
    PMString value;
    auto reread = QuerySettings();
    const bool found = reread && reread->GetKeyValue(kKey, value, kScope);
    out << "Read back after a restart: " << kKey.GetUTF8String() << " = "
        << (found ? value.GetUTF8String() : std::string("(absent)")) << "\n\n";
    return found && value == PMString("false");
}

// The showcases that follow were written for the cushion repriced in the data, as
// examples/placing reprices it: the products file of the synchronisation `products` is
// written to `repriced` with TB-200 at 29.90 and the catalogue synchronised with it.
bool RepriceCushion(const std::filesystem::path& products, const std::filesystem::path& repriced, std::ostream& out)
{
    std::ifstream in(products, std::ios::binary);
    std::ofstream file(repriced, std::ios::binary | std::ios::trunc);
    bool changed = false;
    for (std::string row; std::getline(in, row);) {
        const size_t at = row.rfind("TB-200,", 0) == 0 ? row.find(",24.50,") : std::string::npos;
        if (at != std::string::npos) row.replace(at, 7, ",29.90,");
        changed = changed || at != std::string::npos;
        file << row << "\n";
    }
    file.close();
    SynchroniseCounts counts;
    if (!changed || !file || !SynchroniseCatalogueWith(repriced, counts, out)) {
        out << "TB-200 could not be repriced in " << repriced.string() << "\n";
        return false;
    }
    out << "TB-200 repriced to 29.90 in the data for the showcases that follow: " << counts.fUpdated << " updated\n\n";
    return counts.fUpdated == 1;
}

}  // namespace

int RunDemoJob(const std::filesystem::path& example, const JobOptions& options, std::ostream& out)
{
    if (!std::filesystem::exists(example / "products.csv")) {
        out << "No products.csv in " << example.string() << "\n";
        return 1;
    }
    auto host = StartHostForJob(options, out);
    if (!host->IsRunning()) return 1;
    host->RunIdle();

    // The catalogue is a data source of the sandbox's workspace, made from a copy of the
    // example's products; a restart then opens it from its snapshot alone.
    JobOptions again = options;
    again.fSandboxRoot = FileUtils::GetSandboxRoot().GetPath();
    const std::filesystem::path workspace = again.fSandboxRoot / "Workspace";
    const std::filesystem::path csv = workspace / "products.csv";
    std::error_code copyError;
    std::filesystem::create_directories(workspace, copyError);
    std::filesystem::copy_file(example / "products.csv", csv, std::filesystem::copy_options::overwrite_existing,
                               copyError);
    CatalogueLines created;
    if (copyError || !UseWorkspace(workspace, out) || !CreateCatalogue(csv, created, out)) return 1;
    host->Quit();
    host = StartHostForJob(again, out);
    if (!host->IsRunning()) return 1;
    host->RunIdle();
    const std::filesystem::path away = again.fSandboxRoot / "products.csv.moved";
    std::filesystem::rename(csv, away, copyError);
    CatalogueLines records;
    if (copyError || !UseWorkspace(workspace, out) || !OpenCatalogue(records, out)) return 1;
    const bool sameRecords =
        records.size() == created.size() &&
        std::equal(records.begin(), records.end(), created.begin(),
                   [](const auto& a, const auto& b) { return a.fKey == b.fKey && a.fFormatted == b.fFormatted; });
    out << "Records after the restart match the ones created: " << (sameRecords ? "yes" : "NO") << "\n\n";
    if (!sameRecords) return 1;
    if (!ShowCatalogueView(out)) return 1;
    // While the catalogue still holds the products file's three products.
    if (!ShowAdoptFields(example / "products.csv", out)) return 1;
    if (!ShowForeignLinks(out)) return 1;
    if (!SynchroniseCatalogue(example / "products.csv", again.fSandboxRoot / "products-changed.csv", out)) return 1;
    if (!ShowCombinedStock(workspace, out)) return 1;
    if (!ShowCommandReference(out)) return 1;
    if (!ShowKeyFinder(out)) return 1;
    if (!ShowAutoPickup(out)) return 1;
    if (!RepriceCushion(again.fSandboxRoot / "products-changed.csv", again.fSandboxRoot / "products-repriced.csv", out))
        return 1;
    if (!ShowCataloguePackage(workspace, again.fSandboxRoot, out)) return 1;

    // Before the catalogue's panels: closing and reopening the data source closes its views,
    // and those panels are to be there after the restart.
    if (!ShowProjectUtilities(out)) return 1;
    if (!ShowCataloguePanel(out)) return 1;
    if (!ShowShowMeAndViewPackage(out)) return 1;
    if (!ShowPanelPaste(out)) return 1;

    if (!ShowDataSourcePanel(0, 3, out)) return 1;
    const std::string text = CatalogueText(records);
    DocumentBuilder builder;
    builder.Name("Catalogue").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), text.c_str());
    const int32 firstLine = static_cast<int32>(WideString(text.substr(0, text.find('\r')).c_str()).Length());
    builder.Run(0, firstLine, {TestAttributes::PointSize(14)});
    UIDRef document = builder.Build();
    if (document == UIDRef::gNull) {
        out << "The demo document could not be built.\n";
        return 1;
    }
    const std::string built = DocumentDumper::Dump(document);
    if (!ShowVersions(example, out)) return 1;

    // The round trip checks what is stored: content tracking would mark the reopened front
    // document's markers against the data first. Off from here, and so after the restart.
    if (InterfacePtr<ITBPreferences> tracking(QuerySessionPreferences<ITBPreferences>()); tracking)
        tracking->SetContentTracking(kFalse);
    IDFile documents;
    FileUtils::GetDocumentsFolder(documents);
    const IDFile file(documents.GetPath() / "Catalogue.tzdoc");
    auto& manager = DocumentManager::Get();
    if (manager.SaveDocumentAs(document, file) != kSuccess || manager.CloseDocument(document) != kSuccess) {
        out << "The demo document could not be saved to " << file.GetPath().string() << "\n";
        return 1;
    }
    UIDRef reopened;
    if (manager.OpenDocument(file, &reopened) != kSuccess) {
        out << "The saved document could not be opened again.\n";
        return 1;
    }
    host->RunIdle();
    const bool sameInThisRun = DocumentDumper::Dump(reopened) == built;

    // A new run of the host on the same sandbox: settings and the document come back from disk.
    const bool settingsKept = ShowSettingsRoundTrip(host, options, out);
    if (!host->IsRunning()) return 1;
    // The combined source opens from its snapshot: its stock file is no longer there to read.
    std::filesystem::rename(workspace / "stock.csv", again.fSandboxRoot / "stock.csv.moved", copyError);
    if (copyError || !UseWorkspace(workspace, out) || !ShowCombinedStockReopened(out)) return 1;
    if (!ShowCataloguePanelsAfterRestart(out)) return 1;
    if (manager.OpenDocument(file, &reopened) != kSuccess) {
        out << "The saved document could not be opened after the restart.\n";
        return 1;
    }
    host->RunIdle();
    const std::string dump = DocumentDumper::Dump(reopened);
    const bool same = sameInThisRun && dump == built;
    const bool succeeded = same && settingsKept;

    out << "Saved and reopened: " << file.GetPath().string() << "\n";
    out << "Reopened document matches the one built (same run and after a restart): " << (same ? "yes" : "NO")
        << "\n\n";
    out << host->Summary() << "\n";
    out << "Document dump:\n" << dump;
    const bool priceList = ShowPriceListPickup(documents.GetPath(), out);
    host->Quit();
    return succeeded && priceList ? 0 : 1;
}
