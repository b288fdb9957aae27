#pragma once
// A database: the persistent objects of one document, of the session workspace, of a
// library or a scrap. Objects are bosses named by UIDs; they are instantiated lazily
// from their stored bytes and stream themselves through their implementations'
// ReadWrite. Every change goes through the change journal (database/ChangeJournal.h),
// which gives undo, redo, aborted sequences, and save. Undo streams images back into
// live objects, so a ReadWrite that reads must set every persistent field it owns.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IInvalHandler;
class IPMStream;
class UndoHistory;

class IDataBase {
public:
    virtual ~IDataBase() = default;

    // A human-readable name for dumps and step records ("Untitled-1", "Workspace").
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;

    // Objects.
    virtual UID NewUID(ClassID cls) = 0;  // creates a persistent boss (journaled)
    virtual void DeleteUID(UID uid) = 0;  // deletes it (journaled; undo brings it back at the same UID)
    virtual bool IsValidUID(UID uid) const = 0;
    virtual ClassID GetClass(UID uid) const = 0;
    // Answers interface `iid` of object `uid` (one reference), instantiating it when needed.
    virtual IPMUnknown* Instantiate(UID uid, PMIID iid) = 0;
    virtual std::vector<UID> GetUIDs() const = 0;  // ascending
    virtual UID GetRootUID() const = 0;
    virtual void SetRootUID(UID uid) = 0;

    // Files. A database never saved has no file.
    virtual bool HasFile() const = 0;
    virtual std::filesystem::path GetFile() const = 0;
    // Writes every object (stored bytes for objects never instantiated) atomically:
    // temporary file in the same folder, then rename. Answers kSuccess or an error code.
    virtual int32 SaveAs(const std::filesystem::path& file) = 0;
    virtual int32 Save() = 0;
    // Writes every object to `file` as SaveAs does, but the database keeps its own file (or
    // none) and its modified state: a copy, not a move.
    virtual int32 SaveACopy(const std::filesystem::path& file) = 0;
    virtual bool IsModified() const = 0;
    // Plug-ins recorded in the file as loaded when it was last saved.
    virtual std::vector<PluginID> GetSavedByPlugIns() const = 0;

    // Undo support: while off, changes are applied but not journaled. Answers the previous state.
    virtual bool SetUndoSupport(bool on) = 0;
    virtual bool GetUndoSupport() const = 0;
    virtual UndoHistory& GetUndoHistory() = 0;

    // Invalidation handlers: at most one per ID; the database owns attached handlers.
    virtual void AttachInvalHandler(IInvalHandler* handler, uint32 id) = 0;
    virtual IInvalHandler* GetInvalHandler(uint32 id) const = 0;
    // Removes and destroys the handler attached under `id`.
    virtual void DetachInvalHandler(uint32 id) = 0;
    virtual std::vector<IInvalHandler*> GetInvalHandlers() const = 0;
};

// A count of the changes made to the objects of every database (journaled or not, undo,
// redo and aborts included; reading stored bytes is no change). An answer worked out from
// objects stays right while the count stands, whichever databases it read.
namespace DataBaseChanges {
uint64 Count();
// The changes among them to objects of class `cls` (any implementation of theirs, their
// making and deleting included), and to implementation `impl` in objects of any class. An
// answer that reads only a few kinds of objects stays right while their counts stand, so
// that it outlives the changes made everywhere else (a document's frames, their text).
uint64 Count(ClassID cls);
uint64 Count(ImplementationID impl);
// Count() as it stood just after the last change to object `uid` of `db` (its making, or its
// coming back by undo, included); the highest count for an object that is not there. An
// answer worked out from a few objects at count C stays right while each answers C or less.
uint64 ChangedAt(const IDataBase* db, UID uid);
// The objects changed after Count() answered `since`, in the order changed (an object once
// for each change; an invalid UID stands for its whole database); false, with none, when so
// many changed since that they are no longer known.
bool ChangedSince(uint64 since, std::vector<UIDRef>& changed);
}  // namespace DataBaseChanges

// Databases are made and opened through these; the caller owns the result.
namespace DataBaseFactory {
std::unique_ptr<IDataBase> CreateDataBase(const std::string& name);
// Null with `error` set when the file is missing or not a database file.
std::unique_ptr<IDataBase> OpenDataBase(const std::filesystem::path& file, int32* error = nullptr);
// Copies `objects` (from one database) into `target` with fresh UIDs; references among
// the copied objects are remapped, references to objects outside the set become invalid.
// Answers the new UIDs in the order given.
UIDList CopyObjects(const UIDList& objects, IDataBase* target);
// As above, references to the first UID of a pair of `outside` (objects not copied) going to
// its second, an object of `target` that stands for it (a font family or colour of the same
// name).
UIDList CopyObjects(const UIDList& objects, IDataBase* target, const std::vector<std::pair<UID, UID>>& outside);
// The whole database in its file form, written at the stream's position (snippets carry
// one); the database's own file and modified state stay as they were.
ErrorCode WriteDataBase(IDataBase* db, IPMStream* out);
// A database read from the stream's position, in the form WriteDataBase writes; it has
// no file. Null with `error` set when the bytes are no database.
std::unique_ptr<IDataBase> OpenDataBase(IPMStream* in, int32* error = nullptr);
// Names the plug-ins a save records as loaded (IDataBase::GetSavedByPlugIns). The
// session installs it; without one, files record none.
void SetLoadedPlugInsProvider(std::function<std::vector<PluginID>()> provider);
}  // namespace DataBaseFactory
