#include "TBEmbeddedCommandParser.h"

#include "TBCommandHandlers.h"
#include "TBCommandTable.h"
#include "TBNumberCommands.h"
#include "TBOutsideDataState.h"

#include "TBComboCustomField.h"
#include "TBTextConversions.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPrefetch.h"
#include "TBRadixSort.h"
#include "TBRecordNumbers.h"
#include "TBRefCountedPtr.h"
#include "TBScratch.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <new>
#include <utility>

namespace {

constexpr int32 kFieldStrCommand = 4;
constexpr int32 kDependsOnCommand = 81;
constexpr int32 kIfCommand = 12;

// Compiling and running recurse along nested calls; texts come from a data source's
// settings, so their depth is bounded before the stack is.
constexpr int32 kMaxCallDepth = 256;

bool IsWhiteSpace(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

bool IsQuote(char16_t c)
{
    return c == u'\'' || c == u'\u2018' || c == u'\u2019';
}

[[noreturn]] void Raise(ErrorCode code, const PMString& parameter)
{
    throw TBError(code, parameter);
}

bool InDesignIsRunning()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return false;
    InterfacePtr<IApplication> application(session->QueryApplication());
    return application && application->GetApplicationState() == IApplication::kRunning;
}

// Read once per process: changing the setting takes effect when the plug-in loads again.
int16 gDeletedRecordsProcessCustomFields = 0;

void ReadDeletedRecordsSetting()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
        bool16 value = kFalse;
        if (store && store->GetKeyValueAsBool(PMString("ProcessCustomFieldsOfDeleted"), value,
                                              PMString("Tabrova")))
            gDeletedRecordsProcessCustomFields = value ? 1 : 0;
    });
}

// `RANDOM` draws from the process's generator; seeding it again for every parser would make
// two parsers made within one second repeat each other's numbers.
void SeedRandomOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });
}

}  // namespace

// The text being compiled and the position reached in it.
struct TBEmbeddedCommandParser::Cursor {
    const std::u16string& fText;
    size_t fAt = 0;

    bool AtEnd() const { return fAt >= fText.size(); }
    char16_t Next() const { return fText[fAt]; }
    void StripWhiteSpace()
    {
        while (fAt < fText.size() && IsWhiteSpace(fText[fAt])) ++fAt;
    }
    PMString Rest() const { return PMString(std::u16string_view(fText).substr(fAt)); }
};

TBEmbeddedCommandParser::TBEmbeddedCommandParser()
{
    SetUp();
}

TBEmbeddedCommandParser::TBEmbeddedCommandParser(ITBProject* project)
{
    SetUp();
    HoldProject(project);
}

TBEmbeddedCommandParser::TBEmbeddedCommandParser(const PMString& fieldName) : fFieldName(fieldName)
{
    SetUp();
}

TBEmbeddedCommandParser::TBEmbeddedCommandParser(ITBProject* project, RecordIterator begin, RecordIterator end,
                                                 const PMString& fieldName, int16 collectDependencies)
    : fFieldName(fieldName), fRecordsBegin(begin), fRecordsEnd(end), fDependencyCollection(collectDependencies ? 1 : 0)
{
    SetUp();
    HoldProject(project);
    if (!project) return;
    PrepareFieldNames(project);
}

TBEmbeddedCommandParser::TBEmbeddedCommandParser(ITBProject* project, const PMString& fieldName,
                                                 int16 collectDependencies)
    : fFieldName(fieldName), fDependencyCollection(collectDependencies ? 1 : 0)
{
    SetUp();
    HoldProject(project);
    UseAllRecordsOfProject();
}

TBEmbeddedCommandParser::TBEmbeddedCommandParser(ITBProject* project, const PMString& fieldName,
                                                 IGraphicsPort* port, const PMRect& bounds)
    : fGraphicsPort(port), fBounds(bounds), fFieldName(fieldName)
{
    SetUp();
    HoldProject(project);
    UseAllRecordsOfProject();
}

TBEmbeddedCommandParser::~TBEmbeddedCommandParser()
{
    // Scratch documents close and the script engine goes before the project is let go.
    fOutsideData.reset();
    HoldProject(nullptr);
    if (fExternalProject) fExternalProject->Release();
}

ITBProject* TBEmbeddedCommandParser::CacheDataSource(const PMString& name)
{
    if (fExternalProject && fExternalProjectName == name) return fExternalProject;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return nullptr;
    ITBProject* project = manager->QueryProjectByName(name, kTrue);
    if (!project) throw TBError(kTBDataSourceNotFoundErr, name);
    if (fExternalProject) fExternalProject->Release();
    fExternalProject = project;
    fExternalProjectName = name;
    AddExternalSource(name);
    PrepareFieldNames(project);
    return project;
}

void TBEmbeddedCommandParser::AddExternalSource(const PMString& name)
{
    if (std::find(fExternalSourceNames.begin(), fExternalSourceNames.end(), name) == fExternalSourceNames.end())
        fExternalSourceNames.push_back(name);
}

TBOutsideDataState& TBEmbeddedCommandParser::GetOutsideData()
{
    if (!fOutsideData) fOutsideData = std::make_unique<TBOutsideDataState>(*this);
    return *fOutsideData;
}

ITBProject* TBEmbeddedCommandParser::QueryExternalDataSource(const PMString& name)
{
    ITBProject* project = CacheDataSource(name);
    if (!project) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) throw TBError(__FILE__, __LINE__);
    project->AddRef();
    return project;
}

bool TBEmbeddedCommandParser::ProcessesDeletedRecords()
{
    return gDeletedRecordsProcessCustomFields != 0;
}

void TBEmbeddedCommandParser::SetUp()
{
    ReadDeletedRecordsSetting();
    SeedRandomOnce();
}

void TBEmbeddedCommandParser::UseAllRecordsOfProject()
{
    if (!fProject) return;
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    if (!records) return;
    fRecordsBegin = records->begin();
    fRecordsEnd = records->end();
    // A project without records is still being set up; its definitions may change before
    // anything is looked up, so the index is left for a later parser to build.
    PrepareFieldNames(fProject);
}

void TBEmbeddedCommandParser::PrepareFieldNames(ITBProject* project)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return;
    definitions->PrepareForFastAccess();
    if (std::find(fPreparedProjects.begin(), fPreparedProjects.end(), project) == fPreparedProjects.end())
        fPreparedProjects.push_back(project);
}

void TBEmbeddedCommandParser::HoldProject(ITBProject* project)
{
    if (project == fProject) return;
    if (project) project->AddRef();
    if (fProject) fProject->Release();
    fProject = project;
}

void TBEmbeddedCommandParser::AddFieldToDependencyList(const PMString& name)
{
    if (!fDependencyCollection) return;
    if (std::find(fFieldNamesFound.begin(), fFieldNamesFound.end(), name) != fFieldNamesFound.end()) return;
    fFieldNamesFound.push_back(name);
}

// ---- Compilation -------------------------------------------------------------------------

int32 TBEmbeddedCommandParser::StartsWithCommand(Cursor& cursor) const
{
    size_t nameEnd = 0;
    const int32 number = TBCommandTable::CommandAt(cursor.fText, cursor.fAt, false, &nameEnd);
    if (number == 0) return 0;
    cursor.fAt = nameEnd;
    cursor.StripWhiteSpace();
    return number;
}

void TBEmbeddedCommandParser::Compile(const PMString& text, TBCommandSequence& sequence)
{
    Cursor cursor{text.Units()};
    std::u16string pending;
    while (!cursor.AtEnd()) {
        const int32 number = StartsWithCommand(cursor);
        if (number == 0) {
            pending.push_back(cursor.Next());
            ++cursor.fAt;
            continue;
        }
        if (!pending.empty()) sequence.Append(TBCommandAndParams(0, PMString(pending)));
        pending.clear();
        TBCommandAndParams call(number, PMString());
        CompileCommand(number, cursor, call, 1);
        sequence.Append(std::move(call));
    }
    if (!pending.empty()) sequence.Append(TBCommandAndParams(0, PMString(pending)));
}

void TBEmbeddedCommandParser::CompileCommand(int32 number, Cursor& cursor, TBCommandAndParams& element, int32 depth)
{
    const TBCommandTableEntry& row = *TBCommandTable::GetEntry(number);
    const PMString name(row.fName);
    if (depth > kMaxCallDepth) Raise(kTBCmdNestedTooDeeplyErr, name);
    if (!row.fCanExecuteDuringStartup && !InDesignIsRunning()) Raise(kTBCmdNotDuringStartupErr, name);
    cursor.StripWhiteSpace();
    if (cursor.AtEnd() || cursor.Next() != u'(') Raise(kTBCmdOpenParenthesisErr, name);
    ++cursor.fAt;

    const std::string_view pattern(row.fParameterPattern);
    const int32 minimum = TBCommandTable::GetMinimumNumberOfParameters(pattern);
    const int32 maximum = TBCommandTable::GetMaximumNumberOfParameters(pattern);
    if (pattern.empty()) {
        cursor.StripWhiteSpace();
        if (cursor.AtEnd() || cursor.Next() != u')') Raise(kTBCmdTooManyParametersErr, name);
        ++cursor.fAt;
        return;
    }
    size_t p = 0;
    for (;;) {
        cursor.StripWhiteSpace();
        TBCommandSequence parameter;
        bool adding = true;
        char letter = 0;
        if (p < pattern.size()) letter = (pattern[p] == '*' || pattern[p] == '+') ? pattern[p - 1] : pattern[p];
        for (;;) {
            const int32 inner = StartsWithCommand(cursor);
            if (inner != 0) {
                TBCommandAndParams call(inner, PMString());
                CompileCommand(inner, cursor, call, depth + 1);
                if (inner == kDependsOnCommand) {
                    StringList texts;
                    call.ToParamsList(nullptr, texts);
                    HandleFieldDependency(call, texts);
                    adding = false;
                } else {
                    parameter.Append(std::move(call));
                }
                letter = 'C';
            } else {
                PMString part;
                const bool hasPart = GetNextParameter(cursor, part);
                if (letter && hasPart) parameter.Append(LiteralPart(letter, part));
                if (letter && !hasPart) {
                    if (minimum > 0) Raise(kTBCmdTooFewParametersErr, name);
                    adding = false;
                }
                if (!letter && !hasPart) Raise(kTBCmdTooManyParametersErr, name);
            }
            cursor.StripWhiteSpace();
            // A text that ends inside the list would otherwise read empty parts for ever.
            if (cursor.AtEnd()) Raise(kTBCmdTooFewParametersErr, name);
            if (cursor.Next() == u',' || cursor.Next() == u')') break;
        }
        if (adding) element.AddParam(parameter);
        const char16_t next = cursor.Next();
        ++cursor.fAt;
        if (next == u')') break;
        if (p < pattern.size() && pattern[p] != '*' && pattern[p] != '+') ++p;
    }
    const int32 count = element.GetParamCount();
    if (count > maximum) Raise(kTBCmdTooManyParametersErr, name);
    if (count < minimum) Raise(kTBCmdTooFewParametersErr, name);
}

bool TBEmbeddedCommandParser::GetNextParameter(Cursor& cursor, PMString& part) const
{
    if (cursor.AtEnd() || cursor.Next() == u')') return false;
    if (IsQuote(cursor.Next())) {
        ++cursor.fAt;
        part = GetNextLiteral(cursor);
        return true;
    }
    const size_t end = cursor.fText.find_first_of(u",)", cursor.fAt);
    if (end == std::u16string::npos) Raise(kTBCmdUnterminatedParameterErr, cursor.Rest());
    part = PMString(std::u16string_view(cursor.fText).substr(cursor.fAt, end - cursor.fAt));
    if (!part.IsEmpty()) TBTextConversions::ConvertFromUI(part);
    cursor.fAt = end;
    return true;
}

PMString TBEmbeddedCommandParser::GetNextLiteral(Cursor& cursor) const
{
    const std::u16string& text = cursor.fText;
    std::u16string literal;
    for (size_t i = cursor.fAt; i < text.size(); ++i) {
        if (!IsQuote(text[i])) {
            literal.push_back(text[i]);
            continue;
        }
        // A doubled quote stands for its first character.
        if (i + 1 < text.size() && IsQuote(text[i + 1])) {
            literal.push_back(text[i]);
            ++i;
            continue;
        }
        cursor.fAt = i + 1;
        PMString result(literal);
        if (!result.IsEmpty()) TBTextConversions::ConvertFromUI(result);
        return result;
    }
    Raise(kTBCmdUnterminatedLiteralErr, cursor.Rest());
}

TBCommandAndParams TBEmbeddedCommandParser::LiteralPart(char letter, const PMString& part) const
{
    TBCommandAndParams literal(0, part);
    if (letter == 'F') {
        TBCommandAndParams field(kFieldStrCommand, PMString());
        TBCommandSequence name;
        name.Append(std::move(literal));
        field.AddParam(name);
        return field;
    }
    if (letter == 'I' || letter == 'i') {
        bool conversionError = false;
        const int32 value = part.GetAsNumber(&conversionError);
        if (conversionError || (letter == 'I' && value < 0)) Raise(kTBCmdBadIntegerErr, part);
    }
    return literal;
}

// ---- Execution ---------------------------------------------------------------------------

void TBEmbeddedCommandParser::Execute(ITBRecord* record, TBCommandSequence& sequence)
{
    if (fDependencyCollection)
        ExecuteCollectingDependencies(record, sequence);
    else
        ExecuteNEW(record, sequence);
}

void TBEmbeddedCommandParser::ExecuteNEW(ITBRecord* record, TBCommandSequence& sequence)
{
    for (TBCommandAndParams& element : sequence) ExecuteNEW(record, element);
}

void TBEmbeddedCommandParser::ExecuteNEW(ITBRecord* record, TBCommandAndParams& element)
{
    if (element.GetCommand() == 0) return;
    if (element.GetCommand() == kIfCommand) {
        ExecuteNEWIF(record, element);
        return;
    }
    for (auto parameter = element.ParamsBegin(); parameter != element.ParamsEnd(); ++parameter)
        ExecuteNEW(record, *parameter);
    CallCommand(record, element);
}

void TBEmbeddedCommandParser::ExecuteNEWIF(ITBRecord* record, TBCommandAndParams& element)
{
    if (element.GetParamCount() < 3) Raise(kTBCmdTooFewParametersErr, PMString("IF"));
    for (size_t i = 0; i < 3; ++i) ExecuteNEW(record, element.Param(i));
    StringList texts;
    element.ToParamsList(record, texts);
    bool holds = false;
    try {
        holds = TBNumberCommands::Compare(texts[0], texts[1], texts[2]);
    } catch (const TBError& failure) {
        if (failure.GetErrorCode() == kTBCmdComparisonOperatorErr) Raise(kTBCmdComparisonOperatorErr, PMString("IF"));
        throw;
    }
    // Only the chosen branch runs: the other one never reads a field or fetches anything.
    if (holds) {
        if (element.GetParamCount() <= 3) {
            element.SetResult(kTBTrue);
            return;
        }
        if (element.GetParamCount() == 5) element.RemoveParam(4);
        ExecuteNEW(record, element.Param(3));
        PMString chosen;
        element.Param(3).ToString(record, chosen);
        element.SetResult(chosen);
        return;
    }
    if (element.GetParamCount() <= 4) {
        element.SetResult(kTBFalse);
        return;
    }
    element.RemoveParam(3);
    ExecuteNEW(record, element.Param(3));
    PMString chosen;
    element.Param(3).ToString(record, chosen);
    element.SetResult(chosen);
}

// Runs the last parameter first so that every branch of every command is read: the names
// of all fields a text may read are recorded, whichever branch a record would take. A
// command that fails on the one record read gives the empty text and the reading goes on:
// the fields read past it count as much as those before.
void TBEmbeddedCommandParser::ExecuteCollectingDependencies(ITBRecord* record, TBCommandSequence& sequence)
{
    const auto call = [this, record](TBCommandAndParams& command) {
        try {
            CallCommand(record, command);
        } catch (const TBError&) {
            command.SetResult(PMString());
        }
    };
    for (int32 i = sequence.Length() - 1; i >= 0; --i) {
        TBCommandAndParams& element = sequence[static_cast<size_t>(i)];
        const TBCommandAndParams* previous = nullptr;
        while (TBCommandAndParams* pending = element.FindLastCommandInParams()) {
            if (pending == previous) Raise(kTBCmdStalledErr, TBCommandTable::GetCommandName(pending->GetCommand()));
            previous = pending;
            call(*pending);
        }
        if (element.IsPending()) call(element);
    }
}

void TBEmbeddedCommandParser::CallCommand(ITBRecord* record, TBCommandAndParams& element)
{
    const int32 number = element.GetCommand();
    if (number == 0) return;
    StringList texts;
    element.ToParamsList(record, texts);
    if (number == kDependsOnCommand) {
        HandleFieldDependency(element, texts);
        return;
    }
    const TBCommandHandler handler = TBCommandHandlers::Get(number);
    if (!handler) return;
    if (TBCommandHandlers::IsGroupCommand(number)) {
        CallGroupCommand(record, element, texts, number);
        return;
    }
    handler(TBCommandCall{*this, record, element, texts, number});
}

void TBEmbeddedCommandParser::CallGroupCommand(ITBRecord* record, TBCommandAndParams& element, const StringList& texts,
                                               int32 number)
{
    const TBCommandHandler handler = TBCommandHandlers::Get(number);
    // The key by which the group's results find this call in every record's copy.
    TBCommandAndParams key(element);
    // A group command reached while another one's results are being kept (a script's) runs
    // as it is: the kept list belongs to the outer run.
    const int32 index =
        fRangeRunning && !fDependencyCollection && !fCollectingGroupRun ? RangeIndexOfRunning(record) : -1;
    if (index < 0) {
        handler(TBCommandCall{*this, nullptr, key, texts, number});
        return;
    }
    // Each text after its length, so that no two lists of texts make the same key.
    const auto appendNumber = [](std::u16string& key, uint32 value) {
        key.push_back(static_cast<char16_t>(value >> 16));
        key.push_back(static_cast<char16_t>(value & 0xFFFF));
    };
    std::u16string runKey;
    appendNumber(runKey, static_cast<uint32>(number));
    for (const PMString& text : texts) {
        appendNumber(runKey, static_cast<uint32>(text.Units().size()));
        runKey += text.Units();
    }
    const auto kept = std::find_if(fGroupRuns.begin(), fGroupRuns.end(),
                                   [&](const GroupRunResults& run) { return run.fKey == runKey; });
    if (kept != fGroupRuns.end() && kept->fResultOf[static_cast<size_t>(index)] != 0) {
        SetFunctionResult(record, key, kept->fDistinct[kept->fResultOf[static_cast<size_t>(index)] - 1]);
        return;
    }
    // A first run has stored its results in the copies that could take them; a call that
    // comes again could not find its own, so this run's results are kept for the next ones.
    if (kept != fGroupRuns.end() || !fGroupRunsSeen.insert(runKey).second) {
        constexpr size_t kKeptRuns = 4;
        if (kept != fGroupRuns.end()) fGroupRuns.erase(kept);
        if (fGroupRuns.size() >= kKeptRuns) fGroupRuns.pop_front();
        GroupRunResults& run = fGroupRuns.emplace_back();
        run.fKey = std::move(runKey);
        run.fResultOf.resize(fRecordCommandMap.size());
        fCollectingGroupRun = &run;
        fCollectingCommand = &key;
        struct EndCollecting {
            TBEmbeddedCommandParser& fParser;
            ~EndCollecting()
            {
                fParser.fCollectingGroupRun = nullptr;
                fParser.fCollectingCommand = nullptr;
            }
        } endCollecting{*this};
        try {
            handler(TBCommandCall{*this, nullptr, key, texts, number});
        } catch (...) {
            fGroupRuns.pop_back();
            throw;
        }
        return;
    }
    handler(TBCommandCall{*this, nullptr, key, texts, number});
}

namespace {

// The first slot of a record's address in a table of `mask + 1` slots.
size_t RangePlaceSlot(const ITBRecord* record, size_t mask)
{
    const uint64 mixed = static_cast<uint64>(reinterpret_cast<uintptr_t>(record)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 32) & mask;
}

}  // namespace

void TBEmbeddedCommandParser::ForgetRangePlaces()
{
    fRangePlaces.clear();
    fRangeSearches = 0;
}

void TBEmbeddedCommandParser::BuildRangePlaces()
{
    fRangePlaces.clear();
    size_t capacity = 16;
    while (capacity < fRecordCommandMap.size() * 2) capacity *= 2;
    fRangePlaces.assign(capacity, {nullptr, -1});
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < fRecordCommandMap.size(); ++i) {
        const ITBRecord* record = fRecordCommandMap[i].fRecord;
        if (!record) continue;
        size_t slot = RangePlaceSlot(record, mask);
        while (fRangePlaces[slot].first && fRangePlaces[slot].first != record) slot = (slot + 1) & mask;
        // A record listed twice is found at its first place, as the map's search found it.
        if (!fRangePlaces[slot].first) fRangePlaces[slot] = {record, static_cast<int32>(i)};
    }
}

int32 TBEmbeddedCommandParser::RangeIndexOf(ITBRecord* record)
{
    // No record (a data source without any, run for its dependencies) sorts first in the map.
    if (!record) return !fRecordCommandMap.empty() && !fRecordCommandMap.front().fRecord ? 0 : -1;
    if (fRangePlaces.empty()) {
        // The table is made once a run looks up more than a few records: writing a table of a
        // million places all over memory cost more than the few look-ups of a run whose group
        // gives its records in the map's order.
        constexpr uint32 kSearchesBeforeTable = 32;
        if (fRangeSearches < kSearchesBeforeTable) {
            ++fRangeSearches;
            return SearchedRangeIndexOf(record);
        }
        BuildRangePlaces();
    }
    const size_t mask = fRangePlaces.size() - 1;
    for (size_t slot = RangePlaceSlot(record, mask); fRangePlaces[slot].first; slot = (slot + 1) & mask) {
        if (fRangePlaces[slot].first != record) continue;
        const auto index = static_cast<size_t>(fRangePlaces[slot].second);
        return index < fRecordCommandMap.size() && fRecordCommandMap[index].fRecord == record
                   ? static_cast<int32>(index)
                   : -1;
    }
    return -1;
}

void TBEmbeddedCommandParser::HandleFieldDependency(TBCommandAndParams& element, const StringList& texts)
{
    for (const PMString& text : texts) AddFieldToDependencyList(text);
    element.SetResult(PMString());
}

void TBEmbeddedCommandParser::SetFunctionResult(ITBRecord* record, const TBCommandAndParams& command,
                                                const PMString& result)
{
    if (!fRangeRunning) return;
    SetFunctionResultAt(RangeIndexOfRunning(record), command, result);
}

void TBEmbeddedCommandParser::SetFunctionResultAt(int32 index, const TBCommandAndParams& command,
                                                  const PMString& result)
{
    if (index < 0) return;
    RecordCommands& entry = fRecordCommandMap[static_cast<size_t>(index)];
    if (fCollectingGroupRun && &command == fCollectingCommand && !entry.fDone) {
        std::vector<PMString>& distinct = fCollectingGroupRun->fDistinct;
        if (distinct.empty() || !(distinct.back() == result)) distinct.push_back(result);
        fCollectingGroupRun->fResultOf[static_cast<size_t>(index)] = static_cast<uint32>(distinct.size());
    }
    // A record whose field is written already takes no more results.
    if (entry.fDone) return;
    // A text that is all one call's result holds nothing more to store.
    if (entry.fTextResult != 0) return;
    if (!entry.fSequence && StoreInNewCopy(entry, command, result) != NewCopy::kFullCopyNeeded) return;
    TBCommandSequence& sequence = SequenceOf(entry);
    for (int32 i = sequence.Length() - 1; i >= 0; --i) {
        TBCommandAndParams& element = sequence[static_cast<size_t>(i)];
        if (!element.IsPending()) continue;
        TBCommandAndParams* match = element.FindLastMatchingCommand(command);
        if (match && !match->FindLastCommandInParams()) match->SetResult(result);
    }
}

// A group's records mostly come in the order of the map, the order of their addresses, as
// records made one after another lie: each is looked for first at the place after the one
// before it, and in the table of places only where it is not there. For those, the slot of
// their place, then their entry in the map and its compiled copy, are asked for while the
// current one's result is stored, instead of each waiting for memory in turn: the table is
// twice the size of the map and its slots lie all over memory.
void TBEmbeddedCommandParser::SetFunctionResultOnAll(RecordIterator first, RecordIterator end,
                                                     const TBCommandAndParams& command, const PMString& result)
{
    if (!fRangeRunning) return;
    constexpr ptrdiff_t kSlotsAhead = 16;
    constexpr ptrdiff_t kEntriesAhead = 8;
    const ptrdiff_t count = end - first;
    size_t next = 0;  // where the map would hold the next record, were it the one after the last
    for (ptrdiff_t i = 0; i < count; ++i) {
        // The table is made at the first records not found in the map's order.
        if (const size_t mask = fRangePlaces.empty() ? 0 : fRangePlaces.size() - 1) {
            const auto aheadInMap = [&](ptrdiff_t ahead) {
                const size_t at = next + static_cast<size_t>(ahead);
                return at < fRecordCommandMap.size() && fRecordCommandMap[at].fRecord == first[i + ahead];
            };
            if (i + kSlotsAhead < count && !aheadInMap(kSlotsAhead))
                TBPrefetch(&fRangePlaces[RangePlaceSlot(first[i + kSlotsAhead], mask)]);
            if (i + kEntriesAhead < count && !aheadInMap(kEntriesAhead)) {
                const auto& slot = fRangePlaces[RangePlaceSlot(first[i + kEntriesAhead], mask)];
                if (slot.first == first[i + kEntriesAhead] &&
                    static_cast<size_t>(slot.second) < fRecordCommandMap.size()) {
                    const RecordCommands& entry = fRecordCommandMap[static_cast<size_t>(slot.second)];
                    TBPrefetch(&entry);
                }
            }
        }
        const int32 index = RangeIndexAt(first[i], next);
        if (index >= 0) next = static_cast<size_t>(index) + 1;
        SetFunctionResultAt(index, command, result);
    }
}

int32 TBEmbeddedCommandParser::SearchedRangeIndexOf(const ITBRecord* record) const
{
    // The map is in the order of the records' addresses; a record listed twice is found at its
    // first place, as in the table.
    const auto at = std::lower_bound(fRecordCommandMap.begin(), fRecordCommandMap.end(), record,
                                     [](const RecordCommands& entry, const ITBRecord* wanted) {
                                         return std::less<const ITBRecord*>()(entry.fRecord, wanted);
                                     });
    return at != fRecordCommandMap.end() && at->fRecord == record ? static_cast<int32>(at - fRecordCommandMap.begin())
                                                                  : -1;
}

int32 TBEmbeddedCommandParser::RangeIndexAt(ITBRecord* record, size_t expected)
{
    // A record listed twice in the map is found at its first place, as RangeIndexOf finds it.
    const bool there = record && expected < fRecordCommandMap.size() && fRecordCommandMap[expected].fRecord == record &&
                       (expected == 0 || fRecordCommandMap[expected - 1].fRecord != record);
    return there ? static_cast<int32>(expected) : RangeIndexOf(record);
}

// ---- Range runs --------------------------------------------------------------------------

namespace {

// The records in the order of their addresses, as std::sort leaves them, a digit of the
// address bits that differ at a time (a radix sort): a store's records are made from freed
// pieces in any order, and sorting 100,000 of them by comparison took a tenth of a
// project-wide run, more the more records there are.
void SortByAddress(std::vector<ITBRecord*>& records)
{
    constexpr size_t kSortedByComparison = 512;
    const size_t count = records.size();
    if (count < kSortedByComparison) return std::sort(records.begin(), records.end());
    const auto address = [](const ITBRecord* record) { return static_cast<uint64>(reinterpret_cast<uintptr_t>(record)); };
    uint64 differing = 0;
    for (const ITBRecord* record : records) differing |= address(record) ^ address(records.front());
    if (differing == 0) return;
    const int lowest = __builtin_ctzll(differing);
    const int highest = 63 - __builtin_clzll(differing);
    TBScratchVector<ITBRecord*> leased;
    std::vector<ITBRecord*>& other = *leased;
    other.resize(count);
    ITBRecord** from = TBRadixSort::Sort(records.data(), other.data(), count, lowest, highest - lowest + 1, address);
    if (from != records.data()) std::copy(from, from + count, records.data());
}

}  // namespace

void TBEmbeddedCommandParser::BuildRecordCommandSequenceMap(const TBCommandSequence& sequence)
{
    fRecordCommandMap.clear();
    fRangeSequence = sequence;
    if (fDependencyCollection) {
        // One record shows which fields the text reads (the first in the order of the map,
        // found without sorting a million); without records the text still runs once, so
        // that a data source that is empty for now keeps its dependencies.
        const RecordIterator first = std::min_element(fRecordsBegin, fRecordsEnd, std::less<ITBRecord*>());
        fRecordCommandMap.emplace_back().fRecord = first == fRecordsEnd ? nullptr : *first;
        ForgetRangePlaces();
        return;
    }
    std::vector<ITBRecord*> records(fRecordsBegin, fRecordsEnd);
    // Records made one after another mostly lie in the order of their addresses already.
    if (!std::is_sorted(records.begin(), records.end())) SortByAddress(records);
    fRecordCommandMap.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) fRecordCommandMap[i].fRecord = records[i];
    ForgetRangePlaces();
}

// A group command standing as a whole element of the text gives every record of its groups
// a result before the record's turn. The record's copy is then made with the result in that
// element's place, as storing it in a full copy would leave it, instead of copying the
// call's parameters only to drop them again. Where a match lies inside another call, the
// full copy is needed. Where no element of the text would take the result (its call's
// parameters still hold calls, which the record's turn works out first), the copy is left
// to the record's turn: made now, it would only wait in memory, the same as then.
TBEmbeddedCommandParser::NewCopy TBEmbeddedCommandParser::StoreInNewCopy(RecordCommands& entry,
                                                                         const TBCommandAndParams& command,
                                                                         const PMString& result)
{
    const auto length = static_cast<size_t>(fRangeSequence.Length());
    constexpr size_t kElementsChecked = 64;
    if (length > kElementsChecked) return NewCopy::kFullCopyNeeded;
    std::bitset<kElementsChecked> storedAt;
    for (size_t i = 0; i < length; ++i) {
        TBCommandAndParams& element = fRangeSequence[i];
        if (!element.IsPending()) continue;
        TBCommandAndParams* match = element.FindLastMatchingCommand(command);
        if (!match) continue;
        if (match != &element) return NewCopy::kFullCopyNeeded;
        if (!match->FindLastCommandInParams()) storedAt.set(i);
    }
    if (storedAt.none()) return NewCopy::kNothingToStore;
    if (length == 1) {
        if (fTextResults.empty() || !(fTextResults.back() == result)) fTextResults.push_back(result);
        entry.fTextResult = static_cast<uint32>(fTextResults.size());
        return NewCopy::kStored;
    }
    auto copy = std::make_unique<TBCommandSequence>();
    for (size_t i = 0; i < length; ++i) {
        if (storedAt.test(i))
            copy->Append(TBCommandAndParams(0, result));
        else
            copy->Append(fRangeSequence[i]);
    }
    entry.fSequence = std::move(copy);
    return NewCopy::kStored;
}

TBCommandSequence& TBEmbeddedCommandParser::SequenceOf(RecordCommands& entry)
{
    if (entry.fSequence) return *entry.fSequence;
    if (entry.fTextResult != 0) {
        entry.fSequence = std::make_unique<TBCommandSequence>();
        entry.fSequence->Append(TBCommandAndParams(0, fTextResults[entry.fTextResult - 1]));
        entry.fTextResult = 0;
        return *entry.fSequence;
    }
    entry.fSequence = std::make_unique<TBCommandSequence>(fRangeSequence);
    return *entry.fSequence;
}

void TBEmbeddedCommandParser::ProcessRecordCommandList(RecordCommandMap& map)
{
    fRangeRunning = true;
    fGroupRunsSeen.clear();
    fGroupRuns.clear();
    fTextResults.clear();
    struct EndRun {
        TBEmbeddedCommandParser& fParser;
        ~EndRun()
        {
            fParser.fRangeRunning = false;
            fParser.fTurnIndex = static_cast<size_t>(-1);
            fParser.fGroupRunsSeen.clear();
            fParser.fGroupRuns.clear();
            fParser.fTextResults.clear();
        }
    } endRun{*this};
    // Each record's turn reads the record, its list of fields and the field being computed,
    // each waiting for the one before: for later records they are asked for ahead, once the
    // records are too many to stay in the caches (below that the asking only costs).
    constexpr size_t kRecordsFetchedAhead = 4096;
    const int32 fieldIndex =
        fProject && !fDependencyCollection && !map.empty() ? GetFieldIndexByName_NoLog(fProject, map.front().fRecord, fFieldName) : -1;
    const bool fetchAhead = fieldIndex >= 0 && map.size() >= kRecordsFetchedAhead;
    for (size_t at = 0; at < map.size(); ++at) {
        RecordCommands& entry = map[at];
        ITBRecord* record = entry.fRecord;
        if (fDependencyCollection) {
            Execute(record, SequenceOf(entry));
            continue;
        }
        if (fetchAhead) FetchFieldsAhead(map, at, fieldIndex);
        fTurnIndex = at;
        // The field's index is the project's for every record: it is not looked up by name
        // again for each (the place-holder mark the look-up sets is cleared below anyway).
        ITBField* field = fieldIndex >= 0 && fieldIndex <= 0x7FFF && record
                              ? record->GetFieldByIndex(static_cast<int16>(fieldIndex))
                              : GetFieldByName_NoLog(fProject, record, fFieldName);
        if (!field) continue;
        TBRefCountedPtr<ITBField> holdField(field, kTrue);
        TBRefCountedPtr<ITBRecord> holdRecord(record, kTrue);
        fPlaceHolderMark = 0;
        PMString result;
        if (record->GetSynchroniseStatus() != ITBRecord::kDeleted || gDeletedRecordsProcessCustomFields) {
            if (entry.fTextResult != 0) {
                result.Append(fTextResults[entry.fTextResult - 1]);
            } else {
                TBCommandSequence& sequence = SequenceOf(entry);
                Execute(record, sequence);
                sequence.ToString(record, result);
            }
            result.SetTranslatable(kFalse);
        }
        if (field->IsComboCustomField()) {
            if (auto* combo = dynamic_cast<TBComboCustomField*>(field)) combo->SetPlaceHolder(fPlaceHolderMark);
        }
        field->SetCustomFieldContent(result);
        field->SetErroneous(kFalse);
        field->CreateFormattedContent(record);
        field->SetErroneous(kFalse);
        entry.fDone = true;
        entry.fSequence.reset();
    }
}

void TBEmbeddedCommandParser::FetchFieldsAhead(const RecordCommandMap& map, size_t at, int32 fieldIndex)
{
    constexpr size_t kRecordsAhead = 12;
    constexpr size_t kListsAhead = 6;
    constexpr size_t kFieldsAhead = 3;
    const size_t count = map.size();
    if (at + kRecordsAhead < count) TBRecordNumbers::PrefetchRecord(map[at + kRecordsAhead].fRecord);
    if (at + kListsAhead < count) TBRecordNumbers::PrefetchCellOf(map[at + kListsAhead].fRecord, fieldIndex);
    if (at + kFieldsAhead < count) TBRecordNumbers::PrefetchFieldObject(map[at + kFieldsAhead].fRecord, fieldIndex);
}

// ---- Field look-up -----------------------------------------------------------------------

ITBField* TBEmbeddedCommandParser::GetFieldByName(ITBProject* project, ITBRecord* record, const PMString& name)
{
    AddFieldToDependencyList(name);
    return GetFieldByName_NoLog(project, record, name);
}

ITBField* TBEmbeddedCommandParser::GetFieldByName_NoLog(ITBProject* project, ITBRecord* record, const PMString& name)
{
    if (!record) return nullptr;
    int32 index = GetFieldIndexByName_NoLog(project, record, name);
    if (index == -1) index = record->GetFieldIndexByNameIgnoringWhiteSpace(name);
    if (index == -1) return nullptr;
    ITBField* field = record->GetFieldByIndex(static_cast<int16>(index));
    if (field && field->IsPlaceHolder()) fPlaceHolderMark = 1;
    return field;
}

int32 TBEmbeddedCommandParser::GetFieldIndexByName_NoLog(ITBProject* project, ITBRecord* record, const PMString& name)
{
    if (!project) return record ? record->GetFieldIndexByName(name) : -1;
    for (const FoundFieldIndex& found : fFoundFieldIndexes)
        if (found.fProject == project && found.fName == name) return found.fIndex;
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    int32 index = definitions ? definitions->GetIndexByNameFast(name) : -1;
    // A record-only run, or a list changed since its index was built: without this, every
    // record of a group would find its field by walking the record's names.
    if (index < 0 && definitions &&
        std::find(fPreparedProjects.begin(), fPreparedProjects.end(), project) == fPreparedProjects.end()) {
        PrepareFieldNames(project);
        index = definitions->GetIndexByNameFast(name);
    }
    // Names that were not found are looked up again: the record's own look-up follows.
    constexpr size_t kFoundFieldIndexesKept = 32;
    if (index >= 0 && fFoundFieldIndexes.size() < kFoundFieldIndexesKept)
        fFoundFieldIndexes.push_back(FoundFieldIndex{project, name, index});
    return index;
}

int32 TBEmbeddedCommandParser::GetFieldIndexByName_NoLog(const PMString& name) const
{
    if (!fProject) return -1;
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    return definitions ? definitions->GetIndexByNameFast(name) : -1;
}

// ---- Entry points ------------------------------------------------------------------------

void TBEmbeddedCommandParser::WriteErrorIntoField(ITBRecord* record, const PMString& message)
{
    ITBField* field = GetFieldByName(fProject, record, fFieldName);
    if (!field) return;
    field->SetErroneous(kTrue);
    field->SetCustomFieldContent(message);
}

TBError TBEmbeddedCommandParser::OutOfMemory() const
{
    return TBError(kTBCmdOutOfMemoryErr, fFieldName);
}

bool16 TBEmbeddedCommandParser::ParseAndExecuteRecordOnlyCommands(ITBProject* project, ITBRecord* record,
                                                                  const PMString& text, PMString& result,
                                                                  PMString* error)
{
    const auto fail = [&](const TBError& failure) {
        if (error) {
            *error = failure.GetErrorText();
            return kFalse;
        }
        WriteErrorIntoField(record, failure.GetErrorText());
        return kFalse;
    };
    try {
        HoldProject(project);
        fRowIdentifier.clear();
        TBCommandSequence sequence;
        Compile(text, sequence);
        Execute(record, sequence);
        result.clear();
        sequence.ToString(record, result);
        result.SetTranslatable(kFalse);
        return kTrue;
    } catch (const TBError& failure) {
        return fail(failure);
    } catch (const std::bad_alloc&) {
        // What the failed command held is given back by now: the error can be made and shown.
        return fail(OutOfMemory());
    }
}

bool16 TBEmbeddedCommandParser::ParseAndExecuteProjectWideCommands(const PMString& text)
{
    const auto fail = [this](const TBError& failure) {
        if (fDependencyCollection) return kFalse;
        for (RecordIterator at = fRecordsBegin; at != fRecordsEnd; ++at)
            if (*at) WriteErrorIntoField(*at, failure.GetErrorText());
        return kFalse;
    };
    try {
        TBCommandSequence sequence;
        Compile(text, sequence);
        BuildRecordCommandSequenceMap(sequence);
        ProcessRecordCommandList(fRecordCommandMap);
        return kTrue;
    } catch (const TBError& failure) {
        return fail(failure);
    } catch (const std::bad_alloc&) {
        // The records' compiled texts are given back first, so that the errors can be written.
        fRecordCommandMap.clear();
        fRangePlaces.clear();
        return fail(OutOfMemory());
    }
}

// ---- Text tests and the listing ------------------------------------------------------------

int32 TBEmbeddedCommandParser::CommandCallAt(const PMString& text, int32 position)
{
    if (position < 0) return 0;
    return TBCommandTable::CommandAt(text.Units(), static_cast<size_t>(position), true);
}

bool16 TBEmbeddedCommandParser::ContainsEmbeddedFunctions(const PMString& text)
{
    return TBCommandTable::ContainsEmbeddedFunctions(text);
}

bool16 TBEmbeddedCommandParser::ContainsCommandsThatCantBeExecutedAtStartup(const PMString& text)
{
    return TBCommandTable::ContainsCommandsThatCantBeExecutedAtStartup(text);
}

void TBEmbeddedCommandParser::GetAvailableFunctionList(StringList& names, StringList& descriptions,
                                                       StringList& parameters, StringList& examples, int16 kind)
{
    TBCommandTable::GetAvailableFunctionList(names, descriptions, parameters, examples, kind);
}
