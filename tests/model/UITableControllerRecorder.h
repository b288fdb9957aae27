#pragma once
// A user-interface table controller that is no boss: it records the redraws asked of it and
// keeps the clicked field reference as the control would.

#include "ITBUITableController.h"
#include "TBProjectProductField.h"

#include <vector>

class UITableControllerRecorder : public ITBUITableController {
public:
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}

    ErrorCode ForceRedraw(void*, bool16 now) override
    {
        fRedraws.push_back(now);
        return kSuccess;
    }
    void SetClickedField(const ITBProjectProductField& field) override { fClicked = field; }

    // The `now` flag of each redraw, in order.
    std::vector<bool16> fRedraws;
    TBProjectProductField fClicked;
};
