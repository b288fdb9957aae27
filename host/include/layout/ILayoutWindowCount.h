#pragma once
// How many layout windows show a document (on the document). The headless host draws no
// window: opening one is counted and recorded so that callers and tests see it asked.

#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

#include <vector>

class ILayoutWindowCount : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTWINDOWCOUNT;

    virtual int32 GetCount() const = 0;
    // A window opened for the document; the session's record (LayoutWindows) lists it.
    virtual void OpenWindow() = 0;
    virtual void CloseWindows() = 0;
};
