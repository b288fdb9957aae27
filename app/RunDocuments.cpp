/*
 * Tells the documents a run opened or made from those open before it, and saves them when the run
 * ends. The constructor records the open databases and the time; Keep then handles the front
 * document, the run's own documents and the report of overset text, in that order. KeepFront
 * passes the file it saved to KeepMade, so a document that would vanish with the sandbox can be
 * reported as kept. Construct the object before the run's first document opens, or that document
 * counts as the user's.
 */
#include "RunDocuments.h"

#include "DocumentPictures.h"
#include "HostRun.h"

#include "ITBTextUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "text/MissingFonts.h"
#include "text/OversetFrames.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <system_error>

namespace {

// FreeFileIn counts on this being six characters long; a longer or shorter extension needs its
// sizes changed as well.
constexpr const char* kDocumentExtension = ".tzdoc";

std::string NameOf(const UIDRef& document)
{
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    return named ? named->GetName().GetUTF8String() : std::string("(no name)");
}

// A document without a page list reads "0 pages"; only a count of exactly 1 takes the singular.
std::string PagesOf(const UIDRef& document)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const int32 count = pages ? pages->GetPageCount() : 0;
    return std::to_string(count) + (count == 1 ? " page" : " pages");
}

// Asks about the entry itself and does not follow links, so a link whose target is gone still
// counts as there. A path that cannot be examined for another reason, such as a denied folder,
// also counts as there: only a clear "not found" frees a name.
bool Exists(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
}

// A file of that name in `folder` that is not there yet: "Untitled-1.tzdoc", then
// "Untitled-1 2.tzdoc" and on.
std::filesystem::path FreeFileIn(const std::filesystem::path& folder, std::string name)
{
    // The length is tested first, because size() - 6 would wrap round for a shorter name. "Card"
    // becomes "Card.tzdoc", while "Card.tzdoc" stays as it is.
    if (name.size() < 6 || name.compare(name.size() - 6, 6, kDocumentExtension) != 0) name += kDocumentExtension;
    const std::string stem = name.substr(0, name.size() - 6);
    std::filesystem::path file = folder / name;
    // Numbers start at 2, since the plain name is the first. With "Card.tzdoc" and "Card 2.tzdoc"
    // there, the loop stops at "Card 3.tzdoc". The name is only found free, not reserved, so it
    // should be used at once.
    for (int32 n = 2; Exists(file); ++n) file = folder / (stem + " " + std::to_string(n) + kDocumentExtension);
    return file;
}

// The frames of the document hiding overset text, each with the placed fields and the
// rule-set cards it hides, and the card it is a frame of.
std::vector<std::string> OversetOf(const UIDRef& document)
{
    std::vector<std::string> lines;
    Utils<ITBTextUtils> text;
    for (const OversetFrames::Frame& frame : OversetFrames::Find(document)) {
        K2Vector<PMString> fields;
        PMString cards, card;
        InterfacePtr<ITextModel> story(frame.fStory, IID_ITEXTMODEL);
        // The last hidden position, itself included: a start of 120 and a length of 30 give 149.
        const int32 hiddenEnd = frame.fHiddenStart + frame.fHiddenLength - 1;
        // Without the text utilities or the story the frame is still listed, just with no names of
        // fields or cards.
        if (text && story) {
            text->GetPlacedFieldNames(story.get(), frame.fHiddenStart, hiddenEnd, fields);
            text->GetPlacedCardNames(story.get(), frame.fHiddenStart, hiddenEnd, cards, card);
        }
        std::vector<std::string> names;
        for (const PMString& field : fields) names.push_back(field.GetUTF8String());
        if (!cards.IsEmpty()) names.push_back(cards.GetUTF8String());
        std::string line = OversetFrames::Describe(frame, names);
        if (!card.IsEmpty()) line += ", in " + card.GetUTF8String();
        lines.push_back(line);
    }
    return lines;
}

// Empty for no frames, so the caller can append it without a test; otherwise it brings its own
// leading comma.
std::string CountOverset(size_t frames)
{
    if (frames == 0) return "";
    return ", " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") + " with overset text";
}

}  // namespace

// Documents are remembered by database pointer and not by name, since a document can be renamed or
// saved elsewhere during the run and must still be recognised.
RunDocuments::RunDocuments() : fStart(std::filesystem::file_time_type::clock::now())
{
    const DocumentManager& documents = DocumentManager::Get();
    for (int32 i = 0; i < documents.GetDocumentCount(); ++i) fUsers.push_back(documents.GetNthDocument(i).GetDataBase());
}

// Goes by the time of the last write: a file written since the start counts as the run's, even if
// it existed earlier. A missing file gives an error and so counts as not there before.
bool RunDocuments::WasThereBefore(const std::filesystem::path& file) const
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    return !error && written < fStart;
}

bool RunDocuments::Keep(const KeepOptions& options, std::ostream& out) const
{
    // The front document first: saving the run's documents must not change which is in front
    // or what it holds.
    std::pair<IDataBase*, std::filesystem::path> copy{nullptr, {}};
    const bool front = KeepFront(options, out, copy);
    // Runs even when the front document could not be kept. Both results are stored before they are
    // combined, so one failure does not stop the other documents from being saved.
    const bool made = KeepMade(out, copy);
    TellOverset(out);
    return made && front;
}

void RunDocuments::TellOverset(std::ostream& out) const
{
    DocumentManager& documents = DocumentManager::Get();
    for (int32 i = 0; i < documents.GetDocumentCount(); ++i) {
        const UIDRef document = documents.GetNthDocument(i);
        for (const std::string& frame : OversetOf(document))
            out << "Overset text in " << NameOf(document) << ": " << frame << "\n";
    }
}

bool RunDocuments::KeepFront(const KeepOptions& options, std::ostream& out,
                             std::pair<IDataBase*, std::filesystem::path>& copy) const
{
    // With neither file asked for there is nothing to do, and a run that ends without a front
    // document is no failure.
    if (options.fSave.empty() && options.fPDF.empty()) return true;
    DocumentManager& documents = DocumentManager::Get();
    const UIDRef front = documents.GetFrontDocument();
    if (!front.GetDataBase()) {
        out << "No document is in front after the run: nothing was saved"
            << (options.fPDF.empty() ? "" : " or exported") << ".\n";
        return false;
    }
    bool kept = true;
    if (!options.fSave.empty()) {
        IDataBase* db = front.GetDataBase();
        // Saving to the file the document already has is an ordinary save and may replace it; any
        // other existing file is refused. The paths are compared as text after the document's is
        // made absolute, so fSave must be absolute for the two to match.
        const bool own = db->HasFile() && std::filesystem::absolute(db->GetFile()) == options.fSave;
        if (!own && Exists(options.fSave)) {
            out << "The front document " << NameOf(front) << " was not saved: " << options.fSave.string()
                << " is there already, and nothing is written over it.\n";
            kept = false;
        } else if ((own ? documents.SaveDocument(front) : documents.SaveDocumentCopy(front, IDFile(options.fSave))) !=
                   kSuccess) {
            out << "The front document " << NameOf(front) << " could not be saved as " << options.fSave.string()
                << ".\n";
            kept = false;
        } else {
            // A copy is saved without the signals a save sends: its missing fonts are told here.
            MissingFonts::Tell(front);
            out << "The front document " << NameOf(front) << " (" << PagesOf(front) << ") saved as "
                << options.fSave.string() << "\n";
            // Set only after a successful save. Until then the database stays null, which matches
            // no open document in KeepMade.
            copy = {db, options.fSave};
        }
    }
    // Tried even when the save above failed, as each file stands alone. The check comes after that
    // save, so a PDF path equal to the file just written is refused.
    if (!options.fPDF.empty()) {
        if (Exists(options.fPDF)) {
            out << "The front document " << NameOf(front) << " was not exported: " << options.fPDF.string()
                << " is there already, and nothing is written over it.\n";
            kept = false;
        } else if (!ExportDocumentPDF(front, options.fPDF, out)) {
            kept = false;
        }
    }
    return kept;
}

bool RunDocuments::KeepMade(std::ostream& out, const std::pair<IDataBase*, std::filesystem::path>& copy) const
{
    DocumentManager& documents = DocumentManager::Get();
    std::vector<UIDRef> made;
    // The list is completed before the first save, so the loop that saves does not depend on the
    // manager's indexes.
    for (int32 i = 0; i < documents.GetDocumentCount(); ++i) {
        const UIDRef document = documents.GetNthDocument(i);
        if (std::find(fUsers.begin(), fUsers.end(), document.GetDataBase()) == fUsers.end()) made.push_back(document);
    }
    if (made.empty()) return true;
    IDFile home;
    FileUtils::GetDocumentsFolder(home);
    // Turns false only when a save fails. Changes left unsaved in a user's file and documents lost
    // with the sandbox are printed but do not fail the run.
    bool kept = true;
    out << "Documents made during the run:\n";
    for (const UIDRef& document : made) {
        IDataBase* db = document.GetDataBase();
        out << "  " << NameOf(document) << ", " << PagesOf(document) << CountOverset(OversetFrames::Find(document).size())
            << ": ";
        ErrorCode saved = kSuccess;
        std::filesystem::path file;
        if (db->HasFile()) {
            // Saved by the run already; a file that was there before it is the user's, which a
            // document merely opened does not write over.
            file = db->GetFile();
            // Both conditions count: an unmodified document falls through with nothing to write
            // and is reported as saved in its file, while a modified one whose file is newer than
            // the start is saved in place.
            if (db->IsModified() && WasThereBefore(file)) {
                out << "opened from " << file.string() << ", its changes not saved\n";
                continue;
            }
            if (db->IsModified()) saved = documents.SaveDocument(document);
        } else if (const IDFile copied = documents.GetCopiedFrom(db); !copied.IsEmpty()) {
            // A copy of a file the run wrote (a merged document's copy of its template) goes back
            // into that file, filled.
            file = copied.GetPath();
            // A source older than the run is left alone, and the copy gets a free name beside it,
            // made from the document's own name.
            if (WasThereBefore(file)) file = FreeFileIn(file.parent_path(), NameOf(document));
            saved = documents.SaveDocumentAs(document, IDFile(file));
        } else if (IsSandboxRemovedAfterTheRun() && copy.first == db) {
            // --save kept what the document holds; only its place in the sandbox goes.
            out << "kept as " << copy.second.string() << " (--save)\n";
            // Skips the shared lines below, which would report a save in a file that was never
            // chosen.
            continue;
        } else if (IsSandboxRemovedAfterTheRun()) {
            // The documents folder is the temporary sandbox's, which goes with the run.
            out << "not kept: the host's folders are temporary (--save FILE, --sandbox DIR or --keep-sandbox "
                   "keeps it)\n";
            continue;
        } else {
            // Reached only when the host's folders outlast the run, so a new document can go into
            // the documents folder under a name not yet taken.
            file = FreeFileIn(home.GetPath(), NameOf(document));
            std::error_code error;
            // The folder may not exist yet. Its error is not examined here: if it cannot be made,
            // the save that follows decides what is reported.
            std::filesystem::create_directories(file.parent_path(), error);
            saved = documents.SaveDocumentAs(document, IDFile(file));
        }
        // Shared by the branches that tried a save or had nothing to write. After a failure the
        // loop goes on, so one bad file does not cost the remaining documents.
        if (saved != kSuccess) {
            out << "could not be saved as " << file.string() << "\n";
            kept = false;
            continue;
        }
        out << "saved in " << file.string() << "\n";
    }
    return kept;
}
