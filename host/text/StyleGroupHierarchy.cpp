/*
 * Keeps the tree in which styles and style groups are arranged. A node stores the UIDs of its
 * parent and of its ordered children, and turns them into objects through the database whenever
 * they are asked for. AddChild and RemoveChild change the child list and the child's parent link
 * together, whereas SetParentUID changes only the link. GetFullPath and FindByPath are
 * counterparts: one joins the names below the root, the other takes them apart again while walking
 * down.
 */
#include "text/IStyleGroupHierarchy.h"

#include "text/IStyleInfo.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

class StyleGroupHierarchy : public CPMUnknown<IStyleGroupHierarchy> {
public:
    explicit StyleGroupHierarchy(IPMUnknown* boss) : CPMUnknown<IStyleGroupHierarchy>(boss) {}

    NodeKind GetNodeKind() const override { return fKind; }
    UID GetParentUID() const override { return fParent; }
    int32 GetChildCount() const override { return fChildren.Length(); }
    UID GetChildUID(int32 index) const override
    {
        // An index out of range gives kInvalidUID, which QueryNode turns into null, so QueryChild
        // accepts any index.
        return index >= 0 && index < fChildren.Length() ? fChildren[index] : kInvalidUID;
    }
    IStyleGroupHierarchy* QueryChild(int32 index) const override { return QueryNode(GetChildUID(index)); }
    IStyleGroupHierarchy* QueryParent() const override { return QueryNode(fParent); }

    PMString GetName() const override
    {
        // The name of a style lives in the IStyleInfo of the same object. SetName on a style node
        // therefore does not change what is returned here.
        if (fKind != kStyleNode) return fName;
        InterfacePtr<IStyleInfo> info(this, IID_ISTYLEINFO);
        return info ? info->GetName() : PMString();
    }

    PMString GetFullPath() const override
    {
        PMString path = GetName();
        InterfacePtr<IStyleGroupHierarchy> parent(QueryParent());
        // The root's name is left out: style "Body" in group "Text" gives "Text", the separator,
        // then "Body". A node cut off from the root gives the path as far as its parents reach.
        while (parent && parent->GetNodeKind() != kRootNode) {
            PMString prefix = parent->GetName();
            prefix.AppendW(kStyleGroupSeparator);
            path.Insert(prefix, 0);
            // The argument is evaluated first, while the old parent is still held; only then does
            // reset let go of it.
            parent.reset(parent->QueryParent());
        }
        path.SetTranslatable(kFalse);
        return path;
    }

    // The path is relative to this node. With "Text", separator, "Body", `cut` is 4, the child
    // named "Text" is looked up, and "Body" is searched for below it. A path that ends in a
    // separator finds nothing, as the rest is empty.
    UID FindByPath(const PMString& path) const override
    {
        if (path.IsEmpty()) return kInvalidUID;
        const int32 cut = path.IndexOfWChar(kStyleGroupSeparator);
        const PMString first = cut < 0 ? path : path.Substring(0, cut);
        for (int32 i = 0; i < fChildren.Length(); ++i) {
            InterfacePtr<IStyleGroupHierarchy> child(QueryChild(i));
            if (!child || child->GetName() != first) continue;
            if (cut < 0) return fChildren[i];
            const UID found = child->FindByPath(path.Substring(cut + 1));
            // When the rest is not found below this child, the loop goes on to a sibling of the
            // same name.
            if (found.IsValid()) return found;
        }
        return kInvalidUID;
    }

    // Appends to what `nodes` already holds, each child directly before its own descendants. This
    // node is not included.
    void GetDescendents(UIDList* nodes) const override
    {
        if (!nodes) return;
        for (int32 i = 0; i < fChildren.Length(); ++i) {
            nodes->Append(fChildren[i]);
            InterfacePtr<IStyleGroupHierarchy> child(QueryChild(i));
            if (child) child->GetDescendents(nodes);
        }
    }

    void SetNodeKind(NodeKind kind) override
    {
        PreDirty();
        fKind = kind;
    }
    void SetName(const PMString& name) override
    {
        PreDirty();
        fName = name;
        fName.SetTranslatable(kFalse);
    }
    void AddChild(UID child, int32 at) override
    {
        // A node is listed at most once. It is not taken out of the list of an earlier parent; the
        // caller has to do that first.
        if (!child.IsValid() || fChildren.Location(child) >= 0) return;
        InterfacePtr<IStyleGroupHierarchy> node(QueryNode(child));
        if (!node) return;
        PreDirty();
        // A position outside the list means the end.
        if (at < 0 || at > fChildren.Length()) at = fChildren.Length();
        fChildren.insert(fChildren.begin() + at, child);
        node->SetParentUID(::GetUID(this));
    }
    void RemoveChild(int32 index) override
    {
        if (index < 0 || index >= fChildren.Length()) return;
        // Fetched before the removal, because afterwards the same index stands for the next child.
        InterfacePtr<IStyleGroupHierarchy> node(QueryChild(index));
        PreDirty();
        fChildren.Remove(index);
        if (node) node->SetParentUID(kInvalidUID);
    }
    void SetParentUID(UID parent) override
    {
        PreDirty();
        fParent = parent;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 kind = fKind;
        stream->XferInt32(kind);
        fName.ReadWrite(stream);
        stream->XferReference(fParent);
        int32 count = fChildren.Length();
        stream->XferInt32(count);
        if (stream->IsReading()) {
            fKind = static_cast<NodeKind>(kind);
            fName.SetTranslatable(kFalse);
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            // A negative count gives an empty list. The placeholders give the loop below one slot
            // for each stored reference, so one loop serves both reading and writing.
            fChildren.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        for (UID& child : fChildren) stream->XferReference(child);
    }

private:
    IStyleGroupHierarchy* QueryNode(UID uid) const
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !uid.IsValid() || !db->IsValidUID(uid)) return nullptr;
        return static_cast<IStyleGroupHierarchy*>(db->Instantiate(uid, IID_ISTYLEGROUPHIERARCHY));
    }

    // Whoever makes a style or a root node has to set the kind, since a new node counts as a
    // group.
    NodeKind fKind = kGroupNode;
    PMString fName;
    UID fParent;
    K2Vector<UID> fChildren;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(StyleGroupHierarchy, kStyleGroupHierarchyImpl)
