#pragma once
// The user interface's dialog service, on the utility boss: the dialogs other code opens for
// a value, filled before they open and read after they close.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIDialogs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDIALOGS;

    // Value types of a setting.
    enum eValueType : int32 { kNumber = 50, kText = 51, kTrueFalse = 52, kChoice = 53 };

    // Edits one setting's value (`choices` comma-separated, for kChoice) in the value
    // editor; true, with `value` replaced, only when the user confirmed another value.
    virtual bool16 EditPreferenceValue(const PMString& name, PMString& value, int32 type, const PMString& choices) = 0;
    // Shows the default data provider preferences and waits until they are closed.
    virtual bool16 ShowDefaultDataProviderPreferences() = 0;
    // Whether records a target data source lacks are to be made: 1 makes them as records no
    // longer in the data source, 3 as new records, 2 makes none (also when it cannot ask).
    virtual int32 AskCreateMissingRecords() = 0;
};
