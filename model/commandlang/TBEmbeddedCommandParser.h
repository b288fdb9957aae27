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

    // Compiles `text` and executes it for `record`. On success `result` holds the output and
    // true comes back; on a command error `result` is left as it was, the message goes to
    // `error` when given, and false comes back.
    bool16 ParseAndExecuteRecordOnlyCommands(ITBProject* project, ITBRecord* record, const PMString& text,
                                             PMString& result, PMString* error);

    // Whether a command call starts anywhere in `text`.
    static bool16 ContainsEmbeddedFunctions(const PMString& text);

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
};
