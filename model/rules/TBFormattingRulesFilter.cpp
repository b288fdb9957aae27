#include "TBFormattingRulesFilter.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRegExUtils.h"
#include "ITBXMLClassMapper.h"
#include "base/IPMStream.h"
#include "base/PMString.h"
#include "objectmodel/Utils.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr double kTolerance = 1e-8;

constexpr const char* kOperandWords[] = {"greater than",       "greater than or equals", "less than",
                                         "less than or equals", "not equals",             "equals",
                                         "contains",           "does not contain",       "regular expression",
                                         "is empty",           "not empty"};

PMString Lowered(const PMString& text)
{
    icu::UnicodeString units(text.Units().data(), static_cast<int32_t>(text.Units().size()));
    units.toLower();
    return PMString{WideString(std::u16string_view(units.getBuffer(), static_cast<size_t>(units.length())))};
}

bool IsAscii(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

char16_t AsciiLower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

// Whether the two are equal once lower-cased; plain ASCII needs no case tables.
bool EqualLowered(std::u16string_view x, std::u16string_view y)
{
    if (!IsAscii(x) || !IsAscii(y)) return Lowered(PMString(WideString(x))) == Lowered(PMString(WideString(y)));
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(),
                                              [](char16_t p, char16_t q) { return AsciiLower(p) == AsciiLower(q); });
}

// Equality unit for unit, four units at a time and the rest without a branch each: names
// and values are short, and a compare that also orders mispredicts where they differ, while
// a call to memcmp costs more than the comparison.
bool SameUnits(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    size_t i = 0;
    for (; i + 4 <= a.size(); i += 4) {
        uint64 x = 0, y = 0;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y) return false;
    }
    char16_t differ = 0;
    for (; i < a.size(); ++i) differ |= static_cast<char16_t>(a[i] ^ b[i]);
    return differ == 0;
}

// EqualLowered of a text and a side already lower-cased that is plain ASCII, in one pass
// over the text. Up to the text's first other unit its lower case is the ASCII one unit for
// unit, so a difference there or a plain text of another length decides; a text that is not
// plain ASCII takes the case tables.
bool EqualsLoweredAscii(std::u16string_view text, std::u16string_view lowered)
{
    const size_t common = std::min(text.size(), lowered.size());
    for (size_t i = 0; i < common; ++i) {
        if (text[i] >= 0x80) return EqualLowered(text, lowered);
        if (AsciiLower(text[i]) != lowered[i]) return false;
    }
    if (text.size() <= lowered.size()) return text.size() == lowered.size();
    return !IsAscii(text.substr(common)) && EqualLowered(text, lowered);
}

// A number for each lowered field name any filter has asked for; names are few.
uint32 FieldKey(const std::u16string& lowered)
{
    static std::unordered_map<std::u16string, uint32> keys;
    return keys.try_emplace(lowered, static_cast<uint32>(keys.size())).first->second;
}

bool IsNumeric(ITBField* field)
{
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) return false;
    const int32 type = definition->GetType();
    return type == ITBFieldDefinition::kNumeric || type == ITBFieldDefinition::kDateTime;
}

}  // namespace

ITBFormattingRulesFilter& TBFormattingRulesFilter::operator=(const ITBFormattingRulesFilter& other)
{
    Copy(other);
    return *this;
}

void TBFormattingRulesFilter::Copy(const ITBFormattingRulesFilter& other)
{
    fFieldName = other.GetField();
    fOperand = other.GetOperand();
    fValue = other.GetValue();
    fPrepared = false;
}

void TBFormattingRulesFilter::Prepare()
{
    fLoweredValue = Lowered(PMString(fValue));
    fValueAscii = IsAscii(fLoweredValue.Units());
    fLoweredField = Lowered(PMString(fFieldName));
    fFieldAscii = IsAscii(fLoweredField.Units());
    fFieldKey = FieldKey(fLoweredField.Units());
    fNumber = ::ToDouble(GetValueAsReal());
    fPrepared = true;
}

bool TBFormattingRulesFilter::NamesField(std::u16string_view name) const
{
    if (fFieldAscii) return EqualsLoweredAscii(name, fLoweredField.Units());
    return EqualLowered(name, fFieldName.Units());
}

bool TBFormattingRulesFilter::EqualsValue(const PMString& content) const
{
    if (fValueAscii) return EqualsLoweredAscii(content.Units(), fLoweredValue.Units());
    return EqualLowered(content.Units(), fLoweredValue.Units());
}

PMReal TBFormattingRulesFilter::GetValueAsReal() const { return PMReal(PMString(fValue).GetAsDouble()); }

// The fields of the scope's wrapper, read when a filter first asks: each field with its name
// lower-cased as NamesField compares it, the names one after the other in one text. The
// storage is kept for the next scope, so a run over many products allocates once.
struct TBFormattingRulesFilter::FieldScope::Fields {
    struct Entry {
        ITBField* fField;
        uint32 fStart;
        uint32 fLength;
        // The formatted content lowered the same way, and whether the field is numeric, made
        // when a filter first needs them.
        int32 fContentStart = -1;
        uint32 fContentLength = 0;
        int8 fNumeric = -1;
    };
    std::vector<Entry> fEntries;
    std::u16string fNames;
    // The entries each lowered field name asked for names, in field order, by the name's key:
    // the rules of a set ask for the same few fields over and over.
    struct Asked {
        uint32 fKey;
        uint32 fBegin;
        uint32 fCount;
    };
    std::vector<Asked> fAsked;
    std::vector<uint32> fMatches;

    // The entries whose lowered name is `lowered`, whose key is `key`.
    std::pair<uint32, uint32> Named(uint32 key, std::u16string_view lowered);
    bool IsNumeric(Entry& entry);
    // The entry's formatted content lowered; the view holds until the next content is lowered.
    std::u16string_view LoweredContent(Entry& entry);

    // The lowered name or content of an entry.
    std::u16string_view Text(uint32 start, uint32 length) const
    {
        return std::u16string_view(fNames).substr(start, length);
    }
    void AppendLowered(const std::u16string& text);
};

void TBFormattingRulesFilter::FieldScope::Fields::AppendLowered(const std::u16string& text)
{
    if (IsAscii(text)) {
        for (const char16_t unit : text) fNames.push_back(AsciiLower(unit));
    } else {
        fNames += Lowered(PMString(WideString(text))).Units();
    }
}

std::pair<uint32, uint32> TBFormattingRulesFilter::FieldScope::Fields::Named(uint32 key, std::u16string_view lowered)
{
    for (const Asked& asked : fAsked)
        if (asked.fKey == key) return {asked.fBegin, asked.fCount};
    const auto begin = static_cast<uint32>(fMatches.size());
    for (size_t i = 0; i < fEntries.size(); ++i)
        if (SameUnits(Text(fEntries[i].fStart, fEntries[i].fLength), lowered)) fMatches.push_back(static_cast<uint32>(i));
    const auto count = static_cast<uint32>(fMatches.size()) - begin;
    fAsked.push_back({key, begin, count});
    return {begin, count};
}

bool TBFormattingRulesFilter::FieldScope::Fields::IsNumeric(Entry& entry)
{
    if (entry.fNumeric < 0) entry.fNumeric = ::IsNumeric(entry.fField) ? 1 : 0;
    return entry.fNumeric != 0;
}

std::u16string_view TBFormattingRulesFilter::FieldScope::Fields::LoweredContent(Entry& entry)
{
    if (entry.fContentStart < 0) {
        const auto start = static_cast<uint32>(fNames.size());
        AppendLowered(entry.fField->GetFormattedContent().Units());
        entry.fContentStart = static_cast<int32>(start);
        entry.fContentLength = static_cast<uint32>(fNames.size()) - start;
    }
    return Text(static_cast<uint32>(entry.fContentStart), entry.fContentLength);
}

namespace {

TBFormattingRulesFilter::FieldScope*& CurrentScope()
{
    static TBFormattingRulesFilter::FieldScope* scope = nullptr;
    return scope;
}

std::vector<std::unique_ptr<TBFormattingRulesFilter::FieldScope::Fields>>& SpareFields()
{
    static std::vector<std::unique_ptr<TBFormattingRulesFilter::FieldScope::Fields>> spare;
    return spare;
}

}  // namespace

TBFormattingRulesFilter::FieldScope::FieldScope(ITBProductGroupWrapper* wrapper)
    : fWrapper(wrapper), fOuter(CurrentScope())
{
    CurrentScope() = this;
}

TBFormattingRulesFilter::FieldScope::~FieldScope()
{
    CurrentScope() = fOuter;
    if (!fFields) return;
    fFields->fEntries.clear();
    fFields->fNames.clear();
    fFields->fAsked.clear();
    fFields->fMatches.clear();
    SpareFields().push_back(std::move(fFields));
}

TBFormattingRulesFilter::FieldScope::Fields& TBFormattingRulesFilter::FieldScope::Read()
{
    if (fFields) return *fFields;
    if (SpareFields().empty()) {
        fFields = std::make_unique<Fields>();
    } else {
        fFields = std::move(SpareFields().back());
        SpareFields().pop_back();
    }
    const int32 count = fWrapper->GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = fWrapper->GetFieldByIndex(static_cast<uint32>(i));
        if (!field) continue;
        const auto start = static_cast<uint32>(fFields->fNames.size());
        fFields->AppendLowered(field->GetName().Units());
        fFields->fEntries.push_back({field, start, static_cast<uint32>(fFields->fNames.size()) - start});
    }
    return *fFields;
}

bool16 TBFormattingRulesFilter::CanApply(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return kFalse;
    if (!fPrepared) Prepare();
    FieldScope* scope = CurrentScope();
    if (scope && scope->fWrapper == wrapper) {
        // A name lower-cased as NamesField compares it equals the lower-cased field name
        // exactly when NamesField holds.
        FieldScope::Fields& fields = scope->Read();
        const auto [begin, count] = fields.Named(fFieldKey, fLoweredField.Units());
        for (uint32 k = begin; k < begin + count; ++k)
            if (PassesInScope(fields, fields.fMatches[k])) return kTrue;
        return kFalse;
    }
    const int32 count = wrapper->GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = wrapper->GetFieldByIndex(static_cast<uint32>(i));
        if (field && NamesField(field->GetName().Units()) && Passes(field)) return kTrue;
    }
    return kFalse;
}

// Text equality against a plain ASCII value compares the content lowered once for the
// product, as EqualsValue would lower it; every other test reads the field.
bool TBFormattingRulesFilter::PassesInScope(FieldScope::Fields& fields, size_t index) const
{
    FieldScope::Fields::Entry& entry = fields.fEntries[index];
    if ((fOperand != ITBDSVFilter::kEquals && fOperand != ITBDSVFilter::kNotEquals) || !fValueAscii)
        return Passes(entry.fField);
    if (fields.IsNumeric(entry)) return Passes(entry.fField);
    const bool equal = SameUnits(fields.LoweredContent(entry), fLoweredValue.Units());
    return fOperand == ITBDSVFilter::kEquals ? equal : !equal;
}

bool TBFormattingRulesFilter::GetTextEquality(uint32& fieldKey, std::u16string_view& loweredField,
                                              std::u16string_view& loweredValue)
{
    if (!fPrepared) Prepare();
    if (fOperand != ITBDSVFilter::kEquals || !fValueAscii) return false;
    fieldKey = fFieldKey;
    loweredField = fLoweredField.Units();
    loweredValue = fLoweredValue.Units();
    return true;
}

bool TBFormattingRulesFilter::LoweredContents(FieldScope& scope, uint32 fieldKey, std::u16string_view loweredField,
                                              std::vector<std::u16string_view>& contents)
{
    contents.clear();
    FieldScope::Fields& fields = scope.Read();
    const auto [begin, count] = fields.Named(fieldKey, loweredField);
    // Every content is lowered before any view is taken: lowering one moves the others.
    for (uint32 k = begin; k < begin + count; ++k) {
        FieldScope::Fields::Entry& entry = fields.fEntries[fields.fMatches[k]];
        if (fields.IsNumeric(entry)) return false;
        fields.LoweredContent(entry);
    }
    for (uint32 k = begin; k < begin + count; ++k)
        contents.push_back(fields.LoweredContent(fields.fEntries[fields.fMatches[k]]));
    return true;
}

bool TBFormattingRulesFilter::Passes(ITBField* field) const
{
    const PMString& value = fLoweredValue;
    const double against = fNumber;
    const PMString& raw = field->GetFormattedContent();
    // Read only by the operators that compare numbers: a rule set tests every filter of its
    // rules for each product.
    const auto number = [field] { return ::ToDouble(field->GetContentAsReal()); };
    const bool lowers = fOperand == ITBDSVFilter::kContains || fOperand == ITBDSVFilter::kDoesNotContain;
    const PMString content = lowers ? Lowered(raw) : PMString();
    switch (fOperand) {
    case ITBDSVFilter::kGreaterThan: return number() > against + kTolerance;
    case ITBDSVFilter::kGreaterThanEquals: return number() >= against - kTolerance;
    case ITBDSVFilter::kLessThan: return number() < against - kTolerance;
    case ITBDSVFilter::kLessThanEquals: return number() <= against + kTolerance;
    case ITBDSVFilter::kNotEquals:
        return IsNumeric(field) ? std::fabs(number() - against) >= kTolerance : !EqualsValue(raw);
    case ITBDSVFilter::kEquals: return IsNumeric(field) ? std::fabs(number() - against) < kTolerance : EqualsValue(raw);
    case ITBDSVFilter::kContains: return content.Contains(value);
    case ITBDSVFilter::kDoesNotContain: return !content.Contains(value);
    case ITBDSVFilter::kRegularExpression: {
        // The pattern as the user wrote it: lowering it would turn "\T" (the letter) into a
        // tab and make "[A-Za-z]" a class that repeats itself.
        Utils<ITBRegExUtils> regex;
        return regex && regex->CompileIgnoringCase(PMString(fValue)) && regex->Match(raw);
    }
    case ITBDSVFilter::kIsEmpty: return raw.IsEmpty();
    case ITBDSVFilter::kIsNotEmpty: return !raw.IsEmpty();
    default: return false;
    }
}

void TBFormattingRulesFilter::ReadWrite(IPMStream* stream)
{
    int16 version = 2;
    stream->XferInt16(version);
    fFieldName.ReadWrite(stream);
    stream->XferInt32(fOperand);
    fValue.ReadWrite(stream);
    fPrepared = false;
}

int32 TBFormattingRulesFilter::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    mapper->ReadWriteAttribute(PMString("name"), fFieldName, kTrue);
    mapper->ClearEnumerations();
    for (int32 i = 0; i < static_cast<int32>(std::size(kOperandWords)); ++i)
        mapper->AddEnumeration(i, PMString(kOperandWords[i]));
    mapper->ReadWriteAttribute(PMString("operand"), fOperand, kFalse);
    mapper->ClearEnumerations();
    mapper->ReadWriteAttribute(PMString("betweenMin"), fValue, kTrue);
    mapper->ReadWriteAttribute(PMString("betweenMax"), fBetweenMax, kTrue);
    fPrepared = false;
    return 1;
}
