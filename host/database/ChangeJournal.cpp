#include "database/ChangeJournal.h"

#include "DataBase.h"
#include "database/IInvalHandler.h"
#include "objectmodel/JournalEdit.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// What one object was at the start of a frame, a mark or a step (or after it, for redo):
// whether it existed, and the images of the implementations that changed since, or of
// all of them (`fFull`) when it was deleted or is to be recreated.
struct Record {
    bool fExisted = false;
    bool fFull = false;
    ClassID fClass;
    std::map<ImplementationID, ImageBytes> fSlots;
    // Implementations that go back by taking back the edits logged since the span began,
    // after the images are restored (for a deleted object, fSlots holds their image at
    // deletion, the state those edits left).
    std::set<ImplementationID> fEdited;

    // Whether the span can put `impl` back as it was at its start.
    bool Restores(ImplementationID impl) const
    {
        return !fExisted || fFull || fSlots.count(impl) || fEdited.count(impl);
    }
};

// Records by database (in the order the databases were first touched), then by UID.
class RecordSet {
public:
    Record* Find(IDataBase* db, UID uid)
    {
        return const_cast<Record*>(std::as_const(*this).Find(db, uid));
    }
    const Record* Find(IDataBase* db, UID uid) const
    {
        for (const auto& [known, records] : fByDataBase) {
            if (known != db) continue;
            auto found = records.find(uid);
            return found == records.end() ? nullptr : &found->second;
        }
        return nullptr;
    }
    Record& Add(IDataBase* db, UID uid)
    {
        auto* records = Of(db);
        if (!records) records = &fByDataBase.emplace_back(db, std::map<UID, Record>()).second;
        return (*records)[uid];
    }
    bool IsEmpty() const { return fByDataBase.empty(); }
    std::vector<IDataBase*> GetDataBases() const
    {
        std::vector<IDataBase*> dbs;
        for (const auto& entry : fByDataBase) dbs.push_back(entry.first);
        return dbs;
    }
    void Forget(IDataBase* db)
    {
        std::erase_if(fByDataBase, [db](const auto& entry) { return entry.first == db; });
    }
    template <class F>
    void ForEach(F f) const
    {
        for (const auto& [db, records] : fByDataBase)
            for (const auto& [uid, record] : records) f(db, uid, record);
    }

    // Folds a later span into this one: what this span recorded first is the older state.
    // An implementation the later span goes back to by edits was not changed here before
    // it began (else this span would hold it), so the edits take this span back too. An
    // image the later span holds of an implementation this span goes back to by edits shows
    // it after edits of this span: the edits take it back from its state now, and only an
    // object the later span deleted needs the image, to come back before its edits go back.
    void Adopt(const RecordSet& later)
    {
        later.ForEach([this](IDataBase* db, UID uid, const Record& theirs) {
            Record* mine = Find(db, uid);
            if (!mine) {
                Add(db, uid) = theirs;
                return;
            }
            if (!mine->fExisted || mine->fFull) return;
            for (ImplementationID impl : theirs.fEdited)
                if (!mine->fSlots.count(impl)) mine->fEdited.insert(impl);
            for (const auto& [impl, bytes] : theirs.fSlots)
                if (theirs.fFull || !mine->fEdited.count(impl)) mine->fSlots.emplace(impl, bytes);
            mine->fFull = theirs.fFull;
        });
    }

private:
    std::map<UID, Record>* Of(IDataBase* db)
    {
        for (auto& entry : fByDataBase)
            if (entry.first == db) return &entry.second;
        return nullptr;
    }

    std::vector<std::pair<IDataBase*, std::map<UID, Record>>> fByDataBase;
};

Record& RecordOfExisting(RecordSet& set, DataBase* db, UID uid)
{
    if (Record* record = set.Find(db, uid)) return *record;
    Record& record = set.Add(db, uid);
    record.fExisted = true;
    record.fClass = db->GetClass(uid);
    return record;
}

// Puts every object of `set` back in the state the set describes. Nothing is journaled.
void Apply(const RecordSet& set)
{
    set.ForEach([](IDataBase* idb, UID uid, const Record& record) {
        DataBase* db = DataBase::From(idb);
        if (!db) return;
        db->MarkModified();
        if (!record.fExisted) {
            db->RemoveObject(uid);
            return;
        }
        // An object that is gone can only come back whole.
        if (!db->IsValidUID(uid)) {
            if (record.fFull) db->RestoreObject(uid, ObjectImage{record.fClass, record.fSlots});
            return;
        }
        for (const auto& [impl, bytes] : record.fSlots) db->RestoreSlot(uid, impl, bytes);
    });
}

// The state now of every object `before` names, in the same shape.
RecordSet AfterImages(const RecordSet& before)
{
    RecordSet after;
    before.ForEach([&after](IDataBase* idb, UID uid, const Record& was) {
        DataBase* db = DataBase::From(idb);
        Record& now = after.Add(idb, uid);
        if (!db || !db->IsValidUID(uid)) return;
        now.fExisted = true;
        now.fClass = db->GetClass(uid);
        if (was.fExisted && !was.fFull) {
            for (const auto& slot : was.fSlots) now.fSlots[slot.first] = db->CaptureSlot(uid, slot.first);
            return;
        }
        now.fSlots = db->CaptureObject(uid).fSlots;
        now.fFull = true;
    });
    return after;
}

// A change logged while a frame is open, for the spans that go back by edits.
struct LoggedEdit {
    IDataBase* fDataBase;  // null once the database is gone
    UID fUID;
    ImplementationID fImpl;
    std::unique_ptr<JournalEdit> fEdit;
};

// What a frame or a mark has recorded since it began, and where the edit log stood then.
struct Span {
    RecordSet fRecords;
    size_t fFirstEdit = 0;
};

struct Mark : Span {
    int32 fID = 0;
};

struct Collector {
    IDataBase* fDataBase;
    IInvalHandler* fHandler;
};

struct Cookie {
    IDataBase* fDataBase;
    IInvalHandler* fHandler;  // who made it: only its own cookies merge into it
    std::unique_ptr<IInvalCookie> fCookie;
};

struct Frame : Span {
    std::vector<Mark> fMarks;
    // What the handlers collected inside this frame before an inner frame began and what
    // committed inner frames collected, oldest first: an abort of this frame takes it back.
    std::vector<Cookie> fCookies;
};

// Takes back the logged edits `span` goes back by, newest first; each is left able to make
// its change anew.
void RevertEdits(const RecordSet& span, std::vector<LoggedEdit>& edits, size_t first)
{
    for (size_t i = edits.size(); i-- > first;) {
        LoggedEdit& logged = edits[i];
        const Record* record = logged.fDataBase ? span.Find(logged.fDataBase, logged.fUID) : nullptr;
        if (!record || !record->fExisted || !record->fEdited.count(logged.fImpl)) continue;
        if (DataBase* db = DataBase::From(logged.fDataBase)) db->RevertEdit(logged.fUID, logged.fImpl, *logged.fEdit);
    }
}

class JournalStep;
using StepRegistry = std::unordered_map<IDataBase*, std::unordered_set<JournalStep*>>;

// A step: the images of what it changed, before and after, and the edits of the
// implementations that went by edits. Undo puts the images back and takes the edits back
// newest first; an edit taken back keeps what it replaced, so taking it back again (oldest
// first) redoes it, and an undo and a redo cost the size of the step's changes, not of the
// objects they changed.
class JournalStep final : public Step {
public:
    JournalStep(StepRegistry& registry, std::string name, RecordSet before, RecordSet after,
                std::vector<LoggedEdit> edits, std::vector<Cookie> cookies)
        : fRegistry(registry),
          fName(std::move(name)),
          fBefore(std::move(before)),
          fAfter(std::move(after)),
          fEdits(std::move(edits)),
          fCookies(std::move(cookies))
    {
        const auto note = [this](IDataBase* db) {
            if (db && std::find(fNamed.begin(), fNamed.end(), db) == fNamed.end()) fNamed.push_back(db);
        };
        for (IDataBase* db : fBefore.GetDataBases()) note(db);
        for (IDataBase* db : fAfter.GetDataBases()) note(db);
        for (const LoggedEdit& logged : fEdits) note(logged.fDataBase);
        for (const Cookie& cookie : fCookies) note(cookie.fDataBase);
        for (IDataBase* db : fNamed) fRegistry[db].insert(this);
    }
    ~JournalStep() override
    {
        for (IDataBase* db : fNamed) {
            const auto found = fRegistry.find(db);
            if (found == fRegistry.end()) continue;
            found->second.erase(this);
            if (found->second.empty()) fRegistry.erase(found);
        }
    }

    const std::string& GetName() const override { return fName; }
    void SetName(const std::string& name) override { fName = name; }
    bool IsEmpty() const override { return fBefore.IsEmpty() && fCookies.empty(); }
    std::vector<IDataBase*> GetDataBases() const override
    {
        std::vector<IDataBase*> dbs = fBefore.GetDataBases();
        for (const Cookie& cookie : fCookies)
            if (std::find(dbs.begin(), dbs.end(), cookie.fDataBase) == dbs.end()) dbs.push_back(cookie.fDataBase);
        return dbs;
    }
    void Undo() override
    {
        for (const Cookie& c : fCookies) c.fCookie->InvalBeforeUndo();
        // A deleted object comes back whole as it was deleted before its edits go back.
        Apply(fBefore);
        RevertEdits(fBefore, fEdits, 0);
        for (const Cookie& c : fCookies) c.fCookie->InvalAfterUndo();
    }
    void Redo() override
    {
        for (const Cookie& c : fCookies) c.fCookie->InvalBeforeRedo();
        // Every object the edits changed stands as before the step (one made by the step has
        // no edits here): the edits are made anew on it before the images delete it again.
        for (LoggedEdit& logged : fEdits) {
            const Record* record = logged.fDataBase ? fBefore.Find(logged.fDataBase, logged.fUID) : nullptr;
            if (!record || !record->fExisted || !record->fEdited.count(logged.fImpl)) continue;
            if (DataBase* db = DataBase::From(logged.fDataBase)) db->RevertEdit(logged.fUID, logged.fImpl, *logged.fEdit);
        }
        Apply(fAfter);
        for (const Cookie& c : fCookies) c.fCookie->InvalAfterRedo();
    }

    // The registry's entry for `db` is the caller's to drop.
    void Forget(IDataBase* db)
    {
        fBefore.Forget(db);
        fAfter.Forget(db);
        std::erase_if(fEdits, [db](const LoggedEdit& logged) { return logged.fDataBase == db; });
        std::erase_if(fCookies, [db](const Cookie& c) { return c.fDataBase == db; });
        std::erase(fNamed, db);
    }

private:
    StepRegistry& fRegistry;
    std::vector<IDataBase*> fNamed;  // the databases the step is registered under
    std::string fName;
    RecordSet fBefore;
    RecordSet fAfter;
    std::vector<LoggedEdit> fEdits;  // oldest first
    std::vector<Cookie> fCookies;
};

}  // namespace

struct ChangeJournal::State {
    std::vector<Frame> fFrames;
    std::vector<Collector> fCollectors;  // for the outermost frame
    int32 fNextMark = 1;
    // The live steps under each database they name: a database going away tells only those.
    StepRegistry fSteps;
    std::vector<LoggedEdit> fEdits;  // oldest first, while the outermost frame is open
    // Whether each implementation changed since the outermost frame began goes back by edits:
    // decided by its first change (with an edit or not), kept until the frame ends.
    std::map<std::tuple<IDataBase*, UID, ImplementationID>, bool> fByEdits;

    bool GoesByEdits(IDataBase* db, UID uid, ImplementationID impl, bool edited)
    {
        return fByEdits.try_emplace(std::make_tuple(db, uid, impl), edited).first->second;
    }

    // The innermost frame and its marks: each span keeps its own before-state.
    template <class F>
    void ForEachOpenSpan(F f)
    {
        if (fFrames.empty()) return;
        f(static_cast<Span&>(fFrames.back()));
        for (Mark& mark : fFrames.back().fMarks) f(static_cast<Span&>(mark));
    }

    const RecordSet& Outermost() const { return fFrames.front().fRecords; }
    // Whether a span other than the outermost frame is open: only such spans go back by edits.
    bool HasInnerSpans() const { return fFrames.size() > 1 || !fFrames.front().fMarks.empty(); }
    bool OutermostRestores(IDataBase* db, UID uid, ImplementationID impl) const
    {
        const Record* record = Outermost().Find(db, uid);
        return record && record->Restores(impl);
    }

    Span NewSpan() const { return Span{{}, fEdits.size()}; }

    // Ends collection for now: what the handlers gathered so far goes to the end of `to`, in
    // handler order.
    void EndCollectingInto(std::vector<Cookie>& to)
    {
        if (fCollectors.empty()) return;
        // A handler may start collecting again while it ends; the list keeps its room for
        // the next frame.
        std::vector<Collector> collectors;
        collectors.swap(fCollectors);
        for (const Collector& collector : collectors)
            if (IInvalCookie* cookie = collector.fHandler->EndCollectingInvals())
                Append(to, Cookie{collector.fDataBase, collector.fHandler, std::unique_ptr<IInvalCookie>(cookie)});
        if (fCollectors.empty()) {
            collectors.clear();
            fCollectors.swap(collectors);
        }
    }
    // A cookie that follows one of the same handler and database merges into it: a step of
    // many commands keeps one cookie per run of a handler's, not one per command, and what
    // each cookie takes back stays in the order it was collected. The handler is only
    // compared: a handler detached since may have left its address to another, so the
    // cookies' kinds must match too.
    static void Append(std::vector<Cookie>& to, Cookie&& cookie)
    {
        if (to.empty() || to.back().fHandler != cookie.fHandler || to.back().fDataBase != cookie.fDataBase) {
            to.push_back(std::move(cookie));
            return;
        }
        const auto& last = *to.back().fCookie;
        const auto& next = *cookie.fCookie;
        if (typeid(last) == typeid(next)) {
            to.back().fCookie->Merge(cookie.fCookie.get());
            return;
        }
        to.push_back(std::move(cookie));
    }
    static void Append(std::vector<Cookie>& to, std::vector<Cookie>&& more)
    {
        for (Cookie& cookie : more) Append(to, std::move(cookie));
    }

    // Puts everything `span` recorded back as it was when the span began, and forgets the
    // edits logged since.
    void Revert(const Span& span)
    {
        std::vector<IInvalHandler*> handlers;
        for (IDataBase* db : span.fRecords.GetDataBases())
            if (DataBase::From(db)) {
                auto more = db->GetInvalHandlers();
                handlers.insert(handlers.end(), more.begin(), more.end());
            }
        for (IInvalHandler* handler : handlers) handler->BeforeRevert_InvalAll();
        Apply(span.fRecords);
        TakeBackEdits(span);
        for (IInvalHandler* handler : handlers) handler->AfterRevert_InvalAll();
    }

    void TakeBackEdits(const Span& span)
    {
        RevertEdits(span.fRecords, fEdits, span.fFirstEdit);
        fEdits.resize(std::min(fEdits.size(), span.fFirstEdit));
    }

    // The outermost frame is over: its log goes to its step or away.
    std::vector<LoggedEdit> EndOutermost()
    {
        fByEdits.clear();
        return std::exchange(fEdits, {});
    }
};

ChangeJournal::ChangeJournal() : fState(std::make_unique<State>()) {}
ChangeJournal::~ChangeJournal() = default;

ChangeJournal& ChangeJournal::Get()
{
    // Never destroyed: steps and databases may outlive any static destruction order.
    static ChangeJournal* journal = new ChangeJournal();
    return *journal;
}

int32 ChangeJournal::GetDepth() const
{
    return static_cast<int32>(fState->fFrames.size());
}

std::vector<UIDRef> ChangeJournal::GetFrameObjects() const
{
    std::vector<UIDRef> objects;
    if (fState->fFrames.empty()) return objects;
    fState->fFrames.back().fRecords.ForEach(
        [&objects](IDataBase* db, UID uid, const Record&) { objects.emplace_back(db, uid); });
    return objects;
}

void ChangeJournal::BeginFrame()
{
    // What the outer frame collected so far is set apart, so that an abort of the new frame
    // takes back exactly what happens inside it.
    if (!fState->fFrames.empty()) fState->EndCollectingInto(fState->fFrames.back().fCookies);
    Frame frame;
    static_cast<Span&>(frame) = fState->NewSpan();
    fState->fFrames.push_back(std::move(frame));
}

std::unique_ptr<Step> ChangeJournal::CommitFrame(const std::string& name)
{
    if (fState->fFrames.empty()) return nullptr;
    Frame child = std::move(fState->fFrames.back());
    fState->fFrames.pop_back();
    if (!fState->fFrames.empty()) {
        // The child's cookies, then what the handlers collected since, go straight to the frame
        // it joins.
        std::vector<Cookie>& joined = fState->fFrames.back().fCookies;
        State::Append(joined, std::move(child.fCookies));
        fState->EndCollectingInto(joined);
        fState->ForEachOpenSpan([&child](Span& span) { span.fRecords.Adopt(child.fRecords); });
        return nullptr;
    }
    std::vector<Cookie> cookies = std::move(child.fCookies);
    fState->EndCollectingInto(cookies);
    std::vector<LoggedEdit> edits = fState->EndOutermost();
    if (child.fRecords.IsEmpty() && cookies.empty()) return nullptr;
    // The step keeps only the edits it goes back by.
    std::erase_if(edits, [&child](const LoggedEdit& logged) {
        const Record* record = logged.fDataBase ? child.fRecords.Find(logged.fDataBase, logged.fUID) : nullptr;
        return !record || !record->fExisted || !record->fEdited.count(logged.fImpl);
    });
    RecordSet after = AfterImages(child.fRecords);
    return std::make_unique<JournalStep>(fState->fSteps, name, std::move(child.fRecords), std::move(after),
                                         std::move(edits), std::move(cookies));
}

void ChangeJournal::AbortFrame()
{
    if (fState->fFrames.empty()) return;
    Frame frame = std::move(fState->fFrames.back());
    fState->fFrames.pop_back();
    // Memory the cookies stand for (placed counts) goes back with the data, newest first.
    fState->Revert(frame);
    std::vector<Cookie> cookies = std::move(frame.fCookies);
    fState->EndCollectingInto(cookies);
    for (auto c = cookies.rbegin(); c != cookies.rend(); ++c) {
        c->fCookie->InvalBeforeUndo();
        c->fCookie->InvalAfterUndo();
    }
    if (!fState->fFrames.empty()) return;
    fState->EndOutermost();
}

int32 ChangeJournal::SetMark()
{
    if (fState->fFrames.empty()) return 0;
    const int32 id = fState->fNextMark++;
    Mark mark;
    static_cast<Span&>(mark) = fState->NewSpan();
    mark.fID = id;
    fState->fFrames.back().fMarks.push_back(std::move(mark));
    return id;
}

void ChangeJournal::RollBackToMark(int32 mark)
{
    if (fState->fFrames.empty()) return;
    std::vector<Mark>& marks = fState->fFrames.back().fMarks;
    auto found = std::find_if(marks.begin(), marks.end(), [mark](const Mark& m) { return m.fID == mark; });
    if (found == marks.end()) return;
    fState->Revert(*found);
    // Every object the mark found standing stands again. A span begun before the mark that
    // recorded one of them deleted since holds an image of it taken after edits that are now
    // taken back and gone from the log: it goes back to what it knew of the object at the
    // mark, which its edits from before the mark and its older images restore.
    const auto forgetDeletion = [&found](Span& span) {
        found->fRecords.ForEach([&span](IDataBase* db, UID uid, const Record& atMark) {
            Record* record = atMark.fExisted ? span.fRecords.Find(db, uid) : nullptr;
            if (!record || !record->fExisted || !record->fFull) return;
            record->fFull = false;
            for (ImplementationID impl : record->fEdited) record->fSlots.erase(impl);
        });
    };
    forgetDeletion(fState->fFrames.back());
    for (auto earlier = marks.begin(); earlier != found; ++earlier) forgetDeletion(*earlier);
    found->fRecords = RecordSet();
    marks.erase(found + 1, marks.end());
}

void ChangeJournal::RecordPreImage(IDataBase* idb, UID uid, int32 slot, std::unique_ptr<JournalEdit> edit)
{
    DataBase* db = DataBase::From(idb);
    if (!db || fState->fFrames.empty()) return;
    const ImplementationID impl = db->GetSlotImplementation(uid, slot);
    if (!impl.IsValid()) return;
    const RecordSet& outermost = fState->Outermost();
    // An implementation that gives edits with its changes is never imaged: a step, a frame and
    // a mark all go back by its edits. Such an implementation gives one with every change.
    const bool byEdits = fState->GoesByEdits(idb, uid, impl, edit != nullptr);
    std::optional<ImageBytes> image;  // taken once, whatever number of spans want it
    fState->ForEachOpenSpan([&](Span& span) {
        Record& record = RecordOfExisting(span.fRecords, db, uid);
        if (record.Restores(impl)) return;
        if (edit && (byEdits || (&span.fRecords != &outermost && fState->OutermostRestores(idb, uid, impl)))) {
            record.fEdited.insert(impl);
            return;
        }
        if (!image) image = db->CaptureSlot(uid, impl);
        record.fSlots.emplace(impl, *image);
    });
    // An inner span that went back by edits began after the outermost frame had its image,
    // so while both hold, the edit may be wanted.
    if (edit && (byEdits || (fState->HasInnerSpans() && fState->OutermostRestores(idb, uid, impl))))
        fState->fEdits.push_back(LoggedEdit{idb, uid, impl, std::move(edit)});
}

void ChangeJournal::RecordCreation(IDataBase* db, UID uid)
{
    if (!DataBase::From(db)) return;
    fState->ForEachOpenSpan([&](Span& span) {
        if (!span.fRecords.Find(db, uid)) span.fRecords.Add(db, uid);
    });
}

void ChangeJournal::RecordDeletion(IDataBase* idb, UID uid)
{
    DataBase* db = DataBase::From(idb);
    if (!db) return;
    std::optional<ObjectImage> image;
    fState->ForEachOpenSpan([&](Span& span) {
        Record& record = RecordOfExisting(span.fRecords, db, uid);
        if (!record.fExisted || record.fFull) return;
        if (!image) image = db->CaptureObject(uid, true);
        // Implementations already recorded keep their older pre-images.
        for (const auto& [impl, bytes] : image->fSlots) record.fSlots.emplace(impl, bytes);
        record.fFull = true;
    });
}

bool ChangeJournal::StartCollecting(IDataBase* db, IInvalHandler* handler)
{
    if (fState->fFrames.empty() || !handler || !DataBase::From(db) || !db->GetUndoSupport()) return false;
    auto& collectors = fState->fCollectors;
    const bool known = std::any_of(collectors.begin(), collectors.end(),
                                   [handler](const Collector& c) { return c.fHandler == handler; });
    if (!known) collectors.push_back(Collector{db, handler});
    return true;
}

void ChangeJournal::StopCollecting(IDataBase* db, IInvalHandler* handler)
{
    std::erase_if(fState->fCollectors, [&](const Collector& c) { return c.fDataBase == db && c.fHandler == handler; });
}

void ChangeJournal::ForgetDataBase(IDataBase* db)
{
    for (Frame& frame : fState->fFrames) {
        frame.fRecords.Forget(db);
        std::erase_if(frame.fCookies, [db](const Cookie& c) { return c.fDataBase == db; });
        for (Mark& mark : frame.fMarks) mark.fRecords.Forget(db);
    }
    std::erase_if(fState->fCollectors, [db](const Collector& c) { return c.fDataBase == db; });
    // The database's entries lie together, first in key order: a closing database that
    // journaled nothing (a snippet read in, say) costs a lookup, not a walk of every entry.
    // Every logged edit has its entry there.
    auto at = fState->fByEdits.lower_bound(std::make_tuple(db, UID(), ImplementationID()));
    if (at != fState->fByEdits.end() && std::get<0>(at->first) == db) {
        // Spans know the log by position: the entries stay, emptied.
        for (LoggedEdit& logged : fState->fEdits)
            if (logged.fDataBase == db) {
                logged.fDataBase = nullptr;
                logged.fEdit.reset();
            }
    }
    while (at != fState->fByEdits.end() && std::get<0>(at->first) == db) at = fState->fByEdits.erase(at);
    const auto named = fState->fSteps.find(db);
    if (named == fState->fSteps.end()) return;
    const std::unordered_set<JournalStep*> steps = std::move(named->second);
    fState->fSteps.erase(named);
    for (JournalStep* step : steps) step->Forget(db);
}
