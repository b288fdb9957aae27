#pragma once
// Names one node of a tree view: a key its adapter gives the node, unique in the tree.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <vector>

class NodeID {
public:
    NodeID() = default;
    explicit NodeID(const PMString& key) : fKey(key), fValid(true) {}

    bool IsValid() const { return fValid; }
    const PMString& GetKey() const { return fKey; }
    bool operator==(const NodeID& other) const { return fValid == other.fValid && fKey == other.fKey; }
    bool operator<(const NodeID& other) const { return fValid != other.fValid ? !fValid : fKey < other.fKey; }

private:
    PMString fKey;
    bool fValid = false;
};

using NodeIDList = std::vector<NodeID>;

// Nodes named by a number, such as the index of a list's entry: the key is the number in
// decimal. A list's root is often -1.
class IntNodeID {
public:
    static NodeID Make(int32 value);
    // The node's number; `fallback` for a node not made by Make.
    static int32 Get(const NodeID& node, int32 fallback = -1);
};
