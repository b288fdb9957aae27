// The commands that anchor a page item in text and change how it sits at its anchor.

#include "ItemStrand.h"
#include "layout/AncestorWalk.h"
#include "layout/IFrameList.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITransform.h"
#include "text/IAnchoredObjectData.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"

namespace {

// Whether `item` is or lies above a text frame of `story`: anchored in that story, the item
// would come to lie inside itself (also through anchors in other stories' frames).
bool LiesAboveAFrameOf(const UIDRef& item, const UIDRef& story)
{
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    for (int32 i = 0; frames && i < frames->GetFrameCount(); ++i) {
        if (AncestorWalk(UIDRef(story.GetDataBase(), frames->GetNthFrameUID(i)), AncestorWalk::kFromItself)
                .Find(item.GetUID()))
            return true;
    }
    return false;
}

// Item list: the story. IRangeData: the anchor's index (its start), which must hold
// kTextChar_ObjectReplacement without an owned item yet. IUIDData: the page item, taken out
// of where it is (it must not be anchored already). The item keeps its size, scale and
// angle; its top-left corner goes to the inline's origin.
class ChangeILGCmd : public Command {
public:
    explicit ChangeILGCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Anchor Object"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<IRangeData> range(this, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(this, IID_IUIDDATA);
        if (items.Length() != 1 || !range || !target) return Fail();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<ITextModel> story(items.GetRef(0), IID_ITEXTMODEL);
        ItemStrand* strand = ItemStrand::Of(story);
        const UIDRef item = target->Get();
        const int32 at = range->GetStart();
        InterfacePtr<IHierarchy> itemHierarchy(item, IID_IHIERARCHY);
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        if (!story || !strand || !itemHierarchy || !transform || item.GetDataBase() != db) return Fail();
        if (at < 0 || at >= story->TotalLength() - 1 || story->GetChar(at) != kTextChar_ObjectReplacement)
            return Fail();
        if (strand->GetOwnedUID(at, kInvalidClass).IsValid() || LiesAboveAFrameOf(item, items.GetRef(0))) return Fail();
        InterfacePtr<IHierarchy> formerParent(itemHierarchy->QueryParent());
        InterfacePtr<IOwnedItem> formerAnchor(formerParent, IID_IOWNEDITEM);
        if (formerAnchor) return Fail();

        const UID inlineUID = db->NewUID(kInlineBoss);
        InterfacePtr<IOwnedItem> owned(db, inlineUID, IID_IOWNEDITEM);
        InterfacePtr<IHierarchy> anchor(db, inlineUID, IID_IHIERARCHY);
        if (!owned || !anchor) return Fail();
        owned->SetTextModelUID(items[0]);
        if (!strand->AddOwnedItem(at, inlineUID, kInlineBoss)) return Fail();
        anchor->AddChild(item.GetUID());

        PMMatrix matrix = transform->GetInnerToParentMatrix();
        matrix.Set(PMMatrix::kTX, 0.0);
        matrix.Set(PMMatrix::kTY, 0.0);
        transform->SetInnerToParentMatrix(matrix);
        Utils<IGeometryFacade> geometry;
        if (!geometry) return Fail();
        const PMRect box = geometry->GetItemBounds(item, Transform::ParentCoordinates(), Geometry::kPathBounds);
        matrix.Translate(-box.Left(), -box.Top());
        transform->SetInnerToParentMatrix(matrix);
    }

    void DoNotify() override
    {
        InterfacePtr<ISubject> subject(GetItemListReference().GetRef(0), IID_ISUBJECT);
        if (subject) subject->ModelChange(kTextChangedMessage, IID_ITEXTMODEL, this);
    }
};

// Item list: inlines, or the items anchored in them. IAnchoredObjectData: the settings;
// IIntData: which of them to take (IAnchoredObjectData::ChangeMask bits).
class ChangeAnchoredObjectDataCmd : public Command {
public:
    explicit ChangeAnchoredObjectDataCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Anchored Object Options"); }

    void Do() override
    {
        InterfacePtr<IAnchoredObjectData> data(this, IID_IANCHOREDOBJECTDATA);
        InterfacePtr<IIntData> mask(this, IID_IINTDATA);
        const UIDList& items = GetItemListReference();
        if (!data || !mask || items.IsEmpty()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IAnchoredObjectData> target(AnchorOf(items.GetRef(i)));
            if (!target) return Fail();
            target->CopyFrom(data, mask->Get());
        }
    }

private:
    static IAnchoredObjectData* AnchorOf(const UIDRef& item)
    {
        InterfacePtr<IAnchoredObjectData> own(item, IID_IANCHOREDOBJECTDATA);
        if (own) return own.forget();
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
        return parent ? static_cast<IAnchoredObjectData*>(parent->QueryInterface(IID_IANCHOREDOBJECTDATA)) : nullptr;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ChangeILGCmd, kChangeILGCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ChangeAnchoredObjectDataCmd, kChangeAnchoredObjectDataCmdImpl)
