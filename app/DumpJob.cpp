#include "DocumentPictures.h"
#include "HostRun.h"
#include "Jobs.h"

#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "testing/DocumentDumper.h"

#include <ostream>

int RunDumpJob(const std::filesystem::path& document, const JobOptions& options, const PictureOptions& pictures,
               std::ostream& out)
{
    auto host = StartHostForJob(options, out);
    if (!host->IsRunning()) return 1;
    UIDRef opened;
    if (DocumentManager::Get().OpenDocument(IDFile(std::filesystem::absolute(document)), &opened) != kSuccess) {
        out << "Not a document that can be opened: " << document.string() << "\n";
        return 1;
    }
    host->RunIdle();
    out << host->Summary() << "\nDocument dump:\n" << DocumentDumper::Dump(opened);
    bool drawn = true;
    if (!pictures.fPNG.empty()) drawn = WriteSpreadPictures(opened, pictures.fPNG, out) && drawn;
    if (!pictures.fPDF.empty()) drawn = ExportDocumentPDF(opened, pictures.fPDF, out) && drawn;
    host->Quit();
    return drawn ? 0 : 1;
}
