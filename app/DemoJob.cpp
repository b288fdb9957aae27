#include "HostRun.h"
#include "Jobs.h"

#include "base/IDFile.h"
#include "base/FileUtils.h"
#include "base/PMRect.h"
#include "base/WideString.h"
#include "layout/DocumentManager.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One CSV field list per line; quoted fields may hold commas and doubled quotes.
std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& file)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

// "Name  Price" paragraphs, one per product, from the example's product list.
std::string CatalogueText(const std::filesystem::path& example)
{
    auto rows = ReadCsv(example / "products.csv");
    std::string text;
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() < 3) continue;
        if (!text.empty()) text += '\r';
        text += rows[r][1] + "\t" + rows[r][2];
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

    const std::string text = CatalogueText(example);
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
    const std::string dump = DocumentDumper::Dump(reopened);

    out << "Saved and reopened: " << file.GetPath().string() << "\n";
    out << "Reopened document matches the one built: " << (dump == built ? "yes" : "NO") << "\n\n";
    out << host->Summary() << "\n";
    out << "Document dump:\n" << dump;
    host->Quit();
    return dump == built ? 0 : 1;
}
