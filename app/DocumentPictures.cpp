/*
 * Writes a document out as one PNG per spread or as a single PDF, and prints what was written.
 * Both functions gather the drawing's warnings as text, print them through the same helper and
 * return false only when the output failed. A warning alone does not count as failure.
 */
#include "DocumentPictures.h"

#include "base/IDFile.h"
#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IOutputPages.h"
#include "drawing/IPDFExportResult.h"
#include "drawing/LayoutDrawing.h"
#include "layout/IDocument.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <ostream>

namespace {

void PrintWarnings(const std::vector<std::string>& warnings, std::ostream& out)
{
    for (const std::string& warning : warnings) out << "Warning: " << warning << "\n";
}

}  // namespace

bool WriteSpreadPictures(const UIDRef& document, const std::filesystem::path& folder, std::ostream& out,
                         double pixelsPerPoint)
{
    // Collects the drawing problems during the call below, so it is read after the pictures are
    // written.
    LayoutDrawing::DrawSession session;
    std::string error;
    // Can return files and set error together: the pictures that were written are still listed,
    // and the error then makes the result false.
    const auto written = LayoutDrawing::WriteSpreadPNGs(document, folder, pixelsPerPoint, session, error);
    std::vector<std::string> warnings;
    for (const LayoutDrawing::Problem& problem : session.GetProblems()) warnings.push_back(problem.fText);
    PrintWarnings(warnings, out);
    out << "Spread pictures in " << folder.string() << ":";
    for (const auto& file : written) out << " " << file.filename().string();
    out << (written.empty() ? " none" : "") << "\n";
    if (!error.empty()) out << "The spread pictures could not all be written: " << error << "\n";
    return error.empty();
}

bool ExportDocumentPDF(const UIDRef& document, const std::filesystem::path& file, std::ostream& out)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPDFExportNoPresetCmdBoss));
    InterfacePtr<IOutputPages> pages(command, IID_IOUTPUTPAGES);
    InterfacePtr<IFileData> target(command, IID_IFILEDATA);
    InterfacePtr<IIntData> ui(command, IID_IUIFLAGDATA);
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    // The document's name is optional and so is not tested here.
    if (!pages || !target || !ui) {
        out << "The PDF export command is not available.\n";
        return false;
    }
    // Emptied first, so that InitializeFrom starts from no pages.
    pages->Clear();
    pages->SetMasterDataBase(document.GetDataBase());
    pages->InitializeFrom(LayoutDrawing::GetAllPages(document), kFalse);
    if (named) pages->SetName(named->GetName());
    target->Set(IDFile(file));
    ui->Set(K2::kSuppressUI);
    if (CmdUtils::ProcessCommand(command) != kSuccess) {
        out << "The PDF export failed: " << ErrorUtils::PMGetGlobalErrorString().GetUTF8String() << "\n";
        // Cleared after its text has been printed, since an error left set would make later
        // commands fail.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return false;
    }
    InterfacePtr<IPDFExportResult> result(command, IID_IPDFEXPORTRESULT);
    std::vector<std::string> warnings;
    for (const PMString& warning : result ? result->GetWarnings() : std::vector<PMString>())
        warnings.push_back(warning.GetUTF8String());
    PrintWarnings(warnings, out);
    // Overset warnings are known by their opening words; rfind with position 0 matches at the
    // start alone.
    const auto overset = std::count_if(warnings.begin(), warnings.end(), [](const std::string& warning) {
        return warning.rfind(kPDFOversetWarning, 0) == 0;
    });
    // Every other warning counts as a placeholder: 5 warnings with 2 overset leave 3.
    const auto placeholders = static_cast<std::ptrdiff_t>(warnings.size()) - overset;
    out << "PDF written: " << file.string() << ", " << (result ? result->GetPageCount() : 0) << " page(s)"
        << (placeholders == 0 ? "" : ", " + std::to_string(placeholders) + " item(s) drawn as placeholders")
        << (overset == 0 ? "" : ", " + std::to_string(overset) + " frame(s) with overset text") << "\n";
    return true;
}
