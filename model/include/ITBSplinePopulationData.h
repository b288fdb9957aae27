#pragma once
// What a form field tied to a data field shows, as its script label holds it: the XML text
// "<tbscript><formfield><name field=\"...\" value=\"...\"/></formfield></tbscript>" and the
// field's name and fixed value read from it. An object of kTBSplinePopulationDataBoss, in
// memory only.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBSplinePopulationData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSPLINEPOPULATIONDATA;

    // The data field to show, or the fixed value that stands in its place.
    class FormFieldOptions {
    public:
        virtual ~FormFieldOptions() = default;
        PMString fFieldName;
        PMString fValue;
    };

    virtual const PMString& GetPopulationString() const = 0;
    // Replaces the text; nothing is read from it yet.
    virtual void SetPopulationString(const PMString& text) = 0;
    // Reads the text into the options; 0. Text that is no XML throws TBError (code 1).
    virtual ErrorCode Read(PMString& unused) = 0;
    // Writes the options as the text; 0, or the failure's code with `error` saying why (the
    // text then stays as it was).
    virtual ErrorCode Write(PMString& error) = 0;
    virtual FormFieldOptions& GetFormFieldOptions() = 0;
};
