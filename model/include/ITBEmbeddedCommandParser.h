#pragma once
// A parser of the field command language as the subsystems before the language hold one:
// made for one task by ITBCommandLanguage, owned by its maker's caller, who deletes it
// through this interface. It carries what the commands share during the task (the project,
// the field being computed, the records of a range, other data sources the commands open).

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBProject;
class ITBRecord;

class ITBEmbeddedCommandParser {
public:
    using StringList = K2Vector<PMString, K2Allocator<PMString>>;

    virtual ~ITBEmbeddedCommandParser() = default;

    // The field whose content is computed; a command error without an error text goes there.
    virtual void SetFieldName(const PMString& name) = 0;
    // Field names read in dependency-collection mode, in order of first use.
    virtual const StringList& GetFieldNamesFound() const = 0;
    virtual void ResetFieldNames() = 0;
    // Names of the other data sources the commands opened, each once, in order of first use.
    virtual const StringList& GetExternalSources() const = 0;
    // The row argument of the last table-string or tabular-value command run; empty when none ran.
    virtual const PMString& GetRowIdentifier() const = 0;

    // Compiles `text` and runs it for `record`. On success `result` holds the output; on a
    // command error `result` keeps what it held, the message goes to `error` when given, else
    // into the record's field being computed with its error mark, and false comes back.
    virtual bool16 ParseAndExecuteRecordOnlyCommands(ITBProject* project, ITBRecord* record, const PMString& text,
                                                     PMString& result, PMString* error) = 0;
    // Runs `text` for every record of the parser's range and stores each result as the custom
    // content of the record's field being computed. On an error the message goes into that
    // field of every record of the range and false comes back.
    virtual bool16 ParseAndExecuteProjectWideCommands(const PMString& text) = 0;
};
