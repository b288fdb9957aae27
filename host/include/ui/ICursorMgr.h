#pragma once
// The session's cursor. A modal cursor, taken for a drag, shows whatever the widgets ask
// until it is released; the one of the highest priority wins. Every change is recorded.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/CursorSpec.h"
#include "ui/UIIDs.h"

#include <string>
#include <vector>

class ICursorMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICURSORMGR;

    virtual void SetCursor(const CursorSpec& cursor) = 0;
    // The cursor shown: the highest modal one, else the one set.
    virtual CursorSpec GetCursor() const = 0;
    // Answers the token that releases it.
    virtual int32 AcquireModalCursor(const CursorSpec& cursor, int32 priority) = 0;
    virtual void ReleaseModalCursor(int32 token) = 0;
    // The cursors shown, in order ("set cursor 370 of 0x8cc00", "modal ...", "released ...").
    virtual const std::vector<std::string>& GetRecord() const = 0;
};

// The session's cursor manager (borrowed), or null.
ICursorMgr* GetCursorMgr();
// Takes a modal cursor on the session's manager; answers the token, 0 without a manager.
int32 AcquireModalCursor(const CursorSpec& cursor, int32 priority);
