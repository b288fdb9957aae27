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
#include <string_view>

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
    fNumber = ::ToDouble(GetValueAsReal());
    fPrepared = true;
}

PMReal TBFormattingRulesFilter::GetValueAsReal() const { return PMReal(PMString(fValue).GetAsDouble()); }

bool16 TBFormattingRulesFilter::CanApply(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return kFalse;
    if (!fPrepared) Prepare();
    const PMString& value = fLoweredValue;
    const double against = fNumber;
    const int32 count = wrapper->GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = wrapper->GetFieldByIndex(static_cast<uint32>(i));
        if (!field || !EqualLowered(field->GetName().Units(), fFieldName.Units())) continue;
        const PMString& raw = field->GetFormattedContent();
        const double number = ::ToDouble(field->GetContentAsReal());
        const bool lowers = fOperand == ITBDSVFilter::kContains || fOperand == ITBDSVFilter::kDoesNotContain ||
                            fOperand == ITBDSVFilter::kRegularExpression;
        const PMString content = lowers ? Lowered(raw) : PMString();
        bool passes = false;
        switch (fOperand) {
        case ITBDSVFilter::kGreaterThan: passes = number > against + kTolerance; break;
        case ITBDSVFilter::kGreaterThanEquals: passes = number >= against - kTolerance; break;
        case ITBDSVFilter::kLessThan: passes = number < against - kTolerance; break;
        case ITBDSVFilter::kLessThanEquals: passes = number <= against + kTolerance; break;
        case ITBDSVFilter::kNotEquals:
            passes = IsNumeric(field) ? std::fabs(number - against) >= kTolerance
                                      : !EqualLowered(raw.Units(), value.Units());
            break;
        case ITBDSVFilter::kEquals:
            passes =
                IsNumeric(field) ? std::fabs(number - against) < kTolerance : EqualLowered(raw.Units(), value.Units());
            break;
        case ITBDSVFilter::kContains: passes = content.Contains(value); break;
        case ITBDSVFilter::kDoesNotContain: passes = !content.Contains(value); break;
        case ITBDSVFilter::kRegularExpression: {
            Utils<ITBRegExUtils> regex;
            passes = regex && regex->Compile(value) && regex->Match(content);
            break;
        }
        case ITBDSVFilter::kIsEmpty: passes = raw.IsEmpty(); break;
        case ITBDSVFilter::kIsNotEmpty: passes = !raw.IsEmpty(); break;
        default: break;
        }
        if (passes) return kTrue;
    }
    return kFalse;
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
