// The hierarchy of an inline: the text-owned anchor of an anchored item. Its children (the
// anchored item) are its own; its parent is the column that shows its anchor character,
// worked out from the story each time, so the item moves from column to column and frame
// to frame with its character. The column does not list the inline among its children:
// walks reach anchored items through the story's owned items, never twice.

#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

class InlineHierarchy : public CPMUnknown<IHierarchy> {
public:
    explicit InlineHierarchy(IPMUnknown* boss) : CPMUnknown<IHierarchy>(boss) {}

    UID GetParentUID() const override
    {
        InterfacePtr<IOwnedItem> owned(this, IID_IOWNEDITEM);
        InterfacePtr<ITextModel> story(owned ? owned->QueryTextModel() : nullptr);
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        const int32 at = owned ? owned->GetTextIndex() : -1;
        return companion && at >= 0 ? companion->GetColumnUID(at) : kInvalidUID;
    }
    IHierarchy* QueryParent() const override { return QueryHierarchy(GetParentUID()); }
    int32 GetChildCount() const override { return fChildren.Length(); }
    UID GetChildUID(int32 index) const override
    {
        return index >= 0 && index < fChildren.Length() ? fChildren[index] : kInvalidUID;
    }
    IHierarchy* QueryChild(int32 index) const override { return QueryHierarchy(GetChildUID(index)); }
    int32 GetChildIndex(const IHierarchy* child) const override
    {
        if (!child || ::GetDataBase(child) != ::GetDataBase(this)) return -1;
        return GetChildIndex(::GetUID(child));
    }
    int32 GetChildIndex(UID child) const override { return child.IsValid() ? fChildren.Location(child) : -1; }

    IHierarchy* QueryRoot() const override
    {
        InterfacePtr<IHierarchy> current(this, IID_IHIERARCHY);
        for (;;) {
            InterfacePtr<IHierarchy> parent(current->QueryParent());
            if (!parent) return current.forget();
            current = parent;
        }
    }
    UID GetSpreadUID() const override
    {
        InterfacePtr<IHierarchy> root(QueryRoot());
        InterfacePtr<ISpread> spread(root, IID_ISPREAD);
        return spread ? ::GetUID(spread) : kInvalidUID;
    }
    UID GetLayerUID() const override
    {
        InterfacePtr<IHierarchy> current(QueryParent());
        while (current) {
            InterfacePtr<ISpreadLayer> layer(current, IID_ISPREADLAYER);
            if (layer) return ::GetUID(layer);
            current.reset(current->QueryParent());
        }
        return kInvalidUID;
    }

    void GetDescendents(UIDList* list, PMIID iid, bool16 includeSelf) const override
    {
        if (!list) return;
        InterfacePtr<IPMUnknown> self(this, iid);
        if (includeSelf && self) list->Append(::GetUIDRef(this));
        for (int32 i = 0; i < fChildren.Length(); ++i) {
            InterfacePtr<IHierarchy> child(QueryChild(i));
            if (child) child->GetDescendents(list, iid, kTrue);
        }
    }

    void AddChild(UID child, int32 at) override
    {
        if (!child.IsValid() || fChildren.Location(child) >= 0 || child == ::GetUID(this)) return;
        InterfacePtr<IHierarchy> childHierarchy(QueryHierarchy(child));
        if (!childHierarchy) return;
        InterfacePtr<IHierarchy> formerParent(childHierarchy->QueryParent());
        if (formerParent) formerParent->RemoveChild(formerParent->GetChildIndex(child));
        PreDirty();
        if (at < 0 || at > fChildren.Length()) at = fChildren.Length();
        fChildren.insert(fChildren.begin() + at, child);
        childHierarchy->SetParentUID(::GetUID(this));
    }

    void RemoveChild(int32 index) override
    {
        if (index < 0 || index >= fChildren.Length()) return;
        InterfacePtr<IHierarchy> childHierarchy(QueryChild(index));
        PreDirty();
        fChildren.Remove(index);
        if (childHierarchy) childHierarchy->SetParentUID(kInvalidUID);
    }

    // The parent follows the anchor character.
    void SetParentUID(UID) override {}

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = fChildren.Length();
        stream->XferInt32(count);
        if (stream->IsReading()) fChildren.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        for (UID& child : fChildren) stream->XferReference(child);
    }

private:
    IHierarchy* QueryHierarchy(UID uid) const
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || !uid.IsValid() || !db->IsValidUID(uid)) return nullptr;
        return static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY));
    }

    K2Vector<UID> fChildren;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(InlineHierarchy, kInlineHierarchyImpl)
