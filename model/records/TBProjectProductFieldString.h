#pragma once
// A reference to one field of one record of a data source, by names, with the command of a
// dynamic cell when it names a cell of a tabular field. Its text form puts "§" before each
// of the four texts.

#include "base/PMString.h"

class TBProjectProductFieldString {
public:
    TBProjectProductFieldString() = default;
    TBProjectProductFieldString(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
                                const PMString& command = PMString())
        : fProjectName(projectName), fRecordKey(recordKey), fFieldName(fieldName), fCommand(command)
    {
    }

    const PMString& GetProjectName() const { return fProjectName; }
    const PMString& GetRecordKey() const { return fRecordKey; }
    const PMString& GetFieldName() const { return fFieldName; }
    const PMString& GetCommand() const { return fCommand; }

    // Writing (`write` non-zero) appends "§" and each of the four texts to `text`, nothing
    // escaped. Reading splits `text` at every "§" and takes the first four parts; with
    // fewer than four it changes nothing and answers false. A holder that appended the
    // form to a text of its own hands the reader only what follows its first "§".
    int16 SerializeDeSerializeString(PMString& text, int16 write);

private:
    PMString fProjectName;
    PMString fRecordKey;
    PMString fFieldName;
    PMString fCommand;
};
