#pragma once
// ITBFormattingRulesFilter. Stream: int16 version 2, field name, int32 operator, value.

#include "ITBFormattingRulesFilter.h"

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

private:
    WideString fFieldName;
    int32 fOperand = -1;
    WideString fValue;
    // Written and read in the XML form only; no test uses it.
    WideString fBetweenMax;
    // The lower-cased value and the number it reads as, made at the first test after a
    // change: a rule set tests every filter once per product.
    void Prepare();
    bool fPrepared = false;
    PMString fLoweredValue;
    double fNumber = 0.0;
};
