#pragma once
// ITBDSVFilter: the view's current filter, each named filter object (class
// kTBDSVFilterBoss) and the filter a filter command carries. Persistent. Fields are
// compared through the views service (ITBDSVUtilities::FieldMatches).

#include "ITBDSVFilter.h"
#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class TBDSVFilter : public CPMUnknown<ITBDSVFilter> {
public:
    struct Parameter {
        PMString fField;
        eOperand fOperand = kEquals;
        PMString fValue;

        bool operator==(const Parameter& other) const = default;
    };

    explicit TBDSVFilter(IPMUnknown* boss);

    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) override;
    bool16 GetSearchEntire() const override { return fSearchEntire; }
    void SetSearchEntire(bool16 entire) override { Store(fSearchEntire, entire); }
    bool16 GetMatchAll() const override { return fMatchAll; }
    void SetMatchAll(bool16 all) override { Store(fMatchAll, all); }
    bool16 IsFiltered() const override { return fParameterCount > 0 ? kTrue : kFalse; }
    int32 GetParameterCount() const override { return fParameterCount; }
    void SetParameterCount(int32 count) override;
    bool16 GetParameter(int32 index, PMString& field, eOperand& operand, PMString& value) const override;
    void SetParameter(int32 index, const PMString& field, eOperand operand, const PMString& value) override;
    int32 ValidateParameter(const ITBFieldDefinitionList* definitions, int32 index) const override;
    int32 Validate(const ITBFieldDefinitionList* definitions) const override;
    bool16 Compare(const ITBDSVFilter* other) const override;
    void Clone(const ITBDSVFilter* other) override;
    bool16 Matches(ITBProject* project, const ITBRecord* record) const override;
    bool16 Matches(const ITBProductGroupWrapper* wrapper) const override;
    bool16 GetReturnType() const override { return fReturnType; }
    void SetReturnType(bool16 expand) override { Store(fReturnType, expand); }
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;
    void ReadWrite(IPMStream* stream) override;
    void Reset() override;

    void ReadWrite(IPMStream* stream, ImplementationID) { ReadWrite(stream); }

private:
    void Store(bool16& field, bool16 on);
    // The record's field of the parameter at `index`: first at the place the last record
    // had it, which a name compared exactly confirms, then by name (case ignored). Records
    // of one data source keep their fields in one order, and looking names up case-folded
    // for every record of a large view costs more than the comparisons.
    ITBField* FindField(const ITBRecord* record, int32 index) const;

    PMString fName;
    bool16 fSearchEntire = kTrue;
    bool16 fMatchAll = kTrue;
    int32 fParameterCount = 0;
    bool16 fReturnType = kFalse;
    K2Vector<Parameter> fParameters;
    // Not the filter's state: where FindField last found each parameter's field.
    mutable std::vector<int16> fFieldHints;
};
