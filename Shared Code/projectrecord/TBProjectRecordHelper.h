#pragma once
// Resolves the names of a data source, a record key and a field to the open project, its
// record and the record's field, and holds one reference on each non-nil member until it is
// destroyed. Copies hold references of their own.

#include "base/BaseTypes.h"

class ITBField;
class ITBProject;
class ITBRecord;
class PMString;

class TBProjectRecordHelper {
public:
    TBProjectRecordHelper() = default;
    TBProjectRecordHelper(ITBProject* project, ITBRecord* record, ITBField* field);
    TBProjectRecordHelper(const TBProjectRecordHelper& other);
    explicit TBProjectRecordHelper(const PMString& projectName);
    TBProjectRecordHelper(const PMString& projectName, const PMString& recordKey, int16 retry);
    TBProjectRecordHelper(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
                          int16 retry);
    ~TBProjectRecordHelper();
    TBProjectRecordHelper& operator=(const TBProjectRecordHelper& other);

    // The open project of that name, through the workspace's project manager.
    bool16 Initialise(const PMString& projectName);
    // The project, then the record of that key in it; with `retry` 1 a key not found is
    // looked for once more with surrounding white space left out.
    bool16 Initialise(const PMString& projectName, const PMString& recordKey, int16 retry);
    // The project, the record, then the field of that name (case-insensitive); with `retry`
    // 1 a name not found is looked for once more with surrounding white space left out.
    // True only when all three were found; what was found before a failure stays held.
    // Whatever the helper held before is let go first.
    bool16 Initialise(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
                      int16 retry);

    // Borrowed from the helper; nil when not found.
    ITBProject* GetProject() const { return fProject; }
    ITBRecord* GetRecord() const { return fRecord; }
    ITBField* GetField() const { return fField; }

private:
    void Clear();
    void Hold(ITBProject* project, ITBRecord* record, ITBField* field);
    bool16 FindProject(const PMString& projectName);
    bool16 FindRecord(const PMString& recordKey, int16 retry);
    bool16 FindField(const PMString& fieldName, int16 retry);

    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
};
