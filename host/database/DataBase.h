#pragma once
// The one implementation of IDataBase. Objects are kept by UID; an object loaded from a
// file stays as stored bytes until first instantiated. Stored bytes of implementations
// that are not registered (their plug-in absent) are kept untouched and saved again.
// The change journal reaches objects through the image calls below, which never journal.

#include "DataBaseFile.h"
#include "base/IPMStream.h"
#include "database/DataBaseIDs.h"
#include "database/IDataBase.h"
#include "database/IInvalHandler.h"
#include "database/ChangeJournal.h"
#include "objectmodel/Boss.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class DataBase final : public IDataBase, public IBossHome {
public:
    explicit DataBase(const std::string& name);
    DataBase(const std::filesystem::path& file, DataBaseContents contents);
    ~DataBase() override;

    // The database behind `db`, or null when it is not a live one.
    static DataBase* From(const IDataBase* db);
    static void SetLoadedPlugInsProvider(std::function<std::vector<PluginID>()> provider);

    std::string GetName() const override { return fName; }
    void SetName(const std::string& name) override { fName = name; }

    UID NewUID(ClassID cls) override;
    void DeleteUID(UID uid) override;
    bool IsValidUID(UID uid) const override { return FindEntry(uid) != nullptr; }
    ClassID GetClass(UID uid) const override;
    IPMUnknown* Instantiate(UID uid, PMIID iid) override;
    std::vector<UID> GetUIDs() const override;
    UID GetRootUID() const override { return fRoot; }
    void SetRootUID(UID uid) override;

    bool HasFile() const override { return !fFile.empty(); }
    std::filesystem::path GetFile() const override { return fFile; }
    int32 SaveAs(const std::filesystem::path& file) override;
    int32 Save() override;
    int32 SaveACopy(const std::filesystem::path& file) override;
    bool IsModified() const override { return fModified; }
    std::vector<PluginID> GetSavedByPlugIns() const override { return fSavedBy; }

    bool SetUndoSupport(bool on) override;
    bool GetUndoSupport() const override { return fUndoSupport; }
    UndoHistory& GetUndoHistory() override { return fHistory; }

    void AttachInvalHandler(IInvalHandler* handler, uint32 id) override;
    IInvalHandler* GetInvalHandler(uint32 id) const override;
    void DetachInvalHandler(uint32 id) override;
    std::vector<IInvalHandler*> GetInvalHandlers() const override;

    void PreDirty(Boss* boss, int32 slot, std::unique_ptr<JournalEdit> edit) override;

    uint64 GetChangedAt(UID uid) const;

    // Images, for the journal and for copying. None of these journal.
    ImplementationID GetSlotImplementation(UID uid, int32 slot) const;
    ImageBytes CaptureSlot(UID uid, ImplementationID impl) const;
    // With `reuseUnchanged`, an implementation not changed since it was read from stored
    // bytes answers those bytes instead of streaming itself again.
    ObjectImage CaptureObject(UID uid, bool reuseUnchanged = false) const;
    // Streams `bytes` into the live implementation (in place) or keeps them as stored bytes.
    void RestoreSlot(UID uid, ImplementationID impl, const ImageBytes& bytes);
    // Brings back a deleted object at its UID, as stored bytes read at first instantiation.
    void RestoreObject(UID uid, const ObjectImage& image);
    void RemoveObject(UID uid);
    // Takes back `edit` on the live implementation `impl` of `uid`, instantiating the object
    // from its stored bytes when it is not live.
    void RevertEdit(UID uid, ImplementationID impl, JournalEdit& edit);
    void MarkModified() { fModified = true; }

    // A new object holding `image` as stored bytes (journaled as a creation).
    UID NewUIDFromImage(const ObjectImage& image);
    // Instantiates `uid` from its stored bytes, mapping references through `map`.
    bool InstantiateMapped(UID uid, const IPMStream::ReferenceMap* map);

private:
    // The file form of every object into `file`; `savedBy`, when given, gets the plug-ins it records.
    int32 WriteFile(const std::filesystem::path& file, std::vector<PluginID>* savedBy);
    struct Entry {
        ClassID fClass;
        Boss* fBoss = nullptr;  // holds the database's reference; null until instantiated
        std::map<ImplementationID, ImageBytes> fStored;  // bytes no live implementation holds
        // The bytes live implementations were read from, until they change.
        std::map<ImplementationID, ImageBytes> fUnchanged;
        // DataBaseChanges::Count() just after the object's last change.
        uint64 fChangedAt = 0;
        // fStored holds the bytes the file was read from (not bytes an undo put back).
        bool fFromFile = false;
    };

    // The objects by UID. UIDs are handed out in ascending order, so most live in a table
    // indexed by UID and are found in one step; a UID far beyond the others (read from a
    // file) goes to a map instead of stretching the table. Entries stay where they are while
    // others are added: instantiating one object may make more.
    Entry* FindEntry(UID uid) const;
    // A new entry of class `cls` at `uid`, or the one there, emptied.
    Entry& PutEntry(UID uid, ClassID cls);
    // Counts a change to implementation `impl` (invalid: to the whole object) of `entry`, at `uid`.
    void CountChange(UID uid, Entry& entry, ImplementationID impl);
    // Takes the entry at `uid` out (null when there is none).
    std::unique_ptr<Entry> TakeEntry(UID uid);
    template <class Visit> void ForEachEntry(Visit visit) const
    {
        for (size_t uid = 0; uid < fTable.size(); ++uid)
            if (fTable[uid]) visit(UID(static_cast<uint32>(uid)), *fTable[uid]);
        for (const auto& [uid, entry] : fSparse) visit(uid, *entry);
    }

    bool Journaling() const;
    UID AllocateUID();
    Entry& AddEntry(UID uid, ClassID cls);
    bool InstantiateEntry(UID uid, Entry& entry, const IPMStream::ReferenceMap* map);
    // The slot of `impl` when it is live and persistent, else null.
    const Boss::Slot* LiveSlot(const Entry& entry, ImplementationID impl) const;

    std::string fName;
    std::vector<std::unique_ptr<Entry>> fTable;
    std::map<UID, std::unique_ptr<Entry>> fSparse;
    size_t fEntryCount = 0;
    uint32 fNextUID = 1;
    // The first UID this session handed out, for a database read from a file: the file's objects
    // can name none at or beyond it (0: made in this session).
    uint32 fFirstSessionUID = 0;
    UID fRoot = kInvalidUID;
    std::filesystem::path fFile;
    std::vector<PluginID> fSavedBy;
    bool fModified = false;
    bool fUndoSupport = true;
    bool fClosing = false;
    int32 fQuiet = 0;  // inside instantiation or restoring: ReadWrite may not journal
    UndoHistory fHistory;
    std::map<uint32, std::unique_ptr<IInvalHandler>> fHandlers;
};
