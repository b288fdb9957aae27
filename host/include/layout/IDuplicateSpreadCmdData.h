#pragma once
// Where kDuplicateSpreadCmdBoss puts copies of the spreads of its item list: into the target
// document (another or the same) at spread position `at` (-1: after the last spread). The
// view, when given, is the layout view showing the target; the stand-in only keeps it.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDuplicateSpreadCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDUPLICATESPREADCMDDATA;

    virtual void Set(const UIDRef& targetDocument, IPMUnknown* view = nullptr, int32 at = -1) = 0;
    virtual UIDRef GetTargetDocument() const = 0;
    virtual IPMUnknown* GetView() const = 0;  // not owned
    virtual int32 GetPosition() const = 0;
};
