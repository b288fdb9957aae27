// Copies of page items under a parent: the command and its data.

#include "layout/HierarchyUtils.h"
#include "layout/IDuplicateItemsCmdData.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ITransform.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemContentHooks.h"

#include "base/PMMatrix.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Copies page items, shifts the copies by an offset and attaches them to a parent.
// CreateDuplicateItemsCmd stores the parent and the offset in two data interfaces on the command,
// and Do reads them back when the command runs. Do checks its input before it copies anything, and
// at the end the command's item list holds the copies, where a caller can find them.
class DuplicateItemsCmdData : public CPMUnknown<IDuplicateItemsCmdData> {
public:
    explicit DuplicateItemsCmdData(IPMUnknown* boss) : CPMUnknown<IDuplicateItemsCmdData>(boss) {}

    void SetOffset(const PMPoint& offset) override { fOffset = offset; }
    const PMPoint& GetOffset() const override { return fOffset; }

private:
    PMPoint fOffset;
};

class DuplicateItemsCmd : public Command {
public:
    explicit DuplicateItemsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Duplicate", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IHierarchyCmdData> where(this, IID_IHIERARCHYCMDDATA);
        InterfacePtr<IDuplicateItemsCmdData> data(this, IID_IDUPLICATEITEMSCMDDATA);
        const UIDList items = GetItemListReference();
        const UIDRef parentRef = where ? where->GetParent() : UIDRef::gNull;
        InterfacePtr<IHierarchy> parent(parentRef, IID_IHIERARCHY);
        // Items and parent must share a database, because the copies are made in the items'
        // database and attached by bare UID, which has no meaning in another one.
        if (!parent || !data || items.IsEmpty() || items.GetDataBase() != parentRef.GetDataBase()) return Fail();
        // A graphic frame holds one content: it takes a copy only while it is empty.
        InterfacePtr<IGraphicFrameData> frame(parentRef, IID_IGRAPHICFRAMEDATA);
        if (frame && (frame->IsTextFrame() || items.Length() != 1 || parent->GetChildCount() > 0)) return Fail();
        // Each item is checked before the first copy is made, so a bad last item fails the command
        // with nothing copied. The parent itself may not be among the items.
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
            InterfacePtr<ITransform> transform(items.GetRef(i), IID_ITRANSFORM);
            if (!item || !transform || items[i] == parentRef.GetUID()) return Fail();
        }

        const UIDList copies = PageItemContentHooks::Copy(items, items.GetDataBase());
        UIDList made(items.GetDataBase());
        for (int32 i = 0; i < copies.Length(); ++i) {
            InterfacePtr<ITransform> transform(copies.GetRef(i), IID_ITRANSFORM);
            if (!copies[i].IsValid() || !transform) return Fail();
            PMMatrix matrix = transform->GetInnerToParentMatrix();
            matrix.Translate(data->GetOffset().X(), data->GetOffset().Y());
            // Only the copy's matrix is changed; the original stays where it is.
            transform->SetInnerToParentMatrix(matrix);
            parent->AddChild(copies[i], -1);
            made.Append(copies[i]);
        }
        SetItemList(made);
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }

private:
    // This only records the error and does not stop Do, so each call has to be a return.
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
};

}  // namespace

namespace PageItemCommandUtils {

ICommand* CreateDuplicateItemsCmd(const UIDList& items, const UIDRef& parent, const PMPoint& offset)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDuplicateItemsCmdBoss, items));
    InterfacePtr<IHierarchyCmdData> where(command, IID_IHIERARCHYCMDDATA);
    InterfacePtr<IDuplicateItemsCmdData> data(command, IID_IDUPLICATEITEMSCMDDATA);
    // If either interface is missing, the caller gets nullptr and has to check for it.
    if (!where || !data) return nullptr;
    where->Set(parent, -1);
    data->SetOffset(offset);
    // Hands the reference to the caller; otherwise the InterfacePtr would release the command on
    // return.
    return command.forget();
}

}  // namespace PageItemCommandUtils

REGISTER_HOST_IMPLEMENTATION(DuplicateItemsCmdData, kDuplicateItemsCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(DuplicateItemsCmd, kDuplicateItemsCmdImpl)
