/*
 * Holds the same settings twice, as XML text and as parsed options, and does not keep the two in
 * step by itself. After SetPopulationString call Read to refresh the options; after changing the
 * options call Write to refresh the text.
 */
#pragma once
// A form field's population settings (ITBSplinePopulationData).

#include "ITBSplinePopulationData.h"
#include "objectmodel/CPMUnknown.h"

class ITBXMLNode;

class TBSplinePopulationData : public CPMUnknown<ITBSplinePopulationData> {
public:
    explicit TBSplinePopulationData(IPMUnknown* boss);

    const PMString& GetPopulationString() const override { return fText; }
    void SetPopulationString(const PMString& text) override;
    ErrorCode Read(PMString& unused) override;
    ErrorCode Write(PMString& error) override;
    // The reference is to the live member, so changes through it count at the next Write.
    FormFieldOptions& GetFormFieldOptions() override { return fOptions; }

    // The options below a "tbscript" node, read or written.
    class FormFieldOptionsImpl : public FormFieldOptions {
    public:
        FormFieldOptionsImpl() = default;
        explicit FormFieldOptionsImpl(const FormFieldOptions& other);
        void ReadWrite(ITBXMLNode* node, bool16 writing);
    };

private:
    PMString fText;
    FormFieldOptionsImpl fOptions;
};
