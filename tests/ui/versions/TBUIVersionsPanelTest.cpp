// The versions panel over real documents whose versions come from a File data source: the
// rows of its versions table, the plate laid over both tables while the versions cannot be
// shown, the states of its buttons and list, the slot scroll bar and what survives a rebuild.

#include "VersionsPanelFixture.h"
#include "ITBPaginationOptions.h"
#include "ITBProjectManager.h"
#include "PaginationModuleStandIn.h"
#include "ui/ScriptedDialogUser.h"
#include "user/UserScript.h"

// The clicks in these tests aim at the middle of cells 20 high: y 10 and 30 are the two header
// rows, 50 the common layer, 70 DE and 90 FR. Across, the slots start at 200 and are 20 wide, so x
// 210, 230 and 250 are 1::::1, 1::::2 and 2::::1.
TEST_F(TBUIVersionsPanelTest, RowsAreHeadersThenTheCommonLayerThenTheVersionsInUse)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::string common = Versions(document)->GetCommonLayerName().GetUTF8String();
    // A row reads as its name, "+" while its layer is visible, " (common)" for the common layer, "
    // active" for the active layer and a final "*" when selected. Both header rows count in the
    // row indices, so DE is row 3 and FR row 4.
    Lines expected{"header 0", "header 1"};
    PMString active;
    ::Utils<ITBLayoutUtils>()->GetActiveLayerName(document, active);
    // The common row shows the base layer as the versions read it.
    expected.push_back(common + (Versions(document)->IsCommonLayerVisible() ? "+" : "") + " (common)" + (active.GetUTF8String() == common ? " active" : ""));
    for (const char* name : {"DE", "FR"})
        expected.push_back(std::string(name) + "+" + (active.GetUTF8String() == name ? " active" : ""));
    EXPECT_EQ(Rows(), expected);
    // Three slots, 20 each, after the name area; the scroll bar runs over them.
    InterfacePtr<ITBTableController> model(Model(kTBUIVersionsTableWidgetID));
    // Three slots of 20 make 60. The 260 below adds the 200 in front of the slots.
    EXPECT_EQ(model->GetColumnWidth(0), 60);
    EXPECT_EQ(TBUIVersionsPanelObserver::GetSlotCellsWidth(), 260);
    InterfacePtr<ICounterControlData> bar(Widget(kTBUIVersionsSlotScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    EXPECT_EQ(bar->GetMaximum(), 3);
    EXPECT_EQ(Plate(kTBUIVersionsTableWidgetID), "none");
    EXPECT_EQ(Plate(kTBUIVersionsErrorsTableWidgetID), "none");
    EXPECT_TRUE(Enabled(kTBUIVersionsRefreshButtonWidgetID));
    EXPECT_TRUE(Enabled(kTBUIVersionsDataSourceWidgetID));
    EXPECT_EQ(Utils()->GetSelectedString(kTBUIVersionsDataSourceWidgetID).GetUTF8String(), "Markets");
}

// Without the common row the versions move up by one: two headers, then DE at index 2 and FR at 3.
TEST_F(TBUIVersionsPanelTest, CommonLayerRowOnlyWhileTheCommonLayerIsOn)
{
    VersionedDocument(false);
    ASSERT_NO_FATAL_FAILURE(Show());
    const Lines rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].substr(0, 3), "DE+");
    EXPECT_EQ(rows[3].substr(0, 3), "FR+");
}

TEST_F(TBUIVersionsPanelTest, SelectedRowsSurviveARefreshAndHiddenLayersShowAtTheNextIdle)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ITBTableController> model(Model(kTBUIVersionsTableWidgetID));
    // Row 3 is DE. The refresh builds the rows anew, so the selection has to be carried over to
    // the new row; an index left on an old row would not be enough.
    model->SelectRow(3, kFalse);
    ASSERT_NO_FATAL_FAILURE(Press(kTBUIVersionsRefreshButtonWidgetID));
    EXPECT_EQ(Rows()[3].substr(0, 3), "DE+");
    EXPECT_NE(Rows()[3].find('*'), std::string::npos);
    EXPECT_EQ(Rows()[4].find('*'), std::string::npos);

    Versions(document)->Process_VersionVisibleState(
        {ITBVersionData::Version(VersionsTestText("FR"), kFalse, kTrue, kFalse)});
    // The visibility was changed through the version data, not by a click in the panel. The rows
    // are read after an idle run because that is when the panel takes up such a change.
    fHost->RunIdle();
    EXPECT_EQ(Rows()[4].substr(0, 3), "FR ");
    EXPECT_NE(Rows()[3].find('*'), std::string::npos);
}

TEST_F(TBUIVersionsPanelTest, VersionsNotSetUpShowThePlateAndTurnTheButtonsOff)
{
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    Front(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    // Not even the header rows are built while the versions are not set up.
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Model(kTBUIVersionsErrorsTableWidgetID)->GetRows().empty());
    // Plate gives the kind of plate, a space and its message, or "none" where no plate lies. Kind
    // 0 has no message here; kind 1 carries the data error.
    EXPECT_EQ(Plate(kTBUIVersionsTableWidgetID), "0 ");
    EXPECT_EQ(Plate(kTBUIVersionsErrorsTableWidgetID), "0 ");
    for (const WidgetID& off :
         {kTBUIVersionsMoveButtonWidgetID, kTBUIVersionsSelectRelatedButtonWidgetID, kTBUIVersionsDeleteButtonWidgetID,
          kTBUIVersionsInfoButtonWidgetID, kTBUIVersionsFilterButtonWidgetID, kTBUIVersionsRefreshButtonWidgetID,
          kTBUIVersionsPaginateButtonWidgetID})
        EXPECT_FALSE(Enabled(off)) << off.Get();
    // The auto-version button keeps what it had; the list stays usable with a document.
    EXPECT_TRUE(Enabled(kTBUIVersionsAutoVersionWidgetID));
    EXPECT_TRUE(Enabled(kTBUIVersionsDataSourceWidgetID));
}

TEST_F(TBUIVersionsPanelTest, DataThatFailedToLoadPutsItsMessageOnThePlate)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ITBVersionData> versions(Versions(document));
    // The name is changed after the panel is shown, so this covers a panel that has to drop rows
    // it already had.
    versions->SetDataSourceName(VersionsTestText("Nowhere"));
    versions->Process_RefreshInternalData();
    fHost->RunIdle();
    PMString message;
    // The expected text comes from the versions themselves, so the check holds in whatever words
    // the error is put.
    ASSERT_TRUE(versions->GetDataError(&message));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Plate(kTBUIVersionsTableWidgetID), "1 " + message.GetUTF8String());
    // The message stands on the versions table alone; the errors table gets the plate without
    // text.
    EXPECT_EQ(Plate(kTBUIVersionsErrorsTableWidgetID), "0 ");
}

TEST_F(TBUIVersionsPanelTest, NoSlotGivesOneWideColumnAndNoDocumentTurnsTheListOff)
{
    // A header line without records gives no slots, while the data source itself still loads.
    VersionedDocument(true, "SKU,Name,Version,Page,Position\n");
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(Model(kTBUIVersionsTableWidgetID)->GetColumnWidth(0), 2000);
    InterfacePtr<ICounterControlData> bar(Widget(kTBUIVersionsSlotScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    EXPECT_EQ(bar->GetMaximum(), 0);

    // The panel stays open without a document, so its table, list and scroll bar can still be
    // examined.
    DocumentManager::Get().CloseDocument(DocumentManager::Get().GetFrontDocument());
    fHost->RunIdle();
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Enabled(kTBUIVersionsDataSourceWidgetID));
    EXPECT_EQ(bar->GetValue(), 0);
}

TEST_F(TBUIVersionsPanelTest, VisibilityClicksShowOneVersionShiftAddsAndEachIsOneUndoStep)
{
    const UIDRef document = VersionedDocument();
    // Hidden before the steps are counted, so that this change is not taken for one of the clicks.
    Versions(document)->Process_VersionVisibleState(
        {ITBVersionData::Version(VersionsTestText("FR"), kFalse, kTrue, kFalse)});
    ASSERT_NO_FATAL_FAILURE(Show());
    fHost->RunIdle();
    ASSERT_EQ(Shown(document), "DE+ FR");
    const int32 steps = Steps(document);
    // x 10 is the visibility column. A plain click on a hidden version shows it and hides the
    // others, so DE+ FR turns into DE FR+, in a single undo step although two layers change.
    Click(10, 90);
    EXPECT_EQ(Shown(document), "DE FR+") << "the hidden version shown alone";
    EXPECT_EQ(Steps(document), steps + 1);
    Click(10, 70, ModifierKeys::kShift);
    EXPECT_EQ(Shown(document), "DE+ FR+");
    // FR is visible this time, so the same plain click only hides it and DE stays as it was.
    Click(10, 90);
    EXPECT_EQ(Shown(document), "DE+ FR");
    EXPECT_EQ(Steps(document), steps + 3);
    EXPECT_EQ(Rows()[4].substr(0, 3), "FR ");
    // Takes back just the last of the three clicks: FR is shown again, and DE, shown by the second
    // click, stays visible.
    Undo(document);
    fHost->RunIdle();
    EXPECT_EQ(Shown(document), "DE+ FR+");
    EXPECT_EQ(Rows()[4].substr(0, 3), "FR+") << "the rows follow the layers the undo restored";
    EXPECT_EQ(Rows()[3].substr(0, 3), "DE+");
}

// A click on the active-layer column, and one on the layer column of a row without a layer,
// is one undo step each: undoing the second takes the layer it made away again.
TEST_F(TBUIVersionsPanelTest, ActiveLayerAndLayerColumnClicksAreOneUndoStepEach)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    const int32 steps = Steps(document);
    // x 30 is the active-layer column. Making DE active also hides FR, and both changes belong to
    // one step.
    Click(30, 70);
    EXPECT_EQ(Shown(document), "DE+ FR");
    EXPECT_EQ(Steps(document), steps + 1);
    const PMString base = Versions(document)->GetCommonLayerName();
    // The base layer must be missing at first, or the click below would have nothing to make and
    // the undo nothing to take away.
    ASSERT_FALSE(::Utils<ITBLayoutUtils>()->DoesLayerExist(document, base));
    // x 50 is the layer column and y 50 the common row. The click makes the layer and makes it
    // active, so the one undo has to reverse both and give DE back as the active layer.
    Click(50, 50);
    PMString active;
    ::Utils<ITBLayoutUtils>()->GetActiveLayerName(document, active);
    EXPECT_EQ(active, base);
    EXPECT_EQ(Steps(document), steps + 2);
    Undo(document);
    fHost->RunIdle();
    EXPECT_FALSE(::Utils<ITBLayoutUtils>()->DoesLayerExist(document, base));
    ::Utils<ITBLayoutUtils>()->GetActiveLayerName(document, active);
    EXPECT_EQ(active.GetUTF8String(), "DE");
    EXPECT_EQ(Shown(document), "DE+ FR");
}

TEST_F(TBUIVersionsPanelTest, ActiveNameSlotHeaderAndSortClicksSelect)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ITBVersionData> versions(Versions(document));
    Click(30, 70);
    PMString active;
    ::Utils<ITBLayoutUtils>()->GetActiveLayerName(document, active);
    EXPECT_EQ(active.GetUTF8String(), "DE");
    EXPECT_NE(Rows()[3].find("active *"), std::string::npos);
    EXPECT_EQ(Rows()[4].find('*'), std::string::npos);

    // A slot cell: that version and slot alone.
    Click(230, 70);
    EXPECT_EQ(Joined(versions->GetSelectedVersions()), "DE");
    EXPECT_EQ(Joined(versions->GetSelectedSlots()), "1::::2");
    // Selected columns are counted as in ColumnCode: slots start at 5, so the second slot is 6.
    EXPECT_EQ(versions->GetSelectedColumn(), 6);
    EXPECT_EQ(versions->GetSelectedVersionName().GetUTF8String(), "DE");
    // Shift on another version's selected slot adds that version.
    Click(230, 90, ModifierKeys::kShift);
    EXPECT_EQ(Joined(versions->GetSelectedVersions()), "DE FR");
    // The first header level: every slot of page 1, and every version.
    Click(210, 10);
    EXPECT_EQ(Joined(versions->GetSelectedSlots()), "1::::1 1::::2");
    EXPECT_EQ(Joined(versions->GetSelectedVersions()), "DE FR " + versions->GetCommonLayerName().GetUTF8String());
    // The name column: that version with every slot; boundaries count as the name.
    for (const double x : {100.0, 200.0}) {
        // 100 is well inside the name column, while 200 is its boundary with the slots, where
        // ColumnCode gives 0. Both must select the same.
        Click(x, 90);
        EXPECT_EQ(Joined(versions->GetSelectedVersions()), "FR") << x;
        EXPECT_EQ(Joined(versions->GetSelectedSlots()), "1::::1 1::::2 2::::1") << x;
    }

    // The sort marker of the last header row reverses the slots and keeps the selection.
    const int32 direction = versions->GetSortDirection();
    // x 190 is still in the name area and y 30 in the last header row, where the sort marker is.
    Click(190, 30);
    // Only a change is required, so the test does not depend on the direction the versions start
    // with.
    EXPECT_NE(versions->GetSortDirection(), direction);
    EXPECT_EQ(Joined(versions->GetSelectedVersions()), "FR");
    EXPECT_NE(Rows()[4].find('*'), std::string::npos);
}

TEST_F(TBUIVersionsPanelTest, ColumnCodesSplitAtTheBoundariesAndFollowTheScroll)
{
    // Codes 1, 2 and 3 are the 20 wide columns for visibility, active layer and layer; 4 is the
    // name column up to 200, and slots count from 5. A point exactly on 20, 40, 60 or 200 belongs
    // to no column and gives 0.
    const std::vector<std::pair<int32, int32>> cases{{5, 1},  {20, 0}, {30, 2}, {40, 0}, {50, 3},
                                                     {60, 0}, {100, 4}, {200, 0}, {201, 5}, {239, 6}};
    for (const auto& [x, code] : cases) {
        // ColumnCode may change the x it is given, so it gets a copy and the table of cases stays
        // as it is.
        int32 at = x;
        EXPECT_EQ(TBUIVersionsPanelTableEventHander::ColumnCode(at, 0), code) << x;
    }
    // With two slots scrolled out of view, x 210 moves on by 2 x 20 to 250. That is 50 past the
    // start of the slots, so index 2 and code 5 + 2 = 7. The caller's x is left at 250.
    int32 scrolled = 210;
    EXPECT_EQ(TBUIVersionsPanelTableEventHander::ColumnCode(scrolled, 2), 7);
    EXPECT_EQ(scrolled, 250);
}

TEST_F(TBUIVersionsPanelTest, DataSourceRowsCarryTheirVersionsBarAndHiddenVersionsAreVeiled)
{
    const UIDRef document = VersionedDocument(true, kVersionsTestCSV, true);
    // The palette open reads the versions' layers.
    ASSERT_NO_FATAL_FAILURE(Show());
    // Hiding FR is what gives the veils something to cover; with both versions visible only the
    // bars would be expected.
    Versions(document)->Process_VersionVisibleState(
        {ITBVersionData::Version(VersionsTestText("FR"), kFalse, kTrue, kFalse)});
    fHost->RunIdle();
    ViewPanel panel;
    ASSERT_TRUE(fView.GetDataBase());
    IControlView* table = StartPanelTable(fView, panel);
    ASSERT_TRUE(table);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> model(utils->QueryTableController());
    ASSERT_TRUE(model);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    // With cells 18 high and no header, record row n starts at 18 x n, which makes the expected
    // coordinates easy to work out.
    model->SetCellHeight(18);
    model->SetHeaderHeight(0);
    ASSERT_EQ(controller->UpdateVersionsHighlight(), kSuccess);
    ITBTableSprite* highlighter = nullptr;
    // The highlight is one of several possible overlays, so it is picked by its type mask and not
    // by its place in the list.
    for (ITBTableSprite* sprite : model->GetOverlaySprites())
        if (sprite->GetTypeMask() == ITBUIVersionsSprites::kHilighterKind) highlighter = sprite;
    ASSERT_TRUE(highlighter);
    // The recording port keeps each drawing call as a line of text, so what was drawn can be
    // checked without comparing pixels.
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
    AGMGraphicsContext context(viewPort, table, nullptr);
    highlighter->Draw(port, &context);
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    // One bar of three lines per record row, rows 18 high; each FR row veiled.
    std::vector<std::string> bars, veils;
    const std::vector<std::string>& calls = list->GetCalls();
    // A bar's line is a move followed by a line-to in the next call, hence the stop one before the
    // end. Writing it as i + 1 also avoids an unsigned wrap when nothing was drawn.
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        // Only the line at x 37 is taken from the three of a bar, so each record row adds one
        // entry.
        if (calls[i].rfind("M 37 ", 0) == 0) bars.push_back(calls[i] + " " + calls[i + 1]);
        if (calls[i].rfind("fillrect 0 ", 0) == 0) veils.push_back(calls[i]);
    }
    ASSERT_EQ(bars.size(), 6u);
    // Each line runs from 17 below the top of its row up to 0.5: 17 to 0.5 for row 0, and 18 more
    // for row 1, 35 to 18.5.
    EXPECT_EQ(bars[0], "M 37 17 L 37 0.5");
    EXPECT_EQ(bars[1], "M 37 35 L 37 18.5");
    ASSERT_EQ(veils.size(), 3u);
    for (const std::string& veil : veils) EXPECT_NE(veil.find(" 18"), std::string::npos) << veil;
}

TEST_F(TBUIVersionsPanelTest, TheContextMenuOpensOnSelectedCellsOnlyAndTheWheelScrollsTheSlots)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    HeadlessUser::Get().ClearRecord();
    // The menu needs both the row and the slot to be selected. The three right clicks go through
    // nothing selected, the right row with the wrong slot, and the selected cell itself.
    Step(PointerStep::Kind::kRightClick, 230, 70);
    EXPECT_TRUE(Menus().empty()) << "an unselected row";
    Click(230, 70);
    Step(PointerStep::Kind::kRightClick, 210, 70);
    EXPECT_TRUE(Menus().empty()) << "a slot that is not selected";
    Step(PointerStep::Kind::kRightClick, 230, 70);
    ASSERT_FALSE(Menus().empty());
    EXPECT_EQ(Menus().front(), "TBUIRightClickVersionsPanelMenu");

    // The slot columns scroll with a sideways turn; the scroll bar tells the versions.
    InterfacePtr<ICounterControlData> bar(Widget(kTBUIVersionsSlotScrollBarWidgetID), IID_ICOUNTERCONTROLDATA);
    // Gives the bar a range that holds the value the wheel is to reach.
    bar->SetLimits(0, 3, kFalse);
    // The sideways turn counts backwards: -2 moves the bar from 0 to 2, and the versions' first
    // visible slot follows the bar.
    Step(PointerStep::Kind::kWheel, 230, 70, PMPoint(-2, 0));
    EXPECT_EQ(bar->GetValue(), 2);
    EXPECT_EQ(Versions(document)->GetFirstVisibleSlot(), 2);
}

TEST_F(TBUIVersionsPanelTest, TipsNameTheHeaderPartOrTheVersionAndSlotUnderThePointer)
{
    VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    IControlView* table = Widget(kTBUIVersionsTableWidgetID);
    InterfacePtr<ITip> tip(table, IID_ITIP);
    ASSERT_TRUE(tip);
    // The tip is asked in the coordinates of the table's box, so its top left corner is added to
    // positions measured within the table.
    const PMPoint at = table->GetBBox().LeftTop();
    const auto text = [&](double x, double y) {
        return tip->GetTipText(PMPoint(at.X() + x, at.Y() + y)).GetUTF8String();
    };
    EXPECT_EQ(text(230, 30), "2") << "the second part of 1::::2";
    EXPECT_EQ(text(230, 10), "1");
    EXPECT_EQ(text(230, 70), "DE x 1::::2");
    EXPECT_EQ(text(100, 70), "") << "no slot under the names";
    // The last slot ends at 200 + 3 x 20 = 260, and the five rows end at 100, so x 290 and y 150
    // are both outside the cells.
    EXPECT_EQ(text(290, 70), "") << "past the last slot";
    EXPECT_EQ(text(230, 150), "") << "below the rows";
}

TEST_F(TBUIVersionsPanelTest, TheFilterButtonEditsTheVersionsFilterAndSelectRelatedNeedsASelection)
{
    const UIDRef document = VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_FALSE(Enabled(kTBUIVersionsSelectRelatedButtonWidgetID)) << "nothing selected in the document";
    ASSERT_TRUE(Enabled(kTBUIVersionsFilterButtonWidgetID));
    int32 opened = 0;
    // Queued before the press, since the dialog opens while the button is handled. The callback
    // just counts, which shows that the dialog came up once.
    HeadlessUser::Get().QueueDialogCallback(250, [&](IPMUnknown*) { ++opened; });
    Press(kTBUIVersionsFilterButtonWidgetID);
    EXPECT_EQ(opened, 1) << "the filter dialog over the versions' filter";
    EXPECT_TRUE(Versions(document)->GetDSVFilter());
}

TEST_F(TBUIVersionsPanelTest, ADoubleClickOnASlotCellActivatesTheVersionAndSelectsTheCellsFrames)
{
    const UIDRef document = VersionedDocument();
    PlaceMarker(document, "FR", "FR-300");
    // The second frame belongs to another version and slot. If the double click selected more than
    // its own cell's frames, the count at the end would be 2.
    PlaceMarker(document, "DE", "DE-100", 1);
    // The frames were placed after the versions were last read, so they have to be read again
    // before a cell can find its frames.
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    ::Utils<ITBLayoutUtils>()->SetActiveLayer(document, VersionsTestText("DE"));
    // Row FR and the third slot; the last argument makes it a double click. DE was made active
    // just before, so FR can only be active through this click.
    Click(250, 90, 0, true);
    PMString active;
    ::Utils<ITBLayoutUtils>()->GetActiveLayerName(document, active);
    EXPECT_EQ(active.GetUTF8String(), "FR");
    InterfacePtr<ISelectionManager> selection(::Utils<ISelectionUtils>()->QueryActiveSelection());
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->GetSelectedItems().Length(), 1) << "FR's frame of slot 2::::1";
}

// The information button opens the panel information dialog on the panel's own view of the
// versions' records, which no document stores: the dialog shows that view's data source.
TEST_F(TBUIVersionsPanelTest, InformationButtonOpensTheInformationDialogOnThePanelsOwnView)
{
    VersionedDocument();
    Show();
    ASSERT_TRUE(Enabled(kTBUIVersionsInfoButtonWidgetID));
    std::string shown;
    // Gathers the text of the dialog as it is reported, because the dialog is gone again by the
    // time Press returns.
    ScriptedDialogUser::SetDialogListener(
        [&shown](IDialog*, ScriptedDialogUser::DialogMoment, const std::string& text) { shown += text; });
    std::string error;
    // The script has to be loaded before the press: the dialog is modal, and the script's cancel
    // closes it.
    ASSERT_TRUE(UserScript::Load("dialog 278: cancel\n", error)) << error;
    HeadlessUser::Get().ClearRecord();
    Press(kTBUIVersionsInfoButtonWidgetID);
    // The listener holds a reference to the local string shown, so it is taken off before that
    // string goes out of scope.
    ScriptedDialogUser::SetDialogListener({});
    const auto dialogs = HeadlessUser::Get().GetRecord(UserEventKind::kDialog);
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].ToString(), "dialog made 278 \"Panel Information\" modal");
    EXPECT_NE(shown.find("\"Markets\""), std::string::npos) << shown;
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

class TBUIVersionsPanelPaginateTest : public TBUIVersionsPanelTest {
protected:
    // The one alert a press of the paginate button gives.
    std::string PaginateAlert() const
    {
        // Clears the record so that only alerts from this press count. Any number other than one
        // comes back as a text such as "0 alerts", which cannot equal an expected message and
        // tells the reader what happened.
        HeadlessUser::Get().ClearRecord();
        Press(kTBUIVersionsPaginateButtonWidgetID);
        const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        return alerts.size() == 1 ? alerts[0].fText.GetUTF8String() : std::to_string(alerts.size()) + " alerts";
    }
};

// Paginating versions that cannot be paginated places nothing and says why in the user's words,
// not by the message's key.
TEST_F(TBUIVersionsPanelPaginateTest, PaginatingWithoutThePaginationModuleAlertsWithTheReasonsText)
{
    // This fixture loads no pagination module, so the missing module is the reason the alert has
    // to give.
    VersionedDocument();
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(PaginateAlert(), "The pagination module is not installed: slots cannot be moved or paginated.");
}

class TBUIVersionsPanelPaginationTest : public TBUIVersionsPanelPaginateTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleStandIn::GetPlugIn()}; }
};

TEST_F(TBUIVersionsPanelPaginationTest, PaginatingByAnUnsupportedTypeAlertsWithTheReasonsText)
{
    VersionedDocument();
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    UIDRef project = UIDRef::gNull;
    PMString error;
    // The options belong to the data source's project, not to the document, so the project is
    // looked up by its name first.
    ASSERT_EQ(manager->GetProject(VersionsTestText("Markets"), project, error), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    ASSERT_TRUE(options);
    // Set before the panel is shown, so the panel meets the unsupported type from the start. The
    // cast passes the number without a named value of the enumeration.
    options->SetPaginationType(static_cast<ITBPaginationOptions::ePaginationType>(2));
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::string alert = PaginateAlert();
    // Looks for the main sentence only, so the alert may say more around it; the full text is
    // printed if the sentence is missing.
    EXPECT_NE(alert.find("The versions' data source is not set to paginate by rules or by master pages"),
              std::string::npos)
        << alert;
}
