/*
 * Resolves "@@if", "@@else" and "@@endif" blocks in a range of a text model: it evaluates each
 * condition and deletes the command lines and the losing branch. Parse drives the loop; each
 * "@@if" it meets is consumed through its "@@endif" by ProcessIfCommand, which recurses for nested
 * blocks. All steps share the read position fCurrent, the range end fEnd and fCommandRange, the
 * place of the command read last, and a deletion moves the first two. Failures travel as
 * ParseException up to Parse, which undoes the deletions and keeps the error. ParseLUA is a
 * separate step that hands the range from fCurrent on to the Lua runner.
 */
#include "TBLogicParser.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBLUARuns.h"
#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/CAlert.h"

#include "TBStringUtils.h"

#include <array>
#include <mutex>
#include <string>

namespace {

// Process-wide: whether the Lua step runs, read from the setting once, by the first parser.
bool gLogicProcessingLua = true;

void ReadProcessTextContentSetting()
{
    // A setting changed after the first parser was made has no effect in this process. Without the
    // preference store or the key the Lua step stays on.
    static std::once_flag once;
    std::call_once(once, [] {
        InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
        bool16 value = kTrue;
        if (store && store->GetKeyValueAsBool(PMString("ProcessTextContent"), value, PMString("Tabrova")))
            gLogicProcessingLua = value != kFalse;
    });
}

// Operator bits: equal, not equal, greater, less, contains, does not contain.
constexpr int32 kLogicEqual = 1, kLogicNotEqual = 2, kLogicGreater = 4, kLogicLess = 8, kLogicContains = 16,
                kLogicDoesNotContain = 32;

// fBits may join two bits: ">=" is 4 | 1 = 5 and holds if either of them fits the order found.
struct LogicOperator {
    const char16_t* fText;
    int32 fBits;
};
// Tried in this order: the two-character operators before the one-character ones they begin with.
constexpr std::array<LogicOperator, 8> kLogicOperators = {{{u"<>", kLogicNotEqual},
                                                           {u">=", kLogicGreater | kLogicEqual},
                                                           {u"<=", kLogicLess | kLogicEqual},
                                                           {u"=", kLogicEqual},
                                                           {u">", kLogicGreater},
                                                           {u"<", kLogicLess},
                                                           {u"CONTAINS", kLogicContains},
                                                           {u"DOESNOTCONTAIN", kLogicDoesNotContain}}};

// Indexed by the error code, so the entries must keep the order of eError. kGivenMessage is
// handled before the table is read and needs no key.
const char* const kLogicErrorKeys[] = {
    nullptr,
    "0x53500kTBLogicErrorInvalidNumberOfTokensKey",
    "0x53500kTBLogicErrorUnterminatedFieldNameKey",
    "0x53500kTBLogicErrorUnterminatedStringKey",
    "0x53500kTBLogicErrorUnknownOperatorKey",
    "0x53500kTBLogicErrorInvalidNumericConstantKey",
    "0x53500kTBLogicErrorTypeMismatchErrorKey",
    "0x53500kTBLogicErrorDeleteCommandFailedKey",
    "0x53500kTBLogicErrorNoMoreCommandLinesKey",
    "0x53500kTBLogicErrorIfWithoutEndIfKey",
    "0x53500kTBLogicErrorTooManyElsesKey",
    "0x53500kTBLogicErrorElseWithoutMatchingIfKey",
    "0x53500kTBLogicErrorEndIfNoIfKey",
    nullptr,
    "0x53500kTBFieldNotFoundTextKey",
};

// Marked as not translatable, so that text from the document is not looked up as a string key.
PMString LogicText(std::u16string_view text)
{
    PMString out(text);
    out.SetTranslatable(kFalse);
    return out;
}

bool IsLogicWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Gives line.size() when nothing but blanks is left, which the callers take as a missing operand
// or operator.
size_t SkipLogicWhiteSpace(const std::u16string& line, size_t at)
{
    while (at < line.size() && IsLogicWhiteSpace(line[at])) ++at;
    return at;
}

// Folds the letters a to z and no others. Nothing is asked of the unit after the prefix, so
// "{A}=5" reads like "{A} = 5".
bool StartsWithIgnoringCase(const std::u16string& text, size_t at, const char16_t* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (at + i >= text.size()) return false;
        char16_t c = text[at + i];
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        char16_t p = prefix[i];
        if (p >= u'a' && p <= u'z') p = static_cast<char16_t>(p - u'a' + u'A');
        if (c != p) return false;
    }
    return true;
}

// The whole token must be a number: "12abc" is not one.
bool ReadLogicNumber(const PMString& token, PMReal& number)
{
    const std::u16string& units = token.Units();
    if (units.empty()) return false;
    // Lets "-3.5" and "1e5" through to the conversion and refuses blanks, commas and unit names;
    // whether the signs and digits form a number is left to GetAsDouble.
    for (char16_t c : units)
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')) return false;
    bool failed = false;
    const double value = token.GetAsDouble(&failed);
    if (failed) return false;
    number = value;
    return true;
}

// Dates compare by their numeric value, so a date field goes with a number and not with a quoted
// text.
bool IsNumberKind(int32 type)
{
    return type == ITBFieldDefinition::kNumeric || type == ITBFieldDefinition::kDateTime;
}

}  // namespace

TBLogicParser::ParseException::ParseException(eError code) : ParseException(code, PMString(), PMString()) {}

TBLogicParser::ParseException::ParseException(eError code, const PMString& text)
    : ParseException(code, text, PMString())
{
}

TBLogicParser::ParseException::ParseException(eError code, const PMString& text, const PMString& detail)
    : fCode(code), fMessage(BuildErrorString(code, text, detail))
{
}

// Builds the message from the inside out: the text of the code, then `detail` after a blank line,
// then both put in place of "^1" in the common frame. `text` is used for kGivenMessage and
// kFieldNotFound alone; the other codes pass what they want shown as `detail`.
PMString TBLogicParser::ParseException::BuildErrorString(eError code, const PMString& text, const PMString& detail)
{
    PMString inner;
    if (code == kGivenMessage) {
        inner = text;
    } else if (code >= kInvalidNumberOfTokens && code <= kFieldNotFound) {
        inner = PMString(kLogicErrorKeys[code]);
        inner.Translate();
        // The field-not-found text names its field.
        if (code == kFieldNotFound) TBStringUtils::Replace(inner, LogicText(u"^1"), text);
    } else {
        inner = LogicText(u"Unknown Error");
    }
    if (!detail.IsEmpty()) {
        inner.Append(LogicText(u"\n\n"));
        inner.Append(detail);
    }
    PMString message("0x53500kTBLogicErrorKey");
    message.Translate();
    TBStringUtils::Replace(message, LogicText(u"^1"), inner);
    message.SetTranslatable(kFalse);
    return message;
}

// Holds a reference to each object passed in, and to the command interface queried from the model,
// until the destructor. Each pointer may be nil: without a model both parse steps return at once,
// without a wrapper no field is found.
TBLogicParser::TBLogicParser(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start, int32 length,
                             ITBProductGroupWrapper* luaWrapper)
    : fModel(model), fStart(start), fEnd(start + length), fCurrent(start), fWrapper(wrapper), fLuaWrapper(luaWrapper)
{
    if (fModel) {
        fModel->AddRef();
        fCommands = static_cast<ITextModelCmds*>(fModel->QueryInterface(IID_ITEXTMODELCMDS));
    }
    if (fWrapper) fWrapper->AddRef();
    if (fLuaWrapper) fLuaWrapper->AddRef();
    ReadProcessTextContentSetting();
}

TBLogicParser::~TBLogicParser()
{
    if (fCommands) fCommands->Release();
    if (fModel) fModel->Release();
    if (fWrapper) fWrapper->Release();
    if (fLuaWrapper) fLuaWrapper->Release();
}

void TBLogicParser::GiveError() const
{
    CAlert::ErrorAlert(GetUserError());
}

// Finds the next stretch that may be a command; GetOperation decides later whether it is one.
// `ats` counts the "@" met: two open a command, the fourth closes it. In "a@@if x@@b", read from
// 0, the range is [1, 9).
TBLogicParser::eRangeEnd TBLogicParser::GetPotentialCommandRange(RangeData& range) const
{
    int32 ats = 0;
    int32 commandStart = fCurrent;
    for (int32 at = fCurrent; at < fEnd; ++at) {
        const textchar c = fModel->GetChar(at);
        if (c == u'@') {
            if (ats == 0) commandStart = at;
            // The second "@" of a closing pair.
            if (ats++ == 3) {
                range = RangeData(commandStart, at + 1);
                return kClosedByAt;
            }
        } else if ((c == u'\n' || c == u'\r') && ats != 0) {
            // The line break belongs to the range and is deleted with the command. A lone "@" just
            // before it also ends a range here, which then reads as no command.
            range = RangeData(commandStart, at + 1);
            return kClosedByLineEnd;
        } else if (ats == 1 || ats == 3) {
            // A single "@" opens nothing, and one inside an open command abandons it.
            ats = 0;
        }
    }
    if (ats == 2) {
        // The end lies one past fEnd, as if a line break stood there, so that GetCommandLine drops
        // one unit in both cases. GetCommandLine and DeleteText cut it back to fEnd.
        range = RangeData(commandStart, fEnd + 1);
        return kOpenAtEnd;
    }
    // The remaining text goes as one piece, which brings the caller to the end of the range.
    range = RangeData(fCurrent, fEnd);
    return kRestOfRange;
}

// Reads the next stretch without its closing units, records its full range in fCommandRange for a
// later deletion, and moves fCurrent behind it.
PMString TBLogicParser::GetCommandLine()
{
    RangeData range;
    const eRangeEnd end = GetPotentialCommandRange(range);
    fCommandRange = range;
    // The closing "@@" counts two units, a line break or the assumed one past the end counts one.
    // "@@else@@" has 8 units, of which 6 are read.
    const int32 dropped = end == kClosedByAt ? 2 : end == kRestOfRange ? 0 : 1;
    PMString line;
    Utils<ITBTextUtils> textUtils;
    if (!textUtils) throw ParseException(kNoMoreCommandLines);
    const int32 length = range.Length() - dropped;
    // Typographer's quotes typed in the document reach the comparison as straight ones.
    if (length > 0 && textUtils->GetTextContent(fModel, range.Start(), length, 1, line) != kSuccess)
        throw ParseException(kNoMoreCommandLines);
    fCurrent = std::min(range.End(), fEnd);
    line.StripWhiteSpace();
    return line;
}

// Compares the first word, up to a space, without regard to case: "@@IF {A} = 1" is an if command.
// Plain text gives kNotACommand.
TBLogicParser::eCommand TBLogicParser::GetOperation(const PMString& line)
{
    const std::u16string& units = line.Units();
    PMString word = LogicText(std::u16string_view(units).substr(0, std::min(units.find(u' '), units.size())));
    word.StripWhiteSpace();
    if (word.IsEqual(LogicText(u"@@if"), false)) return kIfCommand;
    if (word.IsEqual(LogicText(u"@@else"), false)) return kElseCommand;
    if (word.IsEqual(LogicText(u"@@endif"), false)) return kEndIfCommand;
    return kNotACommand;
}

// Reads a command without acting on it, as the skipped branches need.
TBLogicParser::eCommand TBLogicParser::GetNextCommand(PMString* line)
{
    const PMString text = GetCommandLine();
    if (line) *line = text;
    return GetOperation(text);
}

// For an if command the whole block is done on return, so an "@@else" or "@@endif" that comes back
// belongs to the block around it.
TBLogicParser::eCommand TBLogicParser::ProcessNextCommand()
{
    PMString line;
    const eCommand command = GetNextCommand(&line);
    if (command == kIfCommand) ProcessIfCommand(line);
    return command;
}

// Walks the block to its own "@@endif", evaluating nested blocks in the kept branch and skipping
// those in the other, and then deletes all but the kept branch.
void TBLogicParser::ProcessIfCommand(const PMString& line)
{
    // Copied at once, since each further read overwrites fCommandRange. Nested deletions happen
    // behind this range and leave it in place.
    const RangeData ifRange = fCommandRange;
    const bool condition = EvaluateIfLine(line);
    bool processing = condition;
    bool hasElse = false;
    RangeData elseRange;
    for (;;) {
        // Asked before each read, so an "@@endif" that closes the range exactly is still accepted.
        if (ReachedEnd()) throw ParseException(kIfWithoutEndIf, PMString(), line);
        eCommand command;
        if (processing) {
            command = ProcessNextCommand();
        } else {
            command = GetNextCommand();
            if (command == kIfCommand && !SkipIfCommand(line)) throw ParseException(kIfWithoutEndIf, PMString(), line);
        }
        if (command == kEndIfCommand) break;
        // Plain text and nested blocks, already consumed, need nothing more here.
        if (command != kElseCommand) continue;
        if (hasElse) throw ParseException(kTooManyElses, PMString(), line);
        hasElse = true;
        elseRange = fCommandRange;
        // From the "@@else" on the roles change: the branch is processed if the condition was
        // false.
        processing = !condition;
    }
    const RangeData endIfRange = fCommandRange;
    // Later text first, so that the earlier ranges still stand where they were read.
    if (condition && hasElse) {
        // With the if at [0, 12), the else at [15, 23) and the endif at [26, 35), this deletes
        // [15, 35) and then [0, 12). The text that stood at [12, 15) remains.
        DeleteText(RangeData(elseRange.Start(), endIfRange.End()));
        DeleteText(ifRange);
    } else if (condition) {
        DeleteText(endIfRange);
        DeleteText(ifRange);
    } else if (hasElse) {
        // With the same ranges [26, 35) goes first and then [0, 23), which leaves the text that
        // stood at [23, 26).
        DeleteText(endIfRange);
        DeleteText(RangeData(ifRange.Start(), elseRange.End()));
    } else {
        // A false condition without an else removes the block with all its text.
        DeleteText(RangeData(ifRange.Start(), endIfRange.End()));
    }
}

// Passes over a nested block whose "@@if" was just read, up to and including its "@@endif". False
// means that the range ended first. `evaluatedLine` serves the error message alone and is the line
// of the block being processed, not of the skipped one.
bool TBLogicParser::SkipIfCommand(const PMString& evaluatedLine)
{
    int32 elses = 0;
    while (!ReachedEnd()) {
        const eCommand command = GetNextCommand();
        // The recursion consumes the inner block's "@@else" and "@@endif", so that they are not
        // taken for this block's.
        if (command == kIfCommand && !SkipIfCommand(evaluatedLine)) return false;
        // Nothing of a skipped block is evaluated: a second "@@else" passes, a third does not.
        if (command == kElseCommand && ++elses == 3) throw ParseException(kTooManyElses, PMString(), evaluatedLine);
        if (command == kEndIfCommand) return true;
    }
    return false;
}

// Splits the line into two operands and an operator: "@@if {Price} >= 10" gives "{Price}", 5 and
// "10". Braces and quotes stay on the tokens, for ParameterInfo tells the kinds apart by them.
void TBLogicParser::ParseIfString(const PMString& line, PMString& left, int32& op, PMString& right) const
{
    const std::u16string& units = line.Units();
    // Reads one operand from `at`: a braced field, a quoted text or the rest of the line.
    const auto readOperand = [&](size_t& at) {
        const char16_t first = units[at];
        // An operand without brace or quote runs to the end of the line. On the left it would
        // swallow the operator, so the left operand must be braced or quoted.
        size_t end = units.size();
        if (first == u'{' || first == u'\'' || first == u'"') {
            const char16_t closing = first == u'{' ? u'}' : first;
            const size_t found = units.find(closing, at + 1);
            if (found == std::u16string::npos)
                throw ParseException(first == u'{' ? kUnterminatedFieldName : kUnterminatedString, PMString(), line);
            end = found + 1;
        }
        PMString token = LogicText(std::u16string_view(units).substr(at, end - at));
        token.StripWhiteSpace();
        at = end;
        return token;
    };
    // Starts behind the four units of "@@if", which open the line because GetCommandLine stripped
    // the blanks before them.
    size_t at = SkipLogicWhiteSpace(units, 4);
    if (at >= units.size()) throw ParseException(kInvalidNumberOfTokens, PMString(), line);
    left = readOperand(at);
    at = SkipLogicWhiteSpace(units, at);
    if (at >= units.size()) throw ParseException(kInvalidNumberOfTokens, PMString(), line);
    op = 0;
    for (const LogicOperator& candidate : kLogicOperators) {
        if (!StartsWithIgnoringCase(units, at, candidate.fText)) continue;
        op = candidate.fBits;
        at += std::char_traits<char16_t>::length(candidate.fText);
        break;
    }
    // The detail shows the line from the place where an operator was expected.
    if (op == 0) throw ParseException(kUnknownOperator, PMString(), LogicText(std::u16string_view(units).substr(at)));
    at = SkipLogicWhiteSpace(units, at);
    if (at >= units.size()) throw ParseException(kInvalidNumberOfTokens, PMString(), line);
    right = readOperand(at);
    if (left.IsEmpty() || right.IsEmpty()) throw ParseException(kInvalidNumberOfTokens, PMString(), line);
}

// Turns a token into a value with a text, a number and its kind. The token must not be empty,
// which ParseIfString has made sure of.
TBLogicParser::Operand TBLogicParser::ParameterInfo(const PMString& token) const
{
    const std::u16string& units = token.Units();
    Operand operand;
    if (units.front() == u'{') {
        if (units.back() != u'}') throw ParseException(kUnterminatedFieldName, PMString(), token);
        const PMString name = LogicText(std::u16string_view(units).substr(1, units.size() - 2));
        if (!FieldInfo(name, operand)) throw ParseException(kFieldNotFound, name);
        return operand;
    }
    if (units.front() == u'\'' || units.front() == u'"') {
        // The length is checked first because a lone quote mark is its own first and last unit.
        if (units.size() < 2 || units.back() != units.front())
            throw ParseException(kUnterminatedString, PMString(), token);
        operand.fText = LogicText(std::u16string_view(units).substr(1, units.size() - 2));
        // The number is kept for a relational record, where a numeric field may be compared with a
        // quoted text.
        operand.fNumber = operand.fText.GetAsDouble();
        return operand;
    }
    // A bare token must be a number; its text is kept as well, for CONTAINS.
    operand.fIsNumber = true;
    operand.fText = token;
    if (!ReadLogicNumber(token, operand.fNumber)) throw ParseException(kInvalidNumericConstant, PMString(), token);
    return operand;
}

// Looks for a field of the record first and for a special field name after that. False comes back
// without a wrapper or a field definition; a failed special name throws its own message unless the
// record is relational.
bool TBLogicParser::FieldInfo(const PMString& name, Operand& operand) const
{
    if (!fWrapper) return false;
    if (const ITBField* field = fWrapper->GetFieldByNameIgnoringWhiteSpace(name)) {
        const ITBFieldDefinition* definition = field->GetFieldDefinition();
        if (!definition) return false;
        operand.fIsNumber = IsNumberKind(definition->GetType());
        operand.fText = field->GetFormattedContent();
        operand.fNumber = field->GetContentAsReal();
        return true;
    }
    operand.fIsNumber = IsNumberKind(fWrapper->GetFieldType(name, 1));
    PMString error;
    if (fWrapper->GetSpecialFieldNameContent(name, operand.fText, operand.fNumber, &error) == 0) return true;
    // A relational record may lack what its siblings have: an empty text, no failure.
    if (fWrapper->GetType() != ITBProductGroupWrapper::kRelationalRecordWrapper)
        throw ParseException(kGivenMessage, error);
    // The missing value compares as text even if the field's type is numeric, so {A} = '' holds
    // for it.
    operand.fIsNumber = false;
    operand.fText = PMString();
    return true;
}

// The left operand's kind chooses between numeric and text comparison. Both kinds must agree
// except for a relational record, whose missing numeric field has become an empty text.
bool TBLogicParser::EvaluateIfLine(const PMString& line)
{
    PMString leftToken, rightToken;
    int32 op = 0;
    ParseIfString(line, leftToken, op, rightToken);
    const Operand left = ParameterInfo(leftToken);
    const Operand right = ParameterInfo(rightToken);
    const bool relational = fWrapper && fWrapper->GetType() == ITBProductGroupWrapper::kRelationalRecordWrapper;
    if (!relational && left.fIsNumber != right.fIsNumber) throw ParseException(kTypeMismatch, PMString(), line);
    int32 order = 0;
    // These two stand alone, with no other bit, and work on the texts even if both operands are
    // numbers.
    if (op == kLogicContains || op == kLogicDoesNotContain) {
        // Searching is case-sensitive; an empty text is found only in an empty text.
        const std::u16string& haystack = left.fText.Units();
        const std::u16string& needle = right.fText.Units();
        const bool found = needle.empty() ? haystack.empty() : haystack.find(needle) != std::u16string::npos;
        return op == kLogicContains ? found : !found;
    }
    if (!left.fIsNumber) {
        // Ordering ignores case.
        order = left.fText.Compare(kFalse, right.fText);
    } else if (!(left.fNumber == right.fNumber)) {
        order = left.fNumber < right.fNumber ? -1 : 1;
    }
    // For ">=" (bits 5), 12 against 10 gives order 1 and fits the greater bit, 10 against 10 gives
    // 0 and fits the equal bit, and 9 against 10 gives -1 and fits neither.
    return ((op & kLogicEqual) && order == 0) || ((op & kLogicNotEqual) && order != 0) ||
           ((op & kLogicLess) && order < 0) || ((op & kLogicGreater) && order > 0);
}

// The range must lie before fCurrent, because the whole length is taken off fCurrent as well as
// fEnd.
void TBLogicParser::DeleteText(RangeData range)
{
    if (range.End() > fEnd) range = RangeData(range.Start(), fEnd);
    if (range.IsEmpty()) return;
    // The deletion runs as a command, so that the sequence opened in Parse can take it back.
    InterfacePtr<ICommand> command(fCommands ? fCommands->DeleteCmd(range.Start(), range.Length()) : nullptr);
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess) {
        // The failure goes on as a ParseException; a global error code left set would stand in the
        // way of later commands.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw ParseException(kDeleteCommandFailed);
    }
    // In the example of ProcessIfCommand fCurrent goes from 35 to 15 and then to 3, just behind
    // the three units kept.
    fCurrent -= range.Length();
    fEnd -= range.Length();
}

int32 TBLogicParser::Parse()
{
    if (!fModel) return GetError();
    // Saved because an abort restores the story but not these two members.
    const int32 current = fCurrent;
    const int32 end = fEnd;
    // An error leaves the story as it was: the deletions made before it are taken back.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    try {
        while (!ReachedEnd() && GetError() == kNoError) {
            const eCommand command = ProcessNextCommand();
            // ProcessIfCommand consumes the marks of its own block, so one that arrives here has
            // no open "@@if".
            if (command == kElseCommand) throw ParseException(kElseWithoutMatchingIf);
            if (command == kEndIfCommand) throw ParseException(kEndIfNoIf);
        }
    } catch (const ParseException& error) {
        SetLastError(error);
    }
    if (GetError() != kNoError) {
        CmdUtils::AbortCommandSequence(sequence);
        // The restored text has its old length again, and the positions must match it.
        fCurrent = current;
        fEnd = end;
    } else {
        CmdUtils::EndCommandSequence(sequence);
    }
    return GetError();
}

// Hands the text from fCurrent to fEnd to the Lua runner. `processed` is set to false first, so
// that it holds a value on the early return too, and then tells what ProcessText reported.
int32 TBLogicParser::ParseLUA(int16& processed)
{
    processed = kFalse;
    if (!gLogicProcessingLua || !fModel) return GetError();
    Utils<ITBLUARuns> lua;
    int32 delta = 0;
    PMString error;
    int16 found = kFalse;
    // A missing Lua interface is an error here, unlike a step switched off, which returns the
    // error state unchanged.
    if (!lua)
        SetLastError(ParseException(kGivenMessage, TBError(__FILE__, __LINE__).GetErrorText()));
    else if (lua->ProcessText(fLuaWrapper, fModel, fCurrent, fEnd - fCurrent, 0, delta, error, found) != 0)
        SetLastError(ParseException(kGivenMessage, error));
    // The end follows the change of length that ProcessText reports, 0 if it was not called;
    // fCurrent stays.
    fEnd += delta;
    processed = found;
    return GetError();
}
