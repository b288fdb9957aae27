#pragma once
// The table attributes' guard on text commands, on the utility boss: while it is suspended,
// text taken out of a story may reach into the attribute characters that carry the cells'
// options. Edits that take such characters out on purpose suspend it for their duration;
// every Suspend is matched by one Resume.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBTableAttrTextGuard : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEATTRTEXTGUARD;

    virtual void Suspend() const = 0;
    virtual void Resume() const = 0;
};
