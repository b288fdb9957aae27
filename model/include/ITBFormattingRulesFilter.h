#pragma once
// One filter of a formatting rule: a field, an operator and a value. A rule fits a product
// only when each of its filters applies to it. A plain object, kept by the rule's data.

#include "ITBDSVFilter.h"
#include "base/PMReal.h"
#include "base/WideString.h"

class IPMStream;
class ITBProductGroupWrapper;
class ITBXMLClassMapper;

class ITBFormattingRulesFilter {
public:
    virtual ~ITBFormattingRulesFilter() = default;

    virtual ITBFormattingRulesFilter& operator=(const ITBFormattingRulesFilter& other) = 0;
    virtual WideString GetField() const = 0;
    virtual void SetField(const WideString& name) = 0;
    // -1 (none) never applies.
    virtual ITBDSVFilter::eOperand GetOperand() const = 0;
    virtual void SetOperand(const ITBDSVFilter::eOperand& operand) = 0;
    virtual PMReal GetValueAsReal() const = 0;
    virtual WideString GetValue() const = 0;
    virtual void SetValue(const WideString& value) = 0;
    // True when a field of the filter's name (letter case ignored) passes the test; text is
    // compared in lower case.
    virtual bool16 CanApply(ITBProductGroupWrapper* wrapper) = 0;
    virtual void ReadWrite(IPMStream* stream) = 0;
    // The attributes of its "filter" element; always 1.
    virtual int32 ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
};
