#pragma once
// The field writes of one slot operation into the versions' data source. The records live
// outside the document, so the writes are kept with the document's open undo step (they are
// taken back by its undo, made again by its redo, and taken back when it is aborted), and
// taken back, last first, when the operation ends without Keep().

#include "ITBProject.h"
#include "ITBRecord.h"

#include "base/PMString.h"

#include <vector>

class IDataBase;

class VersionSlotFieldWrites {
public:
    VersionSlotFieldWrites(ITBProject* project, IDataBase* document) : fProject(project), fDocument(document) {}
    ~VersionSlotFieldWrites();
    VersionSlotFieldWrites(const VersionSlotFieldWrites&) = delete;
    VersionSlotFieldWrites& operator=(const VersionSlotFieldWrites&) = delete;

    // Writes the content into the record's field of that name as the user would; false,
    // nothing written, when the record has no such field or the project refuses.
    bool16 Write(ITBRecord* record, const PMString& fieldName, const PMString& content);
    void Keep() { fKept = true; }

private:
    void TakeBack();

    struct Written {
        ITBRecord* fRecord;
        PMString fField;
        PMString fBefore;
    };
    ITBProject* fProject;
    IDataBase* fDocument;
    std::vector<Written> fWrites;
    bool fKept = false;
};
