#include "TBNumericOptions.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBStringUtils.h"
#include "TBTextConversions.h"
#include "TBUntranslatable.h"

#include "base/IPMStream.h"
#include "base/PMReal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kTolerance = 1e-8;
constexpr int16 kNumericStreamVersion = 1;
constexpr int32 kMaxAdvancedPrecision = 10;

// A whole mask of one grouping pattern stands for a number of any length.
const char16_t* const kGroupingMasks[] = {u"###,###", u"###.###", u"### ###"};

const char kWholeNumberName[] = "0x53500kTBWholeNumberFormatStringKey";
const char kWholeNumberMask[] = "#.;-#.";

struct SeparatorPattern {
    const char* fPattern;
    char fDecimal;
    char fThousands;
};

// The first pattern the positive mask contains decides both separators.
const SeparatorPattern kSeparatorPatterns[] = {
    {"###,###.", '.', ','}, {"###.###,", ',', '.'}, {"### ###,", ',', ' '},
    {"### ###.", '.', ' '}, {"###.###:", ':', '.'}, {"###,-", ',', '.'},
};

bool IsDigit(textchar c)
{
    return c >= u'0' && c <= u'9';
}

// The 8-bit separator a character stands for; characters beyond one byte keep `fallback`.
char ToSeparator(textchar c, char fallback)
{
    return c < 0x100 ? static_cast<char>(c) : fallback;
}

// The field's raw content rounded as text to `precision` decimals, so that a value held
// exactly in the data ("0.995") rounds as written rather than as its binary neighbour.
// False when the text is not the number being formatted (a percentage already multiplied,
// a content changed by preprocessing or cleansing, an exponent): its digits would show
// another value.
bool RoundFieldContent(const ITBField* field, int32 precision, double magnitude, PMString& digits)
{
    PMString text = field->GetContent();
    if (const ITBFieldDefinition* definition = field->GetFieldDefinition()) {
        TBStringUtils::Replace(text, definition->GetImportThousandsSeparator(), PMString());
        const PMString& decimal = definition->GetImportDecimalSeparator();
        if (!decimal.IsEmpty() && decimal != PMString(".")) TBStringUtils::Replace(text, decimal, PMString("."));
    }
    std::u16string kept;
    for (textchar c : text.Units())
        if (IsDigit(c) || c == u'.') kept.push_back(c);
    if (std::count(kept.begin(), kept.end(), u'.') > 1) return false;
    bool unreadable = false;
    const double read = PMString(kept).GetAsDouble(&unreadable);
    if (unreadable || std::fabs(read - magnitude) > 1e-12 * std::max(1.0, magnitude)) return false;
    size_t point = kept.rfind(u'.');
    if (point == std::u16string::npos) {
        kept.push_back(u'.');
        point = kept.size() - 1;
    }
    if (point == 0) {
        kept.insert(kept.begin(), u'0');
        point = 1;
    }
    size_t leading = 0;
    while (leading + 1 < point && kept[leading] == u'0') ++leading;
    kept.erase(0, leading);
    point -= leading;
    kept.resize(point + static_cast<size_t>(precision) + 2, u'0');
    digits = PMString(kept);
    TBStringUtils::RoundString(digits);
    digits.Truncate(1);
    return true;
}

// One group of a set per call; the next search starts just after the "[" of this one.
enum class GroupScan { kEnd, kGroup, kMalformed };

GroupScan NextGroup(const PMString& set, int32& from, PMString& group)
{
    int32 open = set.IndexOfWChar(u'[', from);
    if (open < 0) return GroupScan::kEnd;
    from = open + 1;
    int32 close = set.IndexOfWChar(u']', open + 1);
    if (close < 0 || close == open + 1) return GroupScan::kMalformed;
    group = set.Substring(open + 1, close - open - 1);
    TBTextConversions::ConvertFromUI(group);
    return GroupScan::kGroup;
}

// What the groups of an advanced set leave behind.
struct AdvancedFormat {
    PMString fThousands{","};
    PMString fDecimal{"."};
    int32 fPrecision = 2;
    bool fPrecisionApplied = false;
    PMString fPrefix;
    PMString fSuffix;
    PMString fRemove;
    bool fStrip = false;
    bool fZeroDecimalSet = false;
    PMString fZeroDecimal;
    PMString fIntegerGlyphs;
    PMString fDecimalGlyphs;
};

PMString SeparatorFromField(const PMString& fieldName, const ITBRecord* record)
{
    if (!record) return fieldName;
    const ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(fieldName);
    return field ? field->GetFormattedContent() : fieldName;
}

void ApplyKeyword(const PMString& keyword, const PMString& value, const ITBRecord* record, AdvancedFormat& format)
{
    if (keyword.Units() == u"THOUSANDS") {
        format.fThousands = value;
    } else if (keyword.Units() == u"DECIMAL") {
        format.fDecimal = value;
    } else if (keyword.Units() == u"PREFIX") {
        format.fPrefix = value;
    } else if (keyword.Units() == u"SUFFIX") {
        format.fSuffix = value;
    } else if (keyword.Units() == u"PRECISION") {
        format.fPrecision = value.GetAsNumber();
        format.fPrecisionApplied = true;
    } else if (keyword.Units() == u"REMOVE") {
        format.fRemove = value;
    } else if (keyword.Units() == u"STRIPTRAILINGZEROS" || keyword.Units() == u"STRIPTRAILINGZEROES") {
        format.fStrip = true;
    } else if (keyword.Units() == u"ZERODECIMAL") {
        format.fZeroDecimalSet = true;
        format.fZeroDecimal = value;
    } else if (keyword.Units() == u"THOUSANDSFIELD") {
        format.fThousands = SeparatorFromField(value, record);
    } else if (keyword.Units() == u"DECIMALFIELD") {
        format.fDecimal = SeparatorFromField(value, record);
    } else if (keyword.Units() == u"DECIMALGYPHS") {
        format.fDecimalGlyphs = value;
    } else if (keyword.Units() == u"INTEGERGYPHS") {
        format.fIntegerGlyphs = value;
    }
}

void ReplaceDigitsByGlyphs(std::u16string& text, size_t from, size_t to, const PMString& glyphs)
{
    for (size_t i = from; i < to && i < text.size(); ++i)
        if (IsDigit(text[i])) text[i] = glyphs[text[i] - u'0'];
}

}  // namespace

TBNumericOptions::TBNumericOptions()
{
    SetName(PMString(kWholeNumberName));
    SetMask(PMString(kWholeNumberMask, PMString::kDontTranslateDuringCall));
    SetCategory(kFormatCategoryNumber);
    SetupInternals();
    SetDirty(kFalse);
}

TBNumericOptions::TBNumericOptions(const PMString& name, const PMString& mask, eFormatCategory category)
{
    SetName(name);
    SetMask(mask);
    SetCategory(category);
    SetupInternals();
    SetDirty(kFalse);
}

TBNumericOptions::TBNumericOptions(const TBNumericOptions& other)
{
    SetDirty(kFalse);
    *this = other;
}

TBNumericOptions::~TBNumericOptions() = default;

TBNumericOptions& TBNumericOptions::operator=(const TBNumericOptions& other)
{
    if (this == &other) return *this;
    SetCategory(other.fCategory);
    SetMask(other.fMask);
    SetName(other.fName);
    SetupInternals();
    return *this;
}

void TBNumericOptions::SetName(const PMString& name)
{
    if (name == fName) return;
    fName = name;
    SetDirty(kTrue);
}

void TBNumericOptions::SetMask(const PMString& mask)
{
    if (mask == fMask) return;
    fMask = Untranslatable(mask);
    SetDirty(kTrue);
}

void TBNumericOptions::SetCategory(eFormatCategory category)
{
    if (category == fCategory) return;
    fCategory = category;
    SetDirty(kTrue);
}

bool16 TBNumericOptions::operator==(const TBNumericOptions& other) const
{
    return (fName == other.fName && fMask == other.fMask && fCategory == other.fCategory) ? kTrue : kFalse;
}

void TBNumericOptions::SetDirty(bool16 dirty)
{
    fDirty = dirty;
    if (dirty) ++fRevisionNumber;
}

bool16 TBNumericOptions::IsCustom() const
{
    return (!fMask.IsEmpty() && fMask[0] == u'[') ? kTrue : kFalse;
}

bool16 TBNumericOptions::IsCustomSet() const
{
    return (!fMask.IsEmpty() && fMask[0] == u'<') ? kTrue : kFalse;
}

void TBNumericOptions::SetupInternals()
{
    if (IsCustom()) {
        SetupInternals_Custom();
        return;
    }
    fPositiveMask = fMask;
    fNegativeMask = fMask;
    fHasNegativePart = kFalse;
    int32 split = fMask.LastIndexOfString(PMString(";"));
    if (split > 0) {
        fPositiveMask = fMask.Substring(0, split);
        PMString negative = fMask.Substring(split + 1);
        if (!negative.IsEmpty()) {
            fNegativeMask = negative;
            fHasNegativePart = kTrue;
        }
    }
    fDecimalSeparator = '.';
    fThousandsSeparator = ',';
    for (const SeparatorPattern& pattern : kSeparatorPatterns) {
        if (!fPositiveMask.Contains(PMString(pattern.fPattern))) continue;
        fDecimalSeparator = pattern.fDecimal;
        fThousandsSeparator = pattern.fThousands;
        break;
    }
    GetIntegerMask(fPositiveMask, fPositiveIntegerMask);
    GetDecimalMask(fPositiveMask, fPositiveDecimalMask);
    GetIntegerMask(fNegativeMask, fNegativeIntegerMask);
    GetDecimalMask(fNegativeMask, fNegativeDecimalMask);
    fPositivePrecision = GetPrecision(fPositiveMask);
    fNegativePrecision = GetPrecision(fNegativeMask);
}

void TBNumericOptions::SetupInternals_Custom()
{
    fDecimalSeparator = '.';
    fThousandsSeparator = ',';
    fPositivePrecision = 2;
    fNegativePrecision = 2;
    int32 from = 0;
    PMString group, keyword, condition, value;
    while (NextGroup(fMask, from, group) == GroupScan::kGroup) {
        if (!Tokenize(group, keyword, condition, value)) return;
        if (keyword.Units() == u"THOUSANDS" && !value.IsEmpty()) {
            fThousandsSeparator = ToSeparator(value[0], fThousandsSeparator);
        } else if (keyword.Units() == u"DECIMAL" && !value.IsEmpty()) {
            fDecimalSeparator = ToSeparator(value[0], fDecimalSeparator);
        } else if (keyword.Units() == u"PRECISION") {
            fPositivePrecision = value.GetAsNumber();
            fNegativePrecision = fPositivePrecision;
        }
    }
}

int32 TBNumericOptions::LastDecimalSeparator(const PMString& maskPart) const
{
    size_t point = maskPart.Units().rfind(static_cast<char16_t>(static_cast<unsigned char>(fDecimalSeparator)));
    return point == std::u16string::npos ? -1 : static_cast<int32>(point);
}

void TBNumericOptions::GetIntegerMask(const PMString& maskPart, PMString& out) const
{
    int32 point = LastDecimalSeparator(maskPart);
    out = point < 0 ? maskPart : maskPart.Substring(0, point);
    out.SetTranslatable(kFalse);
}

void TBNumericOptions::GetDecimalMask(const PMString& maskPart, PMString& out) const
{
    int32 point = LastDecimalSeparator(maskPart);
    out = point < 0 ? PMString() : maskPart.Substring(point + 1);
    out.SetTranslatable(kFalse);
}

int32 TBNumericOptions::GetPrecision(const PMString& maskPart) const
{
    int32 point = LastDecimalSeparator(maskPart);
    if (point < 0) return 0;
    const std::u16string& units = maskPart.Units();
    size_t at = static_cast<size_t>(point) + 1;
    int32 count = 0;
    for (; at < units.size() && units[at] == u'#'; ++at) ++count;
    if (at < units.size() && units[at] == u'*') return -1;
    if (at < units.size() && units[at] == u'-') return 2;
    return count;
}

void TBNumericOptions::RealToString(const PMReal& number, PMString& out, int32 precision) const
{
    out.Clear();
    out.SetTranslatable(kFalse);
    if (precision < 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.10g", ToDouble(number));
        // The masks read digits and a point only: where printf would use an exponent, the
        // same significant digits are written out as plain decimals.
        const char* exponent = std::strchr(buffer, 'e');
        if (!exponent) {
            out.Append(buffer);
            return;
        }
        const int32 decimals = std::max(0, 9 - std::atoi(exponent + 1));
        out.AppendNumber(number, decimals, kFalse, kTrue);
        return;
    }
    out.AppendNumber(number, precision, kTrue, kTrue);
}

bool16 TBNumericOptions::Tokenize(const PMString& group, PMString& keyword, PMString& condition, PMString& value) const
{
    if (group.IsEmpty()) return kFalse;
    PMString text(group);
    ExtractExpression(text, condition);
    int32 equals = text.IndexOfWChar(u'=');
    if (equals <= 0) return kFalse;
    keyword = text.Substring(0, equals);
    value = text.Substring(equals + 1);
    keyword.SetTranslatable(kFalse);
    value.SetTranslatable(kFalse);
    return kTrue;
}

void TBNumericOptions::ExtractExpression(PMString& text, PMString& condition) const
{
    condition.Clear();
    condition.SetTranslatable(kFalse);
    int32 open = text.IndexOfWChar(u'(');
    if (open < 0) return;
    int32 close = text.IndexOfWChar(u')', open);
    if (close < 0 || close - open < 2) return;
    condition = text.Substring(open + 1, close - open - 1);
    condition.StripWhiteSpace();
    condition.SetTranslatable(kFalse);
    text.Remove(open, close - open + 1);
}

bool16 TBNumericOptions::Evaluate(const PMString& condition, const PMReal& number) const
{
    if (condition.IsEmpty()) return kTrue;
    const double value = ToDouble(number);
    auto limit = [&condition](int32 operatorLength) {
        return static_cast<double>(condition.Substring(operatorLength).GetAsNumber());
    };
    if (condition.StartsWith(PMString(">="))) return value >= limit(2) - kTolerance ? kTrue : kFalse;
    if (condition.StartsWith(PMString("<="))) return value <= limit(2) + kTolerance ? kTrue : kFalse;
    if (condition.StartsWith(PMString(">"))) return value > limit(1) + kTolerance ? kTrue : kFalse;
    if (condition.StartsWith(PMString("<"))) return value < limit(1) - kTolerance ? kTrue : kFalse;
    if (condition.StartsWith(PMString("="))) return std::fabs(value - limit(1)) < kTolerance ? kTrue : kFalse;
    return kFalse;
}

bool16 TBNumericOptions::EvaluateAdvancedExpressions(const PMReal& number, PMString& result, const ITBRecord* record,
                                                     const ITBField* field) const
{
    return _EvaluateAdvancedExpressionSet(fMask, number, result, record, field);
}

bool16 TBNumericOptions::_EvaluateAdvancedExpressionSet(const PMString& set, const PMReal& number, PMString& result,
                                                        const ITBRecord* record, const ITBField* field) const
{
    AdvancedFormat format;
    const PMReal magnitude = Abs(number);
    int32 from = 0;
    PMString group, keyword, condition, value;
    for (GroupScan scan; (scan = NextGroup(set, from, group)) != GroupScan::kEnd;) {
        if (scan == GroupScan::kMalformed) return kFalse;
        if (!Tokenize(group, keyword, condition, value)) return kFalse;
        if (Evaluate(condition, magnitude)) ApplyKeyword(keyword, value, record, format);
    }

    const bool negative = ToDouble(number) < -kTolerance;
    // A negative precision would ask the conversion for its shortest form; no decimals is
    // the nearest sensible reading.
    const int32 precision = std::clamp(format.fPrecision, 0, kMaxAdvancedPrecision);

    PMString digits;
    if (!field || precision <= 0 || !format.fPrecisionApplied ||
        !RoundFieldContent(field, precision, ToDouble(magnitude), digits))
        RealToString(magnitude, digits, precision);

    int32 point = digits.LastIndexOfString(PMString("."));
    PMString integerDigits = point < 0 ? digits : digits.Substring(0, point);
    PMString decimals = point < 0 ? PMString() : digits.Substring(point + 1);

    if (!format.fThousands.IsEmpty()) {
        for (int32 at = integerDigits.CharCount() - 3; at > 0; at -= 3) integerDigits.Insert(format.fThousands, at);
    }

    PMString text(format.fPrefix);
    text.SetTranslatable(kFalse);
    if (negative) text.Append("-");
    text.Append(integerDigits);
    if (precision > 0) {
        text.Append(format.fDecimal);
        text.Append(decimals);
    }

    TBStringUtils::Replace(text, format.fRemove, PMString());

    // The decimal point of the number is never part of the prefix ("Fr. 5'000" keeps its
    // zeros).
    const int32 numberStart =
        !format.fPrefix.IsEmpty() && text.StartsWith(format.fPrefix) ? format.fPrefix.CharCount() : 0;
    if ((format.fStrip || format.fZeroDecimalSet) && !format.fDecimal.IsEmpty()) {
        int32 decimalAt = text.LastIndexOfString(format.fDecimal);
        if (decimalAt >= numberStart) {
            const int32 decimalsStart = decimalAt + format.fDecimal.CharCount();
            while (text.CharCount() > decimalsStart && text[text.CharCount() - 1] == u'0') text.Truncate(1);
            if (text.CharCount() == decimalsStart) {
                text.Truncate(format.fDecimal.CharCount());
                text.Append(format.fZeroDecimal);
            }
        }
    }

    const int32 firstDecimal = format.fDecimal.IsEmpty() ? -1 : text.IndexOfString(format.fDecimal, numberStart);
    std::u16string& units = text.Units();
    if (format.fIntegerGlyphs.CharCount() == 10)
        ReplaceDigitsByGlyphs(units, 0, firstDecimal < 0 ? units.size() : static_cast<size_t>(firstDecimal),
                              format.fIntegerGlyphs);
    if (format.fDecimalGlyphs.CharCount() == 10 && firstDecimal >= 0)
        ReplaceDigitsByGlyphs(units, static_cast<size_t>(firstDecimal + format.fDecimal.CharCount()), units.size(),
                              format.fDecimalGlyphs);

    text.Append(format.fSuffix);
    result = text;
    return kTrue;
}

void TBNumericOptions::_Apply(const PMReal& number, PMString& result, const ITBRecord* record,
                              const ITBField* field) const
{
    if (IsCustom() && EvaluateAdvancedExpressions(number, result, record, field)) return;

    const bool positive = ToDouble(number) >= -kTolerance;
    const PMString& integerMask = positive ? fPositiveIntegerMask : fNegativeIntegerMask;
    const int32 precision = positive ? fPositivePrecision : fNegativePrecision;
    const PMString& decimalMask = positive ? fPositiveDecimalMask : fNegativeDecimalMask;

    PMString digits;
    RealToString(Abs(number), digits, precision);
    int32 point = digits.LastIndexOfString(PMString("."));
    const std::u16string integerDigits = point < 0 ? digits.Units() : digits.Units().substr(0, point);
    const std::u16string decimals = point < 0 ? std::u16string() : digits.Units().substr(point + 1);

    std::u16string decimalPart;
    if (decimalMask == PMString("-") && decimals == u"00") {
        decimalPart = u"-";
    } else {
        const std::u16string walk = decimalMask == PMString("-") ? u"##" : decimalMask.Units();
        size_t next = 0;
        for (char16_t c : walk) {
            if (c == u'#') {
                if (next >= decimals.size()) {
                    decimalPart.push_back(u'0');
                } else if (IsDigit(decimals[next++])) {
                    decimalPart.push_back(decimals[next - 1]);
                }
            } else if (c == u'*') {
                if (next < decimals.size()) decimalPart.append(decimals, next);
                next = decimals.size();
            } else {
                decimalPart.push_back(c);
            }
        }
    }

    const std::u16string& mask = integerMask.Units();
    const size_t firstDigit = mask.find(u'#');
    const std::u16string prefix = mask.substr(0, firstDigit == std::u16string::npos ? mask.size() : firstDigit);
    std::u16string cut = firstDigit == std::u16string::npos ? std::u16string() : mask.substr(firstDigit);
    for (const char16_t* grouping : kGroupingMasks) {
        if (cut != grouping) continue;
        const std::u16string separator(1, cut[3]);
        std::u16string wide = u"###";
        for (int i = 1; i < 14; ++i) wide += separator + u"###";
        cut = wide;
        break;
    }

    // Built from the right, every character going in just after the prefix.
    std::u16string merged;
    size_t m = cut.size();
    size_t d = integerDigits.size();
    while (m > 0 && d > 0) {
        const char16_t c = cut[--m];
        merged.insert(merged.begin(), c == u'#' ? integerDigits[--d] : c);
    }
    merged.insert(0, integerDigits, 0, d);

    std::u16string text = prefix + merged;
    if (!positive && !fHasNegativePart) text.insert(0, 1, u'-');
    if (!decimalPart.empty()) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(fDecimalSeparator)));
        text += decimalPart;
    }
    result = PMString(text);
    result.SetTranslatable(kFalse);
}

void TBNumericOptions::ReadWrite(IPMStream* stream)
{
    int16 version = kNumericStreamVersion;
    stream->XferInt16(version);
    PMString name = fName;
    PMString mask = fMask;
    int32 category = fCategory;
    name.ReadWrite(stream);
    mask.ReadWrite(stream);
    stream->XferInt32(category);
    if (!stream->IsReading()) return;
    SetCategory(static_cast<eFormatCategory>(category));
    SetMask(mask);
    SetName(name);
    SetupInternals();
}
