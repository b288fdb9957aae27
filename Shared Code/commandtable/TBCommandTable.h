#pragma once
// The static table of the field command language's commands: name, parameter pattern,
// number, the texts the command listing shows and four flags. The one source of command
// names and numbers; compiled into both plug-ins, and read without the language itself by
// the subsystems that only ask whether a text calls commands.
//
// Parameter patterns: one letter per parameter ("F" field name, "I" non-negative integer,
// "i" integer, "C" any text), optionally ended by "*" (the last letter one or more times)
// or "+" (zero or more times).

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <string_view>

// Listing contexts of a command.
constexpr int32 kTBSourceContext = 0;
constexpr int32 kTBDocumentContext = 1;
constexpr int32 kTBBothContexts = 2;

struct TBCommandTableEntry {
    int32 fContext;
    int16 fListed;
    int16 fUsesExternalData;
    int16 fCanExecuteDuringStartup;
    const char* fName;
    const char* fParameterPattern;  // null only in the end row
    int32 fCommandNumber;           // 1 to kTBCommandCount; -1 in the end row
    const char* fDescription;
    const char* fParameters;
    const char* fExample;
};

constexpr int32 kTBCommandCount = 161;

// Row N-1 is command N; an end row with a null pattern follows the last command.
extern const TBCommandTableEntry gCommandTable[kTBCommandCount + 1];

// The truth texts every boolean command answers and compares against.
extern const PMString kTBTrue;
extern const PMString kTBFalse;
// A group path that stands for the whole record list, sorted, without groups.
extern const PMString kTBQuickSortGroupPath;

class TBCommandTable {
public:
    using StringList = K2Vector<PMString>;

    TBCommandTable() = delete;

    // The row of a command number, or nil outside 1 to kTBCommandCount.
    static const TBCommandTableEntry* GetEntry(int32 number);
    // The name of the command, or the empty text when no row has that number.
    static PMString GetCommandName(int32 number);
    // Whether the command may run while the host starts; 1 when no row has that number.
    static int16 CanExecuteDuringStartup(int32 number);
    static int32 GetMinimumNumberOfParameters(std::string_view pattern);
    static int32 GetMaximumNumberOfParameters(std::string_view pattern);

    // The number of the command whose name is followed, in `text` from `position`, by
    // optional white space and "(": the compiler's tab, line feed, carriage return and
    // space, or with `anyWhiteSpace` every Unicode white space. The end of the name (just
    // before the white space) goes to `nameEnd`. 0 when no call starts there.
    static int32 CommandAt(const std::u16string& text, size_t position, bool anyWhiteSpace, size_t* nameEnd = nullptr);
    // Whether a command call (any Unicode white space before its "(") starts anywhere in `text`.
    static bool16 ContainsEmbeddedFunctions(const PMString& text);
    // Whether `text` calls a command that cannot run while the host starts. Only the first
    // occurrence of each name counts.
    static bool16 ContainsCommandsThatCantBeExecutedAtStartup(const PMString& text);

    // The name index's ordering: whether `name` sorts before the command text at `text`
    // (to its end), a name followed by white space and "(" never sorting before it.
    static bool NameSortsBefore(std::u16string_view name, std::u16string_view text);

    // The listed commands for a context (0 data source, 1 document, other values all),
    // sorted by name, with their descriptions, parameter texts (lower-cased, truth words
    // kept in capitals) and examples, in four parallel lists.
    static void GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                         StringList& examples, int16 context);
};
