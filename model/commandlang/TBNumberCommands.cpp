#include "TBNumberCommands.h"

#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"

#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "objectmodel/Utils.h"

#include "TBStringUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>

namespace {

bool NumberIsTrue(const PMString& text)
{
    return text.IsEqual(kTBTrue, false);
}

// A quotient such as 0.3 / 0.1 lies just below the decimal it stands for: the last decimal
// shown is rounded, as cutting would show 2.99 for 3.
PMString NumberText(double value, int32 precision = -1, bool trailingZeros = false)
{
    PMString out;
    out.AppendNumber(value, precision, trailingZeros ? kTrue : kFalse, kTrue);
    out.SetTranslatable(kFalse);
    return out;
}

PMString IntegerText(int64 value)
{
    PMString out;
    out.AppendNumber(value);
    out.SetTranslatable(kFalse);
    return out;
}

double PlainReal(const PMString& text)
{
    return text.GetAsDouble();
}

double PlatformReal(const PMString& text)
{
    return std::atof(text.GetUTF8String().c_str());
}

bool IsNumber(const PMString& text)
{
    const std::u16string& units = text.Units();
    size_t i = 0;
    while (i < units.size() && (units[i] == u'\t' || units[i] == u'\n' || units[i] == u'\v' || units[i] == u'\r' ||
                                units[i] == u' '))
        ++i;
    if (i == units.size()) return false;
    for (; i < units.size(); ++i)
        if (!((units[i] >= u'0' && units[i] <= u'9') || units[i] == u'.')) return false;
    return true;
}

// Each operand position remembers its last text and value: IF over many records usually
// compares against the same constant.
struct ConversionMemo {
    PMString fText;
    double fValue = 0;
    bool fError = true;
    bool fValid = false;

    double Convert(const PMString& text, bool& error)
    {
        if (!fValid || !(fText == text)) {
            fText = text;
            fValue = text.GetAsDouble(&fError);
            fValid = true;
        }
        error = fError;
        return fValue;
    }
};

void HandleIF(const TBCommandCall& call)
{
    bool holds = false;
    try {
        holds = TBNumberCommands::Compare(call.Param(0), call.Param(1), call.Param(2));
    } catch (const TBError& failure) {
        if (failure.GetErrorCode() == kTBCmdComparisonOperatorErr)
            throw TBError(kTBCmdComparisonOperatorErr, PMString("IF"));
        throw;
    }
    if (holds)
        call.SetResult(call.Count() > 3 ? call.Param(3) : kTBTrue);
    else
        call.SetResult(call.Count() > 4 ? call.Param(4) : kTBFalse);
}

void HandleMUL(const TBCommandCall& call)
{
    call.SetResult(NumberText(PlatformReal(call.Param(0)) * PlatformReal(call.Param(1))));
}

void HandleDIV(const TBCommandCall& call)
{
    const double a = PlainReal(call.Param(0));
    const double b = PlainReal(call.Param(1));
    if (std::fabs(b) < 1e-8) {
        call.SetResult(PMString());
        return;
    }
    const int32 precision = call.Count() > 2 ? call.Param(2).GetAsNumber() : 7;
    call.SetResult(NumberText(a / b, precision, precision != -1));
}

void HandleMOD(const TBCommandCall& call)
{
    const int64 a = call.Param(0).GetAsNumber();
    const int64 b = call.Param(1).GetAsNumber();
    // In 64 bits the smallest int32 divided by -1 is an ordinary remainder of 0.
    call.SetResult(b == 0 ? PMString() : IntegerText(a % b));
}

void HandleAND(const TBCommandCall& call)
{
    for (const PMString& value : call.fParams)
        if (!NumberIsTrue(value)) {
            call.SetResult(kTBFalse);
            return;
        }
    call.SetResult(kTBTrue);
}

void HandleOR(const TBCommandCall& call)
{
    for (const PMString& value : call.fParams)
        if (NumberIsTrue(value)) {
            call.SetResult(kTBTrue);
            return;
        }
    call.SetResult(kTBFalse);
}

void HandleNOT(const TBCommandCall& call)
{
    const PMString& value = call.Param(0);
    call.SetResult(value == kTBFalse || value == PMString("0") ? kTBTrue : kTBFalse);
}

void HandleSUM(const TBCommandCall& call)
{
    double sum = 0;
    for (const PMString& value : call.fParams) sum += TBNumberCommands::GetAsDouble(value);
    call.SetResult(NumberText(sum));
}

void HandleSUB(const TBCommandCall& call)
{
    double result = TBNumberCommands::GetAsDouble(call.Param(0));
    for (int32 i = 1; i < call.Count(); ++i) result -= TBNumberCommands::GetAsDouble(call.Param(i));
    call.SetResult(NumberText(result));
}

void HandleAVG(const TBCommandCall& call)
{
    double sum = 0;
    for (const PMString& value : call.fParams) sum += TBNumberCommands::GetAsDouble(value);
    call.SetResult(NumberText(call.Count() > 0 ? sum / call.Count() : 0));
}

void HandleMAXorMIN(const TBCommandCall& call, bool maximum)
{
    TBStringUtils::StringList values;
    if (call.Count() == 1 && call.Param(0).IndexOfWChar(u',') > 0)
        TBStringUtils::GetParts(call.Param(0), PMString(","), values);
    else
        for (const PMString& value : call.fParams) values.push_back(value);
    bool any = false;
    double best = 0;
    for (const PMString& value : values) {
        if (value.IsEmpty()) continue;
        const double number = TBNumberCommands::GetAsDouble(value);
        if (!any || (maximum ? number > best : number < best)) best = number;
        any = true;
    }
    call.SetResult(any ? NumberText(best) : PMString());
}

void HandleMAX(const TBCommandCall& call)
{
    HandleMAXorMIN(call, true);
}

void HandleMIN(const TBCommandCall& call)
{
    HandleMAXorMIN(call, false);
}

void HandleROUNDVAL(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    if (!TBNumberCommands::RoundString(text, call.Param(1).GetAsNumber(), NumberIsTrue(call.Param(2))))
        throw TBError(kTBCmdDecimalPlacesErr, call.Param(1));
    text.SetTranslatable(kFalse);
    call.SetResult(text);
}

void HandleFRACTODEC(const TBCommandCall& call)
{
    std::u16string text = call.Param(0).Units();
    int64 whole = 0;
    int64 numerator = 0;
    int64 denominator = 0;
    const size_t space = text.rfind(u' ');
    if (space != std::u16string::npos) {
        whole = PMString(text.substr(0, space)).GetAsNumber();
        text.erase(0, space + 1);
    }
    size_t slash = text.rfind(u'/');
    if (slash == std::u16string::npos) slash = text.rfind(u'\u2044');
    if (slash != std::u16string::npos) {
        numerator = PMString(text.substr(0, slash)).GetAsNumber();
        denominator = PMString(text.substr(slash + 1)).GetAsNumber();
    } else if (space == std::u16string::npos) {
        whole = PMString(text).GetAsNumber();
    }
    const double value = denominator < 1 ? static_cast<double>(whole)
                                         : static_cast<double>(whole) + static_cast<double>(numerator) / denominator;
    call.SetResult(NumberText(value, call.Param(1).GetAsNumber(), true));
}

void HandleDECTOFRAC(const TBCommandCall& call)
{
    double value = TBNumberCommands::GetAsDouble(call.Param(0));
    const bool html = NumberIsTrue(call.Param(1));
    if (value < 0) {
        call.SetResult(PMString());
        return;
    }
    // Counted in hundred-thousandths, exactly: splitting the rounded value into whole and
    // fraction would leave 2.21 as 2 and 0.20999...
    const double steps = std::floor(value / 0.00001 + 0.5);
    const double remainder = std::fmod(steps, 100000.0);
    const double whole = (steps - remainder) / 100000.0;
    const auto n = static_cast<int64>(remainder);
    const int64 divisor = n == 0 ? 100000 : std::gcd<int64, int64>(100000, n);
    const int64 numerator = n / divisor;
    const int64 denominator = 100000 / divisor;
    PMString out;
    if (whole > 0) out.AppendNumber(static_cast<int64>(whole));
    if (numerator > 0 && denominator > 0) {
        out.Append(" ");
        if (html) out.Append("<sup>");
        out.AppendNumber(numerator);
        out.Append(html ? "</sup>/<sub>" : "/");
        out.AppendNumber(denominator);
        if (html) out.Append("</sub>");
    }
    out.SetTranslatable(kFalse);
    call.SetResult(out);
}

void HandleRANDOM(const TBCommandCall& call)
{
    int64 lo = call.Param(0).GetAsNumber();
    int64 hi = call.Param(1).GetAsNumber();
    if (lo > hi) std::swap(lo, hi);
    // 64 bits: the distance between the smallest and largest int32 overflows 32.
    call.SetResult(IntegerText(lo == hi ? lo : lo + static_cast<int64>(std::rand()) % (hi - lo)));
}

void HandleRECORDTIMESTAMP(const TBCommandCall& call)
{
    const double stamp = call.fRecord ? static_cast<double>(call.fRecord->GetTimeStamp()) : 0.0;
    call.SetResult(NumberText(stamp));
}

void HandleFORMATDATE(const TBCommandCall& call)
{
    if (call.Param(0).IsEmpty() || call.Param(1).IsEmpty() || call.Param(2).IsEmpty()) {
        call.SetResult(PMString());
        return;
    }
    Utils<ITBUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    tm time{};
    const std::string date = call.Param(0).GetPlatformString();
    const std::string input = call.Param(1).GetPlatformString();
    const std::string output = call.Param(2).GetPlatformString();
    if (!utils->strptime(date.c_str(), input.c_str(), &time)) {
        call.SetResult(PMString());
        return;
    }
    PMString formatted;
    if (utils->strftime(formatted, output.c_str(), &time) == 0) formatted.clear();
    formatted.SetTranslatable(kFalse);
    call.SetResult(formatted);
}

}  // namespace

bool TBNumberCommands::Compare(const PMString& left, const PMString& op, const PMString& right)
{
    static ConversionMemo leftMemo;
    static ConversionMemo rightMemo;
    bool numeric = false;
    double a = 0;
    double b = 0;
    if (IsNumber(left) && IsNumber(right)) {
        bool leftError = true;
        bool rightError = true;
        a = leftMemo.Convert(left, leftError);
        b = rightMemo.Convert(right, rightError);
        numeric = !leftError && !rightError;
    }
    const std::u16string& o = op.Units();
    if (o == u"=") return numeric ? a == b : left == right;
    if (o == u"<") return numeric ? a < b : left < right;
    if (o == u">") return numeric ? a > b : right < left;
    if (o == u"<=") return numeric ? a <= b : !(right < left);
    if (o == u">=") return numeric ? a >= b : !(left < right);
    if (o == u"!=" || o == u"<>") return numeric ? a != b : !(left == right);
    throw TBError(kTBCmdComparisonOperatorErr, PMString());
}

double TBNumberCommands::GetAsDouble(const PMString& text)
{
    if (text.IsEmpty()) return 0;
    bool error = false;
    const double value = text.GetAsDouble(&error);
    if (error) throw TBError(kTBCmdBadIntegerErr, text);
    return value;
}

bool16 TBNumberCommands::RoundString(PMString& value, int32 precision, bool removeZeros)
{
    // A negative precision keeps no decimals and rounds on the first one, as the toolbox does.
    return TBStringUtils::RoundString(value, precision, removeZeros);
}

void TBNumberCommands::Register(TBCommandHandler* table)
{
    table[12] = &HandleIF;
    table[26] = &HandleMUL;
    table[27] = &HandleDIV;
    table[28] = &HandleMOD;
    table[29] = &HandleAND;
    table[30] = &HandleOR;
    table[31] = &HandleSUM;
    table[32] = &HandleMIN;
    table[33] = &HandleMAX;
    table[34] = &HandleAVG;
    table[60] = &HandleSUB;
    table[62] = &HandleDECTOFRAC;
    table[72] = &HandleNOT;
    table[86] = &HandleRECORDTIMESTAMP;
    table[92] = &HandleROUNDVAL;
    table[96] = &HandleFRACTODEC;
    table[106] = &HandleRANDOM;
    table[159] = &HandleFORMATDATE;
}
