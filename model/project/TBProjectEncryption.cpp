// Encryption of a project's configuration files: the flag that says whether they are
// kept encrypted, and the rewriting of every file when it changes.

#include "TBProject.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFileUtils.h"
#include "ITBProjectManager.h"
#include "ITBUtils.h"
#include "TBStringUtils.h"
#include "ITBXMLParser.h"
#include "TBError.h"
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

// `text` with "^1" replaced by `name`.
PMString Message(const char* text, const PMString& name)
{
    PMString message = Untranslatable(text);
    TBStringUtils::Replace(message, Untranslatable("^1"), name);
    message.SetTranslatable(kFalse);
    return message;
}

// The three script texts of a field definition, with the words their messages use.
struct ScriptText {
    // Goes into the middle of a sentence: "Field '^1' contains " + "draw commands" + " that are
    // already encrypted with a different key.", so it has to be a plural without a full stop.
    const char* fWords;
    // Pointers to members, so that one loop can read and write each kind of text on whichever
    // definition it has reached.
    const PMString& (ITBFieldDefinition::*fGet)() const;
    void (ITBFieldDefinition::*fSet)(const PMString&);
};

// FieldsEncryptionLUA and FieldsDecryptionLUA both walk this table, so a kind of script added here
// is handled in both directions at once.
constexpr ScriptText kScriptTexts[] = {
    {"custom field commands", &ITBFieldDefinition::GetCustomFieldContent, &ITBFieldDefinition::SetCustomFieldContent},
    {"draw commands", &ITBFieldDefinition::GetDrawCommands, &ITBFieldDefinition::SetDrawCommands},
    {"tabular commands", &ITBFieldDefinition::GetTabularLua, &ITBFieldDefinition::SetTabularLua},
};

// The last part of the path alone, for messages: the folder does not appear in them.
PMString FileName(const IDFile& file)
{
    PMString name(file.GetPath().filename().string().c_str());
    name.SetTranslatable(kFalse);
    return name;
}

}  // namespace

// The key is handed out whether or not the flag is set, so a key that is not empty does not mean
// that the files are encrypted; the return value alone says that.
bool16 TBProject::GetIsEncrypted(PMString* key) const
{
    if (key) *key = ConfigurationKey();
    return fConfigurationEncrypted;
}

// Without `saveNow` just the flag changes and no file is touched. With it the project is saved
// first, under the new flag, and the preset files are rewritten after that.
bool16 TBProject::SetIsEncrypted(bool16 encrypt, bool16 saveNow)
{
    const bool16 before = fConfigurationEncrypted;
    fConfigurationEncrypted = encrypt;
    if (!saveNow) return kTrue;
    PMString message;
    const int32 saved = Save(eAllParts, message, kTrue);
    // Only a completed save rewrote the files: after a cancelled one (2) the files are
    // still in their old form, and so is the flag.
    if (saved != kSuccess) {
        // A cancelled save gets no alert, since the user chose it; other failures show the text
        // that Save left in `message`. Both put the old flag back.
        if (saved != kCancel) CAlert::ErrorAlert(message);
        fConfigurationEncrypted = before;
        return kFalse;
    }
    return EncryptDecryptConfigurations(encrypt);
}

// Goes through all presets even when one of them fails: EncryptDecryptXMLFile shows its own alert
// and returns normally. The result is therefore kTrue in every case and says nothing about single
// files.
bool16 TBProject::EncryptDecryptConfigurations(bool16 encrypt)
{
    K2Vector<PMString> names;
    GetListOfPresets(names);
    for (const PMString& name : names) {
        IDFile file;
        // A preset whose path cannot be turned into a file is passed over without an alert.
        if (FileUtils::PMStringToIDFile(GetFullPathToPreset(name), file)) EncryptDecryptXMLFile(file, encrypt);
    }
    return kTrue;
}

// Parses the file and writes the parsed content back over the same path; the key pointer given to
// the writer is what differs between the two directions.
void TBProject::EncryptDecryptXMLFile(const IDFile& file, bool16 encrypt)
{
    // A TBError ends here as an alert, so that one bad file does not stop the caller's loop over
    // the others.
    try {
        InterfacePtr<ITBXMLParser> parser(_QueryParsedXMLFile(file, kTrue, nullptr));
        if (!parser) throw TBError(__FILE__, __LINE__);
        PMString key = ConfigurationKey();
        // The writer gets the key only when `encrypt` is set and the project has a key; otherwise
        // it gets null.
        if (!parser->WriteToFile(file, encrypt && !key.IsEmpty() ? &key : nullptr))
            throw TBError(kTBErrorWritingStorageErr, fName, FileUtils::SysFileToPMString(file));
    } catch (const TBError& failure) {
        CAlert::ErrorAlert(failure.GetErrorText());
    }
}

namespace {

std::string LowerScriptName(std::string name)
{
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Only the name is lowered, so `suffix` must come in lower case already. "Menu.LUA" with ".lua"
// compares the 4 characters from position 4 and matches. The length test comes first because the
// subtraction would wrap around for a name shorter than the suffix.
bool ScriptNameEndsWith(const std::string& name, const std::string& suffix)
{
    const std::string lower = LowerScriptName(name);
    return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The files of `folder` (and of its subfolders with `recursive`) by their paths relative to
// it, none whose own name begins with ".", sorted without regard to case; false when the
// folder cannot be listed.
bool ListScriptFolder(const fs::path& folder, bool recursive, std::vector<fs::path>& relative)
{
    // The overloads with an error code are used throughout, so that a folder that cannot be read
    // gives false instead of an exception.
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return false;
    const auto take = [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        // Kept apart from `error`: an entry whose type cannot be read is left out, but does not
        // make the whole listing fail.
        std::error_code kind;
        // The test looks at the file's own name, not at its folders: with `recursive`,
        // ".old/a.lua" is taken and "old/.a.lua" is not.
        if (name.empty() || name[0] == '.' || !entry.is_regular_file(kind)) return;
        relative.push_back(entry.path().lexically_relative(folder));
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            take(*it);
    } else {
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) take(*it);
    }
    // A walk that broke off half way leaves the names found so far in `relative`, unsorted;
    // callers must not use them after false.
    if (error) return false;
    // Directory iterators promise no order, so the sort is what keeps lists and menus the same
    // from run to run.
    std::sort(relative.begin(), relative.end(), [](const fs::path& a, const fs::path& b) {
        return LowerScriptName(a.generic_string()) < LowerScriptName(b.generic_string());
    });
    return true;
}

}  // namespace

// Returns an empty file when there is no project manager; callers test IsEmpty before they build a
// path on it.
IDFile TBProject::GetScriptsFolder() const
{
    IDFile folder;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager) manager->GetPathToFolder(fName, ITBProjectManager::eScriptsFolder, nullptr, &folder);
    return folder;
}

// Adds to `files` without clearing it. kFalse means that the folder is missing or cannot be
// listed; a folder without a matching file still gives kTrue.
bool16 TBProject::GetScriptFiles(K2Vector<IDFile>& files, const PMString* extension) const
{
    const IDFile folder = GetScriptsFolder();
    std::vector<fs::path> names;
    if (folder.IsEmpty() || !ListScriptFolder(folder.GetPath(), true, names)) return kFalse;
    // The extension is given without its dot and in any case: "LUA" becomes ".lua". A null pointer
    // leaves the suffix empty, which lets every file through.
    const std::string suffix = extension ? "." + LowerScriptName(extension->GetUTF8String()) : std::string();
    for (const fs::path& name : names) {
        if (!suffix.empty() && !ScriptNameEndsWith(name.filename().string(), suffix)) continue;
        files.push_back(IDFile(folder.GetPath() / name));
    }
    return kTrue;
}

bool16 TBProject::GetScriptFiles(K2Vector<PMString>& paths, const PMString* extension) const
{
    K2Vector<IDFile> files;
    // Stricter than the overload for files: finding nothing is kFalse here too, and `paths` is
    // then left as it was.
    if (!GetScriptFiles(files, extension) || files.empty()) return kFalse;
    for (const IDFile& file : files) paths.push_back(FileUtils::SysFileToPMString(file));
    return kTrue;
}

void TBProject::GetDynamicMenus(const PMString& menuName, K2Vector<PMString>& itemNames,
                                K2Vector<IDFile>& itemFiles) const
{
    const IDFile scripts = GetScriptsFolder();
    if (scripts.IsEmpty()) return;
    // The menu's name is the name of a folder directly under the scripts folder; files in deeper
    // folders are not listed.
    const fs::path folder = scripts.GetPath() / fs::path(menuName.GetUTF8String());
    std::vector<fs::path> names;
    if (!ListScriptFolder(folder, false, names)) return;
    for (const fs::path& name : names) {
        std::string item = name.filename().string();
        // "Export.lua" shows as "Export", while "notes.txt" keeps its whole name. Names that begin
        // with a dot were left out by the listing, so at least one character remains.
        if (ScriptNameEndsWith(item, ".lua")) item.resize(item.size() - 4);
        // Both lists grow together, so the same index gives an item's name and its file, provided
        // that they had equal lengths on entry.
        itemNames.push_back(PMString(item.c_str(), PMString::kDontTranslateDuringCall));
        itemFiles.push_back(IDFile(folder / name));
    }
}

// Content already encrypted with another key is no failure: the result is kTrue, with
// `otherKeyFound` set and `message` naming an item. The flag is only ever set here, not cleared,
// so the caller must start it at kFalse.
bool16 TBProject::LUAScriptEncryption(PMString& key, PMString& message, bool16& otherKeyFound)
{
    if (key.IsEmpty()) return kFalse;
    bool16 filesOtherKey = kFalse, fieldsOtherKey = kFalse;
    const bool16 files = ScriptFilesEncryptionLUA(key, message, filesOtherKey);
    // Runs even when the script files failed, which a single && over the two calls would prevent.
    const bool16 fields = FieldsEncryptionLUA(key, message, fieldsOtherKey);
    if (files && fields) {
        if (filesOtherKey || fieldsOtherKey) otherKeyFound = kTrue;
        return kTrue;
    }
    if (message.IsEmpty()) message = Untranslatable("Encryption failed");
    return kFalse;
}

bool16 TBProject::LUAScriptDecryption(PMString& key, PMString& message)
{
    if (key.IsEmpty()) return kFalse;
    // Shared by both steps, which only ever set it to kTrue, so the second cannot undo what the
    // first found.
    bool16 wrongKey = kFalse;
    const bool16 files = ScriptFilesDecryptionLUA(key, message, &wrongKey);
    const bool16 fields = FieldsDecryptionLUA(key, message, &wrongKey);
    if (files && fields) return kTrue;
    if (message.IsEmpty())
        message = Untranslatable(wrongKey ? "Decryption failed - invalid key" : "Decryption failed");
    return kFalse;
}

bool16 TBProject::ScriptFilesEncryptionLUA(PMString& key, PMString& message, bool16& otherKeyFound)
{
    otherKeyFound = kFalse;
    K2Vector<IDFile> files;
    Utils<ITBFileUtils> fileUtils;
    // A project without Lua files has nothing to encrypt: that is no failure.
    const PMString lua("lua", PMString::kDontTranslateDuringCall);
    // When the listing fails, `files` is still empty, so a project without a scripts folder ends
    // here with kTrue; missing file utilities give kFalse.
    if (!GetScriptFiles(files, &lua) || !fileUtils) return files.empty() && fileUtils ? kTrue : kFalse;
    int32 failures = 0;
    for (IDFile& file : files) {
        // Encrypted files are not encrypted a second time, so a run that failed part way can be
        // repeated with the same key.
        if (fileUtils->IsEncryptedFile(file)) {
            // The form holds no key: the file's key differs when the given one does not open it.
            PMString fileKey(key);
            if (!fileUtils->GetEncryptionKey(file, fileKey) || fileKey.Compare(kTrue, key) != 0) {
                // Each such file replaces the message before it, so the last one found is the one
                // named.
                message = Message("Script file '^1' is already encrypted with a different key.", FileName(file));
                otherKeyFound = kTrue;
            }
            continue;
        }
        // A failure is counted and the loop goes on, so kFalse may come back with other files
        // already encrypted.
        if (!fileUtils->EncryptFile(file, key)) ++failures;
    }
    return failures == 0 ? kTrue : kFalse;
}

bool16 TBProject::ScriptFilesDecryptionLUA(PMString& key, PMString& message, bool16* wrongKey)
{
    K2Vector<IDFile> files;
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return kFalse;
    const PMString lua("lua", PMString::kDontTranslateDuringCall);
    if (!GetScriptFiles(files, &lua)) return files.empty() ? kTrue : kFalse;
    int32 failures = 0;
    bool16 wrong = kFalse;
    for (IDFile& file : files) {
        // Plain files are passed over and do not count as failures.
        if (!fileUtils->IsEncryptedFile(file)) continue;
        if (fileUtils->DecryptFile(file, &key, &wrong)) continue;
        ++failures;
        // Other failures leave `message` alone, and LUAScriptDecryption then fills in its general
        // text if it is still empty.
        if (wrong) {
            message = Message("Decryption failed due to invalid key, script file '^1' is encrypted with a different key.",
                              FileName(file));
            if (wrongKey) *wrongKey = kTrue;
        }
    }
    return failures == 0 ? kTrue : kFalse;
}

bool16 TBProject::FieldsEncryptionLUA(PMString& key, PMString& message, bool16& otherKeyFound)
{
    otherKeyFound = kFalse;
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBUtils> utils;
    if (!definitions || !utils) return kFalse;
    int32 changes = 0;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(i);
        if (!definition) continue;
        for (const ScriptText& script : kScriptTexts) {
            // A copy: the definition changes only through the setter, after the text has been
            // encrypted.
            PMString text = (definition->*script.fGet)();
            if (text.IsEmpty()) continue;
            if (utils->IsEncryptedData(text)) {
                PMString textKey(key);
                if (!utils->GetEncryptionKey(text, textKey) || textKey.Compare(kTrue, key) != 0) {
                    const std::string words = std::string("Field '^1' contains ") + script.fWords +
                                              " that are already encrypted with a different key.";
                    message = Message(words.c_str(), definition->GetName());
                    otherKeyFound = kTrue;
                }
                continue;
            }
            if (!utils->EncryptDataInline(text, key)) continue;
            (definition->*script.fSet)(text);
            ++changes;
        }
    }
    // Saves once after the loop, and not at all when no text changed.
    if (changes > 0 && Save(eFieldDefinitions, message, kFalse) != kSuccess) return kFalse;
    return kTrue;
}

bool16 TBProject::FieldsDecryptionLUA(PMString& key, PMString& message, bool16* wrongKey)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBUtils> utils;
    if (!definitions || !utils) return kFalse;
    int32 changes = 0, failures = 0;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(i);
        if (!definition) continue;
        bool16 wrong = kFalse;
        for (const ScriptText& script : kScriptTexts) {
            PMString text = (definition->*script.fGet)();
            if (text.IsEmpty() || !utils->IsEncryptedData(text)) continue;
            if (utils->DecryptDataInline(text, &key, &wrong)) {
                (definition->*script.fSet)(text);
                ++changes;
                continue;
            }
            // The text stays encrypted in its definition, and the loop goes on with the next one.
            ++failures;
            if (wrong) {
                const std::string words = std::string("Decryption failed due to invalid key, field '^1' contains ") +
                                          script.fWords + " that are encrypted with a different key.";
                message = Message(words.c_str(), definition->GetName());
                if (wrongKey) *wrongKey = kTrue;
            }
        }
    }
    // What could be decrypted is saved even when other texts failed: with two texts opened and one
    // under another key, `changes` is 2 and `failures` 1, so the definitions are saved and the
    // result is still kFalse.
    if (changes > 0 && Save(eFieldDefinitions, message, kFalse) != kSuccess) return kFalse;
    return failures == 0 ? kTrue : kFalse;
}
