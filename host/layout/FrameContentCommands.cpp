// The commands that make images, place items in frames and fit frames and their content.
// A frame's content is its first child that is not its text; its own transform places and
// scales it in the frame's inner space, so every fitting is a change of that matrix (or, for
// fitting the frame, of the frame's path). Items of the item list may be frames or their
// content; a frame without content is left as it is.

#include "GeometryOps.h"
#include "layout/AncestorWalk.h"
#include "layout/FrameUtils.h"
#include "layout/HierarchyUtils.h"
#include "layout/IAlignContentData.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IImagePixelBounds.h"
#include "layout/IPlacePIData.h"
#include "layout/ITransform.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

PMRect FrameBox(const UIDRef& frame)
{
    return GeometryOps::ItemBounds(frame, Transform::InnerCoordinates(), Geometry::kPathBounds);
}

// The content's box in its frame's inner space.
PMRect ContentBox(const UIDRef& content)
{
    return GeometryOps::ItemBounds(content, Transform::ParentCoordinates(), Geometry::kPathBounds);
}

PMMatrix Move(const PMPoint& by)
{
    return PMMatrix(1.0, 0.0, 0.0, 1.0, by.X(), by.Y());
}

// Content scaled by (sx, sy) about its top-left corner, which then meets the frame's.
PMMatrix ScaleToCorner(const PMRect& content, const PMRect& frame, PMReal sx, PMReal sy)
{
    PMMatrix m = Move(-content.LeftTop());
    m.Concat(PMMatrix(sx, 0.0, 0.0, sy, 0.0, 0.0));
    m.Concat(Move(frame.LeftTop()));
    return m;
}

// The point of a box at a position of the 3 x 3 grid numbered row by row.
PMPoint GridPoint(const PMRect& box, int32 position)
{
    return PMPoint(box.Left() + box.Width() * ((position % 3) / 2.0),
                   box.Top() + box.Height() * ((position / 3) / 2.0));
}

// Runs `fit` on (frame, content) for each item of the list that names a frame with content.
template <class Fit>
void FitEach(const UIDList& items, Fit fit)
{
    if (items.IsEmpty()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    for (int32 i = 0; i < items.Length(); ++i) {
        UIDRef frame, content;
        if (!FrameUtils::FindFrameAndContent(items.GetRef(i), &frame, &content)) {
            InterfacePtr<IGraphicFrameData> emptyFrame(items.GetRef(i), IID_IGRAPHICFRAMEDATA);
            if (emptyFrame) continue;
            return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        }
        if (!fit(frame, content)) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
    }
}

bool ApplyInFrame(const UIDRef& content, const PMMatrix& m)
{
    return GeometryOps::ApplyToMatrix(content, Transform::ParentCoordinates(), m);
}

class NewImageItemCmd : public Command {
public:
    explicit NewImageItemCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("New Image"); }

    void Do() override
    {
        InterfacePtr<IImagePixelBounds> data(this, IID_IIMAGEPIXELBOUNDS);
        IDataBase* db = GetItemListReference().GetDataBase();
        const PMRect pixels = data ? data->GetPixelBounds() : PMRect();
        if (!db || pixels.Width() <= 0.0 || pixels.Height() <= 0.0 || data->GetResolution() <= 0.0) return Fail();
        const UID image = db->NewUID(kImageItemBoss);
        InterfacePtr<IImagePixelBounds> bounds(db, image, IID_IIMAGEPIXELBOUNDS);
        InterfacePtr<IGeometry> geometry(db, image, IID_IGEOMETRY);
        if (!bounds || !geometry) return Fail();
        bounds->Set(ToInt32(pixels.Width()), ToInt32(pixels.Height()), data->GetResolution());
        const PMRect box = bounds->GetPointBounds();
        geometry->SetPathBoundingBox(
            PMRect(-box.Width() / 2.0, -box.Height() / 2.0, box.Width() / 2.0, box.Height() / 2.0));
        UIDList made(db);
        made.Append(image);
        SetItemList(made);
    }
};

class PlaceItemInFrameCmd : public Command {
public:
    explicit PlaceItemInFrameCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Place"); }

    void Do() override
    {
        InterfacePtr<IPlacePIData> data(this, IID_IPLACEPIDATA);
        const UIDList& items = GetItemListReference();
        const UIDRef frame = data ? data->GetParent() : UIDRef::gNull;
        InterfacePtr<IGraphicFrameData> frameData(frame, IID_IGRAPHICFRAMEDATA);
        InterfacePtr<IHierarchy> frameHierarchy(frame, IID_IHIERARCHY);
        if (!frameData || !frameHierarchy || frameData->IsTextFrame() || items.Length() != 1 ||
            items.GetDataBase() != frame.GetDataBase())
            return Fail();
        const UIDRef item = items.GetRef(0);
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        if (!transform || LiesInside(frameHierarchy, item.GetUID())) return Fail();

        // The frame holds one content: what it held goes.
        for (int32 i = frameHierarchy->GetChildCount() - 1; i >= 0; --i) {
            const UID child = frameHierarchy->GetChildUID(i);
            if (child != item.GetUID()) FrameUtils::DeleteItemTree(UIDRef(frame.GetDataBase(), child));
        }
        frameHierarchy->AddChild(item.GetUID(), 0);

        // At 100% as it is (its own scale and angle kept), its top-left corner at the target.
        PMMatrix matrix = transform->GetInnerToParentMatrix();
        matrix.Set(PMMatrix::kTX, 0.0);
        matrix.Set(PMMatrix::kTY, 0.0);
        transform->SetInnerToParentMatrix(matrix);
        const PMPoint target = FrameBox(frame).LeftTop() + FirstPoint(data->GetPoints());
        if (!ApplyInFrame(item, Move(target - ContentBox(item).LeftTop()))) return Fail();
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }

private:
    static PMPoint FirstPoint(const K2Vector<PMPoint>* points)
    {
        if (!points || points->empty()) return PMPoint();
        const bool allEqual =
            std::all_of(points->begin(), points->end(), [&](const PMPoint& p) { return p == points->front(); });
        return allEqual && points->size() > 1 ? PMPoint() : points->front();
    }

    // Whether `item` is the frame or lies above it: the frame would end up inside itself.
    static bool LiesInside(const IHierarchy* frame, UID item)
    {
        return AncestorWalk(frame, AncestorWalk::kFromItself).Find(item);
    }
};

class FitContentToFrameCmd : public Command {
public:
    explicit FitContentToFrameCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Fit Content to Frame"); }

    void Do() override
    {
        FitEach(GetItemListReference(), [](const UIDRef& frame, const UIDRef& content) {
            const PMRect box = ContentBox(content), target = FrameBox(frame);
            if (box.Width() <= 0.0 || box.Height() <= 0.0) return false;
            return ApplyInFrame(
                content, ScaleToCorner(box, target, target.Width() / box.Width(), target.Height() / box.Height()));
        });
    }
};

// IID_IPROPORTIONALFITDATA: kTrue fills the frame (no gap, content may stick out), kFalse fits
// (all of the content shows). Either way the content's top-left corner meets the frame's.
class FitContentPropCmd : public Command {
public:
    explicit FitContentPropCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Fit Content Proportionally"); }

    void Do() override
    {
        InterfacePtr<IBoolData> fill(this, IID_IPROPORTIONALFITDATA);
        const bool filling = fill && fill->Get();
        FitEach(GetItemListReference(), [filling](const UIDRef& frame, const UIDRef& content) {
            return FitProportionally(frame, content, filling);
        });
    }

public:
    static bool FitProportionally(const UIDRef& frame, const UIDRef& content, bool filling)
    {
        const PMRect box = ContentBox(content), target = FrameBox(frame);
        if (box.Width() <= 0.0 || box.Height() <= 0.0) return false;
        const PMReal x = target.Width() / box.Width(), y = target.Height() / box.Height();
        const PMReal scale = filling ? std::max(x.GetValue(), y.GetValue()) : std::min(x.GetValue(), y.GetValue());
        return ApplyInFrame(content, ScaleToCorner(box, target, scale, scale));
    }
};

bool Centre(const UIDRef& frame, const UIDRef& content)
{
    return ApplyInFrame(content, Move(FrameBox(frame).GetCenter() - ContentBox(content).GetCenter()));
}

class CenterContentInFrameCmd : public Command {
public:
    explicit CenterContentInFrameCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Center Content"); }
    void Do() override { FitEach(GetItemListReference(), Centre); }
};

class AlignContentInFrameCmd : public Command {
public:
    explicit AlignContentInFrameCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Align Content"); }

    void Do() override
    {
        InterfacePtr<IAlignContentData> data(this, IID_IALIGNCONTENTDATA);
        if (!data || data->GetPosition() < 0 || data->GetPosition() > 8) return Fail();
        const int32 position = data->GetPosition();
        const PMPoint offset = data->GetOffset();
        FitEach(GetItemListReference(), [position, offset](const UIDRef& frame, const UIDRef& content) {
            const PMPoint by = GridPoint(FrameBox(frame), position) - GridPoint(ContentBox(content), position) + offset;
            return ApplyInFrame(content, Move(by));
        });
    }
};

// The frame's path becomes its content's box. The reference-point variant (IIntData) and the
// option (IID_IFITFRAMETOCONTENTOPTION) are kept on the command: they matter for text frames,
// which only a composer can fit; those, and empty frames, are left as they are.
class FitFrameToContentCmd : public Command {
public:
    explicit FitFrameToContentCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Fit Frame to Content"); }

    void Do() override
    {
        FitEach(GetItemListReference(), [](const UIDRef& frame, const UIDRef& content) {
            return GeometryOps::SetSplinePath(frame, ContentBox(content));
        });
    }
};

// What a person sees from content-aware fitting, without looking at the pixels: the content
// fills the frame and is centred.
class ContentAwareFitCmd : public Command {
public:
    explicit ContentAwareFitCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Content-Aware Fit"); }

    void Do() override
    {
        FitEach(GetItemListReference(), [](const UIDRef& frame, const UIDRef& content) {
            return FitContentPropCmd::FitProportionally(frame, content, true) && Centre(frame, content);
        });
    }
};

// There is no window: the view (IID_IVIEWDATA) and the item stay on the command for whoever
// asks, and nothing changes.
class FitPageItemInWindowCmd : public Command {
public:
    explicit FitPageItemInWindowCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Fit in Window"); }
    void Do() override {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(NewImageItemCmd, kNewImageItemCmdImpl)
REGISTER_HOST_IMPLEMENTATION(PlaceItemInFrameCmd, kPlaceItemInFrameCmdImpl)
REGISTER_HOST_IMPLEMENTATION(FitContentToFrameCmd, kFitContentToFrameCmdImpl)
REGISTER_HOST_IMPLEMENTATION(FitContentPropCmd, kFitContentPropCmdImpl)
REGISTER_HOST_IMPLEMENTATION(CenterContentInFrameCmd, kCenterContentInFrameCmdImpl)
REGISTER_HOST_IMPLEMENTATION(AlignContentInFrameCmd, kAlignContentInFrameCmdImpl)
REGISTER_HOST_IMPLEMENTATION(FitFrameToContentCmd, kFitFrameToContentCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ContentAwareFitCmd, kContentAwareFitCmdImpl)
REGISTER_HOST_IMPLEMENTATION(FitPageItemInWindowCmd, kFitPageItemInWindowCmdImpl)
