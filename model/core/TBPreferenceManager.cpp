/*
 * Keeps an ordered list of key, value and scope entries and mirrors it to an XML file. The value
 * getters first ask NeedsToReload, which compares the file's modification time with the one last
 * read or written, and Load then replaces the list. ReadWriteXML serves both directions: Load
 * reaches it through ReadStoreDocument, WriteFile through WriteStoreDocument. Writing compares the
 * entries with defaults gathered from the option table, TBTabrovaSettings and the data providers,
 * and normally leaves out those that are equal.
 */
#include "TBPreferenceManager.h"

#include "ITBDebugUtils.h"
#include "ITBFileUtils.h"
#include "ITBProjectManager.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLObjectStreams.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBTabrovaSettings.h"
#include "TBUntranslatable.h"
#include "base/AFile.h"
#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>

REGISTER_IMPLEMENTATION(TBPreferenceManager, kTBPreferenceManagerImpl)

namespace {

constexpr char kPreferencesFileName[] = "Tabrova Zodi Preferences.xml";
// The scope of the system's own options, used both for their defaults and for values read from the
// older flat form. The two must agree, or such values would find no default.
constexpr char kTabrovaScope[] = "Tabrova";
constexpr int32 kNoLimit = std::numeric_limits<int32>::max();

// Each caller treats a failure in its own way: NeedsToReload answers kTrue, Load leaves the store
// empty and Save reports an error.
bool16 LocatePreferencesFile(IDFile& file)
{
    Utils<ITBFileUtils> fileUtils;
    if (!fileUtils) return kFalse;
    return fileUtils->GetPreferenceFile(Untranslatable(kPreferencesFileName), file);
}

// The system's own options, in the order the advanced preferences list them.
struct OptionRow {
    // The name is also the key in the store, so renaming an option leaves its saved values under
    // the old key.
    const char* fName;
    // One of the Option type constants. It decides whether MakeOption takes the default from fText
    // or from fNumber.
    int32 fType;
    const char* fText;  // text and choice options
    int32 fNumber;      // integer options; boolean options 0 or 1
    // The allowed values separated by commas, read for choice options only.
    const char* fChoices;
    const char* fCategory;
    const char* fDescription;
};

using Option = ITBDataProvider::Option;

// "IgnoreUnknownFields" is declared false, as both of its readers fall back to: with the
// default true a stored "true" would never be written and would read back as false.
constexpr OptionRow kOptionRows[] = {
    {"MultiUserWorkspace", Option::kBoolean, "", 0, "", "Workspace", "Sets the dafault multi user workspace option"},
    {"CacheFormattedData", Option::kBoolean, "", 1, "", "Workspace", "Cache formattted field content"},
    {"DefaultWorkspaceFolder", Option::kText, "", 0, "", "Workspace", "Alternative default workspace folder location"},
    {"LockWorkspacePrefs", Option::kBoolean, "", 0, "", "Workspace",
     "Lock the workspace folder location and advanced preferences. Restart of InDesign required to take affect."},
    {"CURLLowSpeed", Option::kInteger, "", -1, "", "HTTP",
     "Contains the average transfer speed in bytes per second that the transfer should be below during "
     "CURLLowSpeedTimeout seconds for libcurl to consider it to be too slow and abort."},
    {"CURLLowSpeedTimeout", Option::kInteger, "", -1, "", "HTTP",
     "Contains the time in number seconds that the transfer speed should be below the CURLLowSpeed for libcurl to "
     "consider it too slow and abort."},
    {"CURLTimeout", Option::kInteger, "", -1, "", "HTTP",
     "The maximum time in seconds that you allow the libcurl transfer operation to take."},
    {"ImageFrameLabel", Option::kText, "", 0, "", "Field Markers",
     "Alternative frame label. Commands such as FIELDSTR can be used to determine content."},
    {"PrintFieldMarkers", Option::kBoolean, "", 0, "", "Field Markers",
     "Field markers appear on printed output. Restart of InDesign required to take affect."},
    {"IgnoreUnknownFields", Option::kBoolean, "", 0, "", "Field Markers",
     "Ignore Field Specifiers for fields that do not exist"},
    {"GeometryMenuOptions", Option::kBoolean, "", 1, "", "Menu", "Geometry menu options"},
    {"AutoPurgeDeleted", Option::kBoolean, "", 0, "", "Miscellaneous",
     "Automatically purge deleted records on synchronize"},
    {"MixedPlacedGroupError", Option::kBoolean, "", 0, "", "Miscellaneous",
     "Flag groups with a mix of placed and unplaced records as in error"},
    {"UpdateTabularFieldStructure", Option::kChoice, "default", 0, "default,always,never", "Miscellaneous",
     "Defines how tabular fields update. default means the data source determines the setting."},
    {"LiveQuickSearch", Option::kBoolean, "", 1, "", "Miscellaneous", "Search every keystore"},
    {"ProcessCustomFieldsOfDeleted", Option::kBoolean, "", 0, "", "Miscellaneous",
     "Create custom field content for deleted records"},
    {"NewCustomFieldAppearance", Option::kText, "", 0, "", "Miscellaneous",
     "Change the default appearance for new custom fields"},
    {"DownloadImagePreviews", Option::kBoolean, "", 1, "", "Miscellaneous",
     "Download an image in order to display a preview"},
    {"EnhancedDependencyChecking", Option::kBoolean, "", 1, "", "Miscellaneous",
     "Provides in depth custom field dependency checking with enhanced reporting in the event of a cyclic "
     "dependency."},
    {"HighlightDocumentSelection", Option::kBoolean, "", 0, "", "Miscellaneous",
     "Visually highlight fields in the current selection"},
    {"ReportFormat", Option::kChoice, "browser", 0, "browser,excel,csv,xml", "Miscellaneous",
     "Used when exporting a report."},
    {"PopulateFormattingRulesOnDrop", Option::kBoolean, "", 0, "", "Formatting Rules",
     "Default setting for 'Populate on Drag 'n' Drop' setting"},
    {"EnableSockets", Option::kBoolean, "", 0, "", "LUA", "Enable Lua Socket Support"},
    {"ProcessTextContent", Option::kBoolean, "", 1, "", "LUA", "Processes Lua code in text content"},
    {"StartMarker", Option::kText, "[[", 0, "", "LUA", "Start Text Marker"},
    {"EndMarker", Option::kText, "]]", 0, "", "LUA", "End Text Marker"},
    {"UseThreads", Option::kBoolean, "", 1, "", "LUA", "Process customs fields using a single state with threads"},
    {"Status Poll Delay(Seconds)", Option::kInteger, "", 120, "", "URL Image Links",
     "The minimum amount of time to wait before checking the status on the server"},
    {"Status Poll Max. Delay(Seconds)", Option::kInteger, "", 180, "", "URL Image Links",
     "The maximum amount of time to wait before checking the status on the server"},
    {"Maximum Number of Connections", Option::kInteger, "", 10, "", "URL Image Links",
     "The maximum number of simultaneous server connections"},
    {"Maximum Image Download Size(MB)", Option::kInteger, "", 500, "", "URL Image Links",
     "The largest image in megabytes that is downloaded; a larger one is reported and not kept"},
    {"Image Download Timeout(Seconds)", Option::kInteger, "", 600, "", "URL Image Links",
     "The longest time one image download may take before it is stopped and reported"},
    {"Maximum HTTP Response Size(MB)", Option::kInteger, "", 100, "", "HTTP",
     "The largest answer in megabytes (at most 2047) that an HTTP request reads into memory; a larger one is "
     "reported and not kept"},
    {"HTTP Request Timeout(Seconds)", Option::kInteger, "", 300, "", "HTTP",
     "The longest time an HTTP request read into memory may take when CURLTimeout is not set"},
    {"Link Status Connect Timeout(Seconds)", Option::kInteger, "", 10, "", "URL Image Links",
     "The longest time a status request of a web image link may take to connect"},
    {"Link Status Timeout(Seconds)", Option::kInteger, "", 30, "", "URL Image Links",
     "The longest time a status request of a web image link may take"},
    {"Maximum Table Rows", Option::kInteger, "", 10000, "", "Tabular Fields",
     "The most rows an HTML or XML tabular field's table may take, its row spans included; a larger one is reported"},
    {"Maximum Table Columns", Option::kInteger, "", 256, "", "Tabular Fields",
     "The most columns an HTML or XML tabular field's table may take, its column spans included; a larger one is "
     "reported"},
    {"AllowImagePathsOutsideImageFolders", Option::kBoolean, "", 0, "", "Security",
     "Image paths in the data may name files outside the image folders (not for data sources with web images)"},
    {"MaxPercentDeletedBySynchronize", Option::kInteger, "", 50, "", "Miscellaneous",
     "The largest share of a data source's records, in percent, that one synchronisation deletes without asking; "
     "where nobody can be asked, a larger one stops the synchronisation"},
    {"CustomerVariant", Option::kText, "", 0, "", "Miscellaneous",
     "The customer whose processing stands in for the standard one; empty for the standard everywhere"},
    {"AutoPickupVariant", Option::kInteger, "", 0, "", "Menu",
     "What Auto Pickup does: 0 opens the pickup dialog, 1 picks up text directly, 2 picks up tables"},
    {"ReleaseRepeatedAnchoredFrames", Option::kBoolean, "", 0, "", "Pagination",
     "Frames anchored in a RepeatFor( frame become page items once its text is repeated"},
};

// Converts a table row into the form that providers also use for their options. The row for
// "CacheFormattedData" holds 1 and becomes a boolean option that is true; "CURLTimeout" becomes an
// integer option of -1.
Option MakeOption(const OptionRow& row)
{
    const WideString name(row.fName);
    const WideString description(row.fDescription);
    const WideString category(row.fCategory);
    switch (row.fType) {
        case Option::kBoolean:
            return Option(name, static_cast<bool16>(row.fNumber != 0 ? kTrue : kFalse), description, category);
        case Option::kInteger:
            return Option(name, row.fNumber, description, category);
        case Option::kChoice: {
            const WideString choices(row.fChoices);
            Option option(name, WideString(row.fText), &choices, description, category);
            // Set by hand, so that the result is a choice option whatever type the constructor
            // gave it.
            option.fType = Option::kChoice;
            return option;
        }
        default:
            return Option(name, WideString(row.fText), description, category);
    }
}

// The text that stands for an option's default in the store.
PMString DefaultText(const Option& option)
{
    // The text must have the form in which values are stored, since WriteXML compares the two as
    // text. "Maximum Table Rows" gives "10000" and "CacheFormattedData" gives "true"; a stored
    // "010000" would count as different and be written.
    switch (option.fType) {
        case Option::kText:
        case Option::kChoice:
            return Untranslatable(PMString(option.fStringValue));
        case Option::kBoolean:
            return Untranslatable(option.fBoolValue ? "true" : "false");
        case Option::kInteger:
            return Untranslatable(PMString::AsNumber(option.fIntValue));
        default:
            return Untranslatable(PMString());
    }
}

// Adds to the end of the list without clearing it, so that the system's and the providers'
// defaults can be gathered into one list.
void AppendDefaults(const K2Vector<Option>& options, const PMString& scope, K2Vector<TBPreferenceEntry>& defaults)
{
    for (const Option& option : options)
        defaults.push_back({Untranslatable(PMString(option.fName)), DefaultText(option), scope});
}

// A provider is asked for its options through a fresh object of its class, made for that
// question only.
void AppendProviderOptions(ITBProjectManager& projectManager, const PMString& name, K2Vector<Option>& options)
{
    // A provider that is unknown or cannot be created adds no options. Its stored values then have
    // no default, and WriteXML keeps them in the file.
    ClassID providerClass;
    if (!projectManager.GetDataProviderClassID(name, providerClass)) return;
    InterfacePtr<ITBDataProvider> provider(
        static_cast<ITBDataProvider*>(CreateObject(providerClass, IID_ITBDATAPROVIDER)));
    if (!provider) return;
    provider->GetAvailableOptions(options);
}

// The utility itself is checked as well, so after a true answer the caller may use the log without
// a further test.
bool IsLogging(Utils<ITBDebugUtils>& log)
{
    return log && log->IsLogging();
}

// The store as an XML document, through the XML persistence on the utility boss; without
// it nothing is read or written and the reason says so.
const PMString& NoXMLPersistence()
{
    static const PMString reason = Untranslatable("No XML persistence");
    return reason;
}

// Entries are added through ReadWriteXML to whatever the store already holds; emptying it first is
// up to the caller.
bool16 ReadStoreDocument(IPMStream* stream, ITBPreferenceManager* store, PMString& errorText)
{
    Utils<ITBXMLObjectStreams> xml;
    if (!xml) {
        errorText = NoXMLPersistence();
        return kFalse;
    }
    return xml->Read(
        stream, [store](ITBXMLClassMapper* mapper) { store->ReadWriteXML(mapper); }, errorText);
}

bool16 WriteStoreDocument(IPMStream* stream, ITBPreferenceManager* store, PMString& errorText)
{
    Utils<ITBXMLObjectStreams> xml;
    if (!xml) {
        errorText = NoXMLPersistence();
        return kFalse;
    }
    // The store's own file keeps its attributes on the document element.
    return xml->Write(
        stream, [store](ITBXMLClassMapper* mapper) { store->ReadWriteXML(mapper); }, errorText, kTrue);
}

}  // namespace

TBPreferenceManager::TBPreferenceManager(IPMUnknown* boss) : CPMUnknown<ITBPreferenceManager>(boss) {}

// ---- Entries

int32 TBPreferenceManager::IndexOfKey(const PMString& key, const PMString& scope) const
{
    // The comparison is exact, whereas defaults are looked up ignoring case: "UseThreads" and
    // "usethreads" are two entries here but share one default.
    for (size_t i = 0; i < fEntries.size(); ++i) {
        if (fEntries[i].fKey == key && fEntries[i].fScope == scope) return static_cast<int32>(i);
    }
    return -1;
}

void TBPreferenceManager::Store(const PMString& key, const PMString& value, const PMString& scope)
{
    const int32 index = IndexOfKey(key, scope);
    // Removing before appending keeps at most one entry per key and scope, and moves a changed
    // entry to the end. The arguments must not refer to strings inside fEntries, because the entry
    // is erased before they are copied.
    if (index >= 0) fEntries.erase(fEntries.begin() + index);
    fEntries.push_back({Untranslatable(key), Untranslatable(value), Untranslatable(scope)});
}

bool16 TBPreferenceManager::SetKeyValue(const PMString& key, const PMString& value, bool16 save)
{
    // Without a scope the value goes into the empty scope, which is not the "Tabrova" one.
    return SetKeyValue(key, value, Untranslatable(PMString()), save);
}

bool16 TBPreferenceManager::SetKeyValue(const PMString& key, const PMString& value, const PMString& scope, bool16 save)
{
    // A store that has neither read its file nor been emptied on purpose would otherwise
    // save only what was set in this session over everything the file holds.
    if (!fReadOrCleared && NeedsToReload()) Load();
    Store(key, value, scope);
    // Without saving the answer is kFalse although the value has been stored, so it tells only
    // whether the file was written. An unsaved value lasts until the next reload.
    return save ? Save() : kFalse;
}

void TBPreferenceManager::Clear()
{
    fEntries.clear();
    // Marks the store as emptied on purpose; otherwise the next SetKeyValue could read the file
    // and bring the old entries back.
    fReadOrCleared = kTrue;
}

// The index counts only the entries of the given scope. With the scopes A, B, A and index 1 for A,
// the first entry lowers the index to 0, B is skipped, and the third entry is returned. The
// pointer leads into fEntries and is valid only until the list changes.
const TBPreferenceEntry* TBPreferenceManager::GetByIndex(int32 index, const PMString& scope) const
{
    if (index < 0) return nullptr;
    for (const TBPreferenceEntry& entry : fEntries) {
        if (!(entry.fScope == scope)) continue;
        if (index-- == 0) return &entry;
    }
    return nullptr;
}

bool16 TBPreferenceManager::GetKeyValue(const PMString& key, PMString& value, const PMString& scope)
{
    if (NeedsToReload()) Load();
    const int32 index = IndexOfKey(key, scope);
    // The caller's value stays untouched when the key is missing, so it can be set to a fallback
    // before the call.
    if (index < 0) return kFalse;
    value = fEntries[static_cast<size_t>(index)].fValue;
    return kTrue;
}

bool16 TBPreferenceManager::GetKeyValueAsInt(const PMString& key, int32& value, const PMString& scope)
{
    PMString text;
    if (!GetKeyValue(key, text, scope)) return kFalse;
    bool conversionError = false;
    // Converted into a local first, so that text which is no number leaves the caller's value as
    // it was.
    const int32 number = text.GetAsNumber(&conversionError);
    if (conversionError) return kFalse;
    value = number;
    return kTrue;
}

bool16 TBPreferenceManager::GetKeyValueAsBool(const PMString& key, bool16& value, const PMString& scope)
{
    PMString text;
    if (!GetKeyValue(key, text, scope)) return kFalse;
    text.ToUpper();
    // Any text other than "true" or "yes", in whatever case, reads as false, "1" included. The
    // function still answers kTrue then, because the key was found.
    value = (text == PMString("TRUE") || text == PMString("YES")) ? kTrue : kFalse;
    return kTrue;
}

// Gives the number of valid indexes for GetValueByIndex and GetKeyByIndex. Each of these calls may
// reload the file, so a loop over them keeps a steady list only within a read run that has found
// the store up to date.
int32 TBPreferenceManager::Length(const PMString& scope)
{
    if (NeedsToReload()) Load();
    return static_cast<int32>(
        std::count_if(fEntries.begin(), fEntries.end(), [&](const TBPreferenceEntry& e) { return e.fScope == scope; }));
}

PMString TBPreferenceManager::GetValueByIndex(int32 index, const PMString& scope)
{
    if (NeedsToReload()) Load();
    const TBPreferenceEntry* entry = GetByIndex(index, scope);
    // An index out of range and a stored empty value both give an empty text; Length tells them
    // apart.
    return entry ? entry->fValue : Untranslatable(PMString());
}

PMString TBPreferenceManager::GetKeyByIndex(int32 index, const PMString& scope)
{
    if (NeedsToReload()) Load();
    const TBPreferenceEntry* entry = GetByIndex(index, scope);
    return entry ? entry->fKey : Untranslatable(PMString());
}

// Appends each scope not yet in the caller's list, in order of first appearance, and returns how
// many were added, not how many the list then holds.
int32 TBPreferenceManager::GetListOfScopes(std::vector<PMString>& scopes)
{
    int32 added = 0;
    for (const TBPreferenceEntry& entry : fEntries) {
        if (std::find(scopes.begin(), scopes.end(), entry.fScope) != scopes.end()) continue;
        scopes.push_back(entry.fScope);
        ++added;
    }
    return added;
}

// ---- The preferences file

void TBPreferenceManager::BeginReadRun()
{
    // Within a run the file is looked at only until the store is found up to date; later reads
    // skip the check. Runs may be nested, and only the end of the outermost one clears the flag.
    ++fReadRuns;
}

void TBPreferenceManager::EndReadRun()
{
    // An end without a begin is ignored, so that the count cannot fall below zero and upset later
    // runs.
    if (fReadRuns == 0) return;
    if (--fReadRuns == 0) fUpToDateInRun = kFalse;
}

void TBPreferenceManager::UpToDateInRun()
{
    // Outside a run the flag stays unset, so that each read there checks the file again.
    if (fReadRuns > 0) fUpToDateInRun = kTrue;
}

bool16 TBPreferenceManager::NeedsToReload()
{
    if (fReadRuns > 0 && fUpToDateInRun) return kFalse;
    IDFile file;
    if (!LocatePreferencesFile(file)) return kTrue;
    // The times are compared for being different, not for being newer, so an older file put back
    // in place is read too. A file that does not exist counts as up to date, and the entries in
    // memory stay.
    const AFile attributes(file);
    // A changed file is not up to date until it has been read: one that fails to read is
    // looked at again at the next read, as outside a run.
    if (attributes.Exists() && attributes.GetModificationTime() != fFileTime) return kTrue;
    UpToDateInRun();
    return kFalse;
}

void TBPreferenceManager::Load()
{
    fEntries.clear();
    // Set even if the reading below fails, so that SetKeyValue does not start another load of its
    // own.
    fReadOrCleared = kTrue;
    IDFile file;
    if (!LocatePreferencesFile(file)) return;
    // Taken before reading, so that a change made while the file is read is seen next time.
    const IDTime modified = AFile(file).GetModificationTime();
    // After a failure fFileTime keeps its former value, so the file still looks changed and the
    // next read tries again.
    if (!Load(file, nullptr)) return;
    fFileTime = modified;
    UpToDateInRun();
}

bool16 TBPreferenceManager::Load(const IDFile& file, PMString* error)
{
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    // A file that cannot be opened gives kFalse and leaves the error text as it was; only a
    // failure while reading the document fills it.
    if (!stream || stream->GetStreamState() != IPMStream::kStreamStateGood) return kFalse;
    PMString errorText;
    const bool16 read = ReadStoreDocument(stream.get(), this, errorText);
    if (!read && error) *error = errorText;
    stream->Close();
    return read;
}

// Writes the store to the given file for both Save and Export. Only Save passes permissions, and
// the error pointer may be null.
bool16 TBPreferenceManager::WriteFile(const IDFile& file, PMString* error,
                                      std::optional<std::filesystem::perms> newFilePermissions)
{
    const PMString writeError = Untranslatable("Error Writing To Stream");
    FileReplacer replacer(file, newFilePermissions);
    if (!replacer.GetStream()) {
        if (error) *error = writeError;
        return kFalse;
    }
    PMString errorText;
    if (!WriteStoreDocument(replacer.GetStream(), this, errorText)) {
        if (error) *error = errorText;
        return kFalse;
    }
    // Reached only when the whole document has been written, so a document that failed halfway is
    // never committed.
    if (replacer.Commit() != kSuccess) {
        if (error) *error = writeError;
        return kFalse;
    }
    return kTrue;
}

bool16 TBPreferenceManager::Save(PMString* error)
{
    // An earlier Export may have left this flag set; the store's own file leaves out values equal
    // to their defaults.
    fSaveAllData = kFalse;
    IDFile file;
    if (!LocatePreferencesFile(file)) {
        if (error) *error = Untranslatable("Error Writing To Stream");
        return kFalse;
    }
    // The file may hold keys that replace the built-in ones ("DefaultEncryptionKey",
    // "XMLAttributeKey"): it is made readable by its owner only, like the password key.
    if (!WriteFile(file, error, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write))
        return kFalse;
    // Our own file must not look like an outside change.
    fFileTime = AFile(file).GetModificationTime();
    fReadOrCleared = kTrue;
    UpToDateInRun();
    return kTrue;
}

bool16 TBPreferenceManager::Save()
{
    return Save(nullptr);
}

bool16 TBPreferenceManager::Export(const IDFile& file, PMString* error, bool16 saveAll)
{
    // WriteXML gets only the mapper, so the choice travels in this member. It stays set until the
    // next Export or Save. The file time is not updated, because the exported file is not the
    // store's own.
    fSaveAllData = saveAll;
    return WriteFile(file, error);
}

bool16 TBPreferenceManager::Import(const IDFile& file, PMString* error)
{
    // A failed import changes nothing: neither the store nor the preferences file.
    K2Vector<TBPreferenceEntry> previous;
    // The swap leaves the list empty, so an import replaces the entries and does not merge with
    // them. The old ones wait here in case it fails.
    previous.swap(fEntries);
    // Save runs only after the import file has been read completely, so an unreadable file never
    // reaches the preferences file. If either step fails, the old entries are swapped back.
    if (!Load(file, error) || !Save(error)) {
        fEntries.swap(previous);
        return kFalse;
    }
    return kTrue;
}

// ---- XML

void TBPreferenceManager::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    // A null mapper, or one that is neither reading nor writing, leaves the store as it is.
    if (!mapper) return;
    if (mapper->IsReading()) {
        ReadXML(mapper);
        return;
    }
    if (mapper->IsWriting()) WriteXML(mapper);
}

void TBPreferenceManager::ReadXML(ITBXMLClassMapper* mapper)
{
    Utils<ITBDebugUtils> log;
    if (IsLogging(log))
        log->SuperLog(ITBDebugUtils::kLogNormal,
                      "TBPreferenceManager::ReadWriteXML(ITBXMLClassMapper * pXML) - reading\r\n");
    TBRefCountedPtr<ITBXMLClassMapper> preferences(mapper->GetChildNodeMapper("preferences", kTrue), kFalse);

    // The older flat form: values directly below "preferences" belong to "Tabrova".
    ReadValues(preferences.get(), Untranslatable(kTabrovaScope));

    TBRefCountedList<ITBXMLClassMapper> scopes;
    // The scopes are read after the flat values and Store replaces an entry of the same key and
    // scope. A key found in both the flat form and the "Tabrova" scope therefore ends with the
    // value from the scope.
    preferences->ReadCollectionOf(scopes, "scope", 0, kNoLimit);
    for (int32 i = 0; i < scopes.Length(); ++i) {
        ITBXMLClassMapper* scope = scopes.GetAt(static_cast<uint32>(i));
        PMString name;
        scope->ReadWriteAttribute("name", name, kFalse);
        ReadValues(scope, Untranslatable(name));
    }
}

void TBPreferenceManager::ReadValues(ITBXMLClassMapper* container, const PMString& scope)
{
    Utils<ITBDebugUtils> log;
    TBRefCountedList<ITBXMLClassMapper> values;
    container->ReadCollectionOf(values, "values", "value", kFalse, 0, kNoLimit);
    for (int32 i = 0; i < values.Length(); ++i) {
        ITBXMLClassMapper* value = values.GetAt(static_cast<uint32>(i));
        PMString key;
        PMString text;
        value->ReadWriteAttribute("key", key, kFalse);
        value->ReadWriteAttribute("value", text, kFalse);
        if (IsLogging(log)) {
            // The key's name is still logged, but a value that TBTabrovaSettings says is a key is
            // replaced by a fixed text.
            const std::string shown =
                TBTabrovaSettings::HoldsKey(key) ? "(a key, not logged)" : text.GetPlatformString();
            log->SuperLog("\"%s\" = \"%s\"\r\n", key.GetPlatformString().c_str(), shown.c_str());
        }
        // Within one file the last of several values with the same key and scope wins.
        Store(key, text, scope);
    }
}

void TBPreferenceManager::WriteXML(ITBXMLClassMapper* mapper)
{
    // Gathered anew for each write, so that the comparison uses the options the providers declare
    // now.
    K2Vector<TBPreferenceEntry> defaults;
    GetScopeKeyDefaultValueList(defaults);

    // Values equal to their declared default (ignoring case) stay out of the file; values
    // without a declared default are written, or they would be lost at the next reload.
    K2Vector<const TBPreferenceEntry*> written;
    // With the default "10000" for "Maximum Table Rows", a stored "10000" stays out and "20000" is
    // written. The list holds pointers into fEntries, so the entries must not change before the
    // loops below are done.
    for (const TBPreferenceEntry& entry : fEntries) {
        PMString defaultValue;
        const bool16 hasDefault = GetScopeKeyDefaultValue(defaults, entry.fScope, entry.fKey, defaultValue);
        if (fSaveAllData || !hasDefault || !entry.fValue.IsEqual(defaultValue, false)) written.push_back(&entry);
    }

    TBRefCountedPtr<ITBXMLClassMapper> preferences(mapper->CreateChildNodeMapper("preferences"), kFalse);
    // One "scope" element per run of written entries of one scope (compared exactly, so
    // that every entry reads back into the scope it came from; the empty one included).
    size_t next = 0;
    // Entries of the scopes A, A, B, A give three "scope" elements, the last for A again; reading
    // puts them back together, since Store goes by the name. The inner loop moves the shared index
    // on by at least one, because the first entry always matches its own scope, so the outer loop
    // ends.
    while (next < written.size()) {
        const PMString scopeName = written[next]->fScope;
        TBRefCountedPtr<ITBXMLClassMapper> scope(preferences->CreateChildNodeMapper("scope"), kFalse);
        PMString name(scopeName);
        scope->ReadWriteAttribute("name", name, kTrue);
        TBRefCountedPtr<ITBXMLClassMapper> values(scope->CreateChildNodeMapper("values"), kFalse);
        for (; next < written.size() && written[next]->fScope == scopeName; ++next) {
            TBRefCountedPtr<ITBXMLClassMapper> value(values->CreateChildNodeMapper("value"), kFalse);
            // Copied because ReadWriteAttribute serves reading as well and is handed a variable it
            // could change, while the entries here are constant.
            PMString key(written[next]->fKey);
            PMString text(written[next]->fValue);
            value->ReadWriteAttribute("key", key, kTrue);
            value->ReadWriteAttribute("value", text, kTrue);
        }
    }
}

// ---- Defaults

void TBPreferenceManager::GetAvailableOptions(K2Vector<ITBDataProvider::Option>& options)
{
    // The system's own options come first and those of TBTabrovaSettings follow; the list passed
    // in is added to, not cleared.
    for (const OptionRow& row : kOptionRows) options.push_back(MakeOption(row));
    TBTabrovaSettings::AppendOptions(options);
}

bool16 TBPreferenceManager::GetScopeKeyDefaultValueList(K2Vector<TBPreferenceEntry>& defaults)
{
    // The list may already hold entries, so the answer compares sizes and tells whether this call
    // added something.
    const size_t before = defaults.size();
    K2Vector<ITBDataProvider::Option> options;
    GetAvailableOptions(options);
    AppendDefaults(options, Untranslatable(kTabrovaScope), defaults);

    InterfacePtr<ITBProjectManager> projectManager(QuerySessionPreferences<ITBProjectManager>());
    // Without a project manager only the system defaults are known, and WriteXML then keeps the
    // providers' values even where they equal a default.
    if (projectManager) {
        K2Vector<PMString> names;
        K2Vector<PMString> displayNames;
        projectManager->GetProviderNames(names, displayNames);
        // The provider's name serves as the scope of its options, so its stored values must be
        // kept under that same name to find their defaults.
        for (const PMString& name : names) {
            K2Vector<ITBDataProvider::Option> providerOptions;
            AppendProviderOptions(*projectManager, name, providerOptions);
            AppendDefaults(providerOptions, Untranslatable(name), defaults);
        }
    }
    return defaults.size() > before ? kTrue : kFalse;
}

bool16 TBPreferenceManager::GetScopeKeyDefaultValue(const K2Vector<TBPreferenceEntry>& defaults, const PMString& scope,
                                                    const PMString& key, PMString& value)
{
    // Emptied first, so that a key without a default does not leave an earlier value behind. The
    // kFalse answer is what separates this from a default that is itself empty.
    value = Untranslatable(PMString());
    for (const TBPreferenceEntry& entry : defaults) {
        // The first match wins, so where two defaults differ only in case, the one gathered
        // earlier counts.
        if (!entry.fScope.IsEqual(scope, false) || !entry.fKey.IsEqual(key, false)) continue;
        value = entry.fValue;
        return kTrue;
    }
    return kFalse;
}
