#pragma once
// A filter of a data source view: a name and conditions (field, operand, value) of which
// all or any must hold. The view's current filter sits on the view; named filters are
// objects of their own in the view's database, listed by ITBDSVFilterList; the filter
// commands carry one of their own.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;
class ITBFieldDefinitionList;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBXMLClassMapper;

class ITBDSVFilter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVFILTER;
    // Slots a new or reset filter has, and the most parameters its XML form reads.
    static constexpr int32 kDefaultParameterSlots = 5;

    // Only the low seven bits count: 133 acts as kEquals; 11 to 127 never match.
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

    // What ValidateParameter answers.
    enum eValidation : int32 {
        kValid = 0,
        kUnknownField = 1,
        kIndexOutOfRange = 2,
        kNotANumber = 4,
        kBadDefinition = 6
    };

    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    // Whether applying starts from all records of the data source or from the view's.
    virtual bool16 GetSearchEntire() const = 0;
    virtual void SetSearchEntire(bool16 entire) = 0;
    // Whether every parameter in use must hold, or one is enough.
    virtual bool16 GetMatchAll() const = 0;
    virtual void SetMatchAll(bool16 all) = 0;
    // Whether any parameter is in use.
    virtual bool16 IsFiltered() const = 0;
    // The parameters in use: the first `count` slots.
    virtual int32 GetParameterCount() const = 0;
    virtual void SetParameterCount(int32 count) = 0;
    // False, leaving the outputs alone, for an index outside the slots.
    virtual bool16 GetParameter(int32 index, PMString& field, eOperand& operand, PMString& value) const = 0;
    // Grows the slots to index + 1 when needed and puts the parameter in use (the count
    // rises to index + 1 when lower); the operand keeps its low seven bits.
    virtual void SetParameter(int32 index, const PMString& field, eOperand operand, const PMString& value) = 0;
    // One of eValidation for the parameter at `index`.
    virtual int32 ValidateParameter(const ITBFieldDefinitionList* definitions, int32 index) const = 0;
    // The first non-zero ValidateParameter of the parameters in use; 0 when all are valid.
    virtual int32 Validate(const ITBFieldDefinitionList* definitions) const = 0;
    // Name (case-sensitive), both flags and the parameters in use; not the return type.
    virtual bool16 Compare(const ITBDSVFilter* other) const = 0;
    // Makes this filter a copy of `other`'s settings and parameters in use; nil changes nothing.
    virtual void Clone(const ITBDSVFilter* other) = 0;
    // Whether the record passes; a parameter naming a field the record lacks rejects it.
    virtual bool16 Matches(ITBProject* project, const ITBRecord* record) const = 0;
    // Whether a product wrapper passes; group wrappers always do.
    virtual bool16 Matches(const ITBProductGroupWrapper* wrapper) const = 0;
    // Whether the view expands all its groups after filling its rows through this filter.
    virtual bool16 GetReturnType() const = 0;
    virtual void SetReturnType(bool16 expand) = 0;
    // Attributes "name", "searchentire", "matchall" (mandatory) and "returntype", and a
    // "parameter" child per parameter in use; at most five are read.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    virtual void ReadWrite(IPMStream* stream) = 0;
    // Back to a new filter's settings and five empty slots; the name stays.
    virtual void Reset() = 0;
};
