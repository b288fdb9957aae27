#pragma once
// A reference to one field of one record of a data source, by names, with an optional
// command.

#include "base/PMString.h"

class TBProjectProductFieldString {
public:
    TBProjectProductFieldString() = default;
    TBProjectProductFieldString(const PMString& projectName, const PMString& recordKey, const PMString& fieldName)
        : fProjectName(projectName), fRecordKey(recordKey), fFieldName(fieldName)
    {
    }

    const PMString& GetProjectName() const { return fProjectName; }
    const PMString& GetRecordKey() const { return fRecordKey; }
    const PMString& GetFieldName() const { return fFieldName; }
    const PMString& GetCommand() const { return fCommand; }

private:
    PMString fProjectName;
    PMString fRecordKey;
    PMString fFieldName;
    PMString fCommand;
};
