// The script dialog's own description (copies by kind, bounds-checked access) and the
// Panorama's data: entries stacked from the vertical offset, hit-tested, found by id, removed
// with the selection following, selected in order.

#include "ScriptDialogTestSupport.h"

#include "IGenericDlgData.h"
#include "ITBEPanorama.h"
#include "ITBEPanoramaData.h"
#include "ITBUIDialogs.h"
#include "TBEPanorama.h"
#include "TBUIID.h"
#include "objectmodel/ObjectModel.h"

#include <functional>
#include <memory>

using namespace ScriptDialogTest;

namespace {

using D = ITBGenericDlgData;

// Checks two data holders of the script dialogs: the dialog description, created on its own
// without a window, and the Panorama list, reached through a shown dialog. WithPanorama queues a
// callback, shows a dialog with one custom control, and hands the panel and its ITBEPanoramaData
// to the test's lambda, so the checks run while the dialog is up. The items are built by Item and
// passed to the list as raw pointers. Layout tests depend on the view size given to WithPanorama,
// and selection tests on the order in which items are added.
class TBEPanoramaDataTest : public UIHostTest {
protected:
    // A shown script dialog whose Panorama view is `width` x `height`; `look` runs with its
    // panel while it is shown.
    void WithPanorama(PMReal width, PMReal height, const std::function<void(IPMUnknown*, ITBEPanoramaData*)>& look)
    {
        IGenericDlgData data;
        D::TBUIControlSpec custom;
        custom.fID = "list";
        // The rectangle runs from 10 to 10 plus the size, so the margin does not reduce the view:
        // a width of 200 gives 10 to 210.
        custom.fBounds = PMRect(10, 10, 10 + width, 10 + height);
        data.fControls.push_back(new D::TBUICustomControl(custom));
        data.fShown = kTrue;
        // Queued before the dialog is shown, because the callback runs during ShowScriptDialog.
        // That is also why capturing locals by reference works here.
        HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
            InterfacePtr<ITBEPanoramaData> panorama(panel, IID_ITBEPANORAMADATA);
            ASSERT_TRUE(panorama);
            look(panel, panorama);
            // Closes the dialog with its OK button, which gives the result 1 expected below. A
            // failed ASSERT inside the lambda returns from the lambda alone, so this step still
            // runs.
            Take(panel, {"ok"});
        });
        ASSERT_EQ(1, Utils<ITBUIDialogs>()->ShowScriptDialog(&data));
    }

    static ITBEPanorama* Item(const char* id, int32 height)
    {
        auto* item = new TBEPanorama;
        item->SetID(id);
        item->SetHeight(height);
        return item;
    }
};

TEST_F(TBEPanoramaDataTest, TheDialogsDescriptionCopiesByKindAndAnswersNilPastTheEnd)
{
    InterfacePtr<ITBGenericDlgData> own(static_cast<ITBGenericDlgData*>(
        CreateObject(kTBUIScriptDialogBoss, IID_ITBGENERICDLGDATA)));
    ASSERT_TRUE(own);
    EXPECT_EQ(0, own->GetControlCount());
    EXPECT_EQ(PMPoint(0, 0), own->GetSize());
    EXPECT_EQ(0, own->IsOpen());

    IGenericDlgData source;
    D::TBUIControlSpec control;
    // One spec is reused for all the controls and changed between them. The control made as "edit"
    // must keep that id after the spec becomes "row", so each control needs its own copy of the
    // values.
    control.fID = "ok1";
    control.fButtonKind = D::kOKButtonKind;
    source.fControls.push_back(new D::TBUIButtonControl(control));
    control.fID = "upd";
    source.fControls.push_back(new D::TBUIUpdateControl(control));
    control.fID = "edit";
    source.fControls.push_back(new D::TBUIEditControl(control));
    control.fID = "row";
    control.fRowIndex = 2;
    source.fCustomRows.push_back(new D::TBUICustomDrawAddControl(control));
    source.fPendingChanges.push_back(new D::TBUIUpdateControl(control));

    // Updates and widgets go in before CopyFrom, so that the counts of 1 checked later show that
    // the copy did not clear them.
    own->AppendUpdates(&source);
    // A nil widget still takes a place in the list, which is enough for testing the count.
    own->AddWidget(nullptr);
    own->CopyFrom(&source);
    ASSERT_EQ(2, own->GetControlCount()) << "the update among the controls is dropped";
    EXPECT_EQ(D::kOKButtonKind, own->GetControl(0)->fKind);
    EXPECT_EQ("button", own->GetControl(0)->GetType());
    EXPECT_EQ("edit", own->GetControl(1)->fID);
    ASSERT_EQ(1, own->GetCustomDrawCount());
    EXPECT_EQ(2, own->GetCustomDraw(0)->fRowIndex);
    EXPECT_EQ(1, own->GetUpdateCount()) << "CopyFrom leaves the updates";
    EXPECT_EQ(1, own->GetWidgetCount()) << "and the widgets";
    // With two controls the valid indices are 0 and 1, so 2 is the first one past the end, and -1
    // covers the other side.
    for (int32 past : {2, 99, -1}) EXPECT_EQ(nullptr, own->GetControl(past)) << past;
    EXPECT_EQ(nullptr, own->GetUpdate(1));
    EXPECT_EQ(nullptr, own->GetCustomDraw(1));
    EXPECT_EQ(nullptr, own->GetWidget(1));
    own->ClearWidgets();
}

// Heights 20, 30, 40 in a view 50 high scrolled by 25: the first above the view, the second
// partly above it; hit rectangles start one unit left of the view; where two touch, the upper
// is found; an item above the view is never hit.
TEST_F(TBEPanoramaDataTest, ItemsStackFromTheOffsetAndAreHitWhereTheyAre)
{
    WithPanorama(200, 50, [&](IPMUnknown*, ITBEPanoramaData* panorama) {
        EXPECT_EQ(PMRect(0, 0, 0, 0), panorama->GetPanoramaRect(0));
        EXPECT_EQ(nullptr, panorama->FindPanoramaAt(0, 0));
        panorama->AddPanorama(Item("a", 20));
        panorama->AddPanorama(Item("c", 40));
        // Inserting at 1 pushes "c" to index 2, which gives the heights 20, 30, 40 from top to
        // bottom.
        EXPECT_EQ(3, panorama->InsertPanorama(1, Item("b", 30)));
        EXPECT_EQ(90, panorama->GetTotalHeight());
        EXPECT_EQ(PMRect(-1, 0, 200, 20), panorama->GetPanoramaRect(0));
        panorama->SetVerticalOffset(25);
        // Unscrolled, the tops are 0, 20 and 50. Taking off the offset of 25 puts "b" at -5 to 25
        // and "c" at 25 to 65.
        EXPECT_EQ(PMRect(-1, -5, 200, 25), panorama->GetPanoramaRect(1));
        EXPECT_EQ(PMRect(-1, 25, 200, 65), panorama->GetPanoramaRect(2));
        struct Hit {
            int32 x, y;
            const char* id;
        };
        // Right and bottom edges count as inside: x 200 hits and 201 misses, y 65 hits and 66
        // misses. The view is 50 high, yet y 65 still finds "c", so the hit test does not clip at
        // the view's bottom.
        for (const Hit& hit : {Hit{-1, 0, "b"}, Hit{200, 10, "b"}, Hit{50, 25, "b"}, Hit{50, 26, "c"},
                               Hit{50, 65, "c"}, Hit{50, 66, nullptr}, Hit{201, 10, nullptr}}) {
            ITBEPanorama* found = panorama->FindPanoramaAt(hit.x, hit.y);
            EXPECT_EQ(hit.id ? std::string(hit.id) : std::string("-"), found ? found->GetID() : std::string("-"))
                << hit.x << "," << hit.y;
        }
        EXPECT_EQ(PMPoint(200, 50), panorama->GetViewSize());
    });
}

TEST_F(TBEPanoramaDataTest, RemovalsKeepTheSelectionOnTheSameItemsAndIdsCompareExactly)
{
    WithPanorama(200, 100, [&](IPMUnknown*, ITBEPanoramaData* panorama) {
        for (const char* id : {"draw1", "b", "c", "d", "e"}) panorama->AddPanorama(Item(id, 10));
        EXPECT_EQ(nullptr, panorama->FindPanoramaByID("Draw1"));
        ASSERT_NE(nullptr, panorama->FindPanoramaByID("draw1"));
        // With kFalse each index joins the selection. Giving 1 twice neither removes it nor lists
        // it twice, and the result is sorted whatever the order of the calls.
        for (int32 index : {4, 1, 3, 1}) panorama->Select(index, kFalse);
        EXPECT_EQ((std::vector<int32>{1, 3, 4}), panorama->GetSelectedIndices());
        // Removes "b", which was selected, so its index goes; "d" moves from 3 to 2 and "e" from 4
        // to 3.
        panorama->RemovePanoramaAt(1);
        EXPECT_EQ((std::vector<int32>{2, 3}), panorama->GetSelectedIndices()) << "d and e still";
        std::vector<int32> rows{7};
        // Appends to the caller's vector, keeping the 7, and counts from one: the indices 2 and 3
        // arrive as 3 and 4.
        panorama->GetSelection(rows);
        EXPECT_EQ((std::vector<int32>{7, 3, 4}), rows);
        // kTrue replaces the earlier selection. Four items remain, and the index 5 is still kept
        // as given.
        panorama->Select(5, kTrue);
        EXPECT_EQ(std::vector<int32>{5}, panorama->GetSelectedIndices());
        TBEPanorama stranger;
        // The object lives on the stack, so the test holds a reference of its own; a matched
        // AddRef and Release elsewhere then cannot take the count to zero and delete it.
        stranger.AddRef();
        EXPECT_FALSE(panorama->RemovePanorama(&stranger));
        EXPECT_EQ(4, panorama->GetCount());
        std::vector<std::string> ids;
        EXPECT_EQ(4, panorama->GetPanoramaIDs(ids));
        EXPECT_EQ((std::vector<std::string>{"draw1", "c", "d", "e"}), ids);
        panorama->RemoveAll();
        EXPECT_EQ(0, panorama->GetCount());
        EXPECT_TRUE(panorama->GetSelectedIndices().empty());
    });
}

}  // namespace
