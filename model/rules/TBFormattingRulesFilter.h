#pragma once
// ITBFormattingRulesFilter. Stream: int16 version 2, field name, int32 operator, value.

#include "ITBFormattingRulesFilter.h"
#include "base/PMString.h"

#include <memory>
#include <string_view>
#include <vector>

class ITBField;
class ITBProductGroupWrapper;

class TBFormattingRulesFilter : public ITBFormattingRulesFilter {
public:
    TBFormattingRulesFilter() = default;
    explicit TBFormattingRulesFilter(const ITBFormattingRulesFilter& other) { Copy(other); }
    TBFormattingRulesFilter(const TBFormattingRulesFilter& other) : ITBFormattingRulesFilter() { Copy(other); }

    ITBFormattingRulesFilter& operator=(const ITBFormattingRulesFilter& other) override;
    WideString GetField() const override { return fFieldName; }
    void SetField(const WideString& name) override
    {
        fFieldName = name;
        fPrepared = false;
    }
    ITBDSVFilter::eOperand GetOperand() const override { return static_cast<ITBDSVFilter::eOperand>(fOperand); }
    void SetOperand(const ITBDSVFilter::eOperand& operand) override { fOperand = operand; }
    PMReal GetValueAsReal() const override;
    WideString GetValue() const override { return fValue; }
    void SetValue(const WideString& value) override
    {
        fValue = value;
        fPrepared = false;
    }
    bool16 CanApply(ITBProductGroupWrapper* wrapper) override;
    void ReadWrite(IPMStream* stream) override;
    int32 ReadWriteXML(ITBXMLClassMapper* mapper) override;

    // Field name, operator and value; the XML upper bound stays.
    void Copy(const ITBFormattingRulesFilter& other);

    class FieldScope;
    // Whether the filter is a text equality that an index of values can stand for (equals,
    // a plain ASCII value); then the key of its lowered field name, that name and its lowered
    // value. In a scope, a field of that name passes exactly when its content lowered (as
    // LoweredContents gives it) is that value, unless the field is numeric. The views hold
    // while the filter is unchanged.
    bool GetTextEquality(uint32& fieldKey, std::u16string_view& loweredField, std::u16string_view& loweredValue);
    // The lowered contents of the scope wrapper's fields whose lowered name is `loweredField`
    // (of key `fieldKey`), as a text equality compares them; false when one of those fields is
    // numeric (compared as a number). The views hold until a filter is next tested in the scope.
    static bool LoweredContents(FieldScope& scope, uint32 fieldKey, std::u16string_view loweredField,
                                std::vector<std::u16string_view>& contents);

    // While one lives, the filters tested against its wrapper find their fields from one
    // read of the wrapper's field names rather than each reading them all: a rule set tests
    // the filters of all its rules on the same few fields of one product. The wrapper's
    // fields must not change while it lives. Scopes nest; main thread only.
    class FieldScope {
    public:
        explicit FieldScope(ITBProductGroupWrapper* wrapper);
        ~FieldScope();
        FieldScope(const FieldScope&) = delete;
        FieldScope& operator=(const FieldScope&) = delete;

        struct Fields;

    private:
        friend class TBFormattingRulesFilter;
        Fields& Read();
        ITBProductGroupWrapper* fWrapper;
        FieldScope* fOuter;
        std::unique_ptr<Fields> fFields;
    };

private:
    WideString fFieldName;
    int32 fOperand = -1;
    WideString fValue;
    // Written and read in the XML form only; no test uses it.
    WideString fBetweenMax;
    // The lower-cased value and the number it reads as, made at the first test after a
    // change: a rule set tests every filter once per product.
    void Prepare();
    // Whether a field's name is fFieldName ignoring case, and a text content the value.
    bool NamesField(std::u16string_view name) const;
    bool EqualsValue(const PMString& content) const;
    // The operator's test of one field of the filter's name.
    bool Passes(ITBField* field) const;
    bool PassesInScope(FieldScope::Fields& fields, size_t index) const;
    bool fPrepared = false;
    PMString fLoweredValue;
    bool fValueAscii = false;
    PMString fLoweredField;
    bool fFieldAscii = false;
    uint32 fFieldKey = 0;
    double fNumber = 0.0;
};
