#pragma once
// A data provider object: what reads and writes one kind of data source. Providers are
// registered as service providers under kTBDataProviderService; an object of a
// provider's class answers this interface.
//
// Only the option declarations are here so far: each provider declares the options it
// accepts, with their defaults, and the preference store turns them into the defaults of
// the provider's scope.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDataProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDATAPROVIDER;

    // One option a provider accepts, with its value (or, in GetAvailableOptions, its
    // default). Only the value field that belongs to the type is meaningful.
    struct Option {
        // Other values exist for other value types.
        enum eType : int32 { kText = 0, kBoolean = 1, kInteger = 2, kChoice = 3, kReal = 4 };

        Option() = default;
        Option(const WideString& name, bool16 value, const WideString& description = WideString(),
               const WideString& category = WideString())
            : fName(name), fType(kBoolean), fBoolValue(value), fDescription(description), fCategory(category)
        {
        }
        Option(const WideString& name, int32 value, const WideString& description = WideString(),
               const WideString& category = WideString())
            : fName(name), fType(kInteger), fIntValue(value), fDescription(description), fCategory(category)
        {
        }
        // A text option; a caller makes it a choice option by setting fType to kChoice.
        Option(const WideString& name, const WideString& value, const WideString* choices,
               const WideString& description = WideString(), const WideString& category = WideString())
            : fName(name), fType(kText), fStringValue(value), fDescription(description), fCategory(category)
        {
            if (choices) fChoices = *choices;
        }
        Option(const WideString& name, const WideString& value, const WideString& description,
               const WideString& category = WideString())
            : fName(name), fType(kText), fStringValue(value), fDescription(description), fCategory(category)
        {
        }

        WideString fName;
        int32 fType = kText;
        PMReal fRealValue;
        WideString fStringValue;  // text and choice options
        int32 fIntValue = 0;
        bool16 fBoolValue = kFalse;
        WideString fChoices;  // comma-separated, choice options only
        WideString fDescription;
        WideString fCategory;
    };

    // Appends the provider's options, each with its default, without emptying `options`.
    virtual void GetAvailableOptions(K2Vector<Option>& options) = 0;
};
