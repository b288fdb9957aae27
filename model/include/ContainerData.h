#pragma once
// One frame (container) of a version slot as the user interface reads it: its frame, the
// version it belongs to, its name and position, its field instances and the actions the
// versions model proposes for it, the first being its own. The model makes and changes
// containers; the user interface holds them by reference while a table shows them.

#include "ContainerAction.h"
#include "TBVersionCounted.h"
#include "VersionedInstance.h"

#include "base/PMString.h"
#include "base/UID.h"

class ContainerData : public TBVersionCounted {
public:
    virtual bool16 IsPlaceHolder() const = 0;
    virtual const UIDRef& GetFrameRef() const = 0;
    // The version (layer) name the container belongs to.
    virtual const PMString& GetLayerName() const = 0;
    virtual const PMString& GetFrameName() const = 0;
    // 1 unless several frames share the frame name, then 2, 3 ...
    virtual int32 GetPosition() const = 0;
    virtual int32 CountInstances() const = 0;
    // Borrowed; nil outside 0 to CountInstances() - 1.
    virtual VersionedInstance* GetInstance(int32 index) const = 0;
    virtual int32 CountActions() const = 0;
    // Borrowed; nil outside 0 to CountActions() - 1.
    virtual ContainerAction* GetAction(int32 index) const = 0;
};
