#include "CatalogueProject.h"
#include "DocumentPictures.h"
#include "HostRun.h"
#include "Jobs.h"
#include "ExamplePictures.h"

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

    // The catalogue the showcases work on: a data source of the sandbox's workspace made from a
    // copy of the example's products, as examples/data-sources makes and reopens its own.
    JobOptions again = options;
    again.fSandboxRoot = FileUtils::GetSandboxRoot().GetPath();
    const std::filesystem::path workspace = again.fSandboxRoot / "Workspace";
    const std::filesystem::path csv = workspace / "products.csv";
    std::error_code copyError;
    std::filesystem::create_directories(workspace, copyError);
    std::filesystem::copy_file(example / "products.csv", csv, std::filesystem::copy_options::overwrite_existing,
                               copyError);
    CatalogueLines records;
    if (copyError || !UseWorkspace(workspace, out) || !CreateCatalogue(csv, records, out)) return 1;
    // The showcases after it work on the changed products: the lamp repriced, the mug gone, a tray added.
    if (!SynchroniseCatalogue(example / "products.csv", again.fSandboxRoot / "products-changed.csv", out)) return 1;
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

    // A new run of the host on the same sandbox: the document comes back from disk.
    host->Quit();
    host = StartHostForJob(again, out);
    if (!host->IsRunning()) return 1;
    if (!UseWorkspace(workspace, out)) return 1;
    if (manager.OpenDocument(file, &reopened) != kSuccess) {
        out << "The saved document could not be opened after the restart.\n";
        return 1;
    }
    host->RunIdle();
    const std::string dump = DocumentDumper::Dump(reopened);
    const bool same = sameInThisRun && dump == built;
    const bool succeeded = same;

    out << "Saved and reopened: " << file.GetPath().string() << "\n";
    out << "Reopened document matches the one built (same run and after a restart): " << (same ? "yes" : "NO")
        << "\n\n";
    out << host->Summary() << "\n";
    out << "Document dump:\n" << dump;
    host->Quit();
    return succeeded ? 0 : 1;
}
