// The position values slot moves write into the versions' records, kept with the document's
// undo step by an invalidation handler on the document's database.

#include "TBVersionSlotFieldWrites.h"

#include "ITBField.h"
#include "TBID.h"

#include "database/DBUtils.h"
#include "database/IInvalHandler.h"

#include <utility>

namespace {

// One write with the content on both sides of it: fBefore serves undo and abort, fAfter serves
// redo.
struct SlotFieldChange {
    ITBProject* fProject;  // one reference held by the cookie
    ITBRecord* fRecord;    // one reference held by the cookie
    PMString fField;
    PMString fBefore;
    PMString fAfter;
};

// The field is looked up by name each time instead of being kept as a pointer, and a record that
// no longer has it is passed over.
void WriteField(const SlotFieldChange& change, const PMString& content)
{
    if (ITBField* field = change.fRecord->GetFieldByName(change.fField))
        change.fProject->UpdateFieldContent(change.fRecord, field, content);
}

// Owns one project and one record reference for each change and releases them when it dies.
// Copying is forbidden because a copy would release the same references again.
class SlotFieldsInvalCookie : public IInvalCookie {
public:
    SlotFieldsInvalCookie() = default;
    ~SlotFieldsInvalCookie() override
    {
        for (SlotFieldChange& change : fChanges) {
            change.fRecord->Release();
            change.fProject->Release();
        }
    }
    SlotFieldsInvalCookie(const SlotFieldsInvalCookie&) = delete;
    SlotFieldsInvalCookie& operator=(const SlotFieldsInvalCookie&) = delete;

    void Add(ITBProject* project, ITBRecord* record, const PMString& field, const PMString& before,
             const PMString& after)
    {
        project->AddRef();
        record->AddRef();
        fChanges.push_back({project, record, field, before, after});
    }
    bool HasContent() const { return !fChanges.empty(); }
    void RestoreBefore() const
    {
        // Goes backwards because a field may be written more than once. After 1 to 2 and 2 to 3,
        // the reverse order restores 2 and then 1; forward order would end at 2.
        for (auto change = fChanges.rbegin(); change != fChanges.rend(); ++change) WriteField(*change, change->fBefore);
    }

    void Merge(IInvalCookie* later) override
    {
        auto* other = dynamic_cast<SlotFieldsInvalCookie*>(later);
        if (!other) return;
        // The entries move over with their references, without a new AddRef. The other cookie must
        // therefore be cleared, or its destructor would release what this one now owns. Appending
        // keeps the order of writing.
        for (SlotFieldChange& change : other->fChanges) fChanges.push_back(change);
        other->fChanges.clear();
    }
    void InvalBeforeUndo() override {}
    void InvalAfterUndo() override { RestoreBefore(); }
    void InvalBeforeRedo() override {}
    void InvalAfterRedo() override
    {
        // Forward order, the mirror of RestoreBefore, so the last write to a field wins again.
        for (const SlotFieldChange& change : fChanges) WriteField(change, change.fAfter);
    }

private:
    std::vector<SlotFieldChange> fChanges;
};

// Collects the changes of one undo step. The first Add starts the collecting and makes the cookie,
// later ones extend it, and EndCollectingInvals hands it over and makes the handler ready for the
// next step.
class SlotFieldsInvalHandler : public IInvalHandler {
public:
    ~SlotFieldsInvalHandler() override { delete fCookie; }

    // The document's handler, attached at its first use; nil when another sits in its place.
    static SlotFieldsInvalHandler* Get(IDataBase* db)
    {
        if (!db) return nullptr;
        IInvalHandler* attached = DBUtils::GetInvalHandler(db, kTBVersionSlotFieldsInvalHandlerID);
        if (auto* handler = dynamic_cast<SlotFieldsInvalHandler*>(attached)) return handler;
        if (attached) return nullptr;
        auto* handler = new SlotFieldsInvalHandler;
        DBUtils::AttachInvalHandler(db, handler, kTBVersionSlotFieldsInvalHandlerID);
        return handler;
    }

    // Recorded with the step open on the document; not when none is open (nothing to undo).
    void Add(IDataBase* db, ITBProject* project, ITBRecord* record, const PMString& field, const PMString& before,
             const PMString& after)
    {
        if (!fCollecting) {
            fCollecting = DBUtils::StartCollectingInvals(db, this);
            // When collecting can't start, the change goes unrecorded and fCollecting stays false,
            // so the next Add tries again.
            if (!fCollecting) return;
            delete fCookie;
            fCookie = new SlotFieldsInvalCookie;
        }
        fCookie->Add(project, record, field, before, after);
    }

    IInvalCookie* EndCollectingInvals() override
    {
        fCollecting = false;
        // Ownership passes to the caller, and fCookie is nil from here on, so the destructor won't
        // delete a cookie that was given away. An empty cookie is deleted and reported as nil.
        SlotFieldsInvalCookie* cookie = std::exchange(fCookie, nullptr);
        if (cookie && cookie->HasContent()) return cookie;
        delete cookie;
        return nullptr;
    }
    uint32 GetID() const override { return kTBVersionSlotFieldsInvalHandlerID; }
    void BeforeRevert_InvalAll() override {}
    // An aborted sequence takes the document back: the records go back with it.
    void AfterRevert_InvalAll() override
    {
        if (!fCookie) return;
        fCookie->RestoreBefore();
        delete fCookie;
        // The handler may still be collecting, and then Add uses fCookie without making one, so an
        // empty cookie has to take the old one's place.
        fCookie = new SlotFieldsInvalCookie;
    }

private:
    bool fCollecting = false;
    SlotFieldsInvalCookie* fCookie = nullptr;
};

}  // namespace

VersionSlotFieldWrites::~VersionSlotFieldWrites()
{
    // Must run before the loop below, because taking back still uses the records whose references
    // are released there.
    if (!fKept) TakeBack();
    for (Written& write : fWrites) write.fRecord->Release();
}

bool16 VersionSlotFieldWrites::Write(ITBRecord* record, const PMString& fieldName, const PMString& content)
{
    ITBField* field = record && fProject ? record->GetFieldByName(fieldName) : nullptr;
    if (!field) return kFalse;
    // Read before the update, which overwrites it. It is stored only after the project has
    // accepted the new content, so a refused write leaves nothing to take back.
    const PMString before = field->GetContent();
    if (!fProject->UpdateFieldContent(record, field, content)) return kFalse;
    record->AddRef();
    fWrites.push_back({record, fieldName, before});
    if (SlotFieldsInvalHandler* handler = SlotFieldsInvalHandler::Get(fDocument))
        handler->Add(fDocument, fProject, record, fieldName, before, content);
    return kTrue;
}

// Writes straight through the project, not through Write, so taking back adds neither to fWrites
// nor to the undo record.
void VersionSlotFieldWrites::TakeBack()
{
    for (auto write = fWrites.rbegin(); write != fWrites.rend(); ++write)
        if (ITBField* field = write->fRecord->GetFieldByName(write->fField))
            fProject->UpdateFieldContent(write->fRecord, field, write->fBefore);
}
