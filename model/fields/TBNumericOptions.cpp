#include "TBNumericOptions.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBScratchText.h"
#include "TBStringUtils.h"
#include "TBTextConversions.h"
#include "TBUntranslatable.h"

#include "base/IPMStream.h"
#include "base/PMReal.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

// Room for a double in fixed notation (about 330 characters at most) with the most decimals
// a mask writes, a carry in front and a point.
constexpr int32 kMostFixedDecimals = 400;
constexpr size_t kFixedRoom = 340 + kMostFixedDecimals;

// Rounds the decimal text [begin, end), digits with the point at `point`, half up to `precision`
// decimals on the digits as written ("0.995" to two places is "1.00") and pads the places with
// zeros; no point is left without decimals. The room before `begin` takes a carry, the room
// after `end` the padding. Answers the rounded text.
std::string_view RoundDecimalText(char* begin, char* end, const char* point, int32 precision)
{
    char* keep = const_cast<char*>(point) + 1 + precision;
    if (end > keep) {
        const bool up = *keep >= '5';
        end = keep;
        for (char* at = end; up;) {
            if (at == begin) {
                *--begin = '1';
                break;
            }
            --at;
            if (*at == '.') continue;
            if (*at != '9') {
                ++*at;
                break;
            }
            *at = '0';
        }
    }
    while (end < keep) *end++ = '0';
    if (end[-1] == '.') --end;
    return std::string_view(begin, static_cast<size_t>(end - begin));
}

// The shortest decimal text that reads back as `magnitude` (not negative), as to_chars writes
// it in fixed notation, for numbers of up to about 15 digits, which most data holds: the
// fewest decimals k whose nearest whole number m of magnitude * 10^k gives the number back as
// m / 10^k (both exact doubles, so the division rounds correctly). Below 2^50 at most one m
// of k decimals reads back, so it is the one to_chars chooses. Nil beyond that.
char* ShortestDecimals(double magnitude, char* out)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                         1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    constexpr double kLimit = 1125899906842624.0;  // 2^50
    for (size_t k = 0; k < std::size(kPowers); ++k) {
        const double scaled = magnitude * kPowers[k];
        if (!(scaled < kLimit)) return nullptr;
        const double whole = std::nearbyint(scaled);
        if (whole / kPowers[k] != magnitude) continue;
        uint64 m = static_cast<uint64>(whole);
        char digits[24];
        size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + m % 10);
            m /= 10;
        } while (m > 0);
        // The decimals' leading zeros, and a zero before the point.
        while (count < k + 1) digits[count++] = '0';
        for (size_t i = count; i-- > 0;) {
            *out++ = digits[i];
            if (i == k && k > 0) *out++ = '.';
        }
        return out;
    }
    return nullptr;
}

// The digits and point a mask places for `magnitude` (not negative) with `precision`
// decimals, written into `buffer` (kFixedRoom): what RealToString writes, without a text of
// its own. Numbers are formatted for every field of every record, and this is most of it.
std::string_view MagnitudeDigits(const TBNumericOptions& options, double magnitude, int32 precision, char* buffer)
{
    if (precision < 0 || !std::isfinite(magnitude)) {
        // Rare: the mask shows all decimals; the text is ASCII.
        PMString digits;
        options.RealToString(magnitude, digits, precision);
        const size_t length = std::min(digits.Units().size(), kFixedRoom);
        for (size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>(digits.Units()[i]);
        return std::string_view(buffer, length);
    }
    // As the host's number text with trailing zeros and rounding: the shortest form that reads
    // back as the number, rounded as decimal text.
    precision = std::min(precision, kMostFixedDecimals);
    char* begin = buffer + 1;
    magnitude = std::fabs(magnitude);
    char* end = ShortestDecimals(magnitude, begin);
    if (!end)
        end = std::to_chars(begin, buffer + kFixedRoom - kMostFixedDecimals - 1, magnitude, std::chars_format::fixed).ptr;
    char* point = std::find(begin, end, '.');
    if (point == end) *end++ = '.';
    return RoundDecimalText(begin, end, point, precision);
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

// The keywords of an advanced set's groups; any other keyword sets nothing.
enum Keyword : int32 {
    kNoKeyword = 0,
    kThousands,
    kDecimal,
    kPrefix,
    kSuffix,
    kPrecision,
    kRemove,
    kStrip,
    kZeroDecimal,
    kThousandsField,
    kDecimalField,
    kDecimalGlyphs,
    kIntegerGlyphs,
};

Keyword KeywordOf(const PMString& keyword)
{
    static const struct {
        const char16_t* fName;
        Keyword fKeyword;
    } kKeywords[] = {
        {u"THOUSANDS", kThousands},         {u"DECIMAL", kDecimal},
        {u"PREFIX", kPrefix},               {u"SUFFIX", kSuffix},
        {u"PRECISION", kPrecision},         {u"REMOVE", kRemove},
        {u"STRIPTRAILINGZEROS", kStrip},    {u"STRIPTRAILINGZEROES", kStrip},
        {u"ZERODECIMAL", kZeroDecimal},     {u"THOUSANDSFIELD", kThousandsField},
        {u"DECIMALFIELD", kDecimalField},   {u"DECIMALGYPHS", kDecimalGlyphs},
        {u"INTEGERGYPHS", kIntegerGlyphs},
    };
    for (const auto& entry : kKeywords)
        if (keyword.Units() == entry.fName) return entry.fKeyword;
    return kNoKeyword;
}

// How a condition compares the number with its limit.
enum Comparison : int32 { kAlways = 0, kAtLeast, kAtMost, kAbove, kBelow, kEqual, kNever };

Comparison ReadCondition(const PMString& condition, double& limit)
{
    limit = 0;
    if (condition.IsEmpty()) return kAlways;
    static const struct {
        const char* fOperator;
        Comparison fComparison;
    } kOperators[] = {{">=", kAtLeast}, {"<=", kAtMost}, {">", kAbove}, {"<", kBelow}, {"=", kEqual}};
    for (const auto& entry : kOperators) {
        const PMString op(entry.fOperator);
        if (!condition.StartsWith(op)) continue;
        limit = static_cast<double>(condition.Substring(op.CharCount()).GetAsNumber());
        return entry.fComparison;
    }
    return kNever;
}

bool Holds(int32 comparison, double limit, double value)
{
    switch (comparison) {
        case kAlways: return true;
        case kAtLeast: return value >= limit - kTolerance;
        case kAtMost: return value <= limit + kTolerance;
        case kAbove: return value > limit + kTolerance;
        case kBelow: return value < limit - kTolerance;
        case kEqual: return std::fabs(value - limit) < kTolerance;
        default: return false;
    }
}

const PMString& DefaultThousands()
{
    static const PMString comma(",");
    return comma;
}

const PMString& DefaultDecimal()
{
    static const PMString point(".");
    return point;
}

const PMString& NoText()
{
    static const PMString empty;
    return empty;
}

// The field's raw content rounded as text to `precision` decimals, so that a value held
// exactly in the data ("0.995") rounds as written rather than as its binary neighbour.
// False when the text is not the number being formatted (a percentage already multiplied,
// a content changed by preprocessing or cleansing, an exponent): its digits would show
// another value. `room` keeps the digits.
bool RoundFieldContent(const ITBFieldDefinition* definition, const PMString& content, int32 precision, double magnitude,
                       std::string& room, std::string_view& digits)
{
    // The content is read where it is unless an import separator occurs in it.
    const PMString* source = &content;
    std::optional<TBScratchText> scratch;
    const auto replace = [&](const PMString& search, const PMString& replacement) {
        if (search.IsEmpty() || !source->Contains(search)) return;
        if (!scratch) {
            scratch.emplace();
            scratch->Text() = content;
            source = &scratch->Text();
        }
        TBStringUtils::Replace(scratch->Text(), search, replacement);
    };
    if (definition) {
        replace(definition->GetImportThousandsSeparator(), NoText());
        const PMString& decimal = definition->GetImportDecimalSeparator();
        if (decimal.Units() != u".") replace(decimal, DefaultDecimal());
    }
    const PMString& text = *source;
    // Room in front for a zero before the point and a carry, behind for the places.
    room.assign(2, '0');
    size_t points = 0;
    size_t figures = 0;
    for (textchar c : text.Units()) {
        if (!IsDigit(c) && c != u'.') continue;
        room.push_back(static_cast<char>(c));
        if (c == u'.') ++points;
        else ++figures;
    }
    if (points > 1 || figures == 0) return false;
    double read = 0.0;
    const char* first = room.data() + 2;
    const char* last = room.data() + room.size();
    if (std::from_chars(first, last, read, std::chars_format::general).ec == std::errc::result_out_of_range) {
        // As the host reads it: a whole part beyond the range is infinite, no number here.
        const std::string_view whole(first, static_cast<size_t>(std::find(first, last, '.') - first));
        if (whole.find_first_not_of('0') != std::string_view::npos) return false;
        read = 0.0;
    }
    if (std::fabs(read - magnitude) > 1e-12 * std::max(1.0, magnitude)) return false;
    if (points == 0) room.push_back('.');
    size_t point = room.find('.', 2);
    size_t start = 2;
    if (point == start) --start;  // the zero in front
    while (start + 1 < point && room[start] == '0') ++start;
    room.append(static_cast<size_t>(precision) + 1, '0');
    char* base = room.data();
    digits = RoundDecimalText(base + start, base + room.size() - precision - 1, base + point, precision);
    return true;
}

// What the groups of an advanced set leave behind. The texts point at the groups' values, or
// at the separators read from fields, which live in the format.
struct AdvancedFormat {
    const PMString* fThousands = &DefaultThousands();
    const PMString* fDecimal = &DefaultDecimal();
    int32 fPrecision = 2;
    bool fPrecisionApplied = false;
    const PMString* fPrefix = &NoText();
    const PMString* fSuffix = &NoText();
    const PMString* fRemove = &NoText();
    bool fStrip = false;
    bool fZeroDecimalSet = false;
    const PMString* fZeroDecimal = &NoText();
    const PMString* fIntegerGlyphs = &NoText();
    const PMString* fDecimalGlyphs = &NoText();
    PMString fThousandsFromField;
    PMString fDecimalFromField;
};

PMString SeparatorFromField(const PMString& fieldName, const ITBRecord* record)
{
    if (!record) return fieldName;
    const ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(fieldName);
    return field ? field->GetFormattedContent() : fieldName;
}

void ApplyKeyword(int32 keyword, const PMString& value, int32 number, const ITBRecord* record, AdvancedFormat& format)
{
    switch (keyword) {
        case kThousands: format.fThousands = &value; break;
        case kDecimal: format.fDecimal = &value; break;
        case kPrefix: format.fPrefix = &value; break;
        case kSuffix: format.fSuffix = &value; break;
        case kPrecision:
            format.fPrecision = number;
            format.fPrecisionApplied = true;
            break;
        case kRemove: format.fRemove = &value; break;
        case kStrip: format.fStrip = true; break;
        case kZeroDecimal:
            format.fZeroDecimalSet = true;
            format.fZeroDecimal = &value;
            break;
        case kThousandsField:
            format.fThousandsFromField = SeparatorFromField(value, record);
            format.fThousands = &format.fThousandsFromField;
            break;
        case kDecimalField:
            format.fDecimalFromField = SeparatorFromField(value, record);
            format.fDecimal = &format.fDecimalFromField;
            break;
        case kDecimalGlyphs: format.fDecimalGlyphs = &value; break;
        case kIntegerGlyphs: format.fIntegerGlyphs = &value; break;
        default: break;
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
    fAdvancedGroups.clear();
    fAdvancedMalformed = IsCustom() && !ReadAdvancedGroups(fMask, fAdvancedGroups);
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

void TBNumericOptions::GetAdvancedAffixes(std::vector<PMString>& prefixes, std::vector<PMString>& suffixes) const
{
    prefixes.clear();
    suffixes.clear();
    if (!IsCustom() || fAdvancedMalformed) return;
    for (const AdvancedGroup& group : fAdvancedGroups) {
        std::vector<PMString>* list =
            group.fKeyword == kPrefix ? &prefixes : group.fKeyword == kSuffix ? &suffixes : nullptr;
        if (list && !group.fValue.IsEmpty() && std::find(list->begin(), list->end(), group.fValue) == list->end())
            list->push_back(group.fValue);
    }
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
    SetUpLayout(fPositiveIntegerMask, fPositiveDecimalMask, fPositiveLayout);
    SetUpLayout(fNegativeIntegerMask, fNegativeDecimalMask, fNegativeLayout);
}

void TBNumericOptions::SetUpLayout(const PMString& integerMask, const PMString& decimalMask, PlainLayout& layout)
{
    const std::u16string& mask = integerMask.Units();
    const size_t firstDigit = mask.find(u'#');
    layout.fPrefix = mask.substr(0, firstDigit == std::u16string::npos ? mask.size() : firstDigit);
    layout.fDigits = firstDigit == std::u16string::npos ? std::u16string() : mask.substr(firstDigit);
    for (const char16_t* grouping : kGroupingMasks) {
        if (layout.fDigits != grouping) continue;
        const char16_t separator = layout.fDigits[3];
        std::u16string wide = u"###";
        for (int i = 1; i < 14; ++i) {
            wide.push_back(separator);
            wide += u"###";
        }
        layout.fDigits = wide;
        break;
    }
    layout.fDashForZeroDecimals = decimalMask.Units() == u"-";
    layout.fDecimals = layout.fDashForZeroDecimals ? u"##" : decimalMask.Units();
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
    double limit = 0;
    const Comparison comparison = ReadCondition(condition, limit);
    return Holds(comparison, limit, ToDouble(number)) ? kTrue : kFalse;
}

bool16 TBNumericOptions::EvaluateAdvancedExpressions(const PMReal& number, PMString& result, const ITBRecord* record,
                                                     const ITBField* field) const
{
    if (!IsCustom()) return _EvaluateAdvancedExpressionSet(fMask, number, result, record, field);
    if (fAdvancedMalformed) return kFalse;
    return ApplyAdvancedGroups(fAdvancedGroups, number, result, record, field ? field->GetFieldDefinition() : nullptr,
                               field ? &field->GetContent() : nullptr);
}

bool16 TBNumericOptions::_EvaluateAdvancedExpressionSet(const PMString& set, const PMReal& number, PMString& result,
                                                        const ITBRecord* record, const ITBField* field) const
{
    std::vector<AdvancedGroup> groups;
    if (!ReadAdvancedGroups(set, groups)) return kFalse;
    return ApplyAdvancedGroups(groups, number, result, record, field ? field->GetFieldDefinition() : nullptr,
                               field ? &field->GetContent() : nullptr);
}

bool TBNumericOptions::ReadAdvancedGroups(const PMString& set, std::vector<AdvancedGroup>& groups) const
{
    int32 from = 0;
    PMString group, keyword, condition;
    for (GroupScan scan; (scan = NextGroup(set, from, group)) != GroupScan::kEnd;) {
        AdvancedGroup read;
        if (scan == GroupScan::kMalformed || !Tokenize(group, keyword, condition, read.fValue)) return false;
        read.fKeyword = KeywordOf(keyword);
        read.fComparison = ReadCondition(condition, read.fLimit);
        read.fNumber = read.fValue.GetAsNumber();
        groups.push_back(std::move(read));
    }
    return true;
}

bool16 TBNumericOptions::ApplyAdvancedGroups(const std::vector<AdvancedGroup>& groups, const PMReal& number,
                                             PMString& result, const ITBRecord* record,
                                             const ITBFieldDefinition* definition, const PMString* content) const
{
    AdvancedFormat format;
    const PMReal magnitude = Abs(number);
    for (const AdvancedGroup& group : groups)
        if (Holds(group.fComparison, group.fLimit, ToDouble(magnitude)))
            ApplyKeyword(group.fKeyword, group.fValue, group.fNumber, record, format);

    const bool negative = ToDouble(number) < -kTolerance;
    // A negative precision would ask the conversion for its shortest form; no decimals is
    // the nearest sensible reading.
    const int32 precision = std::clamp(format.fPrecision, 0, kMaxAdvancedPrecision);
    const PMString& thousands = *format.fThousands;
    const PMString& decimal = *format.fDecimal;
    const PMString& prefix = *format.fPrefix;

    std::string contentDigits;
    char buffer[kFixedRoom];
    std::string_view written;
    if (!content || precision <= 0 || !format.fPrecisionApplied ||
        !RoundFieldContent(definition, *content, precision, ToDouble(magnitude), contentDigits, written))
        written = MagnitudeDigits(*this, ToDouble(magnitude), precision, buffer);
    const size_t point = written.rfind('.');
    const size_t integerLength = point == std::string_view::npos ? written.size() : point;

    // Written where the result goes: nothing of it is read on the way.
    PMString& text = result;
    text.SetTranslatable(kFalse);
    std::u16string& units = text.Units();
    units = prefix.Units();
    if (negative) units.push_back(u'-');
    // A separator before every third digit from the right.
    for (size_t i = 0; i < integerLength; ++i) {
        if (i > 0 && (integerLength - i) % 3 == 0) units += thousands.Units();
        units.push_back(static_cast<char16_t>(written[i]));
    }
    if (precision > 0) {
        units += decimal.Units();
        if (point != std::string_view::npos)
            for (char c : written.substr(point + 1)) units.push_back(static_cast<char16_t>(c));
    }

    TBStringUtils::Replace(text, *format.fRemove, PMString());

    // The decimal point of the number is never part of the prefix ("Fr. 5'000" keeps its
    // zeros).
    const int32 numberStart = !prefix.IsEmpty() && text.StartsWith(prefix) ? prefix.CharCount() : 0;
    if ((format.fStrip || format.fZeroDecimalSet) && !decimal.IsEmpty()) {
        int32 decimalAt = text.LastIndexOfString(decimal);
        if (decimalAt >= numberStart) {
            const int32 decimalsStart = decimalAt + decimal.CharCount();
            while (text.CharCount() > decimalsStart && text[text.CharCount() - 1] == u'0') text.Truncate(1);
            if (text.CharCount() == decimalsStart) {
                text.Truncate(decimal.CharCount());
                text.Append(*format.fZeroDecimal);
            }
        }
    }

    const int32 firstDecimal = decimal.IsEmpty() ? -1 : text.IndexOfString(decimal, numberStart);
    if (format.fIntegerGlyphs->CharCount() == 10)
        ReplaceDigitsByGlyphs(units, 0, firstDecimal < 0 ? units.size() : static_cast<size_t>(firstDecimal),
                              *format.fIntegerGlyphs);
    if (format.fDecimalGlyphs->CharCount() == 10 && firstDecimal >= 0)
        ReplaceDigitsByGlyphs(units, static_cast<size_t>(firstDecimal + decimal.CharCount()), units.size(),
                              *format.fDecimalGlyphs);

    units += format.fSuffix->Units();
    return kTrue;
}

void TBNumericOptions::_Apply(const PMReal& number, PMString& result, const ITBRecord* record,
                              const ITBField* field) const
{
    if (IsCustom() && EvaluateAdvancedExpressions(number, result, record, field)) return;
    ApplyPlain(number, result);
}

void TBNumericOptions::_Apply(const PMReal& number, PMString& result, const ITBRecord* record,
                              const ITBFieldDefinition* definition, const PMString& content) const
{
    if (IsCustom() && !fAdvancedMalformed &&
        ApplyAdvancedGroups(fAdvancedGroups, number, result, record, definition, &content))
        return;
    ApplyPlain(number, result);
}

void TBNumericOptions::ApplyPlain(const PMReal& number, PMString& result) const
{

    const bool positive = ToDouble(number) >= -kTolerance;
    const PlainLayout& layout = positive ? fPositiveLayout : fNegativeLayout;
    const int32 precision = positive ? fPositivePrecision : fNegativePrecision;

    char buffer[kFixedRoom];
    const std::string_view written = MagnitudeDigits(*this, ToDouble(Abs(number)), precision, buffer);
    const size_t point = written.rfind('.');
    const size_t integerLength = point == std::string_view::npos ? written.size() : point;
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : written.substr(point + 1);

    // Written where the result goes, keeping its room: nothing of it is read on the way.
    std::u16string& text = result.Units();
    text.clear();
    if (!positive && !fHasNegativePart) text.push_back(u'-');
    text += layout.fPrefix;
    // The digit positions are walked from the right, the digits left over go in front; the
    // run is written backwards and turned round.
    const size_t merged = text.size();
    size_t m = layout.fDigits.size();
    size_t d = integerLength;
    while (m > 0 && d > 0) {
        const char16_t c = layout.fDigits[--m];
        text.push_back(c == u'#' ? static_cast<char16_t>(written[--d]) : c);
    }
    while (d > 0) text.push_back(static_cast<char16_t>(written[--d]));
    std::reverse(text.begin() + static_cast<std::ptrdiff_t>(merged), text.end());

    const size_t separator = text.size();
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(fDecimalSeparator)));
    if (layout.fDashForZeroDecimals && decimals == "00") {
        text.push_back(u'-');
    } else {
        size_t next = 0;
        for (char16_t c : layout.fDecimals) {
            if (c == u'#') {
                if (next >= decimals.size()) {
                    text.push_back(u'0');
                } else if (IsDigit(static_cast<char16_t>(decimals[next++]))) {
                    text.push_back(static_cast<char16_t>(decimals[next - 1]));
                }
            } else if (c == u'*') {
                for (; next < decimals.size(); ++next) text.push_back(static_cast<char16_t>(decimals[next]));
            } else {
                text.push_back(c);
            }
        }
    }
    // No decimal part: no separator either.
    if (text.size() == separator + 1) text.pop_back();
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
