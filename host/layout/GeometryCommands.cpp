// The commands that move, scale, resize and stroke page items. Each changes the items of
// its item list through journaled calls only, so undo and redo come from the journal; a
// failure on any item fails the command and reverts what it did to the others.

#include "GeometryOps.h"
#include "layout/IGraphicStyle.h"
#include "layout/IResizeItemsCmdData.h"
#include "layout/ISetMatrixCmdData.h"
#include "layout/ISpread.h"
#include "layout/ITransform.h"
#include "layout/ITransformCmdData.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Applies one change to the items in list order. The origin is resolved anew for each item, so
// "centre" means that item's own centre, not the centre of the selection; a shared point has to be
// passed as a fixed one. If a list names both a holder and its child, the child changes twice: a
// scale by 2 ends up as 4.
class TransformPageItemsCmd : public Command {
public:
    explicit TransformPageItemsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Transform"); }

    void Do() override
    {
        InterfacePtr<ITransformCmdData> data(this, IID_ITRANSFORMCMDDATA);
        const UIDList& items = GetItemListReference();
        // An empty item list is a failure, not a command that succeeds by doing nothing.
        if (!data || items.IsEmpty()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            if (!GeometryOps::TransformItem(items.GetRef(i), data->GetSpace(), data->GetOrigin(), data->GetValue()))
                return Fail();
        }
    }
};

// Measures and resizes the items one by one. An item without measurable bounds, or a value that
// works out to a negative factor, makes the command fail.
class ResizeItemsCmd : public Command {
public:
    explicit ResizeItemsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Resize"); }

    void Do() override
    {
        InterfacePtr<IResizeItemsCmdData> data(this, IID_IRESIZEITEMSCMDDATA);
        const UIDList& items = GetItemListReference();
        if (!data || items.IsEmpty()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            if (!GeometryOps::ResizeItem(items.GetRef(i), data->GetSpace(), data->GetBoundsKind(), data->GetOrigin(),
                                         data->GetValue()))
                return Fail();
        }
    }
};

// Stores given matrices as they are, with no coordinate space or origin involved; the old matrix
// is replaced, not combined with the new one.
class SetTransformMatrixCmd : public Command {
public:
    explicit SetTransformMatrixCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Set Transform"); }

    void Do() override
    {
        InterfacePtr<ISetMatrixCmdData> data(this, IID_ISETMATRIXCMDDATA);
        const UIDList& items = GetItemListReference();
        if (!data || items.IsEmpty()) return Fail();
        const K2Vector<PMMatrix>& matrices = data->GetMatrices();
        // Checked before any item is touched: 3 items accept 1 or 3 matrices, while 2 would leave
        // it open which item gets which.
        if (matrices.Length() != 1 && matrices.Length() != items.Length()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<ITransform> transform(items.GetRef(i), IID_ITRANSFORM);
            InterfacePtr<ISpread> spread(items.GetRef(i), IID_ISPREAD);
            // A spread is refused even if it has a transform, the same rule that
            // GeometryOps::ApplyToMatrix keeps.
            if (!transform || spread) return Fail();
            // A single matrix serves for all items; otherwise the matrix and the item share an
            // index.
            transform->SetInnerToParentMatrix(matrices[matrices.Length() == 1 ? 0 : i]);
        }
    }
};

// IGraphicStyle holds the values; IIntData says which to set (1 weight, 2 alignment).
class SetStrokeCmd : public Command {
public:
    explicit SetStrokeCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Stroke"); }

    void Do() override
    {
        // This style sits on the command and only carries the wanted values; the one queried in
        // the loop belongs to the item and is what changes.
        InterfacePtr<IGraphicStyle> data(this, IID_IGRAPHICSTYLE);
        InterfacePtr<IIntData> which(this, IID_IINTDATA);
        const UIDList& items = GetItemListReference();
        // The weight must not be negative even when only the alignment is to be set, because the
        // check doesn't look at the flags.
        if (!data || !which || items.IsEmpty() || data->GetStrokeWeight() < 0.0) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IGraphicStyle> style(items.GetRef(i), IID_IGRAPHICSTYLE);
            if (!style) return Fail();
            // The flags are bits, so 3 sets both weight and alignment, and 0 succeeds without
            // changing a style.
            if (which->Get() & 1) style->SetStrokeWeight(data->GetStrokeWeight());
            if (which->Get() & 2) style->SetStrokeAlignment(data->GetStrokeAlignment());
        }
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TransformPageItemsCmd, kTransformPageItemsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ResizeItemsCmd, kResizeItemsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetTransformMatrixCmd, kSetTransformMatrixCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetStrokeCmd, kSetStrokeCmdImpl)
