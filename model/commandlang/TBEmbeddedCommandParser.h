#pragma once
// The parser of the field command language: compiles a text holding command calls such as
// SUBSTR(Description,3,4) and executes it for one record. A plain object; every entry point
// that needs one builds its own, so nothing passes from one run to the next.
//
// The command table holds so far only the text commands listed in the .cpp; a call of a
// listed command without a handler yet fails with a message naming it.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"

class IGraphicsPort;
class ITBProject;
class ITBRecord;
namespace Selection {
class TextRange;
}

class TBEmbeddedCommandParser {
public:
    using StringList = K2Vector<PMString, K2Allocator<PMString>>;

    TBEmbeddedCommandParser();
    explicit TBEmbeddedCommandParser(ITBProject* project);
    // A parser whose current field is `fieldName`.
    explicit TBEmbeddedCommandParser(const PMString& fieldName);
    // A parser for `project` (nil accepted). When the project has a record list, its field
    // definition list's fast name index is prepared for the lookups of the run.
    TBEmbeddedCommandParser(ITBProject* project, const PMString& fieldName, int16 flag);
    TBEmbeddedCommandParser(ITBProject* project, const PMString& fieldName, IGraphicsPort* port,
                            const PMRect& bounds);
    ~TBEmbeddedCommandParser();
    TBEmbeddedCommandParser(const TBEmbeddedCommandParser&) = delete;
    TBEmbeddedCommandParser& operator=(const TBEmbeddedCommandParser&) = delete;

    // The field the commands belong to; a command error without an error text is meant for it.
    void SetFieldName(const PMString& name) { fFieldName = name; }
    const PMString& GetFieldName() const { return fFieldName; }
    // The text of the placed field, for commands that act on it (borrowed).
    void SetTextRange(Selection::TextRange* range) { fTextRange = range; }
    // The row argument of the last table-string or tabular-value command run; empty when none ran.
    const PMString& GetRowIdentifier() const { return fRowIdentifier; }
    // The same, as the field content context reads it: TABLESTR's first argument and
    // TABULARVALUE's second.
    PMString& GetFirstCellID() { return fRowIdentifier; }

    // The field names the texts given to ParseAndExecuteProjectWideCommands referred to,
    // as written, since the last reset.
    const StringList& GetFieldNamesFound() const { return fFieldNamesFound; }
    void ResetFieldNames() { fFieldNamesFound.clear(); }
    // The index of the field in the project's definitions through their fast name index
    // (prepared by the project constructor); -1 without a project or definitions.
    int32 GetFieldIndexByName_NoLog(const PMString& name) const;

    // Compiles `text` and executes it for `record`. On success `result` holds the output and
    // true comes back; on a command error `result` is left as it was, the message goes to
    // `error` when given, and false comes back.
    bool16 ParseAndExecuteRecordOnlyCommands(ITBProject* project, ITBRecord* record, const PMString& text,
                                             PMString& result, PMString* error);

    // Compiles `text` as field commands, collecting every field name it refers to, and runs
    // the commands that act on the whole project. False on a command error; the names found
    // up to the error stay collected.
    bool16 ParseAndExecuteProjectWideCommands(const PMString& text);

    // Whether a command call starts anywhere in `text`.
    static bool16 ContainsEmbeddedFunctions(const PMString& text);
    // Whether `text` calls a command that needs the host's documents or scripting and so
    // cannot run while the host starts. Only the first occurrence of each name counts.
    static bool16 ContainsCommandsThatCantBeExecutedAtStartup(const PMString& text);
    // The number of the command whose call (name, optional white space, "(") starts at
    // `position` of `text`, the longest name winning; 0 when none does.
    static int32 CommandCallAt(const PMString& text, int32 position);

    // The listable commands for a kind of use (0 data source, 1 document; other kinds all),
    // sorted by name, with their descriptions, parameter texts and examples.
    static void GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                         StringList& examples, int16 kind);

private:
    void HoldProject(ITBProject* project);

    ITBProject* fProject = nullptr;  // one reference held
    PMString fFieldName;
    Selection::TextRange* fTextRange = nullptr;
    IGraphicsPort* fPort = nullptr;
    PMRect fBounds;
    PMString fRowIdentifier;
    StringList fFieldNamesFound;
};
