// The versions panel follows what is selected in the document: the selected frames' versions
// and slots (frame-based), or the versions and slots of the selected fields' records
// (field-based), become the panel's selected rows and slots, with the errors table and the
// preview of that cell. And the panel's view keeps the panel between its least and largest
// sizes and tells each resize to the panel.

#include "VersionsPanelFixture.h"

#include "TBUIVersionsPanelImageSprite.h"

#include <algorithm>

namespace {

class TBUIVersionsPanelSelectionTest : public TBUIVersionsPanelTest {
protected:
    void Select(const UIDList& frames) const
    {
        InterfacePtr<ISelectionManager> selection(::Utils<ISelectionUtils>()->QueryActiveSelection());
        ASSERT_TRUE(selection);
        if (frames.IsEmpty())
            selection->Deselect();
        else
            ASSERT_TRUE(selection->SelectItems(frames));
        fHost->RunIdle();
    }
    // "DE FR / 1::::1": the selected versions by name (the selection has no order of its
    // own), then the selected slots.
    static std::string Selected(const UIDRef& document)
    {
        InterfacePtr<ITBVersionData> versions(Versions(document));
        K2Vector<PMString> names = versions->GetSelectedVersions();
        std::sort(names.begin(), names.end(),
                  [](const PMString& a, const PMString& b) { return a.GetUTF8String() < b.GetUTF8String(); });
        return Joined(names) + " / " + Joined(versions->GetSelectedSlots());
    }
    int32 ErrorRows() const { return Model(kTBUIVersionsErrorsTableWidgetID)->GetNumberOfRows(); }
    // The previews over the versions table.
    int32 Previews() const
    {
        int32 previews = 0;
        for (ITBTableSprite* sprite : Model(kTBUIVersionsTableWidgetID)->GetSprites())
            if (dynamic_cast<TBUIVersionsPanelImageSprite*>(sprite)) ++previews;
        return previews;
    }
};

TEST_F(TBUIVersionsPanelSelectionTest, SelectedFramesSelectTheirVersionsAndSlotsInThePanel)
{
    const UIDRef document = VersionedDocument();
    const UIDRef lamp = PlaceMarker(document, "DE", "DE-100");
    const UIDRef cushion = PlaceMarker(document, "DE", "DE-200", 1);
    const UIDRef french = PlaceMarker(document, "FR", "FR-100", 2);
    const UIDRef plain = StoryUtils::CreateTextFrame(
        UIDRef(document.GetDataBase(), InterfacePtr<IPageList>(document, IID_IPAGELIST)->GetNthPageUID(1)),
        PMRect(36, 36, 90, 90));
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());

    ASSERT_NO_FATAL_FAILURE(Select(UIDList(cushion)));
    const Lines rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].back(), '*') << rows[3];
    EXPECT_NE(rows[4].back(), '*') << rows[4];
    EXPECT_NE(rows[2].back(), '*') << "the common row is not a version of the frame";
    EXPECT_EQ(Selected(document), "DE / 1::::2");
    EXPECT_EQ(ErrorRows(), 1) << "the cell's container listed";
    EXPECT_EQ(Previews(), 1) << "one version and one slot with a frame";

    UIDList both(lamp);
    both.Append(french.GetUID());
    ASSERT_NO_FATAL_FAILURE(Select(both));
    EXPECT_EQ(Selected(document), "DE FR / 1::::1");
    EXPECT_EQ(ErrorRows(), 2);
    EXPECT_EQ(Previews(), 0) << "two versions selected";

    // A frame of no version leaves the panel as it is; nothing selected clears it.
    ASSERT_NO_FATAL_FAILURE(Select(UIDList(plain)));
    EXPECT_EQ(Selected(document), "DE FR / 1::::1");
    EXPECT_EQ(ErrorRows(), 2);
    ASSERT_NO_FATAL_FAILURE(Select(UIDList(document.GetDataBase())));
    EXPECT_EQ(Selected(document), " / ");
    EXPECT_EQ(ErrorRows(), 0);
    Click(230, 70);
    EXPECT_EQ(Selected(document), "DE / 1::::2");
    EXPECT_EQ(Previews(), 1) << "a click shows the cell's preview once";
}

TEST_F(TBUIVersionsPanelSelectionTest, SelectedFieldsSelectTheirRecordsVersionsAndSlotsUnderFieldBasedVersioning)
{
    const UIDRef document = VersionedDocument();
    Versions(document)->SetVersioningMethod(ITBVersionData::kFieldBased);
    Versions(document)->SetCommonFieldNames({VersionsTestText("Page"), VersionsTestText("Position")});
    const UIDRef cushion = PlaceMarker(document, "DE", "DE-200");
    const UIDRef french = PlaceMarker(document, "FR", "FR-300", 1);
    const UIDRef plain = StoryUtils::CreateTextFrame(
        UIDRef(document.GetDataBase(), InterfacePtr<IPageList>(document, IID_IPAGELIST)->GetNthPageUID(1)),
        PMRect(36, 36, 90, 90));
    RefreshVersions(document);
    ASSERT_FALSE(Versions(document)->IsFrameBased());
    EXPECT_EQ(Joined(Versions(document)->GetSlotNames()), "1::::1 1::::2 2::::1");
    ASSERT_NO_FATAL_FAILURE(Show());

    UIDList both(cushion);
    both.Append(french.GetUID());
    ASSERT_NO_FATAL_FAILURE(Select(both));
    EXPECT_EQ(Selected(document), "DE FR / 1::::2 2::::1");

    // A frame without fields selects nothing in the panel.
    ASSERT_NO_FATAL_FAILURE(Select(UIDList(plain)));
    EXPECT_EQ(Selected(document), " / ");
    for (const std::string& row : Rows()) EXPECT_NE(row.back(), '*') << row;
}

TEST_F(TBUIVersionsPanelSelectionTest, ThePanelStaysWithinItsSizesAndItsResizeMovesTheSlotScrollBar)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    IControlView* panel = Panel();
    struct Case {
        PMPoint fAsked;
        PMPoint fGiven;
    };
    for (const Case& c : {Case{PMPoint(100, 100), PMPoint(177, 160)}, Case{PMPoint(3000, 4000), PMPoint(2500, 2500)},
                          Case{PMPoint(400, 300), PMPoint(400, 300)}, Case{PMPoint(176, 2501), PMPoint(177, 2500)}}) {
        const PMPoint given = panel->ConstrainDimensions(c.fAsked);
        EXPECT_EQ(given, c.fGiven) << ToDouble(c.fAsked.X()) << " x " << ToDouble(c.fAsked.Y());
    }
    const PMPoint nearly = panel->ConstrainDimensions(PMPoint(176.999999999, 160));
    EXPECT_EQ(ToDouble(nearly.X()), 176.999999999) << "within the tolerance it is the limit itself";

    // The model scrolled without the bar: the resize brings the bar to it.
    InterfacePtr<ICounterControlData> bar(Widget(kTBUIVersionsSlotScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    ASSERT_TRUE(bar);
    Versions(document)->SetFirstVisibleSlot(2);
    ASSERT_EQ(bar->GetValue(), 0);
    const int32 invalidated = panel->GetInvalidateCount();
    panel->Resize(PMPoint(100, 100), kTrue);
    EXPECT_EQ(panel->GetFrame().Width(), PMReal(177));
    EXPECT_EQ(panel->GetFrame().Height(), PMReal(160));
    EXPECT_EQ(panel->GetInvalidateCount(), invalidated) << "resized without invalidating";
    EXPECT_EQ(bar->GetValue(), 2);
    EXPECT_EQ(Versions(document)->GetFirstVisibleSlot(), 2);
}

}  // namespace
