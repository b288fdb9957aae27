/*
 * Creates a page item under a parent and, when a story is given, puts a text frame inside it and
 * threads that frame into the story. The creation command reads its input from a data interface on
 * its own boss, builds the item and its children, then runs the threading command as a separate
 * command. The two meet through the hierarchy: the threading command finds the text frame as the
 * first child of the item it is given, so the children must be in place before it runs.
 */
#include "layout/IFrameList.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/INewPageItemCmdData.h"
#include "layout/IPathGeometry.h"
#include "layout/ITransform.h"

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class NewPageItemCmdData : public CPMUnknown<INewPageItemCmdData> {
public:
    explicit NewPageItemCmdData(IPMUnknown* boss) : CPMUnknown<INewPageItemCmdData>(boss) {}

    // Leaves the path kind alone: that has its own setter and stays kRectangle when SetPathKind is
    // not called.
    void Set(const UIDRef& parent, const PMRect& boundsInParent, UID story, int32 threadIndex) override
    {
        fParent = parent;
        fBounds = boundsInParent;
        fStory = story;
        fThreadIndex = threadIndex;
    }
    UIDRef GetParent() const override { return fParent; }
    PMRect GetBounds() const override { return fBounds; }
    UID GetStory() const override { return fStory; }
    int32 GetThreadIndex() const override { return fThreadIndex; }
    void SetPathKind(int32 kind) override { fPathKind = kind; }
    int32 GetPathKind() const override { return fPathKind; }

private:
    UIDRef fParent;
    PMRect fBounds;
    UID fStory;
    int32 fThreadIndex = -1;
    int32 fPathKind = IPathGeometry::kRectangle;
};

// Page items keep their inner bounds centred on the inner origin and their place in the
// parent in the transform, so that scaling and rotating about the centre stay simple.
class NewPageItemCmd : public Command {
public:
    explicit NewPageItemCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Create Frame", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<INewPageItemCmdData> data(this, IID_INEWPAGEITEMCMDDATA);
        // A missing data interface becomes the null reference here, so that the test on the parent
        // covers it too. After that test the data is read without further checks.
        const UIDRef parentRef = data ? data->GetParent() : UIDRef::gNull;
        IDataBase* db = parentRef.GetDataBase();
        InterfacePtr<IHierarchy> parent(parentRef, IID_IHIERARCHY);
        const PMRect bounds = data ? data->GetBounds() : PMRect();
        // Zero width or height is allowed, which leaves room for a flat item; negative sizes are
        // refused.
        if (!parent || bounds.Width() < 0.0 || bounds.Height() < 0.0) return Fail();

        InterfacePtr<IFrameList> frames;
        // The story is looked up in the parent's database, and before the first NewUID, so a bad
        // story fails with nothing created.
        if (data->GetStory().IsValid()) {
            frames = InterfacePtr<IFrameList>(UIDRef(db, data->GetStory()), IID_IFRAMELIST);
            if (!frames) return Fail();
        }

        const UID item = db->NewUID(kSplineItemBoss);
        const PMPoint centre = bounds.GetCenter();
        // Bounds of left 100, top 50, right 300, bottom 150 have their centre at (200, 100) and
        // give an inner box of -100, -50, 100, 50.
        const PMRect inner(-bounds.Width() / 2.0, -bounds.Height() / 2.0, bounds.Width() / 2.0, bounds.Height() / 2.0);
        InterfacePtr<IGeometry> geometry(db, item, IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(db, item, IID_ITRANSFORM);
        if (!geometry || !transform) return Fail();
        geometry->SetPathBoundingBox(inner);
        // A pure move by the centre. In the example above the inner left edge -100 lands on 100
        // again, so the item shows exactly the bounds asked for.
        transform->SetInnerToParentMatrix(PMMatrix(1.0, 0.0, 0.0, 1.0, centre.X(), centre.Y()));
        parent->AddChild(item);
        InterfacePtr<IPathGeometry> path(db, item, IID_IPATHGEOMETRY);
        // The requested path kind counts for items without a story. With a story it is ignored and
        // the new item keeps the path it was made with.
        if (path && !frames) path->SetPathKind(static_cast<IPathGeometry::PathKind>(data->GetPathKind()));

        if (frames) {
            // The nesting is spline item, multi-column item, text column. The threading command
            // relies on the multi-column item being child 0 of the spline item.
            const UID textFrame = db->NewUID(kMultiColumnItemBoss);
            InterfacePtr<IMultiColumnTextFrame> mcf(db, textFrame, IID_IMULTICOLUMNTEXTFRAME);
            InterfacePtr<IHierarchy> itemHierarchy(db, item, IID_IHIERARCHY);
            InterfacePtr<IHierarchy> textHierarchy(db, textFrame, IID_IHIERARCHY);
            if (!mcf || !itemHierarchy || !textHierarchy) return Fail();
            itemHierarchy->AddChild(textFrame);
            // Its one column (more come with the column command).
            textHierarchy->AddChild(db->NewUID(kTextColumnItemBoss));
            // Comes last, since the nested command walks from the item to its text frame and
            // writes into both the frame and the story.
            if (ThreadIntoStory(UIDRef(db, item), UIDRef(db, data->GetStory()), data->GetThreadIndex()) != kSuccess)
                return Fail();
        }

        // The command's result is the outer item; its text frame and column are reached through
        // the hierarchy.
        UIDList created(db);
        created.Append(item);
        SetItemList(created);
    }

private:
    // Sets the error code and no more, so a caller has to leave Do itself, hence the "return
    // Fail()" form.
    void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

    // Through its own command, which observers of threading hear.
    static ErrorCode ThreadIntoStory(const UIDRef& item, const UIDRef& story, int32 index)
    {
        // The list names the outer page item, not the text frame inside it.
        InterfacePtr<ICommand> thread(CmdUtils::CreateCommand(kThreadTextFrameCmdBoss, UIDList(item)));
        InterfacePtr<IUIDData> storyData(thread, IID_IUIDDATA);
        InterfacePtr<IIntData> indexData(thread, IID_IINTDATA);
        if (!storyData || !indexData) return kFailure;
        storyData->Set(story);
        indexData->Set(index);
        return CmdUtils::ProcessCommand(thread);
    }
};

// The listed page item's text frame, not yet in any story, joins the story's thread at the
// index. Fails, changing nothing, for an item without a text frame, a frame already in a
// thread or a story without a frame list.
class ThreadTextFrameCmd : public Command {
public:
    explicit ThreadTextFrameCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Thread Text Frame", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<IUIDData> storyData(this, IID_IUIDDATA);
        InterfacePtr<IIntData> indexData(this, IID_IINTDATA);
        // Exactly one item, because one index can place one frame.
        if (items.Length() != 1 || !storyData || !indexData) return Fail();
        InterfacePtr<IHierarchy> item(items.GetRef(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> child(item && item->GetChildCount() > 0 ? item->QueryChild(0) : nullptr);
        InterfacePtr<IMultiColumnTextFrame> frame(child, IID_IMULTICOLUMNTEXTFRAME);
        const UIDRef story = storyData->Get();
        // UIDs mean something only within their database, so a story from another one is swapped
        // for the null reference and fails the test below.
        InterfacePtr<IFrameList> frames(story.GetDataBase() == items.GetDataBase() ? story : UIDRef::gNull,
                                        IID_IFRAMELIST);
        // The last test before any change. A valid text model UID means that the frame already
        // belongs to a story.
        if (!frame || !frames || frame->GetTextModelUID().IsValid()) return Fail();
        // The link is kept on both sides: the frame names its story, and the story's list names
        // the frame. Change them together, or the two disagree.
        frame->SetTextModelUID(story.GetUID());
        frames->InsertFrame(::GetUID(frame.get()), indexData->Get());
    }

private:
    void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(NewPageItemCmdData, kNewPageItemCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(NewPageItemCmd, kNewPageItemCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ThreadTextFrameCmd, kThreadTextFrameCmdImpl)
