#pragma once
// The advanced settings store, on the session workspace: text values, each named by a key
// within a scope. The scope "Tabrova" holds the system's own options; every data provider
// has a scope named after it. The store knows the default of every declared option and
// keeps in its file ("Tabrova Zodi Preferences.xml" in the user's preferences folder's
// "Norvane Software") only what differs from it; readers that find no entry use their own
// fallback.
//
// Keys and scopes compare exactly. Reads (all but GetListOfScopes) first load the file
// again when its modification time differs from the one last seen, so an outside edit
// takes effect at the next read; setting a value does not. Within a read run (ReadRun) the
// file is looked at once, at the first read, and an outside edit takes effect after the run.

#include "ITBDataProvider.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"
#include "session/ISession.h"

#include <vector>

class IDFile;
class ITBXMLClassMapper;
class PMString;

class ITBPreferenceManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPREFERENCEMANAGER;

    // Replaces the entry of that key and scope (the empty scope for the first form) by a
    // new one at the end of the store. With `save` the answer is Save's; without, false.
    virtual bool16 SetKeyValue(const PMString& key, const PMString& value, bool16 save) = 0;
    virtual bool16 SetKeyValue(const PMString& key, const PMString& value, const PMString& scope, bool16 save) = 0;
    // False, `value` untouched, when there is no entry.
    virtual bool16 GetKeyValue(const PMString& key, PMString& value, const PMString& scope) = 0;
    // False, `value` untouched, when there is no entry or it is not a number.
    virtual bool16 GetKeyValueAsInt(const PMString& key, int32& value, const PMString& scope) = 0;
    // "true" or "yes" in any case read as true, any other text as false; false, `value`
    // untouched, when there is no entry.
    virtual bool16 GetKeyValueAsBool(const PMString& key, bool16& value, const PMString& scope) = 0;
    // The entries of one scope, in store order (the order of last change).
    virtual int32 Length(const PMString& scope) = 0;
    // Empty when there is no such entry.
    virtual PMString GetValueByIndex(int32 index, const PMString& scope) = 0;
    virtual PMString GetKeyByIndex(int32 index, const PMString& scope) = 0;
    // Appends the scopes `scopes` does not hold yet, in store order; answers how many.
    virtual int32 GetListOfScopes(std::vector<PMString>& scopes) = 0;
    // The "preferences" element below the mapper's element, in either direction.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // Writes the store to `file` (every entry with `saveAll`, else those that differ from
    // their defaults); `saveAll` stays in force for later ReadWriteXML writes until the
    // next Save. `error` (when given) receives the reason of a failure.
    virtual bool16 Export(const IDFile& file, PMString* error, bool16 saveAll) = 0;
    // Replaces the store by the file's entries and saves them as the preferences file.
    // On failure the store and the preferences file are as they were.
    virtual bool16 Import(const IDFile& file, PMString* error) = 0;
    // Empties the store; saves nothing.
    virtual void Clear() = 0;
    // Writes the preferences file; true only when it was completely written.
    virtual bool16 Save() = 0;
    // Appends the options of the scope "Tabrova", with their defaults.
    virtual void GetAvailableOptions(K2Vector<ITBDataProvider::Option>& options) = 0;
    // Between the two, reads look at the file at the first read only; values set meanwhile
    // are seen at once. Runs nest: the outermost one's end makes the next read look again.
    virtual void BeginReadRun() = 0;
    virtual void EndReadRun() = 0;

    // A read run of the session's store for the lifetime of the object (none without a
    // store): a run that fills thousands of cells asks for the same few settings in each,
    // and every look at the file is a folder check and a file stat.
    class ReadRun {
    public:
        ReadRun() : fStore(QuerySessionPreferences<ITBPreferenceManager>())
        {
            if (fStore) fStore->BeginReadRun();
        }
        ~ReadRun()
        {
            if (!fStore) return;
            fStore->EndReadRun();
            fStore->Release();
        }
        ReadRun(const ReadRun&) = delete;
        ReadRun& operator=(const ReadRun&) = delete;

    private:
        ITBPreferenceManager* fStore;  // one reference
    };
};
