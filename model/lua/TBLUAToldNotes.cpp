/*
 * A thread-local pointer names the outermost scope of the run; scopes opened inside it leave the
 * pointer alone, and the static methods record their notes through it.
 */
#include "TBLUAToldNotes.h"

#include "TBUpdateDocumentStats.h"
#include "user/CAlert.h"

namespace {

thread_local TBLUAToldNotes* gToldNotes = nullptr;

void TellFieldsWithoutRecord(const std::set<PMString>& fields)
{
    if (fields.empty()) return;
    PMString text = TBUpdateDocumentStats::FieldsWithoutRecordClause(fields);
    text.SetTranslatable(kFalse);
    CAlert::WarningAlert(text);
}

}  // namespace

TBLUAToldNotes::TBLUAToldNotes() : fOpened(gToldNotes == nullptr)
{
    if (fOpened) gToldNotes = this;
}

TBLUAToldNotes::~TBLUAToldNotes()
{
    if (!fOpened) return;
    // Cleared before the warning, so a note raised while the alert is up already counts as outside
    // every run.
    gToldNotes = nullptr;
    // The run's end: what its updates left in the document without a record, once for the run.
    TellFieldsWithoutRecord(fWithoutRecord);
}

bool TBLUAToldNotes::IsNew(const PMString& note)
{
    // `insert` yields false for a note already held, so asking also records it.
    return !gToldNotes || gToldNotes->fTold.insert(note.GetUTF8String()).second;
}

void TBLUAToldNotes::FieldsWithoutRecord(const std::set<PMString>& fields)
{
    if (!gToldNotes) {
        TellFieldsWithoutRecord(fields);
        return;
    }
    gToldNotes->fWithoutRecord.insert(fields.begin(), fields.end());
}
