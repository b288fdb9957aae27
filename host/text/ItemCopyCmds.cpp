// The paste, duplicate and story copy commands.

#include "AttributeStrand.h"
#include "TextModel.h"

#include "layout/HierarchyUtils.h"
#include "layout/PageItemContentHooks.h"
#include "layout/IHierarchy.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// The valid entries of `copies`.
UIDList Made(const UIDList& copies)
{
    // Keeps the order but not the positions, so an index into the result no longer matches the
    // list the copies were made from.
    UIDList made(copies.GetDataBase());
    for (int32 i = 0; i < copies.Length(); ++i)
        if (copies[i].IsValid()) made.Append(copies[i]);
    return made;
}

// Item list before Do: the parent; IUIDListData: what to copy.
class PasteCmd : public Command {
public:
    explicit PasteCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Paste"); }

    // Needs exactly one parent and something to copy. Afterwards the item list names the copies in
    // place of the parent.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<IUIDListData> data(this, IID_IUIDLISTDATA);
        const UIDList* source = data ? data->Get() : nullptr;
        if (items.Length() != 1 || !source || source->IsEmpty()) return Fail();
        InterfacePtr<IHierarchy> parent(items.GetRef(0), IID_IHIERARCHY);
        if (!parent) return Fail();

        // The copies are made in the parent's database, which may differ from the source's. Items
        // that gave no copy are dropped, and the command fails only when none is left.
        const UIDList copies = Made(PageItemContentHooks::Copy(*source, items.GetDataBase()));
        if (copies.IsEmpty()) return Fail();
        for (int32 i = 0; i < copies.Length(); ++i) parent->AddChild(copies[i]);
        SetItemList(copies);
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }
};

// Item list before Do: the items to duplicate; after it: their copies.
class DuplicateCmd : public Command {
public:
    explicit DuplicateCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Duplicate"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        if (!db || items.IsEmpty()) return Fail();
        // The copies line up with the items by index, an invalid entry standing for an item that
        // was not copied. The loop needs that pairing, so the invalid ones are taken out only
        // after it.
        const UIDList copies = PageItemContentHooks::Copy(items, db);
        for (int32 i = 0; i < copies.Length(); ++i) {
            if (!copies[i].IsValid()) continue;
            InterfacePtr<IHierarchy> original(items.GetRef(i), IID_IHIERARCHY);
            InterfacePtr<IHierarchy> parent(original ? original->QueryParent() : nullptr);
            if (!parent) return Fail();
            // The index is asked for anew each time, since copies already put in push later
            // siblings on: with children A, B the copy of A goes to 1, B is then at 2 and its copy
            // goes to 3.
            parent->AddChild(copies[i], parent->GetChildIndex(items[i]) + 1);
        }
        const UIDList made = Made(copies);
        if (made.IsEmpty()) return Fail();
        SetItemList(made);
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }
};

// Item list: the target story; IUIDData: the source story.
class StoryCopyCmd : public Command {
public:
    explicit StoryCopyCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Copy Story"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
        if (items.Length() != 1 || !data) return Fail();
        InterfacePtr<ITextModel> targetModel(items.GetRef(0), IID_ITEXTMODEL);
        InterfacePtr<ITextModel> sourceModel(data->Get(), IID_ITEXTMODEL);
        auto* target = dynamic_cast<TextModel*>(targetModel.get());
        auto* source = dynamic_cast<TextModel*>(sourceModel.get());
        if (!target || !source) return Fail();
        // A story copied onto itself is already done; going on would reset the very strands the
        // attributes are read from.
        if (target == source) return;

        // The last character is the final paragraph mark, which each story keeps as its own: of a
        // story of length 6, five characters are copied.
        const WideString text = source->GetText(0, source->TotalLength() - 1);
        // The text goes in before the attributes, which are laid out over the target's new length.
        if (!target->Delete(0, target->TotalLength() - 1) || !target->Insert(0, text.Units())) return Fail();
        CopyAttributes(*source, *target);
    }

private:
    // Run by run, the final paragraph mark included: the target then reads like the source.
    static void CopyAttributes(const TextModel& source, TextModel& target)
    {
        // The target now has the source's length, so a run has the same place in both stories.
        CopyRuns(source.GetCharStrand(), target.GetCharStrand(), target.TotalLength());
        CopyRuns(source.GetParaStrand(), target.GetParaStrand(), target.TotalLength());
    }

    static void CopyRuns(AttributeStrand* from, AttributeStrand* to, int32 length)
    {
        if (!from || !to) return;
        // Comes before the runs are applied, so that they are laid on a strand already of the
        // target's length.
        to->Reset(length);
        // Steps from run to run: runs of 4 and 3 characters are read at 0 and 4, and the loop ends
        // at 7.
        for (int32 at = 0; at < from->GetLength();) {
            int32 runLength = 0;
            auto overrides = from->GetLocalOverrides(at, &runLength, nullptr);
            // A run of no length would keep `at` where it is and the loop would never end.
            if (runLength <= 0) break;
            // Runs without overrides need nothing applied after the reset.
            if (overrides && overrides->CountBosses() > 0) to->Apply(at, runLength, *overrides);
            at += runLength;
        }
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PasteCmd, kPasteCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DuplicateCmd, kDuplicateCmdImpl)
REGISTER_HOST_IMPLEMENTATION(StoryCopyCmd, kStoryCopyCmdImpl)
