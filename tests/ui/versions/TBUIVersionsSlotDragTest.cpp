// Dragging a slot cell of the versions table to another slot column of its row: one slot move
// of the version on release, the arrow shown while dragging and gone after, nothing for a
// release on another row or from an empty slot; from the last header row the slot moves in
// every version; a refused move alerts the module's message. Holding the button on a header
// cell above the last level shows the selected cells' frames only while held. Without the
// pagination module neither does anything.

#include "VersionsPanelFixture.h"

#include "ITBRecord.h"
#include "PaginationModuleStandIn.h"
#include "PaginationUtilsStandIn.h"
#include "TBUIVersionsMoveSlotSprite.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "ui/EventDispatcher.h"
#include "ui/IEvent.h"
#include "user/UserEvent.h"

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
    // Press at `from` and hold the button through `samples` (moves of the tracking loops,
    // the button down), then release where the last one was.
    void Hold(double fromX, double fromY, std::vector<HeadlessUser::MouseSample> samples) const
    {
        IControlView* table = Widget(kTBUIVersionsTableWidgetID);
        for (HeadlessUser::MouseSample& sample : samples) {
            sample.fWhere = table->ViewToGlobal(sample.fWhere);
            sample.fButtonDown = true;
        }
        HeadlessUser::Get().DropMouseSamples();
        HeadlessUser::Get().QueueMouseSamples(samples);
        HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, table->ViewToGlobal(PMPoint(fromX, fromY)));
        EventDispatcher::Dispatch(&press);
        HeadlessUser::Get().DropMouseSamples();
        fHost->RunIdle();
    }
    // The arrows over the versions table now (either sprite list): "start > end" with "<"
    // before the start when it is headed there too.
    std::vector<std::string> Arrows() const
    {
        std::vector<std::string> arrows;
        InterfacePtr<ITBTableController> model(Model(kTBUIVersionsTableWidgetID));
        std::vector<ITBTableSprite*> sprites(model->GetOverlaySprites().begin(), model->GetOverlaySprites().end());
        sprites.insert(sprites.end(), model->GetSprites().begin(), model->GetSprites().end());
        for (ITBTableSprite* sprite : sprites)
            if (auto* arrow = dynamic_cast<TBUIVersionsMoveSlotSprite*>(sprite)) {
                const auto at = [](const PMPoint& p) {
                    return std::to_string(static_cast<int>(ToDouble(p.X()))) + "," +
                           std::to_string(static_cast<int>(ToDouble(p.Y())));
                };
                arrows.push_back(std::string(arrow->HasHeadAtStart() ? "<" : "") + at(arrow->GetStart()) + " > " +
                                 at(arrow->GetEnd()));
            }
        return arrows;
    }
    // The page items of the document.
    static int32 Items(const UIDRef& document)
    {
        UIDList all(document.GetDataBase());
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<IHierarchy> spread(document.GetDataBase(), spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
            if (spread) spread->GetDescendents(&all, IID_IPAGEITEMLOCK);
        }
        return all.Length();
    }
    // A master applied to page 1 with a frame at each of the positions 1 and 2, so that the
    // slots of page 1 have a place.
    static void MasterPlaces(const UIDRef& document)
    {
        InterfacePtr<ICommand> made(
            PageCommandUtils::CreateNewMasterSpreadCmd(document, 1, VersionsTestText("M"), VersionsTestText("Master")));
        ASSERT_EQ(CmdUtils::ProcessCommand(made), kSuccess);
        InterfacePtr<ISpread> master(made->GetItemListReference().GetRef(0), IID_ISPREAD);
        const UIDRef masterPage(document.GetDataBase(), master->GetNthPageUID(0));
        InterfacePtr<ITransform> transform(masterPage, IID_ITRANSFORM);
        for (int32 position = 1; position <= 2; ++position) {
            const PMRect onPage(36, 36 + 100 * position, 200, 100 + 100 * position);
            const UIDRef frame = PageItemUtils::CreateSplineItem(PageItemUtils::GetPageItemParent(masterPage),
                                                                 transform->GetInnerToParentMatrix().Transform(onPage));
            PaginationModuleStandIn::Of(frame)->SetIndexedAttribute(17, std::to_string(position));
        }
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        InterfacePtr<ICommand> apply(PageCommandUtils::CreateApplyMasterSpreadCmd(
            UIDList(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0))), made->GetItemListReference().GetRef(0)));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    }
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> alerts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            alerts.push_back(event.fText.GetUTF8String());
        return alerts;
    }
    // A versioned document with DE's frames of 1::::1 and 1::::2 placed, the panel shown.
    UIDRef WithDEsFirstTwoSlotsPlaced()
    {
        const UIDRef document = VersionedDocument();
        PlaceMarker(document, "DE", "DE-100");
        PlaceMarker(document, "DE", "DE-200", 1);
        RefreshVersions(document);
        Show();
        return document;
    }
    // The keys of the records in the version's slot.
    static std::string Keys(const UIDRef& document, const char* slot, const char* version = "DE")
    {
        TBRefCountedList<ITBRecord> records;
        Versions(document)->GetSlotRecords(VersionSlot(VersionsTestText(version), VersionsTestText(slot)), records);
        std::string keys;
        for (ITBRecord* record : records) keys += (keys.empty() ? "" : " ") + record->GetUniqueIdentifier().GetUTF8String();
        return keys;
    }
};

TEST_F(TBUIVersionsSlotDragTest, ASlotDraggedToTheNextColumnExchangesTheTwoInOneStep)
{
    const UIDRef document = WithDEsFirstTwoSlotsPlaced();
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

// The user's `drag 210 70 to 230 70` line: the table has no drag source and follows the
// mouse itself, so the line reaches it as a press, moves and a release, as the user's hand.
TEST_F(TBUIVersionsSlotDragTest, ADragLineOnTheTableMovesTheSlotAsAPressMovesAndARelease)
{
    const UIDRef document = WithDEsFirstTwoSlotsPlaced();
    const int32 steps = Steps(document);
    PointerStep drag = SlotDragStep(PointerStep::Kind::kDrag, 210, 70);
    drag.fTo = PMPoint(230, 70);
    ScriptedPointerUser::Run(Widget(kTBUIVersionsTableWidgetID), {drag});
    fHost->RunIdle();
    EXPECT_EQ(Keys(document, "1::::1"), "DE-200");
    EXPECT_EQ(Keys(document, "1::::2"), "DE-100");
    EXPECT_EQ(Steps(document), steps + 1);
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDrag))
        EXPECT_EQ(event.ToString().find("no drag source"), std::string::npos) << event.ToString();
}

TEST_F(TBUIVersionsSlotDragTest, WhileDraggingOntoAnOccupiedSlotTheArrowIsHeadedAtBothEnds)
{
    const UIDRef document = WithDEsFirstTwoSlotsPlaced();
    const int32 steps = Steps(document);

    std::vector<std::string> during, over;
    Hold(210, 70,
         {{PMPoint(230, 70)}, {PMPoint(230, 70)}, {PMPoint(230, 70), false, [&] { during = Arrows(); }},
          {PMPoint(210, 90)}, {PMPoint(230, 70), false, [&] { over = Arrows(); }}, {PMPoint(230, 70)}});
    EXPECT_EQ(during, (std::vector<std::string>{"<210,70 > 230,70"}))
        << "from the press to the hovered column's centre; DE has records in 1::::2";
    EXPECT_TRUE(over.empty()) << "no arrow over another row";
    EXPECT_TRUE(Arrows().empty()) << "gone with the release";
    EXPECT_EQ(Keys(document, "1::::1"), "DE-200");
    EXPECT_EQ(Steps(document), steps + 1);
}

TEST_F(TBUIVersionsSlotDragTest, ADragOnTheLastHeaderRowMovesTheSlotInEveryVersion)
{
    const UIDRef document = VersionedDocument();
    PlaceMarker(document, "DE", "DE-100");
    PlaceMarker(document, "DE", "DE-200", 1);
    PlaceMarker(document, "FR", "FR-100", 2);
    PlaceMarker(document, "FR", "FR-200", 3);
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    const int32 steps = Steps(document);

    std::vector<std::string> during;
    Hold(210, 30, {{PMPoint(230, 30)}, {PMPoint(230, 30)}, {PMPoint(230, 30), false, [&] { during = Arrows(); }}});
    EXPECT_EQ(during.size(), 1u) << "the arrow along the header row";
    EXPECT_EQ(Keys(document, "1::::1", "DE"), "DE-200");
    EXPECT_EQ(Keys(document, "1::::1", "FR"), "FR-200");
    EXPECT_EQ(Keys(document, "1::::2", "FR"), "FR-100");
    EXPECT_EQ(Steps(document), steps + 1) << "all versions in one undo step";
    Undo(document);
    RefreshVersions(document);
    EXPECT_EQ(Keys(document, "1::::1", "FR"), "FR-100");
    EXPECT_EQ(Keys(document, "1::::1", "DE"), "DE-100");
}

TEST_F(TBUIVersionsSlotDragTest, AMoveTheModuleRefusesAlertsItsMessageAndMovesNothing)
{
    const UIDRef document = VersionedDocument();
    Versions(document)->SetVersioningMethod(ITBVersionData::kFieldBased);
    Versions(document)->SetCommonFieldNames({VersionsTestText("Page"), VersionsTestText("Position")});
    PlaceMarker(document, "DE", "DE-100");
    PlaceMarker(document, "DE", "DE-200", 1);
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(Versions(document)->CanMoveSlots());
    const int32 steps = Steps(document);
    HeadlessUser::Get().ClearRecord();

    PaginationUtilsStandIn::FailMoves("The module refused the move.");
    Drag(210, 70, 230, 70);
    PaginationUtilsStandIn::FailMoves("");
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"The module refused the move."}));
    EXPECT_EQ(Keys(document, "1::::1"), "DE-100");
    EXPECT_EQ(Keys(document, "1::::2"), "DE-200");
    EXPECT_EQ(Steps(document), steps);
    EXPECT_EQ(Rows().size(), 5u) << "the panel shows the refreshed versions";
}

TEST_F(TBUIVersionsSlotDragTest, AnEmptySlotIsNotDragged)
{
    const UIDRef document = VersionedDocument(true, std::string(kVersionsTestCSV) + "FR-400,Vase,FR,2,2\n");
    PlaceMarker(document, "DE", "DE-100");
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(Versions(document)->GetSlotNames().size(), 4u);
    const int32 steps = Steps(document);

    std::vector<std::string> during;
    Hold(270, 70, {{PMPoint(210, 70)}, {PMPoint(210, 70), false, [&] { during = Arrows(); }}});
    EXPECT_TRUE(during.empty()) << "DE has no record in 2::::2";
    EXPECT_EQ(Keys(document, "1::::1"), "DE-100");
    EXPECT_EQ(Steps(document), steps);
}

TEST_F(TBUIVersionsSlotDragTest, HoldingOnTheFirstHeaderRowShowsTheSelectedCellsFramesOnlyWhileHeld)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(MasterPlaces(document));
    PlaceMarker(document, "DE", "DE-100");
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    const int32 items = Items(document);
    const int32 steps = Steps(document);

    int32 held = -1;
    std::string selected;
    Hold(210, 10, {{PMPoint(220, 10)}, {PMPoint(220, 10)}, {PMPoint(220, 10), false, [&] {
                       held = Items(document);
                       selected = Joined(Versions(document)->GetSelectedVersions()) + " / " +
                                  Joined(Versions(document)->GetSelectedSlots());
                   }}});
    // A label frame at each of page 1's two slots (the header cell's group) in each selected
    // version, the common layer's row among them.
    EXPECT_EQ(selected, "Base DE FR / 1::::1 1::::2");
    EXPECT_EQ(held, items + 6) << selected;
    EXPECT_EQ(Items(document), items) << "the frames go with the release";
    EXPECT_EQ(Steps(document), steps) << "nothing in the undo history";
}

// Without the pagination module the same drags and holds change nothing.
class TBUIVersionsSlotDragWithoutModuleTest : public TBUIVersionsSlotDragTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {}; }
};

TEST_F(TBUIVersionsSlotDragWithoutModuleTest, NeitherASlotDragNorAHoldDoesAnything)
{
    const UIDRef document = WithDEsFirstTwoSlotsPlaced();
    const int32 items = Items(document);
    const int32 steps = Steps(document);

    // No loop follows the press: the moves after the first are left to the widgets.
    Hold(210, 70, {{PMPoint(230, 70)}, {PMPoint(230, 70)}, {PMPoint(230, 70)}});
    Hold(210, 10, {{PMPoint(220, 10)}, {PMPoint(220, 10)}});
    EXPECT_TRUE(Arrows().empty());
    EXPECT_EQ(Items(document), items);
    EXPECT_EQ(Keys(document, "1::::1"), "DE-100");
    EXPECT_EQ(Steps(document), steps);
}
