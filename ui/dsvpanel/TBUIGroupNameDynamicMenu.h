#pragma once
// The field-name context menu of an edit box that sits in a dialog with a data-source
// drop-down (0xe54f2): rebuilt each time it shows, one item per field name of the data
// source chosen there, the first 256 of them.

#include "actions/IDynamicMenu.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class TBUIGroupNameDynamicMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIGroupNameDynamicMenu(IPMUnknown* boss);

    void RebuildMenu(ActionID dynamicAction, IPMUnknown* widget) override;

private:
    // The field names of the data source the drop-down next to `widget` has chosen, in
    // field order; none without a choice, a data source or its fields. A data source that
    // is not open is opened.
    static std::vector<PMString> CollectFieldNames(IPMUnknown* widget);
};
