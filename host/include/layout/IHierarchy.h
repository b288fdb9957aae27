#pragma once
// The tree of a spread: spread, spread layers, pages and page items, frames inside
// splines. Children keep a stable order (back to front); every walk follows it.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IHierarchy : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHIERARCHY;

    virtual UID GetParentUID() const = 0;  // kInvalidUID for a spread
    virtual IHierarchy* QueryParent() const = 0;
    virtual int32 GetChildCount() const = 0;
    virtual UID GetChildUID(int32 index) const = 0;  // kInvalidUID out of range
    virtual IHierarchy* QueryChild(int32 index) const = 0;
    virtual int32 GetChildIndex(const IHierarchy* child) const = 0;  // -1 when not a child
    virtual int32 GetChildIndex(UID child) const = 0;
    // The top of the tree (the spread), or this when it has no parent.
    virtual IHierarchy* QueryRoot() const = 0;
    virtual UID GetSpreadUID() const = 0;
    // The spread layer the item lies in (for a spread layer: itself; for a spread: none).
    virtual UID GetLayerUID() const = 0;
    // Appends, depth first in child order, every descendant carrying `iid`; with
    // `includeSelf` the item itself first when it carries `iid`.
    virtual void GetDescendents(UIDList* list, PMIID iid, bool16 includeSelf = kFalse) const = 0;

    // Changes (inside commands: journaled for undo). AddChild also sets the child's
    // parent, taking the child out of a former parent first; RemoveChild clears it.
    virtual void AddChild(UID child, int32 at = -1) = 0;  // at -1 or past the end: appended
    virtual void RemoveChild(int32 index) = 0;

    // The parent link alone, for AddChild and RemoveChild of the parent.
    virtual void SetParentUID(UID parent) = 0;
};
