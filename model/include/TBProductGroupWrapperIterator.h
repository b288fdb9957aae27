#pragma once
// Every node of a wrapper tree in pre-order (the root, then each child's subtree in order),
// fixed when the iterator is made. It holds a reference on each node, so the nodes outlive
// a release of the root for as long as the iterator lives.

#include "ITBProductGroupWrapper.h"
#include "TBRefCountedList.h"

class TBProductGroupWrapperIterator {
public:
    explicit TBProductGroupWrapperIterator(ITBProductGroupWrapper* root) { InitialiseVector(root); }
    virtual ~TBProductGroupWrapperIterator() = default;

    virtual ITBProductGroupWrapper* const* begin() { return fNodes.begin(); }
    virtual ITBProductGroupWrapper* const* end() { return fNodes.end(); }
    virtual ITBProductGroupWrapper* const* begin() const { return fNodes.begin(); }
    virtual ITBProductGroupWrapper* const* end() const { return fNodes.end(); }

private:
    void InitialiseVector(ITBProductGroupWrapper* node)
    {
        if (!node) return;
        fNodes.Append(node);
        for (int32 i = 0; i < node->Length(); ++i) InitialiseVector(node->GetByIndex(static_cast<uint32>(i)));
    }

    TBRefCountedList<ITBProductGroupWrapper> fNodes;
};
