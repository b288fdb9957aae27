/*
 * Implements what scripts can do with the application and its documents. DescribeApplication and
 * DescribeDocument pair each member's handler with its declaration under one ID, and a script call
 * reaches the handler with the object and the request. Handlers find their document through
 * DocumentOf, check that it still has a database, and report failures as return data with a text.
 * Save and Close share SaveTo, while AddDocument turns a record into settings for DocumentManager,
 * which carries out the opening, saving, making and closing.
 */
#include "DocumentScriptMembers.h"

#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IOutputPages.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IGeometry.h"
#include "layout/IPageList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "scripting/ScriptObject.h"
#include "text/OversetFrames.h"
#include "user/CAlert.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace DocumentScriptMembers {

using namespace ScriptInfo;
using namespace ScriptDOMSupport;

namespace {

// An empty IDFile means that the document has no file yet, or no database. SaveTo and the saved
// property rely on that to tell the two states apart.
IDFile OwnFile(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    return db && db->HasFile() ? IDFile(db->GetFile()) : IDFile();
}

// The first page stands for the whole document, so pageWidth and pageHeight tell nothing about
// later pages of another size. When no page geometry is found the result is a default PMRect.
PMRect FirstPageBounds(IScript* object)
{
    const UIDRef root = DocumentOf(object);
    InterfacePtr<IPageList> pages(root, IID_IPAGELIST);
    InterfacePtr<IGeometry> page(root.GetDataBase(), pages && pages->GetPageCount() > 0 ? pages->GetNthPageUID(0)
                                                                                      : kInvalidUID,
                                 IID_IGEOMETRY);
    return page ? page->GetPathBoundingBox() : PMRect();
}

// Pages are appended in page list order, which is the order the export receives them in. Without a
// page list the result is empty.
UIDList AllPages(const UIDRef& document)
{
    UIDList list(document.GetDataBase());
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    for (int32 i = 0; pages && i < pages->GetPageCount(); ++i) list.Append(pages->GetNthPageUID(i));
    return list;
}

// When no IDocument is found, the answer is false, not an error.
ScriptData Modified(IScript* object)
{
    InterfacePtr<IDocument> document(DocumentOf(object), IID_IDOCUMENT);
    return ScriptData::Boolean(document && document->IsModified());
}

// ---- The application

// The application names no object in its messages: what it opens does.
ScriptReturnData Refused(const std::string& reason)
{
    // The failure travels in the return data, so the global code is cleared and does not linger
    // for later commands. Callers build the reason from GlobalErrorText() as an argument, which is
    // evaluated before this line runs.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return ScriptReturnData(ScriptData(), kFailure, Text(reason));
}

ScriptReturnData Open(IScript*, const ScriptDOMRequest& request)
{
    // File access is settled first, so a refused script learns nothing about which files exist.
    if (const std::string refused = FileRefusal(); !refused.empty()) return Refused(refused);
    ScriptData value;
    request.ExtractData(kFileParameter, value);
    const IDFile file = FileOf(value);
    // The parameter defaults to an empty string, so open() without a file ends here.
    if (file.IsEmpty()) return Refused("open needs the document's file");
    std::error_code error;
    // The overload with an error_code returns false for a path it cannot examine, where the other
    // one would throw.
    if (!std::filesystem::is_regular_file(file.GetPath(), error))
        return Refused("the document file " + file.GetPath().string() + " does not exist");
    UIDRef document;
    // Success alone is not enough: ObjectValue below needs a document that has a database.
    if (DocumentManager::Get().OpenDocument(file, &document) != kSuccess || !document.GetDataBase())
        return Refused(file.GetPath().string() + " cannot be opened as a document" + Because(GlobalErrorText()));
    return ScriptReturnData{ObjectValue(document)};
}

// ---- Saving, closing, exporting

// Saves to `file`, or to the document's own file when `file` is empty.
bool SaveTo(const UIDRef& document, const IDFile& file, std::string& reason)
{
    DocumentManager& manager = DocumentManager::Get();
    const IDFile own = OwnFile(document);
    if (file.IsEmpty()) {
        if (own.IsEmpty()) {
            reason = "the document has no file yet: save it to a file (save(to))";
            return false;
        }
        if (manager.SaveDocument(document) == kSuccess) return true;
        reason = "it could not be saved to " + own.GetPath().string() + Because(GlobalErrorText());
        return false;
    }
    // The document's own file goes along with the target here; ExportFile passes an empty one,
    // having no such file.
    if (!MayWriteFile(file, own, reason)) return false;
    if (manager.SaveDocumentAs(document, file) == kSuccess) return true;
    reason = "it could not be saved to " + file.GetPath().string() + Because(GlobalErrorText());
    return false;
}

ScriptReturnData Save(IScript* object, const ScriptDOMRequest& request)
{
    const UIDRef document = DocumentOf(object);
    if (!document.GetDataBase()) return Failure(object, "the document is closed");
    if (const std::string refused = FileRefusal(); !refused.empty()) return Failure(object, refused);
    ScriptData to;
    request.ExtractData(kToParameter, to);
    PMString path;
    // Three cases: no path leaves file empty, and SaveTo writes to the document's own file; a
    // usable path becomes the target; a path that FileOf cannot turn into a file is refused on the
    // next line, as it would otherwise fall back to the own file unnoticed.
    const IDFile file = to.GetPMString(path) == kSuccess && !path.IsEmpty() ? FileOf(to) : IDFile();
    if (!path.IsEmpty() && file.IsEmpty()) return Failure(object, "\"" + path.GetUTF8String() + "\" names no file");
    // What does not fit its frame is saved, but nowhere to be seen: the frames hiding it are
    // named, as an export names them. They are found first: finding them composes the text,
    // which the saved document then holds.
    const std::vector<OversetFrames::Frame> overset = OversetFrames::Find(document);
    std::string reason;
    if (!SaveTo(document, file, reason)) return Failure(object, reason);
    // Overset text does not make the save fail. The warning comes after SaveTo has succeeded, so
    // its opening words are true, and it lists one frame per line.
    if (!overset.empty()) {
        std::string message = "The document was saved, but text does not fit its frames:";
        for (const OversetFrames::Frame& frame : overset) message += "\n" + OversetFrames::Describe(frame);
        CAlert::WarningAlert(Text(message));
    }
    return ScriptReturnData{ObjectValue(document)};
}

ScriptReturnData Close(IScript* object, const ScriptDOMRequest& request)
{
    const UIDRef document = DocumentOf(object);
    if (!document.GetDataBase()) return Failure(object, "the document is closed");
    ScriptData saving;
    // Without a saving argument, or with an empty one, the user is asked, matching the default
    // declared in DescribeDocument.
    ScriptID choice = kSaveAsk;
    if (request.ExtractData(kSavingParameter, saving) && !saving.IsEmpty() && saving.GetEnumeration(choice) != kSuccess)
        return Failure(object, "close takes SaveOptions.YES, SaveOptions.NO or SaveOptions.ASK");
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    // An unmodified document raises no question. Its choice then stays kSaveAsk, which the code
    // below treats as nothing to save.
    if (choice == kSaveAsk && named && named->IsModified()) {
        const int16 answer = CAlert::ModalAlert(
            Text("Save the changes to the document \"" + named->GetName().GetUTF8String() + "\" before closing it?"),
            Text("Save"), Text("Don't Save"), Text("Cancel"), 1, CAlert::kQuestionIcon);
        // The buttons count from 1: Save is 1, Don't Save is 2, Cancel is 3. Cancel is returned as
        // a failure so that the script does not go on as if the document were closed.
        if (answer == 3) return Failure(object, "closing was cancelled");
        choice = answer == 1 ? kSaveYes : kSaveNo;
    }
    // A refusal of file access counts only when there are changes to save; closing without saving
    // goes ahead regardless.
    std::string reason = FileRefusal();
    // The order of the tests matters: a refusal already in reason skips SaveTo and is reported
    // itself. The empty IDFile selects the document's own file, so a document that has none fails
    // here and stays open.
    if (choice == kSaveYes && named && named->IsModified() && (!reason.empty() || !SaveTo(document, IDFile(), reason)))
        return Failure(object, reason + "; the document stays open");
    if (DocumentManager::Get().CloseDocument(document) != kSuccess)
        return Failure(object, "it could not be closed" + Because(GlobalErrorText()));
    // Nothing is returned, since the object the script called is now closed.
    return ScriptReturnData{};
}

ScriptReturnData ExportFile(IScript* object, const ScriptDOMRequest& request)
{
    const UIDRef document = DocumentOf(object);
    if (!document.GetDataBase()) return Failure(object, "the document is closed");
    if (const std::string refused = FileRefusal(); !refused.empty()) return Failure(object, refused);
    ScriptData format, to;
    ScriptID kind = kPDFFormat;
    // An omitted or empty format leaves kind at PDF; a value that is not an enumeration, or names
    // another format, is refused.
    if (request.ExtractData(kFormatParameter, format) && !format.IsEmpty() &&
        (format.GetEnumeration(kind) != kSuccess || kind != kPDFFormat))
        return Failure(object, "exportFile writes ExportFormat.PDF_TYPE");
    request.ExtractData(kToParameter, to);
    const IDFile file = FileOf(to);
    // The declared default for `to` is an empty string, so exportFile() without a file stops here,
    // before a command is created.
    if (file.IsEmpty()) return Failure(object, "exportFile needs the file to write");
    std::string reason;
    if (!MayWriteFile(file, IDFile(), reason)) return Failure(object, reason);

    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPDFExportNoPresetCmdBoss));
    InterfacePtr<IOutputPages> pages(command, IID_IOUTPUTPAGES);
    InterfacePtr<IFileData> target(command, IID_IFILEDATA);
    InterfacePtr<IIntData> ui(command, IID_IUIFLAGDATA);
    // The command's inputs are set through these interfaces, so all three must be present before
    // any of them is filled.
    if (!pages || !target || !ui) return Failure(object, "the host cannot export PDF files");
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    // Cleared first and given its database next, so that the page list added afterwards is the
    // whole of what is exported.
    pages->Clear();
    pages->SetMasterDataBase(document.GetDataBase());
    pages->InitializeFrom(AllPages(document), kFalse);
    if (named) pages->SetName(named->GetName());
    target->Set(file);
    // What could not be drawn is told in the export's alert.
    ui->Set(K2::kMinimalUI);
    if (CmdUtils::ProcessCommand(command) != kSuccess)
        return Failure(object, "the PDF could not be written" + Because(GlobalErrorText()));
    return ScriptReturnData{};
}

// ---- New documents

// A number of the record above 0, or false with the reason.
bool PositiveNumber(const ScriptData& value, const char* name, double& number, std::string& reason)
{
    PMReal real;
    if (value.GetPMReal(real) == kSuccess && real > 0.0) {
        number = ToDouble(real);
        return true;
    }
    reason = std::string(name) + " is a number above 0";
    return false;
}

}  // namespace

// The front document is put first and skipped in the loop so that it appears once. With A, B and C
// open and B in front, the result is B, A, C. Documents without a script object are left out.
ScriptObjects DocumentsOf(IScript*)
{
    DocumentManager& manager = DocumentManager::Get();
    ScriptObjects documents;
    const UIDRef front = manager.GetFrontDocument();
    if (InterfacePtr<IScript> script = ScriptOf(front)) documents.push_back(std::move(script));
    for (int32 i = 0; i < manager.GetDocumentCount(); ++i) {
        const UIDRef document = manager.GetNthDocument(i);
        if (document == front) continue;
        if (InterfacePtr<IScript> script = ScriptOf(document)) documents.push_back(std::move(script));
    }
    return documents;
}

// The caller takes over the returned reference. A null result comes with its text in error.
IScript* AddDocument(const ScriptDOMRequest& request, PMString& error)
{
    NewDocumentSettings settings;
    std::string reason;
    // A request without a record leaves the settings at their defaults.
    const ScriptRecordData record = request.GetRecordFlag() ? request.GetRecord() : ScriptRecordData();
    // Stops at the first bad entry, so the message names one problem and later entries are not
    // looked at.
    for (size_t i = 0; i < record.fKeys.size() && reason.empty(); ++i) {
        double number = 0;
        switch (record.fKeys[i]) {
            case kPageWidthProperty:
                if (PositiveNumber(record.fValues[i], "pageWidth", number, reason)) settings.fPageWidth = number;
                break;
            case kPageHeightProperty:
                if (PositiveNumber(record.fValues[i], "pageHeight", number, reason)) settings.fPageHeight = number;
                break;
            case kPagesPerDocumentProperty:
                // The cast drops the fraction: 2.5 becomes 2, differs from the number given and is
                // refused, while 3 stays 3.
                if (PositiveNumber(record.fValues[i], "pagesPerDocument", number, reason) &&
                    number != static_cast<int32>(number))
                    reason = "pagesPerDocument is a whole number";
                // This also runs for a refused number, but the value goes unused because a reason
                // keeps NewDocument from being called.
                settings.fPageCount = static_cast<int32>(number);
                break;
            default:
                reason = "a new document takes pageWidth, pageHeight and pagesPerDocument only";
                break;
        }
    }
    if (reason.empty()) {
        UIDRef made;
        // A document that was made but yields no script object falls through to the same failure
        // as one that was not made.
        if (DocumentManager::Get().NewDocument(settings, &made) == kSuccess)
            if (InterfacePtr<IScript> script = ScriptOf(made)) return script.forget();
        reason = "the document could not be made" + Because(GlobalErrorText());
    }
    // Cleared after GlobalErrorText() was read above, as the text would otherwise be lost; the
    // failure is now carried by error and the null result.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    error = Text("a new Document: " + reason);
    return nullptr;
}

void DescribeApplication(ScriptInfoManager& d, const ObjectElement& type, const ObjectElement& document)
{
    // Handlers are registered in members first, then declared on the type with the same members
    // object. The ID links the two, so a new member needs both steps.
    auto members = std::make_shared<ScriptMemberProvider>();
    members->AddProperty(kNameProperty, {[](IScript*) { return ScriptData::String(Text("Tabrova Host")); }});
    members->AddMethod(kOpenMethod, &Open);
    AddProperty(d, type, members, 1, kNameProperty, "name", TypeInfo(kStringType));
    // The return type is the document type's element ID, which is why the document type is passed
    // in.
    AddMethod(d, type, members, kOpenMethod, "open",
              {Parameter(kFileParameter, "file", TypeInfo(kStringType), kFalse, ScriptData::String(PMString()))},
              TypeInfo(document->GetElementID()));
}

void DescribeDocument(ScriptInfoManager& d, const ObjectElement& type, const Enumerations& enums)
{
    // The property handlers below are given a getter and nothing else, which makes these
    // properties ones that scripts read.
    auto members = std::make_shared<ScriptMemberProvider>();
    members->AddProperty(kNameProperty, {[](IScript* o) {
                             InterfacePtr<IDocument> document(DocumentOf(o), IID_IDOCUMENT);
                             return ScriptData::String(document ? document->GetName() : PMString());
                         }});
    // The id is the document's UID within its own database, so it does not by itself tell two open
    // documents apart.
    members->AddProperty(kIDProperty, {[](IScript* o) {
                             return ScriptData::Int32(static_cast<int32>(ScriptObject(o).GetUIDRef().GetUID().Get()));
                         }});
    members->AddProperty(kFullNameProperty, {[](IScript* o) {
                             return ScriptData::String(Text(OwnFile(DocumentOf(o)).GetPath().string()));
                         }});
    // Tells whether the document has a file at all. One that was saved and then changed reads true
    // here and true for modified as well.
    members->AddProperty(kSavedProperty,
                         {[](IScript* o) { return ScriptData::Boolean(!OwnFile(DocumentOf(o)).IsEmpty()); }});
    members->AddProperty(kModifiedProperty, {&Modified});
    members->AddProperty(kPageWidthProperty, {[](IScript* o) { return ScriptData::Real(FirstPageBounds(o).Width()); }});
    members->AddProperty(kPageHeightProperty,
                         {[](IScript* o) { return ScriptData::Real(FirstPageBounds(o).Height()); }});
    // A document without a page list reports 0 pages.
    members->AddProperty(kPagesPerDocumentProperty, {[](IScript* o) {
                             InterfacePtr<IPageList> pages(DocumentOf(o), IID_IPAGELIST);
                             return ScriptData::Int32(pages ? pages->GetPageCount() : 0);
                         }});
    members->AddMethod(kSaveMethod, &Save);
    members->AddMethod(kCloseMethod, &Close);
    members->AddMethod(kExportFileMethod, &ExportFile);

    const TypeInfo text(kStringType), boolean(kBooleanType), real(kRealType);
    AddProperty(d, type, members, 1, kNameProperty, "name", text);
    AddProperty(d, type, members, 1, kIDProperty, "id", TypeInfo(kInt32Type));
    AddProperty(d, type, members, 1, kFullNameProperty, "fullName", text);
    AddProperty(d, type, members, 1, kSavedProperty, "saved", boolean);
    AddProperty(d, type, members, 1, kModifiedProperty, "modified", boolean);
    // Given when the document is made (documents' add), read afterwards.
    AddProperty(d, type, members, 1, kPageWidthProperty, "pageWidth", real);
    AddProperty(d, type, members, 1, kPageHeightProperty, "pageHeight", real);
    AddProperty(d, type, members, 1, kPagesPerDocumentProperty, "pagesPerDocument", TypeInfo(kInt32Type));
    AddMethod(d, type, members, kSaveMethod, "save", {Parameter(kToParameter, "to", text)},
              TypeInfo(type->GetElementID()));
    // Kept equal to the starting choice in Close, so that what the declaration promises and what
    // the handler does agree.
    ScriptData ask;
    ask.SetEnumeration(kSaveAsk);
    AddMethod(d, type, members, kCloseMethod, "close",
              {Parameter(kSavingParameter, "saving", TypeInfo(enums.fSaveOptions), kFalse, ask)}, TypeInfo());
    // The same pairing holds for exportFile: this default and the initial kind in ExportFile both
    // name PDF.
    ScriptData pdf;
    pdf.SetEnumeration(kPDFFormat);
    AddMethod(d, type, members, kExportFileMethod, "exportFile",
              {Parameter(kFormatParameter, "format", TypeInfo(enums.fExportFormat), kFalse, pdf),
               Parameter(kToParameter, "to", text, kFalse, ScriptData::String(PMString()))},
              TypeInfo());
    AddToSpecifier(type, members);
}

}  // namespace DocumentScriptMembers
