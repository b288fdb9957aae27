// Dragging a slot cell of the versions table to another slot column of its row: one slot move
// of the version on release, the arrow gone, and nothing for a release on another row.

#include "VersionsPanelFixture.h"

#include "ITBRecord.h"
#include "PaginationModuleStandIn.h"

namespace {

PointerStep SlotDragStep(PointerStep::Kind kind, double x, double y)
{
    PointerStep step;
    step.fKind = kind;
    step.fWhere = PMPoint(x, y);
    return step;
}

}  // namespace

class TBUIVersionsSlotDragTest : public TBUIVersionsPanelTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleStandIn::GetPlugIn()}; }

    // Press at `from`, move through the slot columns to `to`, release there.
    void Drag(double fromX, double fromY, double toX, double toY) const
    {
        using Kind = PointerStep::Kind;
        ScriptedPointerUser::Run(Widget(kTBUIVersionsTableWidgetID),
                                 {SlotDragStep(Kind::kPress, fromX, fromY),
                                  SlotDragStep(Kind::kMove, (fromX + toX) / 2, (fromY + toY) / 2),
                                  SlotDragStep(Kind::kMove, toX, toY), SlotDragStep(Kind::kRelease, toX, toY)});
        fHost->RunIdle();
    }
    // The keys of the records in DE's slot.
    static std::string Keys(const UIDRef& document, const char* slot)
    {
        TBRefCountedList<ITBRecord> records;
        Versions(document)->GetSlotRecords(VersionSlot(VersionsTestText("DE"), VersionsTestText(slot)), records);
        std::string keys;
        for (ITBRecord* record : records) keys += (keys.empty() ? "" : " ") + record->GetUniqueIdentifier().GetUTF8String();
        return keys;
    }
};

TEST_F(TBUIVersionsSlotDragTest, ASlotDraggedToTheNextColumnExchangesTheTwoInOneStep)
{
    const UIDRef document = VersionedDocument();
    PlaceMarker(document, "DE", "DE-100");
    PlaceMarker(document, "DE", "DE-200", 1);
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(Versions(document)->CanMoveSlots());
    ASSERT_EQ(Keys(document, "1::::1"), "DE-100");
    const int32 steps = Steps(document);

    Drag(210, 70, 230, 70);
    EXPECT_EQ(Keys(document, "1::::1"), "DE-200") << "the position values exchanged";
    EXPECT_EQ(Keys(document, "1::::2"), "DE-100");
    EXPECT_EQ(Steps(document), steps + 1);
    InterfacePtr<ITBTableController> model(Model(kTBUIVersionsTableWidgetID));
    EXPECT_EQ(model->GetOverlaySprites().Length(), 0) << "the arrow gone with the release";

    // A release on FR's row moves nothing.
    Drag(210, 70, 230, 90);
    EXPECT_EQ(Keys(document, "1::::1"), "DE-200");
    EXPECT_EQ(Steps(document), steps + 1);
    Undo(document);
    RefreshVersions(document);
    EXPECT_EQ(Keys(document, "1::::1"), "DE-100") << "undo puts the slots back";
}
