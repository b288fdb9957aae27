#pragma once
// The library-status changes of one undo step: which records got which flags, in order, and
// the project they belong to. Records' flags live in memory, outside every database, so undo
// and redo restore them here and save the project again.

#include "ITBRecord.h"
#include "base/K2Vector.h"
#include "base/UID.h"
#include "database/IInvalHandler.h"

struct TBRecordsLibraryStatusChange {
    UIDRef fProject;
    ITBRecord* fRecord;  // one reference held by the cookie
    int16 fOldFlags;
    int16 fNewFlags;
};

class TBRecordsLibraryStatusInvalCookie : public IInvalCookie {
public:
    TBRecordsLibraryStatusInvalCookie() = default;
    ~TBRecordsLibraryStatusInvalCookie() override;
    TBRecordsLibraryStatusInvalCookie(const TBRecordsLibraryStatusInvalCookie&) = delete;
    TBRecordsLibraryStatusInvalCookie& operator=(const TBRecordsLibraryStatusInvalCookie&) = delete;

    // Takes a reference on the record.
    void Add(const UIDRef& project, ITBRecord* record, int16 oldFlags, int16 newFlags);
    bool16 HasContent() const { return !fChanges.empty(); }
    // Puts every record back to the flags it had before the changes, last change first.
    void RestoreOldFlags() const;

    void Merge(IInvalCookie* later) override;
    void InvalBeforeUndo() override {}
    void InvalAfterUndo() override;
    void InvalBeforeRedo() override {}
    void InvalAfterRedo() override;

private:
    // Redraws the panels and saves every project the changes concern, once each.
    void SaveProjects() const;

    K2Vector<TBRecordsLibraryStatusChange> fChanges;
};
