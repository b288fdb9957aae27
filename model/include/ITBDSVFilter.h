#pragma once
// A filter of a data source view: a name and conditions (field, operand, value) of which
// all or any must hold. The view's current filter sits on the view; named filters are
// objects of their own in the view's database, listed by ITBDSVFilterList; the filter
// commands carry one of their own.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVFilter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVFILTER;
    // Slots a new or reset filter has.
    static constexpr int32 kDefaultParameterSlots = 5;

    enum eOperand : int32 {
        kGreaterThan = 0,
        kGreaterThanEquals = 1,
        kLessThan = 2,
        kLessThanEquals = 3,
        kNotEquals = 4,
        kEquals = 5,
        kContains = 6,
        kDoesNotContain = 7,
        kRegularExpression = 8,
        kIsEmpty = 9,
        kIsNotEmpty = 10
    };

    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    // Whether applying starts from all records of the data source or from the view's.
    virtual bool16 GetSearchEntire() const = 0;
    virtual void SetSearchEntire(bool16 entire) = 0;
    // Whether every parameter in use must hold, or one is enough.
    virtual bool16 GetMatchAll() const = 0;
    virtual void SetMatchAll(bool16 all) = 0;
    // The parameters in use: the first `count` slots.
    virtual int32 GetParameterCount() const = 0;
    virtual void SetParameterCount(int32 count) = 0;
    // Grows the slots to index + 1 when needed and puts the parameter in use (the count
    // rises to index + 1 when lower); the operand keeps its low seven bits.
    virtual void SetParameter(int32 index, const PMString& field, eOperand operand, const PMString& value) = 0;
    // False, leaving the outputs alone, for an index outside the slots.
    virtual bool16 GetParameter(int32 index, PMString& field, eOperand& operand, PMString& value) const = 0;
    // Back to a new filter's state, the name included.
    virtual void Reset() = 0;
    // Makes this filter a copy of `other`, name included; nil changes nothing.
    virtual void Clone(const ITBDSVFilter* other) = 0;
    virtual bool16 Compare(const ITBDSVFilter* other) const = 0;
};
