#pragma once
// The node a tree view's row shows, and how deep it lies.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/NodeID.h"
#include "ui/UIIDs.h"

class ITreeNodeData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREENODEDATA;

    virtual const NodeID& GetNode() const = 0;
    virtual int32 GetDepth() const = 0;
    virtual void SetNode(const NodeID& node, int32 depth) = 0;
};
