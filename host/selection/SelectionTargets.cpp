// The targets of the concrete selection bosses: the selection sets them before a concrete
// suite is called, and the suites read the selection from them.

#include "selection/ILayoutTarget.h"
#include "selection/ITextTarget.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

namespace {

// Holds the page items of a layout selection as last set; nothing here checks again that they
// still exist.
class LayoutTarget : public CPMUnknown<ILayoutTarget> {
public:
    explicit LayoutTarget(IPMUnknown* boss) : CPMUnknown<ILayoutTarget>(boss) {}

    UIDList GetItemList() const override { return fItems; }
    // Keeps the order of the target and drops items that do not answer for `iid`. The result has
    // the target's database even when it is empty.
    UIDList GetItemListWithInterface(PMIID iid) const override
    {
        UIDList items(fItems.GetDataBase());
        for (int32 i = 0; i < fItems.Length(); ++i)
            if (InterfacePtr<IPMUnknown> answer(fItems.GetRef(i), iid); answer) items.Append(fItems[i]);
        return items;
    }
    void SetTarget(const UIDList& items) override { fItems = items; }

private:
    UIDList fItems;
};

class TextTarget : public CPMUnknown<ITextTarget> {
public:
    explicit TextTarget(IPMUnknown* boss) : CPMUnknown<ITextTarget>(boss) {}

    UIDRef GetTextModel() const override { return fStory; }
    // Looks the interface up anew on each call, so the target holds no reference to the story
    // between calls. The caller owns the reference that forget() hands out, and gets null when the
    // story does not answer.
    ITextModel* QueryTextModel() const override
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        return story.forget();
    }
    RangeData GetRange() const override { return fRange; }

    // Story and range are replaced together, since the range means nothing in another story.
    void SetTarget(const UIDRef& story, const RangeData& range) override
    {
        fStory = story;
        fRange = range;
    }

private:
    UIDRef fStory;
    RangeData fRange;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(LayoutTarget, kLayoutTargetImpl)
REGISTER_HOST_IMPLEMENTATION(TextTarget, kTextTargetImpl)
