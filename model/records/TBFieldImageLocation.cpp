// Where the file of an image or imported-text field lies. The content names the image; the
// definition's picture options say which folders and extensions to try and which picture
// stands in when none is found. Nothing is cached: every call asks the file system again,
// so an image dropped into a folder is found at the next call.
//
// Contents come from the data source. A content may be a complete path and is tested as
// one, but the file it names counts only when it lies inside an image folder (the field's
// folder setting or the project's image folder, links and ".." resolved), unless the
// setting "AllowImagePathsOutsideImageFolders" allows any file and the project takes none
// of its images from the web. A name joined onto a folder may not climb out of it: a name
// holding a ".." component is never joined, and a folder setting whose field commands bring
// in a ".." that the stored setting does not hold is not searched.

#include "TBField.h"

#include "ITBCommandLanguage.h"
#include "ITBDebugUtils.h"
#include "ITBEmbeddedCommandParser.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFileUtils.h"
#include "ITBImageURLCaching.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBDataPathRule.h"
#include "TBPictureOptions.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/URI.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <system_error>

namespace {

// A field without a definition searches as one with a fresh definition would.
const TBPictureOptions& PictureOptionsOf(const ITBFieldDefinition* definition)
{
    static const TBPictureOptions kDefaults;
    return definition ? definition->GetPictureOptions() : kDefaults;
}

// The scoped setting that makes names compare in a normalised form; off unless set.
bool NormaliseImageFileNames()
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    bool16 normalise = kFalse;
    if (!store) return false;
    if (!store->GetKeyValueAsBool(Untranslatable("NormaliseImageFileNames"), normalise, Untranslatable("Tabrova")))
        return false;
    return normalise != kFalse;
}

// Whether record data may name `file` by a path of its own: inside one of `folders`, or
// anywhere when the setting allows it for a project that is not fed from the web.
bool IsAllowedDataPath(ITBProject* project, const IDFile& file, std::initializer_list<const PMString*> folders)
{
    return TBDataPathRule::IsAllowed(project, file, folders);
}

// Lower case without "+" and "*": how names are compared when the setting is on.
PMString NormalisedName(const PMString& name)
{
    PMString normalised(name);
    normalised.ToLower();
    TBStringUtils::Replace(normalised, Untranslatable("+"), PMString());
    TBStringUtils::Replace(normalised, Untranslatable("*"), PMString());
    return normalised;
}

int32 Climbs(const PMString& path)
{
    return TBDataPathRule::Climbs(path);
}

bool ClimbsOut(const PMString& path)
{
    return TBDataPathRule::ClimbsOut(path);
}

void LogRefusal(const char* what, const PMString& text)
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogWarning, "Image location: %s '%s' leaves its folder and is not searched",
                  what, text.GetUTF8String().c_str());
}

// A file record data named by a path of its own, taken only when it may be: `file` and
// the found path are set then, and left alone otherwise.
bool TakeDataPath(bool located, const IDFile& found, const PMString& path, bool allowed, IDFile& file,
                  PMString* foundPath)
{
    if (!located) return false;
    if (!allowed) {
        LogRefusal("complete path", path);
        return false;
    }
    file = found;
    if (foundPath) *foundPath = path;
    return true;
}

// A setting of the definition with its record-only field commands run for the record;
// without a record the setting as stored. A command error is not reported (nor written
// into the record): the setting then names nothing. False when the commands brought in a
// ".." the setting did not hold, which would let record data choose the folder.
bool EvaluateSetting(ITBProject* project, ITBRecord* record, const PMString& fieldName, const PMString& setting,
                     PMString& result)
{
    if (!record) {
        result = setting;
        return true;
    }
    result.Clear();
    // Without the command language the setting cannot be read: it is not searched either.
    Utils<ITBCommandLanguage> language;
    if (!language) return false;
    const std::unique_ptr<ITBEmbeddedCommandParser> parser(language->NewParser(fieldName));
    PMString error;
    parser->ParseAndExecuteRecordOnlyCommands(project, record, setting, result, &error);
    if (Climbs(result) <= Climbs(setting)) return true;
    LogRefusal("setting", result);
    return false;
}

}  // namespace

bool16 TBField::GetImagePath(ITBProject* project, ITBRecord* record, IDFile& file, int16* usedSubstitute,
                             K2Vector<PMString>* triedPaths, PMString* foundPath)
{
    return GetImagePath(project, record, file, GetFormattedContent(), usedSubstitute, triedPaths, foundPath);
}

bool16 TBField::GetImagePath(ITBProject* project, ITBRecord* record, IDFile& file, const PMString& content,
                             int16* usedSubstitute, K2Vector<PMString>* triedPaths, PMString* foundPath)
{
    if (usedSubstitute) *usedSubstitute = 0;
    // Of several images the selected one counts, and the selection is the field's own.
    const PMString name = TBStringUtils::DoesFieldContainMultipleImages(content) ? GetSelectedImage() : content;

    const ITBFieldDefinition* definition = GetFieldDefinition();
    const TBPictureOptions& options = PictureOptionsOf(definition);
    const bool16 emptyIsError = definition ? definition->GetMissingImageContentIsError() : kTrue;
    if (name.IsEmpty() && !emptyIsError) return kFalse;

    const PMString imageFolder = project ? project->GetImageFolderLocation() : PMString();
    const int32 location = options.GetLocationType();
    if (location == TBPictureOptions::kLocationURL || location == TBPictureOptions::kLocationURLLive) {
        Utils<ITBImageURLCaching> cache;
        if (cache) {
            const PMString url = cache->GetURLFromField(project, record, this, &name);
            if (location == TBPictureOptions::kLocationURLLive) {
                if (foundPath) *foundPath = url;
                return kTrue;
            }
            const IDFile cached = cache->GetCachePathFromURL(project, this, url);
            Utils<ITBFileUtils> fileUtils;
            if (fileUtils && fileUtils->DoesFileExist(cached)) {
                file = cached;
                return kTrue;
            }
        }
    } else {
        PMString setting(options.GetImagePath());
        TBStringUtils::NormalizeString(setting);
        PMString folder;
        const bool folderUsable = EvaluateSetting(project, record, GetName(), setting, folder);
        const PMString searchedFolder = folderUsable ? folder : PMString();
        // The content as a complete path, and the candidates of an empty folder setting, are
        // paths the data names on its own.
        const auto takeDataPath = [&](bool located, const IDFile& found, const PMString& path) {
            return TakeDataPath(located, found, path,
                                located && IsAllowedDataPath(project, found, {&searchedFolder, &imageFolder}), file,
                                foundPath);
        };
        IDFile found;
        PMString path;
        if (takeDataPath(LocateImageInFolder_DoesFileExist(name, found, triedPaths, &path), found, path)) return kTrue;
        if (folderUsable && !folder.IsEmpty() && LocateImageInFolder(folder, name, file, triedPaths, foundPath))
            return kTrue;
        if (folderUsable && folder.IsEmpty() &&
            takeDataPath(LocateImageInFolder(folder, name, found, triedPaths, &path), found, path))
            return kTrue;
        if (project && LocateImageInFolder(imageFolder, name, file, triedPaths, foundPath)) return kTrue;
    }

    // The substitute: as evaluated for the record, then as stored inside the image folder.
    const PMString& substitute = options.GetImageSubstitute();
    PMString evaluated;
    bool16 found = EvaluateSetting(project, record, GetName(), substitute, evaluated) &&
                   LocateImageInFolder_DoesFileExist(evaluated, file, triedPaths, foundPath);
    if (!found && project) {
        PMString joined(imageFolder);
        Utils<ITBFileUtils> fileUtils;
        if (fileUtils) fileUtils->BuildPath(substitute, joined, kTrue);
        found = LocateImageInFolder_DoesFileExist(joined, file, triedPaths, foundPath);
    }
    if (found && usedSubstitute) *usedSubstitute = 1;
    return found;
}

bool16 TBField::LocateImageInFolder(const PMString& folder, const PMString& name, IDFile& file,
                                    K2Vector<PMString>* triedPaths, PMString* foundPath)
{
    const PMString n = NormaliseImageFileNames() ? NormalisedName(name) : name;
    if (ClimbsOut(n)) {
        LogRefusal("name", n);
        return kFalse;
    }
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return kFalse;

    const TBPictureOptions& options = PictureOptionsOf(GetFieldDefinition());
    // Without extensions the bare candidates alone; with them, the leading empty extension
    // of the parsed list brings the bare candidates in first.
    const K2Vector<PMString> extensions =
        options.GetImageExtensions().IsEmpty() ? K2Vector<PMString>{PMString()} : options.GetExtensions();
    for (const PMString& extension : extensions) {
        PMString folderAndExtension(folder);
        folderAndExtension.Append(extension);
        PMString nameAndExtension(n);
        nameAndExtension.Append(extension);
        PMString direct(folder);
        fileUtils->BuildPath(nameAndExtension, direct, kFalse);
        PMString separated(folder);
        fileUtils->BuildPath(nameAndExtension, separated, kTrue);
        // Joined without a separator, the name can still end a component of the setting
        // ("/Images/." and "./x"): a candidate with more ".." than the setting is skipped.
        const int32 allowed = Climbs(folderAndExtension);
        for (const PMString* candidate : {&folderAndExtension, &direct, &separated}) {
            if (Climbs(*candidate) > allowed) {
                LogRefusal("candidate", *candidate);
                continue;
            }
            if (LocateImageInFolder_DoesFileExist(*candidate, file, triedPaths, foundPath)) return kTrue;
        }
    }
    return kFalse;
}

bool16 TBField::LocateImageInFolder_DoesFileExist(const PMString& path, IDFile& file, K2Vector<PMString>* triedPaths,
                                                  PMString* foundPath)
{
    if (triedPaths) triedPaths->push_back(path);
    Utils<ITBFileUtils> fileUtils;
    IDFile existing;
    if (!fileUtils || !fileUtils->DoesFileExist(path, &existing, kTrue)) return kFalse;
    file = existing;
    if (foundPath) *foundPath = path;
    return kTrue;
}

bool16 TBField::GetMissingImagePath(ITBProject* project, ITBRecord* record, IDFile& file)
{
    const PMString& substitute = PictureOptionsOf(GetFieldDefinition()).GetImageSubstitute();
    if (substitute.IsEmpty()) return kFalse;
    PMString evaluated;
    if (!EvaluateSetting(project, record, GetName(), substitute, evaluated)) return kFalse;
    Utils<ITBUtils> utils;
    if (!utils) return kFalse;
    utils->PMStringToIDFile(evaluated, file);
    return kTrue;
}

bool16 TBField::GetImportedTextPath(ITBRecord* record, IDFile& file)
{
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return kFalse;
    const PMString& content = GetFormattedContent();
    ITBFieldDefinition* definition = GetFieldDefinition();
    PMString folder;
    const bool folderUsable =
        definition && EvaluateSetting(nullptr, record, GetName(), definition->GetImportedTextPath(), folder);
    // The content as a complete path, and joined onto an empty folder setting, is a path the
    // data names on its own, as for images.
    const auto takeDataPath = [&](const PMString& path) {
        IDFile found;
        if (!fileUtils->DoesFileExist(path, &found, kTrue)) return false;
        InterfacePtr<ITBProject> project(QueryProjectOf(definition));
        const PMString imageFolder = project ? project->GetImageFolderLocation() : PMString();
        const PMString searchedFolder = folderUsable ? folder : PMString();
        return TakeDataPath(true, found, path, IsAllowedDataPath(project.get(), found, {&searchedFolder, &imageFolder}),
                            file, nullptr);
    };
    if (takeDataPath(content)) return kTrue;

    if (!definition) return kFalse;
    if (ClimbsOut(content)) {
        LogRefusal("name", content);
        return kFalse;
    }
    if (!folderUsable) return kFalse;

    const K2Vector<PMString> extensions = definition->GetImportedTextExtensions().IsEmpty()
                                              ? K2Vector<PMString>{PMString()}
                                              : definition->GetImportedTextExtensionList();
    for (const PMString& extension : extensions) {
        PMString name(content);
        name.Append(extension);
        PMString path(folder);
        fileUtils->BuildPath(name, path, kTrue);
        if (folder.IsEmpty() ? takeDataPath(path) : fileUtils->DoesFileExist(path, &file, kTrue)) return kTrue;
    }
    return kFalse;
}
