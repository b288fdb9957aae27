#pragma once
// ITBPreferenceManager on the session workspace. Not kept in the host database: its only
// storage is the preferences file, which it reads again whenever the file's modification
// time differs from the one it last read or wrote.

#include "ITBPreferenceManager.h"
#include "TBPreferenceEntry.h"
#include "base/IDTime.h"
#include "objectmodel/CPMUnknown.h"

#include <filesystem>
#include <optional>

class TBPreferenceManager : public CPMUnknown<ITBPreferenceManager> {
public:
    explicit TBPreferenceManager(IPMUnknown* boss);

    bool16 SetKeyValue(const PMString& key, const PMString& value, bool16 save) override;
    bool16 SetKeyValue(const PMString& key, const PMString& value, const PMString& scope, bool16 save) override;
    bool16 GetKeyValue(const PMString& key, PMString& value, const PMString& scope) override;
    bool16 GetKeyValueAsInt(const PMString& key, int32& value, const PMString& scope) override;
    bool16 GetKeyValueAsBool(const PMString& key, bool16& value, const PMString& scope) override;
    int32 Length(const PMString& scope) override;
    PMString GetValueByIndex(int32 index, const PMString& scope) override;
    PMString GetKeyByIndex(int32 index, const PMString& scope) override;
    int32 GetListOfScopes(std::vector<PMString>& scopes) override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    bool16 Export(const IDFile& file, PMString* error, bool16 saveAll) override;
    bool16 Import(const IDFile& file, PMString* error) override;
    void Clear() override;
    bool16 Save() override;
    void GetAvailableOptions(K2Vector<ITBDataProvider::Option>& options) override;
    void BeginReadRun() override;
    void EndReadRun() override;

    // With save-all, ReadWriteXML writes every entry, not only those that differ from
    // their defaults.
    void SetSaveAllData(bool16 saveAll) { fSaveAllData = saveAll; }
    bool16 GetSaveAllData() const { return fSaveAllData; }
    // Position in the store of the entry of that key and scope, or -1.
    int32 IndexOfKey(const PMString& key, const PMString& scope) const;
    // True when the preferences file cannot be located, or exists with a modification
    // time other than the one last seen; false without a look once the store is known to be
    // up to date within a read run.
    bool16 NeedsToReload();
    // Empties the store and reads the preferences file into it.
    void Load();
    // Adds the entries of `file` to the store; `error` (when given) receives the reason of
    // a failure.
    bool16 Load(const IDFile& file, PMString* error);
    // The entry at `index` among those of the scope, or nil.
    const TBPreferenceEntry* GetByIndex(int32 index, const PMString& scope) const;
    // Appends the default of every declared option: the scope "Tabrova", then every data
    // provider's scope. True when one was appended.
    bool16 GetScopeKeyDefaultValueList(K2Vector<TBPreferenceEntry>& defaults);
    // The default of that scope and key (both compared ignoring case); `value` is empty
    // and the answer false when there is none.
    static bool16 GetScopeKeyDefaultValue(const K2Vector<TBPreferenceEntry>& defaults, const PMString& scope,
                                          const PMString& key, PMString& value);

private:
    void ReadXML(ITBXMLClassMapper* mapper);
    void WriteXML(ITBXMLClassMapper* mapper);
    void ReadValues(ITBXMLClassMapper* container, const PMString& scope);
    // Replaces an entry without any of SetKeyValue's checks.
    void Store(const PMString& key, const PMString& value, const PMString& scope);
    // Replaces `file` with the store's document; the old file stays unless every byte of
    // the new one was written. A file made new gets `newFilePermissions` when given.
    bool16 WriteFile(const IDFile& file, PMString* error,
                     std::optional<std::filesystem::perms> newFilePermissions = std::nullopt);
    bool16 Save(PMString* error);
    // Within a read run, the store now matches the file: later reads of the run need no look.
    void UpToDateInRun();

    IDTime fFileTime;  // unset: equals no file's time
    // The session has read or written the file, or emptied the store on purpose: a change
    // then goes onto the entries as they stand, without reading the file in first.
    bool16 fReadOrCleared = kFalse;
    K2Vector<TBPreferenceEntry> fEntries;
    bool16 fSaveAllData = kFalse;
    int32 fReadRuns = 0;  // read runs begun and not ended
    bool16 fUpToDateInRun = kFalse;
};
