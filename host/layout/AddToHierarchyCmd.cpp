// The add-to-hierarchy command and its data: existing items put under a new parent.

#include "layout/HierarchyUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class HierarchyCmdData : public CPMUnknown<IHierarchyCmdData> {
public:
    explicit HierarchyCmdData(IPMUnknown* boss) : CPMUnknown<IHierarchyCmdData>(boss) {}

    void Set(const UIDRef& parent, int32 index) override
    {
        fParent = parent;
        fIndex = index;
    }
    UIDRef GetParent() const override { return fParent; }
    int32 GetIndex() const override { return fIndex; }

private:
    UIDRef fParent;
    int32 fIndex = -1;
};

class AddToHierarchyCmd : public Command {
public:
    explicit AddToHierarchyCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Add to Hierarchy", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IHierarchyCmdData> data(this, IID_IHIERARCHYCMDDATA);
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        const UIDRef parentRef = data ? data->GetParent() : UIDRef::gNull;
        if (!db || items.IsEmpty() || parentRef.GetDataBase() != db) return Fail();
        InterfacePtr<IHierarchy> parent(parentRef, IID_IHIERARCHY);
        if (!parent || LiesInside(parentRef, items)) return Fail();

        // Items already under the parent before the insertion point shift it when they leave.
        int32 at = data->GetIndex();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
            if (!item) return Fail();
            const int32 current = parent->GetChildIndex(items[i]);
            if (at >= 0 && current >= 0 && current < at) --at;
            if (current >= 0) parent->RemoveChild(current);
            parent->AddChild(items[i], at);
            if (at >= 0) ++at;
        }
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }

private:
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

    // Whether `parent` is one of `items` or a descendant of one: the tree would get a cycle.
    static bool LiesInside(const UIDRef& parent, const UIDList& items)
    {
        InterfacePtr<IHierarchy> current(parent, IID_IHIERARCHY);
        while (current) {
            if (items.Location(::GetUID(current)) >= 0) return true;
            current.reset(current->QueryParent());
        }
        return false;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(HierarchyCmdData, kHierarchyCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(AddToHierarchyCmd, kAddToHierarchyCmdImpl)
