/*
 * Prints what a document holds and, when asked, draws it. The job starts the host, opens the
 * document, gives idle work its turn, writes the dump and then the version settings, and after
 * that makes the PNG and PDF files from the same open document. All text goes to the caller's
 * stream, and one flag gathers whether the requested pictures were written, which decides the exit
 * status.
 */
#include "DocumentPictures.h"
#include "HostRun.h"
#include "Jobs.h"

#include "ITBVersionData.h"
#include "ITBVersionFrameBankInfo.h"

#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentDumper.h"
#include "user/CAlert.h"

#include <ostream>

namespace {

// Quoted so that an empty setting still shows, as "", between the commas of the listing.
std::string Quoted(const PMString& text)
{
    return "\"" + text.GetUTF8String() + "\"";
}

// The document's version settings, its version groups and what its frame bank holds.
void DumpVersions(const UIDRef& document, std::ostream& out)
{
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    // A document without version data adds nothing to the output, not even a heading.
    if (!versions) return;
    out << "Versions: data source " << Quoted(versions->GetDataSourceName()) << ", version field "
        << Quoted(versions->GetVersionField()) << ", " << (versions->IsFrameBased() ? "frame-based" : "field-based")
        << ", morph option " << versions->GetMorphOption() << ", base " << Quoted(versions->GetCommonLayerName())
        << ", file names " << Quoted(versions->GetFileNamePattern()) << ", PDF preset "
        << Quoted(versions->GetPDFPreset()) << ", output folder " << Quoted(versions->GetOutputFolder()) << "\n";
    out << "  common fields " << versions->GetCommonFieldNames().size() << ", ignored versions "
        << versions->GetIgnoredVersions().size() << ", page field " << Quoted(versions->GetPageField())
        << ", position field " << Quoted(versions->GetPositionField()) << ", asset field "
        << Quoted(versions->GetAssetField()) << ", sort direction " << versions->GetSortDirection() << "\n";
    for (const auto& group : versions->GetVersionGroups())
        out << "  group " << Quoted(group->fName) << " = " << Quoted(group->fValue) << " in " << Quoted(group->fVersion)
            << "\n";
    // Asked for apart from the settings, so these and the groups are listed even when there is no
    // bank.
    InterfacePtr<ITBVersionFrameBankInfo> bank(document, IID_ITBVERSIONFRAMEBANKINFO);
    if (bank)
        out << "  bank: " << bank->CountOverrides() << " override(s), " << bank->CountEmptyOverrides()
            << " empty override(s), " << bank->CountFormattingRuleAssets() << " formatting-rule asset(s)\n";
}

}  // namespace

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
    DumpVersions(opened, out);
    // Stays true when no picture is asked for, so a plain dump ends with status 0.
    bool drawn = true;
    if (!pictures.fPNG.empty()) drawn = WriteSpreadPictures(opened, pictures.fPNG, out, pictures.fScale) && drawn;
    if (!pictures.fPDF.empty()) {
        // A file that is there is the user's: replaced only once the user says so, as a script's
        // exportFile asks (a plain run takes the default, Replace, and the terminal shows both).
        std::error_code error;
        const std::filesystem::path pdf = std::filesystem::absolute(pictures.fPDF);
        // symlink_status looks at the link itself, so a link whose target is gone also counts as a
        // file that is there.
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(pdf, error));
        // Button 1 is Replace; any other answer keeps the file. When no file is there, the
        // question is not asked.
        if (there && CAlert::ModalAlert(PMString("The file " + pdf.string() + " exists. Replace it?",
                                                 PMString::kDontTranslateDuringCall),
                                        PMString("Replace"), PMString("Cancel"), PMString(), 1,
                                        CAlert::kWarningIcon) != 1) {
            out << "The PDF was not written: " << pdf.string() << " was kept, replacing it was cancelled.\n";
            drawn = false;
        } else {
            // The call stands before `&& drawn` so that the PDF is still exported after the spread
            // pictures failed, while that failure stays in the status.
            drawn = ExportDocumentPDF(opened, pictures.fPDF, out) && drawn;
        }
    }
    host->Quit();
    return drawn ? 0 : 1;
}
