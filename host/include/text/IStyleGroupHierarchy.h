#pragma once
// A node of a style manager's tree: the root, a style group or a style. Groups and the
// root hold groups and styles in the order they were made ("host order"); a style holds
// nothing. A node's path is the names from below the root down to it, joined by the
// style group separator U+E00B ("Headings\uE00BTitle").

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

constexpr textchar kStyleGroupSeparator = 0xE00B;

class IStyleGroupHierarchy : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTYLEGROUPHIERARCHY;

    enum NodeKind : int32 { kRootNode = 0, kGroupNode = 1, kStyleNode = 2 };

    virtual NodeKind GetNodeKind() const = 0;
    virtual UID GetParentUID() const = 0;  // kInvalidUID for the root
    virtual int32 GetChildCount() const = 0;
    virtual UID GetChildUID(int32 index) const = 0;  // kInvalidUID out of range
    virtual IStyleGroupHierarchy* QueryChild(int32 index) const = 0;
    virtual IStyleGroupHierarchy* QueryParent() const = 0;

    // A style's name is its IStyleInfo name; the root's is empty.
    virtual PMString GetName() const = 0;
    virtual PMString GetFullPath() const = 0;
    // The node below this one whose path, relative to this node, is `path` (U+E00B
    // between the parts); kInvalidUID when there is none. Names compare exactly.
    virtual UID FindByPath(const PMString& path) const = 0;
    // Appends every node below this one, depth first: each node before its children.
    virtual void GetDescendents(UIDList* nodes) const = 0;

    // Changes (inside the style commands: journaled for undo).
    virtual void SetNodeKind(NodeKind kind) = 0;
    virtual void SetName(const PMString& name) = 0;       // groups; styles are named through IStyleInfo
    virtual void AddChild(UID child, int32 at = -1) = 0;  // also sets the child's parent
    virtual void RemoveChild(int32 index) = 0;
    virtual void SetParentUID(UID parent) = 0;
};
