#pragma once
// The parser of the field command language: compiles a text holding command calls such as
// SUBSTR(Description,3,4) into a command sequence and runs it for one record, or for a
// custom field over a range of records with every result written into the records' field.
//
// A plain object made per task. It carries what the command handlers share during the task:
// the project, the field being computed, the record range, grouped record lists and other
// data sources opened by cross-references. Handlers raise TBError; the entry points turn it
// into the caller's error text or the field's error content.

#include "ITBEmbeddedCommandParser.h"
#include "TBCommandAndParams.h"
#include "TBCommandSequence.h"
#include "TBRecordListCache.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class IGraphicsPort;
class ITBField;
class ITBProject;
class ITBRecord;
class TBError;
class TBOutsideDataState;
namespace InDesign {
class TextRange;
}

class TBEmbeddedCommandParser final : public ITBEmbeddedCommandParser {
public:
    using StringList = ITBEmbeddedCommandParser::StringList;
    using RecordIterator = ITBRecord* const*;

    TBEmbeddedCommandParser();
    explicit TBEmbeddedCommandParser(ITBProject* project);
    // A parser whose current field is `fieldName`.
    explicit TBEmbeddedCommandParser(const PMString& fieldName);
    // A parser for `project` (nil accepted) over the records [begin, end); with
    // `collectDependencies` set it only learns which fields the texts read.
    TBEmbeddedCommandParser(ITBProject* project, RecordIterator begin, RecordIterator end, const PMString& fieldName,
                            int16 collectDependencies);
    // The same over all records of the project's record list, when it has one.
    TBEmbeddedCommandParser(ITBProject* project, const PMString& fieldName, int16 collectDependencies);
    TBEmbeddedCommandParser(ITBProject* project, const PMString& fieldName, IGraphicsPort* port, const PMRect& bounds);
    ~TBEmbeddedCommandParser() override;
    TBEmbeddedCommandParser(const TBEmbeddedCommandParser&) = delete;
    TBEmbeddedCommandParser& operator=(const TBEmbeddedCommandParser&) = delete;

    // The field whose content is computed; a command error without an error text goes there.
    void SetFieldName(const PMString& name) override { fFieldName = name; }
    const PMString& GetFieldName() const { return fFieldName; }
    // The text of the placed field, for commands that act on it (borrowed).
    void SetTextRange(InDesign::TextRange* range) { fTextRange = range; }
    InDesign::TextRange* GetTextRange() const { return fTextRange; }
    // The row argument of the last table-string or tabular-value command run; empty when none ran.
    const PMString& GetRowIdentifier() const override { return fRowIdentifier; }
    PMString& GetFirstCellID() { return fRowIdentifier; }

    // Field names read in dependency-collection mode, in order of first use.
    const StringList& GetFieldNamesFound() const override { return fFieldNamesFound; }
    void ResetFieldNames() override { fFieldNamesFound.clear(); }
    // In dependency-collection mode appends the name unless it is there already.
    void AddFieldToDependencyList(const PMString& name);
    bool IsCollectingDependencies() const { return fDependencyCollection != 0; }

    // Compiles `text` and runs it for `record`. On success `result` holds the output; on a
    // command error `result` keeps what it held, the message goes to `error` when given, else
    // into the record's field being computed with its error mark, and false comes back.
    bool16 ParseAndExecuteRecordOnlyCommands(ITBProject* project, ITBRecord* record, const PMString& text,
                                             PMString& result, PMString* error) override;
    // Runs `text` for every record of the range and stores each result as the custom content
    // of the record's field being computed; group commands see all records. On an error the
    // message goes into that field of every record of the range and false comes back.
    bool16 ParseAndExecuteProjectWideCommands(const PMString& text) override;

    // Whether a command call starts anywhere in `text`.
    static bool16 ContainsEmbeddedFunctions(const PMString& text);
    // Whether `text` calls a command that cannot run while the host starts. Only the first
    // occurrence of each name counts.
    static bool16 ContainsCommandsThatCantBeExecutedAtStartup(const PMString& text);
    // The number of the command whose call starts at `position` of `text`; 0 when none does.
    static int32 CommandCallAt(const PMString& text, int32 position);
    // The listable commands for a kind of use (0 data source, 1 document; other kinds all).
    static void GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                         StringList& examples, int16 kind);

    // Compilation and execution, for the entry points and the tests that pin the grammar.
    void Compile(const PMString& text, TBCommandSequence& sequence);
    void Execute(ITBRecord* record, TBCommandSequence& sequence);

    // Services of the command handlers.
    ITBProject* GetProject() const { return fProject; }
    RecordIterator RecordsBegin() const { return fRecordsBegin; }
    RecordIterator RecordsEnd() const { return fRecordsEnd; }
    // The field of the record by name (recorded in dependency-collection mode), or nil.
    ITBField* GetFieldByName(ITBProject* project, ITBRecord* record, const PMString& name);
    ITBField* GetFieldByName_NoLog(ITBProject* project, ITBRecord* record, const PMString& name);
    // The index of the field through the project's definitions, else the record's own look-up.
    int32 GetFieldIndexByName_NoLog(ITBProject* project, ITBRecord* record, const PMString& name);
    // The index through the project's definitions' fast index; -1 without a project.
    int32 GetFieldIndexByName_NoLog(const PMString& name) const;
    // Grouped record lists of this parser's run.
    TBRecordListCache& GetRecordListCache() { return fRecordListCache; }
    // Another data source by name, opened once and kept while the commands keep naming it
    // (borrowed); the data-source-not-found error when the workspace does not hold it, nil
    // without a workspace or project manager.
    ITBProject* CacheDataSource(const PMString& name);
    // The same data source for callers that keep it: one reference added for the caller; an
    // internal error without a workspace, project manager or field definition list.
    ITBProject* QueryExternalDataSource(const PMString& name);
    // Names of the other data sources the commands opened, each once, in order of first use.
    const StringList& GetExternalSources() const override { return fExternalSourceNames; }
    // Adds a data source another module read on the commands' behalf, once.
    void AddExternalSource(const PMString& name);
    // What the commands reaching outside the record keep while the parser lives: folder
    // listings, stylesheets, the relational module, the script engine, scratch documents.
    TBOutsideDataState& GetOutsideData();
    // Whether records the last synchronisation marked deleted still take part in range runs
    // (the setting "ProcessCustomFieldsOfDeleted", read once per process).
    static bool ProcessesDeletedRecords();
    // Set when a field looked up by name is a place-holder; cleared before each record of a
    // range run.
    int16 GetPlaceHolderMark() const { return fPlaceHolderMark; }
    void SetPlaceHolderMark(int16 mark) { fPlaceHolderMark = mark; }
    // Stores `result` in the pending copy of `command` in the record's compiled text of the
    // current range run; nothing outside a range run.
    void SetFunctionResult(ITBRecord* record, const TBCommandAndParams& command, const PMString& result);
    // The same for each record of `first` to `end`.
    void SetFunctionResultOnAll(RecordIterator first, RecordIterator end, const TBCommandAndParams& command,
                                const PMString& result);

    // The field names the FIELDSTR calls of `text` read, nested ones too, in source order and
    // repeated as often as they are called; other commands add nothing. Encrypted portions
    // are decrypted first. 1 when the text could not be compiled (names found before the
    // failure stay), else 0.
    int32 FindFields(const PMString& text, StringList& names);
    void FindFields(const TBCommandSequence& sequence, StringList& names);
    // The indexes of the project's fields whose whole name matches a pattern of [first, last),
    // pattern by pattern in field order; a field two patterns match comes twice, a pattern
    // that does not compile chooses nothing.
    K2Vector<int32> GetMatchingFieldIndexes(const PMString* first, const PMString* last) const;
    // Appends the non-empty items of `text` split at `delimiter` (stripped of white space at
    // both ends when `strip` is set); answers the new length of `out`.
    int32 DelimitedStringToK2Vector(const PMString& text, const PMString& delimiter, StringList& out,
                                    bool16 strip) const;
    // The candidate fields of the nth-populated-field commands, chosen before they group.
    const K2Vector<int32>& GetFieldIndexes() const { return fFieldIndexes; }
    void SetFieldIndexes(K2Vector<int32> indexes) { fFieldIndexes = std::move(indexes); }
    // Writes the reference of the commands users can call into the workspace's reports
    // folder as "Commands.xml" and opens it.
    static void ReportCommands();

private:
    struct Cursor;
    // One entry per record of a range run, sorted by record. A record's copy of the compiled
    // text is made when a group command stores a result in it or when the record's turn
    // comes, and goes once its field is written: a run over many records then holds only
    // the copies that group results are waiting in.
    struct RecordCommands {
        ITBRecord* fRecord = nullptr;
        std::unique_ptr<TBCommandSequence> fSequence;
        bool fDone = false;
        // Where the whole text is one call whose result came before the record's turn: that
        // result's place in fTextResults plus one, and no copy is made; 0 otherwise.
        uint32 fTextResult = 0;
    };
    using RecordCommandMap = std::vector<RecordCommands>;
    // What one run of a group command gave each record of a range run (by the record's place
    // in the map), kept under the command and its evaluated parameters. A call whose
    // parameters hold a command (CHAR(13)) cannot find its result waiting in the other
    // records' copies, which still hold the unevaluated parameter: without this, every
    // record would run the group command over all records again.
    // A group's records take one result, given to each in turn: it is kept once.
    struct GroupRunResults {
        std::u16string fKey;
        std::vector<PMString> fDistinct;
        std::vector<uint32> fResultOf;  // per record, 1 + its result's place in fDistinct; 0: none given
    };

    void HoldProject(ITBProject* project);
    void SetUp();
    void UseAllRecordsOfProject();

    int32 StartsWithCommand(Cursor& cursor) const;
    void CompileCommand(int32 number, Cursor& cursor, TBCommandAndParams& element, int32 depth);
    bool GetNextParameter(Cursor& cursor, PMString& part) const;
    PMString GetNextLiteral(Cursor& cursor) const;
    TBCommandAndParams LiteralPart(char letter, const PMString& part) const;

    void ExecuteNEW(ITBRecord* record, TBCommandSequence& sequence);
    void ExecuteNEW(ITBRecord* record, TBCommandAndParams& element);
    void ExecuteNEWIF(ITBRecord* record, TBCommandAndParams& element);
    void ExecuteCollectingDependencies(ITBRecord* record, TBCommandSequence& sequence);
    void CallCommand(ITBRecord* record, TBCommandAndParams& element);
    void CallGroupCommand(ITBRecord* record, TBCommandAndParams& element, const StringList& texts, int32 number);
    int32 RangeIndexOf(ITBRecord* record);
    // RangeIndexOf of a record a command runs for: mostly the record whose turn it is, whose
    // place is known without looking at the table.
    int32 RangeIndexOfRunning(ITBRecord* record) { return RangeIndexAt(record, fTurnIndex); }
    // RangeIndexOf by a search of the map, without the table of places.
    int32 SearchedRangeIndexOf(const ITBRecord* record) const;
    // RangeIndexOf, looked for at `expected` in the map first.
    int32 RangeIndexAt(ITBRecord* record, size_t expected);
    // SetFunctionResult for the record at `index` of the map (none for -1).
    void SetFunctionResultAt(int32 index, const TBCommandAndParams& command, const PMString& result);
    void HandleFieldDependency(TBCommandAndParams& element, const StringList& texts);

    void BuildRecordCommandSequenceMap(const TBCommandSequence& sequence);
    TBCommandSequence& SequenceOf(RecordCommands& entry);
    enum class NewCopy { kStored, kNothingToStore, kFullCopyNeeded };
    NewCopy StoreInNewCopy(RecordCommands& entry, const TBCommandAndParams& command, const PMString& result);
    void ProcessRecordCommandList(RecordCommandMap& map);
    // Asks for what the turns of the records some places after `at` will read of them.
    static void FetchFieldsAhead(const RecordCommandMap& map, size_t at, int32 fieldIndex);
    void WriteErrorIntoField(ITBRecord* record, const PMString& message);
    // The error that stands for a command that asked for more memory than there is.
    TBError OutOfMemory() const;

    InDesign::TextRange* fTextRange = nullptr;
    IGraphicsPort* fGraphicsPort = nullptr;
    PMRect fBounds;
    TBRecordListCache fRecordListCache{*this};
    ITBProject* fProject = nullptr;  // one reference held
    PMString fFieldName;
    ITBProject* fExternalProject = nullptr;  // one reference held
    PMString fExternalProjectName;
    StringList fExternalSourceNames;
    RecordCommandMap fRecordCommandMap;
    // Each record's place in the map, by its address, in a table of twice the map's size: a
    // group command asks for every record of its group, and searching a large map for each
    // would wait for memory at every level of the search.
    std::vector<std::pair<const ITBRecord*, int32>> fRangePlaces;  // empty until the run needs it
    uint32 fRangeSearches = 0;  // records looked up in the map while the table is empty
    void BuildRangePlaces();
    void ForgetRangePlaces();
    TBCommandSequence fRangeSequence;  // the compiled text every record's copy starts from
    std::vector<PMString> fTextResults;  // of this range run, a result given to many records once
    bool fRangeRunning = false;
    size_t fTurnIndex = static_cast<size_t>(-1);  // the map's place whose turn it is, while one is
    // Group runs met a second time are kept, the last few only: a parameter that differs
    // per record would otherwise keep a result list per record.
    std::unordered_set<std::u16string> fGroupRunsSeen;
    std::deque<GroupRunResults> fGroupRuns;
    GroupRunResults* fCollectingGroupRun = nullptr;
    const TBCommandAndParams* fCollectingCommand = nullptr;  // the key its handler stores under
    RecordIterator fRecordsBegin = nullptr;
    RecordIterator fRecordsEnd = nullptr;
    int16 fDependencyCollection = 0;
    StringList fFieldNamesFound;
    PMString fRowIdentifier;
    // Field indexes found by name: a text reads a few fields for every record of a run.
    struct FoundFieldIndex {
        ITBProject* fProject;
        PMString fName;
        int32 fIndex;
    };
    std::vector<FoundFieldIndex> fFoundFieldIndexes;
    // Projects whose definitions' name index this parser built: a name the index misses is
    // looked up again after building it once, so that a run never depends on whether some
    // earlier run happened to build it.
    std::vector<const ITBProject*> fPreparedProjects;
    void PrepareFieldNames(ITBProject* project);
    int16 fPlaceHolderMark = 0;
    std::unique_ptr<TBOutsideDataState> fOutsideData;
    K2Vector<int32> fFieldIndexes;
};
