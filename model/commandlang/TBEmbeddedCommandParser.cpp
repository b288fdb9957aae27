#include "TBEmbeddedCommandParser.h"

#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBField.h"
#include "TBID.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Listing contexts of a command.
constexpr int16 kSourceContext = 0;
constexpr int16 kDocumentContext = 1;
constexpr int16 kBothContexts = 2;

struct CommandRow {
    int32 fNumber;
    const char* fName;
    // One letter per parameter: "F" field name, "I" non-negative integer, "i" integer,
    // "C" any text; a final "*" repeats the last letter at least once, "+" any number of times.
    const char* fPattern;
    int16 fContext;
    bool fListed;
    const char* fDescription;
    const char* fParameters;
    const char* fExample;
};

// Ordered by command number; the numbers are the command language's own.
const CommandRow kCommandTable[] = {
    {1, "SUBSTR", "FII", kBothContexts, true, "Returns part of a field",
     "Field name, start index starting at 0, length", "(Description,3,4)"},
    {2, "LEFTSTR", "FI", kBothContexts, true, "Returns the left part of a field", "Field name, length",
     "(Description,5)"},
    {4, "FIELDSTR", "C", kBothContexts, true, "Returns the contents of a field", "Field name", "(Description)"},
    {10, "LOWER", "F", kBothContexts, true, "Returns the contents of a field in lower case", "Field name",
     "(Description)"},
    {11, "UPPER", "F", kBothContexts, true, "Returns the contents of a field in upper case", "Field name",
     "(Description)"},
    {14, "GROUPSUM", "CC", kSourceContext, true, "Returns the total of a given field in a group",
     "Group path, field name", "(Category,Price)"},
    {35, "CONCAT", "C*", kBothContexts, true, "Concatenate the given parameters", "String, string...",
     "('Price: ',FIELDSTR(Price))"},
    {134, "TABLESTR", "CC", kDocumentContext, true, "Return a tabular fields cell content", "Row, column",
     "(Weight,Value)"},
};

constexpr int32 kFieldStrCommand = 4;
constexpr int32 kTableStrCommand = 134;

// The commands that need the host's documents or scripting and so must not run while the
// host starts, in the command language's table order. Their handlers are not part of this
// table yet, but texts naming them are told apart already.
const char* const kNotAtStartupCommands[] = {"SNIPPETDEPTH", "SNIPPETDIMENSIONS", "GROUPSNIPPETWIDTH",
                                             "GROUPSNIPPETDEPTH", "GROUPSNIPPETDIMENSIONS", "CALLSCRIPT",
                                             "SNIPPETWIDTH", "RTF2TXT"};

const CommandRow* RowOf(int32 number)
{
    for (const CommandRow& row : kCommandTable)
        if (row.fNumber == number) return &row;
    return nullptr;
}

struct Element;
using Sequence = std::vector<Element>;

// A literal (command 0) or a command call with one sequence per parameter.
struct Element {
    int32 fCommand = 0;
    std::u16string fText;
    std::vector<Sequence> fParams;
};

bool IsWhiteSpace(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

bool IsQuote(char16_t c)
{
    return c == u'\'' || c == u'\u2018' || c == u'\u2019';
}

void StripWhiteSpace(std::u16string& text)
{
    size_t n = 0;
    while (n < text.size() && IsWhiteSpace(text[n])) ++n;
    text.erase(0, n);
}

std::u16string Units(const char* ascii)
{
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

[[noreturn]] void Raise(ErrorCode code, const std::u16string& parameter)
{
    throw TBError(code, PMString(parameter));
}

// When a call starts at the front of `text`, removes its name and the white space before
// "(" and returns its number; otherwise 0 with the text unchanged. Names are compared
// exactly; of two names that both fit, the longer one is the call.
int32 StartsWithCommand(std::u16string& text)
{
    if (text.empty() || text[0] < u'A' || text[0] > u'Z') return 0;
    const CommandRow* best = nullptr;
    size_t bestEnd = 0;
    for (const CommandRow& row : kCommandTable) {
        const std::u16string name = Units(row.fName);
        if (text.compare(0, name.size(), name) != 0) continue;
        size_t end = name.size();
        while (end < text.size() && IsWhiteSpace(text[end])) ++end;
        if (end >= text.size() || text[end] != u'(') continue;
        if (!best || std::char_traits<char>::length(row.fName) > std::char_traits<char>::length(best->fName)) {
            best = &row;
            bestEnd = end;
        }
    }
    if (!best) return 0;
    text.erase(0, bestEnd);
    return best->fNumber;
}

int32 MinimumOf(const std::string& pattern)
{
    const auto n = static_cast<int32>(pattern.size());
    if (n < 2) return n;
    if (pattern.back() == '*') return n - 1;
    if (pattern.back() == '+') return n - 2;
    return n;
}

int32 MaximumOf(const std::string& pattern)
{
    const auto n = static_cast<int32>(pattern.size());
    if (n < 2 || (pattern.back() != '*' && pattern.back() != '+')) return n;
    return 0x7FFFFFFF;
}

// A quoted literal; `text` begins just after the opening quote. A doubled quote stands for one.
std::u16string NextLiteral(std::u16string& text)
{
    const std::u16string afterQuote = text;
    std::u16string literal;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsQuote(text[i])) {
            literal.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && IsQuote(text[i + 1])) {
            literal.push_back(text[i]);
            ++i;
            continue;
        }
        text.erase(0, i + 1);
        return literal;
    }
    Raise(kTBCmdUnterminatedLiteralErr, afterQuote);
}

// The next literal part of a parameter, or false at ")" or the end of the text.
bool NextParameter(std::u16string& text, std::u16string& part)
{
    if (text.empty() || text[0] == u')') return false;
    if (IsQuote(text[0])) {
        text.erase(0, 1);
        part = NextLiteral(text);
        return true;
    }
    const size_t end = text.find_first_of(u",)");
    if (end == std::u16string::npos) Raise(kTBCmdUnterminatedParameterErr, text);
    part = text.substr(0, end);
    text.erase(0, end);
    return true;
}

// Field names met while compiling, as written; nil when nobody collects them.
using NameList = TBEmbeddedCommandParser::StringList;

// Compiling, running and releasing a program all recurse along its nested calls; the
// program comes from a data source's settings, so its depth is bounded before the stack is.
constexpr int32 kMaxCallDepth = 256;

void CompileCommand(Element& element, std::u16string& text, NameList* names, int32 depth);

Element LiteralPart(char letter, const std::u16string& part, NameList* names)
{
    Element literal;
    literal.fText = part;
    if (letter == 'F') {
        if (names) names->push_back(PMString(part));
        Element field;
        field.fCommand = kFieldStrCommand;
        field.fParams.push_back(Sequence{literal});
        return field;
    }
    if (letter == 'I' || letter == 'i') {
        bool conversionError = false;
        const int32 value = PMString(part).GetAsNumber(&conversionError);
        const bool digits = !part.empty() && std::all_of(part.begin() + (part[0] == u'-' ? 1 : 0), part.end(),
                                                         [](char16_t c) { return c >= u'0' && c <= u'9'; });
        if (conversionError || !digits || (letter == 'I' && value < 0)) Raise(kTBCmdBadIntegerErr, part);
    }
    return literal;
}

void CompileParameters(Element& element, std::u16string& text, NameList* names, int32 depth)
{
    const CommandRow* row = RowOf(element.fCommand);
    const std::string pattern = row->fPattern;
    const std::u16string name = Units(row->fName);
    const int32 minimum = MinimumOf(pattern);
    const int32 maximum = MaximumOf(pattern);
    if (pattern.empty()) {
        StripWhiteSpace(text);
        if (text.empty() || text[0] != u')') Raise(kTBCmdTooManyParametersErr, name);
        text.erase(0, 1);
        return;
    }
    size_t p = 0;
    for (;;) {
        StripWhiteSpace(text);
        Sequence parameter;
        bool adding = true;
        char letter = 0;
        if (p < pattern.size()) letter = (pattern[p] == '*' || pattern[p] == '+') ? pattern[p - 1] : pattern[p];
        for (;;) {
            Element call;
            call.fCommand = StartsWithCommand(text);
            if (call.fCommand != 0) {
                CompileCommand(call, text, names, depth + 1);
                parameter.push_back(call);
                letter = 'C';
            } else {
                std::u16string part;
                const bool hasPart = NextParameter(text, part);
                if (letter && hasPart) parameter.push_back(LiteralPart(letter, part, names));
                if (letter && !hasPart) {
                    if (minimum > 0) Raise(kTBCmdTooFewParametersErr, name);
                    adding = false;
                }
                if (!letter && !hasPart) Raise(kTBCmdTooManyParametersErr, name);
            }
            StripWhiteSpace(text);
            if (text.empty()) Raise(kTBCmdTooFewParametersErr, name);  // the text ends inside the list
            if (text[0] == u',' || text[0] == u')') break;
        }
        if (adding) element.fParams.push_back(parameter);
        const char16_t next = text[0];
        text.erase(0, 1);
        if (next == u')') break;
        if (p < pattern.size() && pattern[p] != '*' && pattern[p] != '+') ++p;
    }
    const auto count = static_cast<int32>(element.fParams.size());
    if (count > maximum) Raise(kTBCmdTooManyParametersErr, name);
    if (count < minimum) Raise(kTBCmdTooFewParametersErr, name);
}

// A field-content call whose name is written out (not computed) names a field.
void CollectFieldName(const Element& element, NameList* names)
{
    if (!names || element.fCommand != kFieldStrCommand || element.fParams.size() != 1) return;
    const Sequence& parameter = element.fParams[0];
    if (parameter.size() == 1 && parameter[0].fCommand == 0) names->push_back(PMString(parameter[0].fText));
}

// `text` begins just after the command's name, at optional white space and "(".
void CompileCommand(Element& element, std::u16string& text, NameList* names, int32 depth)
{
    if (depth > kMaxCallDepth) Raise(kTBCmdNestedTooDeeplyErr, Units(RowOf(element.fCommand)->fName));
    StripWhiteSpace(text);
    if (text.empty() || text[0] != u'(') Raise(kTBCmdOpenParenthesisErr, Units(RowOf(element.fCommand)->fName));
    text.erase(0, 1);
    CompileParameters(element, text, names, depth);
    CollectFieldName(element, names);
}

Sequence Compile(const PMString& source, NameList* names = nullptr)
{
    std::u16string text = source.Units();
    Sequence sequence;
    std::u16string pending;
    while (!text.empty()) {
        Element call;
        call.fCommand = StartsWithCommand(text);
        if (call.fCommand == 0) {
            pending.push_back(text[0]);
            text.erase(0, 1);
            continue;
        }
        if (!pending.empty()) sequence.push_back(Element{0, pending, {}});
        pending.clear();
        CompileCommand(call, text, names, 1);
        sequence.push_back(call);
    }
    if (!pending.empty()) sequence.push_back(Element{0, pending, {}});
    return sequence;
}

PMString FieldContent(ITBRecord* record, const std::u16string& name)
{
    ITBField* field = record ? record->GetFieldByName(PMString(name)) : nullptr;
    const auto* concrete = dynamic_cast<const TBField*>(field);
    return concrete ? concrete->GetContent() : PMString();
}

std::u16string Part(const std::u16string& text, int32 start, int32 length)
{
    const auto size = static_cast<int32>(text.size());
    if (start >= size || length <= 0) return {};
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(std::min(length, size - start)));
}

class Executor {
public:
    Executor(ITBRecord* record, PMString& row) : fRecord(record), fRow(row) {}

    std::u16string Run(const Sequence& sequence)
    {
        std::u16string out;
        for (const Element& element : sequence) out += Run(element);
        return out;
    }

private:
    std::u16string Run(const Element& element)
    {
        if (element.fCommand == 0) return element.fText;
        std::vector<std::u16string> args;
        for (const Sequence& parameter : element.fParams) args.push_back(Run(parameter));
        return Dispatch(element.fCommand, args);
    }

    std::u16string Dispatch(int32 command, const std::vector<std::u16string>& args)
    {
        switch (command) {
            case 1:
                return Part(args[0], Number(args[1]), Number(args[2]));
            case 2:
                return Part(args[0], 0, Number(args[1]));
            case kFieldStrCommand:
                return FieldContent(fRecord, args[0]).Units();
            case 10:
                return Cased(args[0], false);
            case 11:
                return Cased(args[0], true);
            case 35: {
                std::u16string joined;
                for (const std::u16string& arg : args) joined += arg;
                return joined;
            }
            case kTableStrCommand:
                // The identifier is kept before the cell is looked up, so that a caller
                // learns which cell was asked for even when the lookup fails.
                fRow = PMString(args[0]);
                break;
            default:
                break;
        }
        PMString message("The command ");
        message.Append(RowOf(command)->fName);
        message.Append(" cannot be run yet.");
        throw TBError(kTBUnexpectedErr, message);
    }

    static int32 Number(const std::u16string& text) { return PMString(text).GetAsNumber(); }

    static std::u16string Cased(const std::u16string& text, bool upper)
    {
        PMString cased(text);
        if (upper)
            cased.ToUpper();
        else
            cased.ToLower();
        return cased.Units();
    }

    ITBRecord* fRecord;
    PMString& fRow;
};

bool SortsBefore(const char* a, const char* b)
{
    return PMString(a) < PMString(b);
}

bool NextToSeparator(const std::string& text, size_t start, size_t length)
{
    const bool before = start == 0 || text[start - 1] == ' ' || text[start - 1] == ',';
    const size_t end = start + length;
    const bool after = end == text.size() || text[end] == ' ' || text[end] == ',';
    return before || after;
}

// Lower case, with the truth values kept in capitals where they stand as words of the list.
PMString ListedParameters(const char* parameters)
{
    std::string text = parameters;
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"true", "false"}) {
        const size_t length = std::char_traits<char>::length(word);
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + length)) {
            if (!NextToSeparator(text, at, length)) continue;
            std::transform(text.begin() + static_cast<std::ptrdiff_t>(at),
                           text.begin() + static_cast<std::ptrdiff_t>(at + length), text.begin() + static_cast<std::ptrdiff_t>(at),
                           [](unsigned char c) { return std::toupper(c); });
        }
    }
    return PMString(text);
}

bool FitsKind(const CommandRow& row, int16 kind)
{
    if (!row.fListed) return false;
    if (kind == 1 && row.fContext == kSourceContext) return false;
    if (kind == 0 && row.fContext == kDocumentContext) return false;
    return true;
}

}  // namespace

TBEmbeddedCommandParser::TBEmbeddedCommandParser() = default;

TBEmbeddedCommandParser::TBEmbeddedCommandParser(ITBProject* project)
{
    HoldProject(project);
}

TBEmbeddedCommandParser::TBEmbeddedCommandParser(const PMString& fieldName) : fFieldName(fieldName) {}

TBEmbeddedCommandParser::TBEmbeddedCommandParser(ITBProject* project, const PMString& fieldName, int16)
    : fFieldName(fieldName)
{
    HoldProject(project);
    if (!project) return;
    // A project without records is still being set up; its definitions may change before
    // anything is looked up, so the index is left for a later parser to build.
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (records && definitions) definitions->PrepareForFastAccess();
}

TBEmbeddedCommandParser::TBEmbeddedCommandParser(ITBProject* project, const PMString& fieldName,
                                                 IGraphicsPort* port, const PMRect& bounds)
    : fFieldName(fieldName), fPort(port), fBounds(bounds)
{
    HoldProject(project);
}

TBEmbeddedCommandParser::~TBEmbeddedCommandParser()
{
    HoldProject(nullptr);
}

void TBEmbeddedCommandParser::HoldProject(ITBProject* project)
{
    if (project == fProject) return;
    if (project) project->AddRef();
    if (fProject) fProject->Release();
    fProject = project;
}

bool16 TBEmbeddedCommandParser::ParseAndExecuteRecordOnlyCommands(ITBProject* project, ITBRecord* record,
                                                                  const PMString& text, PMString& result,
                                                                  PMString* error)
{
    HoldProject(project);
    fRowIdentifier.clear();
    try {
        const Sequence sequence = Compile(text);
        Executor executor(record, fRowIdentifier);
        const std::u16string output = executor.Run(sequence);
        result = PMString(output);
        return kTrue;
    } catch (const TBError& failure) {
        if (error) {
            *error = failure.GetErrorText();
            return kFalse;
        }
        ITBField* field = record ? record->GetFieldByName(fFieldName) : nullptr;
        if (field) {
            field->SetErroneous(kTrue);
            field->SetContent_Raw(failure.GetErrorText());
        }
        return kFalse;
    }
}

bool16 TBEmbeddedCommandParser::ParseAndExecuteProjectWideCommands(const PMString& text)
{
    try {
        // No command of the table acts on the whole project yet: compiling collects the
        // names, and there is nothing further to run.
        Compile(text, &fFieldNamesFound);
        return kTrue;
    } catch (const TBError&) {
        return kFalse;
    }
}

int32 TBEmbeddedCommandParser::GetFieldIndexByName_NoLog(const PMString& name) const
{
    if (!fProject) return -1;
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    return definitions ? definitions->GetIndexByNameFast(name) : -1;
}

int32 TBEmbeddedCommandParser::CommandCallAt(const PMString& text, int32 position)
{
    if (position < 0 || position >= text.CharCount()) return 0;
    std::u16string rest = text.Units().substr(static_cast<size_t>(position));
    return StartsWithCommand(rest);
}

bool16 TBEmbeddedCommandParser::ContainsCommandsThatCantBeExecutedAtStartup(const PMString& text)
{
    if (text.CharCount() <= 2) return kFalse;
    const std::u16string& units = text.Units();
    for (const char* name : kNotAtStartupCommands) {
        const std::u16string wanted = Units(name);
        size_t at = units.find(wanted);
        if (at == std::u16string::npos) continue;
        at += wanted.size();
        while (at < units.size() && UnicodeUtils::IsWhiteSpace(units[at])) ++at;
        if (at < units.size() && units[at] == u'(') return kTrue;
    }
    return kFalse;
}

bool16 TBEmbeddedCommandParser::ContainsEmbeddedFunctions(const PMString& text)
{
    // The shortest call, a name and "(", needs more than two characters.
    if (text.CharCount() <= 2) return kFalse;
    for (int32 position = 0; position < text.CharCount(); ++position)
        if (CommandCallAt(text, position) != 0) return kTrue;
    return kFalse;
}

void TBEmbeddedCommandParser::GetAvailableFunctionList(StringList& names, StringList& descriptions,
                                                       StringList& parameters, StringList& examples, int16 kind)
{
    // All four lists restart, so that they stay parallel when a caller reuses them.
    names.clear();
    descriptions.clear();
    parameters.clear();
    examples.clear();
    std::vector<const char*> listed;
    for (const CommandRow& row : kCommandTable)
        if (FitsKind(row, kind)) listed.push_back(row.fName);
    std::sort(listed.begin(), listed.end(), SortsBefore);
    for (const char* name : listed) {
        names.push_back(PMString(name));
        for (const CommandRow& row : kCommandTable) {
            if (std::string(row.fName) != name) continue;
            descriptions.push_back(PMString(row.fDescription));
            parameters.push_back(ListedParameters(row.fParameters));
            PMString example(row.fName);
            example.Append(row.fExample);
            examples.push_back(example);
        }
    }
}
