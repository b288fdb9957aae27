#pragma once
// What the external data dialog is opened with and answers, on its panel: named values (the
// "project" it works on), its mode (1 a new source, 2 editing one) and, after it closed, its
// result.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIDialog : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDIALOG;

    enum eMode : int32 { kNewMode = 1, kEditMode = 2 };

    // The object `value` under `name` (by its reference); an empty reference for nil.
    virtual void SetNamedValue(const PMString& name, IPMUnknown* value) = 0;
    // The reference stored under `name`, empty when none is.
    virtual UIDRef GetNamedValue(const PMString& name) const = 0;
    virtual void SetMode(int32 mode) = 0;
    virtual int32 GetMode() const = 0;
    virtual void SetResult(int32 result) = 0;
    // 0 until the dialog sets one.
    virtual int32 GetResult() const = 0;
};
