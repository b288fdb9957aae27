// The commands that change a text frame's columns and insets. Item lists may name the
// frame (the spline), its text content (the multi-column item) or one of its columns.

#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextColumns.h"
#include "layout/ITextFrameColumn.h"
#include "layout/ITextInset.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// The result carries the item's own database whatever parent UID the hierarchy gives, so a
// caller's test of GetDataBase() tells only whether the item had a hierarchy.
UIDRef ParentOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return hierarchy ? UIDRef(item.GetDataBase(), hierarchy->GetParentUID()) : UIDRef::gNull;
}

// The multi-column item of a frame, of itself or of one of its columns.
UIDRef TextContentOf(const UIDRef& item)
{
    InterfacePtr<IMultiColumnTextFrame> text(item, IID_IMULTICOLUMNTEXTFRAME);
    if (text) return item;
    InterfacePtr<ITextFrameColumn> column(item, IID_ITEXTFRAMECOLUMN);
    // A column is a direct child of its multi-column item, so one step up is enough.
    if (column) return ParentOf(item);
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    // A frame that holds something other than text falls through to the null reference, and
    // SetColumns then reports failure for it.
    if (frame && frame->IsTextFrame()) return UIDRef(item.GetDataBase(), frame->GetTextContentUID());
    return UIDRef::gNull;
}

// The spline of a frame, of its text content or of one of its columns.
UIDRef SplineOf(const UIDRef& item)
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    // Any graphic frame is its own answer here, whether or not it holds text, so an inset does not
    // depend on the content.
    if (frame) return item;
    // A column takes two steps: TextContentOf gives its multi-column item, whose parent is the
    // spline.
    const UIDRef text = TextContentOf(item);
    return text.GetDataBase() ? ParentOf(text) : UIDRef::gNull;
}

// The column count is the data's; the gutter stays.
class ChangeNumOfColumnsCmd : public Command {
public:
    explicit ChangeNumOfColumnsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Columns"); }

    void Do() override
    {
        InterfacePtr<ITextColumns> data(this, IID_ITEXTCOLUMNS);
        const UIDList& items = GetItemListReference();
        // A count below 1 is refused before the loop, since SetColumns would otherwise take a 0
        // literally and delete all the columns.
        if (!data || data->GetNumberOfColumns() < 1 || items.IsEmpty()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            // A frame and its text content in one list lead to the same item; the second pass
            // finds the count already right and adds or removes nothing.
            if (!SetColumns(TextContentOf(items.GetRef(i)), data->GetNumberOfColumns())) return Fail();
        }
    }

private:
    static bool SetColumns(const UIDRef& text, int32 count)
    {
        IDataBase* db = text.GetDataBase();
        InterfacePtr<ITextColumns> columns(text, IID_ITEXTCOLUMNS);
        InterfacePtr<IHierarchy> hierarchy(text, IID_IHIERARCHY);
        if (!columns || !hierarchy) return false;
        // The stored count and the number of child items must agree, so both change here. Going
        // from 3 to 5 adds two children; going from 3 to 1 removes index 2, then index 1.
        columns->SetNumberOfColumns(count);
        while (hierarchy->GetChildCount() < count) hierarchy->AddChild(db->NewUID(kTextColumnItemBoss));
        while (hierarchy->GetChildCount() > count) {
            // Taking columns from the end keeps the UIDs and positions of those that stay.
            const int32 last = hierarchy->GetChildCount() - 1;
            // The UID has to be read while the column is still a child; it is deleted after being
            // detached, so the hierarchy does not list a deleted item.
            const UID column = hierarchy->GetChildUID(last);
            hierarchy->RemoveChild(last);
            db->DeleteUID(column);
        }
        return true;
    }
};

class SetTextInsetCmd : public Command {
public:
    explicit SetTextInsetCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Text Inset"); }

    void Do() override
    {
        InterfacePtr<ITextInset> data(this, IID_ITEXTINSET);
        const UIDList& items = GetItemListReference();
        if (!data || items.IsEmpty()) return Fail();
        const PMRect inset = data->GetInset();
        // The rectangle holds four distances, not corners, so each is tested by itself and a left
        // larger than the right is accepted. Testing before the loop means a negative value
        // changes no item.
        if (inset.Left() < 0.0 || inset.Top() < 0.0 || inset.Right() < 0.0 || inset.Bottom() < 0.0) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<ITextInset> target(SplineOf(items.GetRef(i)), IID_ITEXTINSET);
            if (!target) return Fail();
            target->SetInset(inset);
        }
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ChangeNumOfColumnsCmd, kChangeNumOfColumnsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetTextInsetCmd, kSetTextInsetCmdImpl)
