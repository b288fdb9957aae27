// The project's saved views: named presets in its "Configurations" folder, and its view
// defaults "View.xml", which also give the record viewer its columns.

#include "TBProject.h"

#include "ITBClassFactory.h"
#include "ITBDSV.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBUtils.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The flags SaveViewDefaults passes to SaveView. For a preset the flags come from the caller
// instead.
constexpr int32 kViewDefaultsSections = 0x23F;

}  // namespace

// The gate for saving, finding, loading and deleting a preset by name. "My view" passes, while an
// empty name, ".hidden", "..", "a/b" and "a:b" do not.
bool16 TBProject::IsUsablePresetName(const PMString& name)
{
    // The name becomes a file name in the presets folder: it must name a file there.
    if (name.IsEmpty() || name.GetUTF8String()[0] == '.') return kFalse;
    // IndexOfWChar gives a negative index when the character is absent, so both results must be
    // below zero.
    return name.IndexOfWChar(u'/') < 0 && name.IndexOfWChar(u':') < 0 ? kTrue : kFalse;
}

// Returns the presets folder, creating it when it is missing, or an empty IDFile when that fails.
// Even const questions such as DoesViewPresetExist can therefore create the folder.
IDFile TBProject::GetPresetsFolder() const
{
    IDFile folder;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager) manager->GetPathToFolder(fName, ITBProjectManager::eConfigurationsFolder, nullptr, &folder);
    std::error_code error;
    if (folder.IsEmpty()) return IDFile();
    // The error from the creation is not looked at, since the test for a directory on the next
    // line decides. With an error code passed in, file system failures are reported there and not
    // thrown.
    fs::create_directories(folder.GetPath(), error);
    return fs::is_directory(folder.GetPath(), error) ? folder : IDFile();
}

// Saves the view under a preset name and asks before replacing a file. An unusable name gives
// kTBMessageErr with a text, a missing folder gives kTBInvalidDirectoryErr, and otherwise the
// result is that of SaveView.
ErrorCode TBProject::SaveViewPreset(const PMString& name, const UIDRef& view, PMString& errorText, int32 flags)
{
    if (!IsUsablePresetName(name)) {
        errorText = Untranslatable("A preset's name cannot be empty, begin with \".\" or hold \"/\" or \":\".");
        return kTBMessageErr;
    }
    const IDFile folder = GetPresetsFolder();
    if (folder.IsEmpty()) return kTBInvalidDirectoryErr;
    const IDFile file(folder.GetPath() / fs::path(name.GetUTF8String()));
    std::error_code error;
    if (fs::exists(file.GetPath(), error)) {
        const int16 answer = CAlert::ModalAlert(PMString("0x53500kTBPresetsOverwriteFileKey"), PMString("Yes"),
                                                PMString("No"), PMString(), 1, 2);
        // Button 1 is "Yes". Any other answer returns kCancel with the file and the cached presets
        // untouched.
        if (answer != 1) return kCancel;
    }
    // Without this, CompareView would go on comparing with the parsed content of the old file. The
    // cache is emptied before the write, so a failed save costs no more than parsing the presets
    // again.
    ViewCache_Flush();
    return SaveView(view, file, errorText, flags);
}

bool16 TBProject::DoesViewPresetExist(const PMString& name) const
{
    if (!IsUsablePresetName(name)) return kFalse;
    const IDFile folder = GetPresetsFolder();
    std::error_code error;
    // Only a regular file counts as a preset; a folder of the same name does not.
    return !folder.IsEmpty() && fs::is_regular_file(folder.GetPath() / fs::path(name.GetUTF8String()), error) ? kTrue
                                                                                                              : kFalse;
}

// Every failure, an unusable name included, comes back as kTBFileNotFoundErr. The view argument is
// ignored.
ErrorCode TBProject::DeletePreset(const PMString& name, const UIDRef&)
{
    const IDFile folder = GetPresetsFolder();
    if (folder.IsEmpty() || !IsUsablePresetName(name)) return kTBFileNotFoundErr;
    std::error_code error;
    const fs::path file = folder.GetPath() / fs::path(name.GetUTF8String());
    // fs::remove returns false when it removed nothing, so the cache is flushed only once the file
    // is really gone.
    if (!fs::is_regular_file(file, error) || !fs::remove(file, error)) return kTBFileNotFoundErr;
    ViewCache_Flush();
    return kSuccess;
}

// Turns the name into a file in the presets folder and leaves the rest to LoadViewFile. errorText
// is set here only for an unusable name, not for a missing folder. Whether the file exists is not
// tested here.
ErrorCode TBProject::LoadViewPreset(const PMString& name, const UIDRef& view, PMString& errorText, bool16 redraw)
{
    const IDFile folder = GetPresetsFolder();
    if (folder.IsEmpty()) return kTBInvalidDirectoryErr;
    if (!IsUsablePresetName(name)) {
        errorText = Untranslatable("No such preset.");
        return kTBFileNotFoundErr;
    }
    // A preset is a view file the user picks: it may change the data source, when the user agrees.
    return LoadViewFile(view, IDFile(folder.GetPath() / fs::path(name.GetUTF8String())), errorText, redraw,
                        kAskForProjectSections);
}

PMString TBProject::GetPresetsFolderLocation() const
{
    const IDFile folder = GetPresetsFolder();
    return folder.IsEmpty() ? PMString() : FileUtils::SysFileToPMString(folder);
}

// Appends the names found and then sorts the whole list, so a caller who wants only the presets
// passes an empty one. Hidden entries and anything that is not a regular file are left out.
ErrorCode TBProject::GetListOfPresets(K2Vector<PMString>& names) const
{
    const IDFile folder = GetPresetsFolder();
    if (folder.IsEmpty()) return kTBInvalidDirectoryErr;
    std::error_code error;
    // If the folder cannot be opened or a step fails, the loop stops with `error` set, and the
    // test after the loop turns that into kTBInvalidDirectoryErr. Names read before the failure
    // stay in the list, unsorted.
    for (fs::directory_iterator it(folder.GetPath(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A separate error code for the entry's type: a file whose type cannot be read is merely
        // skipped. Using `error` here would end the whole listing.
        std::error_code kind;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(kind)) continue;
        // The file name is marked as not translatable, so that a preset named like a string key is
        // shown as it is.
        PMString entry(name.c_str(), PMString::kDontTranslateDuringCall);
        TBStringUtils::NormalizeString(entry);
        names.push_back(entry);
    }
    if (error) return kTBInvalidDirectoryErr;
    // The kFalse makes the order ignore case: "beta" comes before "Gamma", where a case-sensitive
    // order would put the capital first.
    std::sort(names.begin(), names.end(),
              [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
    return kSuccess;
}

// Only works out the path and gives an empty IDFile when there is no manager. Callers have to test
// whether the file exists.
IDFile TBProject::GetViewDefaultsFile() const
{
    IDFile file;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager) manager->GetPathToFile(fName, ITBProjectManager::eViewFile, nullptr, &file);
    return file;
}

// Writes the project's view defaults and makes the record viewer's column list stale. Without a
// view or a path it returns kFailure and leaves that list as it is.
ErrorCode TBProject::SaveViewDefaults(const UIDRef& view, PMString& errorText)
{
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    const IDFile file = GetViewDefaultsFile();
    if (!dsv || file.IsEmpty()) return kFailure;
    // The record viewer reads the new file at its next question, whatever this write gives.
    fRecordViewerListBuilt = kFalse;
    std::error_code error;
    fs::create_directories(file.GetPath().parent_path(), error);
    return SaveView(view, file, errorText, kViewDefaultsSections);
}

ErrorCode TBProject::LoadViewDefaults(const UIDRef& view, PMString& errorText)
{
    const IDFile file = GetViewDefaultsFile();
    if (file.IsEmpty()) return kFailure;
    return LoadView(view, file, errorText, kTrue);
}

// Builds the record viewer's columns once and keeps them until SaveViewDefaults clears the flag.
// The caller owns one reference to the returned list. Null means there is no usable list, with
// errorText filled only for some of the causes.
ITBDSVFieldViewList* TBProject::QueryRecordViewerFieldViewList(PMString& errorText)
{
    // The flag and not the pointer tells whether the work was done, since null is a result that is
    // kept too. A repeated call returns it without setting errorText again.
    if (fRecordViewerListBuilt) {
        if (fRecordViewerList) fRecordViewerList->AddRef();
        return fRecordViewerList;
    }
    // Set before the work starts, so each early return below is remembered as well. A damaged file
    // is thus parsed and reported once, not at every question.
    fRecordViewerListBuilt = kTrue;
    // Gives up only the project's own reference to the old list. A caller still holding that list
    // keeps it alive through its own.
    if (fRecordViewerList) fRecordViewerList->Release();
    fRecordViewerList = nullptr;

    Utils<ITBUtils> utils;
    if (!utils) return nullptr;
    TBError failure(kSuccess);
    InterfacePtr<ITBDSV> view(utils->QueryNonPersistentDSV2(this, failure));
    if (failure.GetErrorCode() != kSuccess || !view) {
        errorText = failure.GetErrorText();
        return nullptr;
    }
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    const IDFile file = GetViewDefaultsFile();
    std::error_code error;
    // A missing defaults file is an ordinary case: the result is null and errorText stays as it
    // was.
    if (!columns || !definitions || file.IsEmpty() || !fs::is_regular_file(file.GetPath(), error)) return nullptr;
    // A View.xml that does not parse leaves the record panel with the records' own field
    // order; the reason goes to the caller, not out of it.
    InterfacePtr<ITBXMLParser> parser;
    try {
        parser.reset(_QueryParsedXMLFile(file, kTrue, nullptr));
    } catch (const TBError& unreadable) {
        errorText = unreadable.GetErrorText();
        return nullptr;
    }
    ITBXMLNode* root = parser ? parser->GetRootNode() : nullptr;
    ITBXMLNode* document = root ? root->GetUniqueChildNode(Untranslatable("tabrova"), kFalse) : nullptr;
    if (!document) return nullptr;
    // A file without a "fields" section is no failure. The columns then come from the field
    // definitions in the loop below.
    if (ITBXMLNode* section = document->GetUniqueChildNode(Untranslatable("fields"), kFalse)) {
        try {
            Utils<ITBClassFactory> factory;
            TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(section, ITBXMLClassMapper::eRead),
                                                      kTrue);
            columns->ReadWriteXML(mapper.get());
        } catch (const TBError& malformed) {
            errorText = malformed.GetErrorText();
            return nullptr;
        } catch (...) {
            return nullptr;
        }
    }
    Utils<ITBClassFactory> factory;
    // Adds a visible column at the end for each definition the file does not name. With Name and
    // Price in the file and Name, Price and Color defined, only Color is appended. Columns read
    // from the file keep their place and visibility, and none are removed.
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition || columns->GetByName(definition->GetName())) continue;
        ITBDSVFieldView* column = factory->NewFieldView();
        column->SetName(definition->GetName());
        column->SetVisible(kTrue);
        columns->Append(column);
    }
    // forget() hands the pointer's reference over to the member without releasing it, and the
    // AddRef that follows is the caller's. The list must leave here with both, or the caller's
    // Release would destroy the one that is kept.
    fRecordViewerList = columns.forget();
    fRecordViewerList->AddRef();
    return fRecordViewerList;
}
