#pragma once
// The conditional blocks of placed text: lines that begin with "@@if", "@@else" and
// "@@endif", each ended by a line end or closed by "@@". For one record wrapper the parser
// compares field values with literals and deletes the command lines and the branches that
// do not apply, so that only the chosen branches stay in the story. A second step runs the
// Lua code written into the same range.
//
//   @@if {Price} > 30@@dear@@else@@cheap@@endif@@
//
// Made on the caller's stack for one range of one story. Parse runs in an abortable
// sequence: a parse that fails leaves the story as it was; one that succeeds becomes part of
// the caller's undo step.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/RangeData.h"

class ITBProductGroupWrapper;
class ITextModel;
class ITextModelCmds;

class TBLogicParser {
public:
    enum eError : int32 {
        kNoError = 0,
        kInvalidNumberOfTokens = 1,
        kUnterminatedFieldName = 2,
        kUnterminatedString = 3,
        kUnknownOperator = 4,
        kInvalidNumericConstant = 5,
        kTypeMismatch = 6,
        kDeleteCommandFailed = 7,
        kNoMoreCommandLines = 8,
        kIfWithoutEndIf = 9,
        kTooManyElses = 10,
        kElseWithoutMatchingIf = 11,
        kEndIfNoIf = 12,
        kGivenMessage = 13,
        kFieldNotFound = 14,
    };
    enum eCommand : int32 { kNotACommand = 0, kIfCommand = 1, kElseCommand = 2, kEndIfCommand = 3 };

    // What ends a parse: the code and the finished message for the user.
    class ParseException {
    public:
        ParseException() = default;
        explicit ParseException(eError code);
        ParseException(eError code, const PMString& text);
        ParseException(eError code, const PMString& text, const PMString& detail);

        eError GetCode() const { return fCode; }
        const PMString& GetMessage() const { return fMessage; }

        // The code's translated text (code 13: `text` itself; code 14: the field-not-found text
        // naming `text`), "\n\n" and `detail` when there is one, inside the translated
        // "0x53500kTBLogicErrorKey".
        static PMString BuildErrorString(eError code, const PMString& text, const PMString& detail);

    private:
        eError fCode = kNoError;
        PMString fMessage;
    };

    // Holds references on the story and both wrappers (either may be nil) for its lifetime.
    TBLogicParser(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start, int32 length,
                  ITBProductGroupWrapper* luaWrapper);
    ~TBLogicParser();
    TBLogicParser(const TBLogicParser&) = delete;
    TBLogicParser& operator=(const TBLogicParser&) = delete;

    // Evaluates every block of the range: 0, or the code of the error that stopped it.
    int32 Parse();
    // Runs the Lua code of the range from the current position to its end (the whole range
    // on a parser that has not parsed). `processed` tells whether there was any. 0, or the
    // last error's code (13 when the Lua code failed). Nothing runs when the setting
    // "ProcessTextContent" (scope "Tabrova") was false when the first parser was made.
    int32 ParseLUA(int16& processed);

    PMString GetUserError() const { return fLastError.GetMessage(); }
    // Shows the last error's message in an error alert.
    void GiveError() const;
    int32 GetError() const { return fLastError.GetCode(); }
    void SetLastError(const ParseException& error) { fLastError = error; }
    // The range's length now, after deletions and the Lua step.
    int32 GetLength() const { return fEnd - fStart; }

private:
    // The value of one side of a comparison.
    struct Operand {
        bool fIsNumber = false;
        PMString fText;
        PMReal fNumber = 0.0;
    };
    // How a command range ends, which decides how much of it is the command's text.
    enum eRangeEnd : int32 { kClosedByAt, kClosedByLineEnd, kOpenAtEnd, kRestOfRange };

    bool ReachedEnd() const { return fCurrent >= fEnd; }
    eRangeEnd GetPotentialCommandRange(RangeData& range) const;
    PMString GetCommandLine();
    static eCommand GetOperation(const PMString& line);
    eCommand GetNextCommand(PMString* line = nullptr);
    eCommand ProcessNextCommand();
    void ProcessIfCommand(const PMString& line);
    bool SkipIfCommand(const PMString& evaluatedLine);
    bool EvaluateIfLine(const PMString& line);
    void ParseIfString(const PMString& line, PMString& left, int32& op, PMString& right) const;
    Operand ParameterInfo(const PMString& token) const;
    bool FieldInfo(const PMString& name, Operand& operand) const;
    void DeleteText(RangeData range);

    ITextModel* fModel = nullptr;
    int32 fStart = 0;
    RangeData fCommandRange;
    int32 fEnd = 0;
    int32 fCurrent = 0;
    ITBProductGroupWrapper* fWrapper = nullptr;
    ITBProductGroupWrapper* fLuaWrapper = nullptr;
    ITextModelCmds* fCommands = nullptr;
    ParseException fLastError;
};
