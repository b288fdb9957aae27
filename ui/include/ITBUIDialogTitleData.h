#pragma once
// The title a dialog's opener gives it, on the dialog's panel; the dialog shows it as its
// window title. Empty until set; kept with its boss.

#include "TBUIID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIDialogTitleData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDIALOGTITLEDATA;

    // An equal title changes nothing, so the boss is not marked changed.
    virtual void SetTitle(const PMString& title) = 0;
    virtual const PMString& GetTitle() const = 0;
};
