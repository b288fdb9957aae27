#pragma once
// ITBDSVFilter: the view's current filter, each named filter object (class
// kTBDSVFilterBoss) and the filter a filter command carries. Persistent. Holds the filter's
// settings; matching records against it comes with the view model.

#include "ITBDSVFilter.h"
#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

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
    int32 GetParameterCount() const override { return fParameterCount; }
    void SetParameterCount(int32 count) override;
    void SetParameter(int32 index, const PMString& field, eOperand operand, const PMString& value) override;
    bool16 GetParameter(int32 index, PMString& field, eOperand& operand, PMString& value) const override;
    void Reset() override;
    void Clone(const ITBDSVFilter* other) override;
    bool16 Compare(const ITBDSVFilter* other) const override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    void Store(bool16& field, bool16 on);

    PMString fName;
    bool16 fSearchEntire = kTrue;
    bool16 fMatchAll = kTrue;
    int32 fParameterCount = 0;
    K2Vector<Parameter> fParameters;
};
