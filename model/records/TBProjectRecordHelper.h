#pragma once
// Resolves a tag's three names (data source, record key, field) to the open project, its
// record and the record's field, and holds one reference on each until it is destroyed.

#include "base/BaseTypes.h"

class ITBField;
class ITBProject;
class ITBRecord;
class PMString;

class TBProjectRecordHelper {
public:
    TBProjectRecordHelper() = default;
    ~TBProjectRecordHelper();
    TBProjectRecordHelper(const TBProjectRecordHelper&) = delete;
    TBProjectRecordHelper& operator=(const TBProjectRecordHelper&) = delete;

    // Looks the open project up by name through the workspace's project manager, the record
    // by key in it and the field by name in the record; with `ignoreWhiteSpace` 1 a field not
    // found is looked for once more ignoring white space. True only when all three were
    // found; what an earlier call held is let go first.
    bool16 Initialise(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
                      int16 ignoreWhiteSpace);

    // Borrowed from the helper; nil until Initialise succeeded.
    ITBProject* GetProject() const { return fProject; }
    ITBRecord* GetRecord() const { return fRecord; }
    ITBField* GetField() const { return fField; }

private:
    void Clear();

    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
};
