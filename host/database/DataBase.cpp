/*
 * Holds a document's objects by UID: as stored bytes until one is asked for, then as a live boss,
 * and as bytes again for saving and undo. A change is announced through PreDirty before it is
 * made, so that it can be counted and the journal can still take the old state. To undo or redo,
 * the journal calls back into RemoveObject, RestoreObject, RestoreSlot and RevertEdit, which count
 * the change but do not journal it. One change count and one ring of recent changes serve all
 * databases, so that callers can tell whether an answer they kept is out of date.
 */
#include "DataBase.h"

#include "database/ObjectPresenceListeners.h"

#include "base/MemoryStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/JournalEdit.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

namespace {

// Addresses of the databases now alive. From searches it by address before it casts, so a pointer
// that outlived its database is compared, not read.
std::set<const IDataBase*>& LiveDataBases()
{
    static std::set<const IDataBase*> live;
    return live;
}

std::function<std::vector<PluginID>()>& LoadedPlugInsProvider()
{
    static std::function<std::vector<PluginID>()> provider;
    return provider;
}

// Implementations stream themselves while being read or restored; PreDirty calls they
// make meanwhile are not changes and must not reach the journal.
class QuietScope {
public:
    // A depth rather than a flag: when reading one object sets off the reading of another, the end
    // of the inner read leaves the outer one quiet. The destructor lowers it also when a read
    // throws.
    explicit QuietScope(int32& depth) : fDepth(depth) { ++fDepth; }
    ~QuietScope() { --fDepth; }

private:
    int32& fDepth;
};

uint64 gDataBaseChangeCount = 0;

// The latest changes, the one counted as n at n modulo the size: enough to tell an answer kept
// from a few objects which objects changed since, without asking each of them.
struct RecentChange {
    const IDataBase* fDataBase = nullptr;
    UID fUID;
};
// 8192 slots: change 8193 lands in slot 1 and overwrites change 1.
constexpr uint64 kRecentChanges = 1 << 13;

std::vector<RecentChange>& RecentChanges()
{
    static std::vector<RecentChange> recent(kRecentChanges);
    return recent;
}

// The count rises before the slot is written, so the change just noted is number
// gDataBaseChangeCount. ChangedSince and the fChangedAt stamps rely on that numbering.
void NoteChange(const IDataBase* db, UID uid)
{
    ++gDataBaseChangeCount;
    RecentChanges()[gDataBaseChangeCount % kRecentChanges] = {db, uid};
}

// Running totals across all databases. They only grow, so a caller keeps a total and compares it
// later; the difference says that something of that kind changed, not which object.
struct KindCounts {
    std::unordered_map<ClassID, uint64> fByClass;
    std::unordered_map<ImplementationID, uint64> fByImplementation;
};

KindCounts& Kinds()
{
    static KindCounts counts;
    return counts;
}

// A change to implementation `impl` of object `uid`, of class `cls`.
void CountDataBaseChange(const IDataBase* db, UID uid, ClassID cls, ImplementationID impl)
{
    NoteChange(db, uid);
    KindCounts& kinds = Kinds();
    ++kinds.fByClass[cls];
    ++kinds.fByImplementation[impl];
}

// Object `uid` of class `cls` made, deleted or put back whole: each of its implementations changed.
void CountObjectChange(const IDataBase* db, UID uid, ClassID cls)
{
    NoteChange(db, uid);
    KindCounts& kinds = Kinds();
    ++kinds.fByClass[cls];
    const std::shared_ptr<const BossClassLayout> layout = ObjectModel::Get().GetClassLayout(cls);
    // A class without a layout still counts under its class; there is no list of implementations
    // to count.
    if (!layout) return;
    for (const InterfaceImplPair& pair : layout->fInterfaces) ++kinds.fByImplementation[pair.fImpl];
}

// Looks up with find, not operator[], so asking about a kind that has not changed gives 0 without
// adding an entry.
uint64 KindCount(const auto& counts, const auto& kind)
{
    const auto found = counts.find(kind);
    return found == counts.end() ? 0 : found->second;
}

// The factory's one fReadWrite function serves both directions: the stream decides. An empty
// MemoryStream collects the bytes here; one built over bytes hands them out in ReadImage.
ImageBytes WriteImage(const Boss::Slot& slot)
{
    MemoryStream out;
    slot.fFactory->fReadWrite(slot.fObject, &out, slot.fImpl);
    return out.GetBytes();
}

// A file's object naming a UID at or beyond the next one its file would hand out is damaged: the
// session hands that UID out afresh, and the name would come to mean an object made since, a
// stranger adopted as a child or a story. Such a name reads as no object.
class FileReferenceGuard : public IPMStream::ReferenceMap {
public:
    explicit FileReferenceGuard(uint32 firstSessionUID) : fFirstSessionUID(firstSessionUID) {}
    UID Map(UID from) const override
    {
        // If the file would hand out 100 next, a name of 99 passes unchanged, while 100 or 2000
        // becomes kInvalidUID and sets fDropped.
        if (from.Get() < fFirstSessionUID) return from;
        fDropped = true;
        return kInvalidUID;
    }
    // Whether a name was dropped since the last call.
    bool TakeDropped() const { return std::exchange(fDropped, false); }

private:
    uint32 fFirstSessionUID;
    mutable bool fDropped = false;
};

void ReadImage(const Boss::Slot& slot, const ImageBytes& bytes, const IPMStream::ReferenceMap* map)
{
    MemoryStream in(bytes);
    in.SetReferenceMap(map);
    slot.fFactory->fReadWrite(slot.fObject, &in, slot.fImpl);
}

}  // namespace

uint64 DataBaseChanges::Count()
{
    return gDataBaseChangeCount;
}

uint64 DataBaseChanges::Count(ClassID cls)
{
    return KindCount(Kinds().fByClass, cls);
}

uint64 DataBaseChanges::Count(ImplementationID impl)
{
    return KindCount(Kinds().fByImplementation, impl);
}

// Fills `changed` with what changed after count `since`, oldest first; an object changed twice
// appears twice, and a change of root appears as kInvalidUID. False means the ring cannot tell,
// and the caller must assume that anything changed.
bool DataBaseChanges::ChangedSince(uint64 since, std::vector<UIDRef>& changed)
{
    changed.clear();
    // The first test keeps the unsigned subtraction from wrapping. At count 10000, a `since` of
    // 1809 is 8191 changes back and can be answered; 1808 is 8192 back and is refused.
    if (since > gDataBaseChangeCount || gDataBaseChangeCount - since >= kRecentChanges) return false;
    const std::vector<RecentChange>& recent = RecentChanges();
    for (uint64 n = since + 1; n <= gDataBaseChangeCount; ++n) {
        const RecentChange& change = recent[n % kRecentChanges];
        changed.emplace_back(const_cast<IDataBase*>(change.fDataBase), change.fUID);
    }
    return true;
}

// A database that is gone or an object that does not exist gives the largest value, so it compares
// as changed later than any count a caller kept.
uint64 DataBaseChanges::ChangedAt(const IDataBase* db, UID uid)
{
    const DataBase* live = DataBase::From(db);
    return live ? live->GetChangedAt(uid) : std::numeric_limits<uint64>::max();
}

DataBase::DataBase(const std::string& name) : fName(name)
{
    LiveDataBases().insert(this);
}

DataBase::DataBase(const std::filesystem::path& file, DataBaseContents contents)
    : fName(std::move(contents.fName)),
      fNextUID(contents.fNextUID),
      fFirstSessionUID(contents.fNextUID),
      fRoot(contents.fRoot),
      fFile(file),
      fSavedBy(std::move(contents.fPlugIns))
{
    // Objects come in as bytes through PutEntry, not AddEntry: loading is counted, but neither
    // journaled nor marked as a modification. fFromFile makes InstantiateEntry check the names in
    // these bytes against fFirstSessionUID.
    for (auto& [uid, image] : contents.fObjects) {
        Entry& entry = PutEntry(uid, image.fClass);
        entry.fStored = std::move(image.fSlots);
        entry.fFromFile = true;
    }
    LiveDataBases().insert(this);
}

DataBase::~DataBase()
{
    // Off the live list first: from here From gives null for this database, so code reached during
    // the teardown treats it as gone. fClosing likewise stops objects from being made or
    // instantiated.
    LiveDataBases().erase(this);
    fClosing = true;
    // The history's own steps go first, in their order: the journal then tells only the steps
    // of other histories that name this database, instead of walking every step of this one
    // in the order of a hash set just before they are dropped.
    fHistory.Discard();
    ChangeJournal::Get().ForgetDataBase(this);
    // Objects that others still hold outlive the database, homeless.
    ForEachEntry([](UID, Entry& entry) {
        if (entry.fBoss) entry.fBoss->SetHome(nullptr, nullptr, kInvalidUID);
    });
    // A second pass, after all bosses have lost their home: the last Release may run code that
    // reaches other objects, and none of them should still point here. The exchange empties the
    // entry before the release.
    ForEachEntry([](UID, Entry& entry) {
        if (Boss* boss = std::exchange(entry.fBoss, nullptr)) boss->Release();
    });
    // The handlers are deleted last, after ForgetDataBase has dropped the collectors that point to
    // them.
    fHandlers.clear();
}

DataBase* DataBase::From(const IDataBase* db)
{
    if (!db || !LiveDataBases().count(db)) return nullptr;
    return const_cast<DataBase*>(static_cast<const DataBase*>(db));
}

void DataBase::SetLoadedPlugInsProvider(std::function<std::vector<PluginID>()> provider)
{
    LoadedPlugInsProvider() = std::move(provider);
}

// With undo support off, changes are still counted and still mark the database modified, but leave
// no record to go back by.
bool DataBase::Journaling() const
{
    return fUndoSupport && ChangeJournal::Get().IsRecording();
}

DataBase::Entry* DataBase::FindEntry(UID uid) const
{
    const size_t index = uid.Get();
    // An empty table slot does not prove the UID absent: an entry put in fSparse stays there even
    // after the table has grown past its index.
    if (index < fTable.size() && fTable[index]) return fTable[index].get();
    if (fSparse.empty()) return nullptr;
    auto found = fSparse.find(uid);
    return found == fSparse.end() ? nullptr : found->second.get();
}

DataBase::Entry& DataBase::PutEntry(UID uid, ClassID cls)
{
    Entry* entry = FindEntry(uid);
    if (entry) {
        CountObjectChange(this, uid, entry->fClass);
        *entry = Entry{};
    } else {
        // Raised before the size test, so the new object counts. As the tenth object, a UID up to
        // 1043 (below 2 * 10 + 1024) may extend the table, while 5000 goes to fSparse; one very
        // high UID therefore does not force a huge table.
        ++fEntryCount;
        const size_t index = uid.Get();
        // The table may grow ahead of the objects, by as many slots as there are objects.
        if (index < fTable.size() || index < 2 * fEntryCount + 1024) {
            // Grows by at least half, so that rising UIDs do not resize the table each time: from
            // 1000 slots, index 1200 gives 1500. Entries are held by pointer and stay where they
            // are when the table moves.
            if (index >= fTable.size()) fTable.resize(std::max(index + 1, fTable.size() * 3 / 2));
            entry = (fTable[index] = std::make_unique<Entry>()).get();
        } else {
            entry = (fSparse[uid] = std::make_unique<Entry>()).get();
        }
    }
    entry->fClass = cls;
    CountObjectChange(this, uid, cls);
    // Read after the count has risen, so the stamp is the number of this very change and is
    // greater than any count taken before it.
    entry->fChangedAt = gDataBaseChangeCount;
    return *entry;
}

void DataBase::CountChange(UID uid, Entry& entry, ImplementationID impl)
{
    CountDataBaseChange(this, uid, entry.fClass, impl);
    entry.fChangedAt = gDataBaseChangeCount;
}

uint64 DataBase::GetChangedAt(UID uid) const
{
    const Entry* entry = FindEntry(uid);
    return entry ? entry->fChangedAt : std::numeric_limits<uint64>::max();
}

// Hands the entry to the caller and leaves the UID unknown here. A UID that was not found is still
// noted in the ring, but without a class there is no kind to count.
std::unique_ptr<DataBase::Entry> DataBase::TakeEntry(UID uid)
{
    std::unique_ptr<Entry> taken;
    const size_t index = uid.Get();
    if (index < fTable.size() && fTable[index]) {
        taken = std::move(fTable[index]);
    } else if (auto found = fSparse.find(uid); found != fSparse.end()) {
        taken = std::move(found->second);
        fSparse.erase(found);
    }
    if (!taken) {
        NoteChange(this, uid);
        return taken;
    }
    --fEntryCount;
    CountObjectChange(this, uid, taken->fClass);
    return taken;
}

UID DataBase::AllocateUID()
{
    return UID(fNextUID++);
}

// The way in for new objects, as opposed to loaded or restored ones. The journal needs no image of
// a creation: it notes that the object did not exist, and undo removes it.
DataBase::Entry& DataBase::AddEntry(UID uid, ClassID cls)
{
    Entry& entry = PutEntry(uid, cls);
    entry.fClass = cls;
    if (Journaling()) ChangeJournal::Get().RecordCreation(this, uid);
    MarkModified();
    return entry;
}

UID DataBase::NewUID(ClassID cls)
{
    if (fClosing || !ObjectModel::Get().IsClassDeclared(cls)) return kInvalidUID;
    Boss* boss = nullptr;
    try {
        // Built before a UID is allocated, so a class whose construction throws uses up no UID and
        // leaves no entry.
        boss = new Boss(cls);
    } catch (...) {
        return kInvalidUID;
    }
    const UID uid = AllocateUID();
    boss->SetHome(this, this, uid);
    // This reference belongs to the entry; RemoveObject or the destructor gives it back.
    boss->AddRef();
    AddEntry(uid, cls).fBoss = boss;
    return uid;
}

// Keeps the image as bytes and builds no boss. The class is not checked here: if it is not
// declared, the object exists and is saved, but Instantiate returns null for it.
UID DataBase::NewUIDFromImage(const ObjectImage& image)
{
    if (fClosing) return kInvalidUID;
    const UID uid = AllocateUID();
    AddEntry(uid, image.fClass).fStored = image.fSlots;
    return uid;
}

void DataBase::DeleteUID(UID uid)
{
    if (!IsValidUID(uid)) return;
    // Must come before RemoveObject: the journal captures the whole object here, and afterwards
    // there is nothing left to capture.
    if (Journaling()) ChangeJournal::Get().RecordDeletion(this, uid);
    RemoveObject(uid);
    MarkModified();
}

// Also used by the journal to undo a creation or redo a deletion, so it records nothing itself.
// The entry leaves the table before the listeners hear of it, so they find the UID already gone,
// and the boss loses its home before it is released.
void DataBase::RemoveObject(UID uid)
{
    const std::unique_ptr<Entry> entry = TakeEntry(uid);
    if (!entry) return;
    if (!fClosing) ObjectPresenceListeners::Changed(this, uid, false);
    Boss* boss = entry->fBoss;
    if (!boss) return;
    boss->SetHome(nullptr, nullptr, kInvalidUID);
    boss->Release();
}

ClassID DataBase::GetClass(UID uid) const
{
    const Entry* entry = FindEntry(uid);
    return entry ? entry->fClass : kInvalidClass;
}

std::vector<UID> DataBase::GetUIDs() const
{
    std::vector<UID> uids;
    uids.reserve(fEntryCount);
    ForEachEntry([&uids](UID uid, const Entry&) { uids.push_back(uid); });
    // A UID kept apart may have been passed by the table since.
    if (!fSparse.empty()) std::sort(uids.begin(), uids.end());
    return uids;
}

void DataBase::SetRootUID(UID uid)
{
    // The root belongs to the database and not to an object, so its change is noted under
    // kInvalidUID. It is not journaled: undo does not bring an earlier root back.
    NoteChange(this, kInvalidUID);
    fRoot = uid;
    MarkModified();
}

IPMUnknown* DataBase::Instantiate(UID uid, PMIID iid)
{
    Entry* entry = FindEntry(uid);
    if (fClosing || !entry) return nullptr;
    // The boss is built at the first request and kept in the entry, so later requests for the UID
    // reach the same object.
    if (!entry->fBoss && !InstantiateEntry(uid, *entry, nullptr)) return nullptr;
    return entry->fBoss->QueryInterface(iid);
}

bool DataBase::InstantiateMapped(UID uid, const IPMStream::ReferenceMap* map)
{
    Entry* entry = FindEntry(uid);
    // An object already live has read its bytes without the map, and reading cannot be repeated,
    // so this reports false instead of handing out unmapped names.
    if (!entry || entry->fBoss) return false;
    return InstantiateEntry(uid, *entry, map);
}

// Builds the boss and reads each persistent implementation from its stored bytes. The entry is
// altered only after all reads have succeeded, so a failure leaves it as it was. Bytes of
// implementations the class does not have here stay in fStored, and CaptureObject writes them out
// again.
bool DataBase::InstantiateEntry(UID uid, Entry& entry, const IPMStream::ReferenceMap* map)
{
    if (fClosing || !ObjectModel::Get().IsClassDeclared(entry.fClass)) return false;
    Boss* boss = nullptr;
    try {
        boss = new Boss(entry.fClass);
    } catch (...) {
        return false;
    }
    boss->AddRef();
    boss->SetHome(this, this, uid);
    std::vector<ImplementationID> consumed;
    std::vector<ImplementationID> repaired;
    const FileReferenceGuard guard(fFirstSessionUID);
    // A stream takes one map, so a map given by the caller replaces the guard.
    const bool guarded = !map && entry.fFromFile && fFirstSessionUID != 0;
    try {
        QuietScope quiet(fQuiet);
        for (const Boss::Slot& slot : boss->GetSlots()) {
            auto stored = entry.fStored.find(slot.fImpl);
            // An implementation with no stored bytes keeps the state its construction gave it.
            if (!slot.fObject || !slot.fFactory || !slot.fFactory->IsPersistent() || stored == entry.fStored.end()) continue;
            ReadImage(slot, stored->second, guarded ? &guard : map);
            consumed.push_back(slot.fImpl);
            // Asked after each read, which also clears the flag, so that a dropped name is charged
            // to the implementation just read and not to a later one.
            if (guard.TakeDropped()) repaired.push_back(slot.fImpl);
        }
    } catch (...) {
        // Bytes the implementation cannot read leave the object as stored, not half-built.
        boss->SetHome(nullptr, nullptr, kInvalidUID);
        boss->Release();
        return false;
    }
    for (ImplementationID impl : consumed) {
        // Bytes read through a reference map name other objects than the live ones do, as do
        // bytes whose damaged names were dropped.
        const bool same = !map && std::find(repaired.begin(), repaired.end(), impl) == repaired.end();
        // Bytes that still describe the live implementation are kept, so that CaptureObject can
        // copy them instead of streaming it again. They hold until PreDirty, RestoreSlot or
        // RevertEdit erases them.
        if (same) entry.fUnchanged[impl] = std::move(entry.fStored[impl]);
        entry.fStored.erase(impl);
    }
    entry.fBoss = boss;
    return true;
}

// Gives the slot whose live object holds the current state of `impl`. Null means that there is no
// boss, no such implementation or no persistence, and callers then turn to the stored bytes or do
// nothing.
const Boss::Slot* DataBase::LiveSlot(const Entry& entry, ImplementationID impl) const
{
    if (!entry.fBoss) return nullptr;
    const int32 index = entry.fBoss->FindSlot(impl);
    if (index < 0) return nullptr;
    const Boss::Slot& slot = entry.fBoss->GetSlots()[static_cast<size_t>(index)];
    return slot.fObject && slot.fFactory && slot.fFactory->IsPersistent() ? &slot : nullptr;
}

// To be called before the change, because the journal may write the implementation's image during
// this call. `edit`, when given, passes to the journal, which can go back by it instead of an
// image. A slot out of range is counted under kInvalidImpl but not journaled.
void DataBase::PreDirty(Boss* boss, int32 slot, std::unique_ptr<JournalEdit> edit)
{
    if (!boss) return;
    const auto& slots = boss->GetSlots();
    // Quiet changes too: the bytes it was read from no longer describe the implementation.
    if (slot >= 0 && slot < static_cast<int32>(slots.size()) && boss->GetUID().IsValid())
        if (Entry* entry = FindEntry(boss->GetUID()); entry && entry->fBoss == boss)
            entry->fUnchanged.erase(slots[static_cast<size_t>(slot)].fImpl);
    if (fQuiet > 0 || fClosing) return;
    const ImplementationID impl =
        slot >= 0 && slot < static_cast<int32>(slots.size()) ? slots[static_cast<size_t>(slot)].fImpl : kInvalidImpl;
    // The entry is stamped only if it holds this very boss; a boss without a UID, or one that is
    // not the entry's, is counted without touching an entry.
    if (Entry* entry = boss->GetUID().IsValid() ? FindEntry(boss->GetUID()) : nullptr; entry && entry->fBoss == boss)
        CountChange(boss->GetUID(), *entry, impl);
    else
        CountDataBaseChange(this, boss->GetUID(), boss->GetClass(), impl);
    MarkModified();
    if (!Journaling() || slot < 0 || slot >= static_cast<int32>(slots.size())) return;
    // An implementation that does not persist has no bytes to go back to, so its changes are
    // counted and go no further.
    if (!slots[static_cast<size_t>(slot)].fFactory || !slots[static_cast<size_t>(slot)].fFactory->IsPersistent()) return;
    ChangeJournal::Get().RecordPreImage(this, boss->GetUID(), slot, std::move(edit));
}

ImplementationID DataBase::GetSlotImplementation(UID uid, int32 slot) const
{
    const Entry* entry = FindEntry(uid);
    // An object that is not live has no slots to number; the journal takes kInvalidImpl as nothing
    // to record.
    if (!entry || !entry->fBoss) return kInvalidImpl;
    const auto& slots = entry->fBoss->GetSlots();
    return slot >= 0 && slot < static_cast<int32>(slots.size()) ? slots[static_cast<size_t>(slot)].fImpl : kInvalidImpl;
}

// Does not instantiate: a live implementation is written afresh, one still stored gives its bytes
// as they are, and one that has neither gives empty bytes.
ImageBytes DataBase::CaptureSlot(UID uid, ImplementationID impl) const
{
    const Entry* entry = FindEntry(uid);
    if (!entry) return {};
    if (const Boss::Slot* slot = LiveSlot(*entry, impl)) return WriteImage(*slot);
    auto stored = entry->fStored.find(impl);
    return stored == entry->fStored.end() ? ImageBytes() : stored->second;
}

ObjectImage DataBase::CaptureObject(UID uid, bool reuseUnchanged) const
{
    const Entry* found = FindEntry(uid);
    if (!found) return {};
    const Entry& entry = *found;
    // Starts from the stored bytes, so that data no live slot accounts for is carried along; live
    // implementations then overwrite theirs.
    ObjectImage image{entry.fClass, entry.fStored};
    if (!entry.fBoss) return image;
    for (const Boss::Slot& slot : entry.fBoss->GetSlots()) {
        // Skips slots that are not live or not persistent, and any slot other than the one
        // FindSlot gives for its implementation, so one implementation is written once.
        if (LiveSlot(entry, slot.fImpl) != &slot) continue;
        const auto unchanged = reuseUnchanged ? entry.fUnchanged.find(slot.fImpl) : entry.fUnchanged.end();
        image.fSlots[slot.fImpl] = unchanged != entry.fUnchanged.end() ? unchanged->second : WriteImage(slot);
    }
    return image;
}

// Reads the bytes into the live object in place, so those who hold the object see the restored
// state. Without a live slot the bytes just replace the stored ones, to be read at the next
// instantiation.
void DataBase::RestoreSlot(UID uid, ImplementationID impl, const ImageBytes& bytes)
{
    Entry* entry = FindEntry(uid);
    if (!entry) return;
    CountChange(uid, *entry, impl);
    const Boss::Slot* slot = LiveSlot(*entry, impl);
    if (!slot) {
        entry->fStored[impl] = bytes;
        // Bytes an undo put back may name what this session made.
        entry->fFromFile = false;
        return;
    }
    entry->fUnchanged.erase(impl);
    // The implementation may call PreDirty while it reads; quiet, that is neither counted twice
    // nor journaled as a new change.
    QuietScope quiet(fQuiet);
    ReadImage(*slot, bytes, nullptr);
}

void DataBase::RevertEdit(UID uid, ImplementationID impl, JournalEdit& edit)
{
    Entry* found = FindEntry(uid);
    if (!found) return;
    Entry& entry = *found;
    // Unlike an image, an edit needs a live object to work on, so an object still in bytes is
    // built first. If that fails, the edit is not applied.
    if (!entry.fBoss && !InstantiateEntry(uid, entry, nullptr)) return;
    const Boss::Slot* slot = LiveSlot(entry, impl);
    if (!slot) return;
    entry.fUnchanged.erase(impl);
    CountChange(uid, entry, impl);
    QuietScope quiet(fQuiet);
    edit.Revert(slot->fObject);
}

// Brings a deleted object back under its old UID, as bytes, with the boss built when next asked
// for. If the UID is in use, just the implementations in the image are put back.
void DataBase::RestoreObject(UID uid, const ObjectImage& image)
{
    if (IsValidUID(uid)) {
        for (const auto& [impl, bytes] : image.fSlots) RestoreSlot(uid, impl, bytes);
        return;
    }
    PutEntry(uid, image.fClass).fStored = image.fSlots;
    // Keeps new UIDs clear of the restored one: bringing back 50 when the next was 40 makes it 51.
    fNextUID = std::max(fNextUID, uid.Get() + 1);
    if (!fClosing) ObjectPresenceListeners::Changed(this, uid, true);
}

int32 DataBase::SaveACopy(const std::filesystem::path& file)
{
    return WriteFile(file, nullptr);
}

// Writes the objects in UID order. The next UID goes into the file too, and on opening becomes the
// limit FileReferenceGuard checks names against. `savedBy` is filled only on success.
int32 DataBase::WriteFile(const std::filesystem::path& file, std::vector<PluginID>* savedBy)
{
    DataBaseContents contents{fName, fRoot, fNextUID, {}, {}};
    if (LoadedPlugInsProvider()) contents.fPlugIns = LoadedPlugInsProvider()();
    // Each object's image is made as it is written: made all before, they were a second copy
    // of the whole document in memory.
    std::vector<UID> uids;
    ForEachEntry([&uids](UID uid, const Entry&) { uids.push_back(uid); });
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    const ErrorCode error =
        DataBaseFile::Write(file, contents, uids, [this](UID uid) { return CaptureObject(uid); });
    if (error == kSuccess && savedBy) *savedBy = std::move(contents.fPlugIns);
    return error;
}

int32 DataBase::SaveAs(const std::filesystem::path& file)
{
    std::vector<PluginID> savedBy;
    const ErrorCode error = WriteFile(file, &savedBy);
    // A failed write leaves the file, the plug-in list and the modified flag as they were, so the
    // document still counts as unsaved.
    if (error != kSuccess) return error;
    fFile = file;
    fSavedBy = std::move(savedBy);
    fModified = false;
    return kSuccess;
}

int32 DataBase::Save()
{
    return HasFile() ? SaveAs(fFile) : kDataBaseNoFileError;
}

// Returns the previous setting, so that a caller can switch undo support off for a while and then
// put back what it found.
bool DataBase::SetUndoSupport(bool on)
{
    return std::exchange(fUndoSupport, on);
}

void DataBase::AttachInvalHandler(IInvalHandler* handler, uint32 id)
{
    std::unique_ptr<IInvalHandler>& held = fHandlers[id];
    if (!handler || held.get() == handler) return;
    // The database owns its handlers, and reset deletes the old one. The journal's collectors hold
    // a plain pointer to it, so they must let go first.
    if (held) ChangeJournal::Get().StopCollecting(this, held.get());
    held.reset(handler);
}

IInvalHandler* DataBase::GetInvalHandler(uint32 id) const
{
    auto found = fHandlers.find(id);
    return found == fHandlers.end() ? nullptr : found->second.get();
}

void DataBase::DetachInvalHandler(uint32 id)
{
    auto found = fHandlers.find(id);
    if (found == fHandlers.end()) return;
    // Before the erase, which deletes the handler the journal may still be collecting from.
    ChangeJournal::Get().StopCollecting(this, found->second.get());
    fHandlers.erase(found);
}

std::vector<IInvalHandler*> DataBase::GetInvalHandlers() const
{
    std::vector<IInvalHandler*> handlers;
    for (const auto& entry : fHandlers) handlers.push_back(entry.second.get());
    return handlers;
}

IPMUnknown* InstantiateInterface(IDataBase* db, UID uid, PMIID iid)
{
    return db ? db->Instantiate(uid, iid) : nullptr;
}

bool UIDRef::ExistsInDB() const
{
    // A reference may outlive its database; From then gives null and the answer is false.
    const DataBase* db = DataBase::From(fDataBase);
    return db && db->IsValidUID(fUID);
}
