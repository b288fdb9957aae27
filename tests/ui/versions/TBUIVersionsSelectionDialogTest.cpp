// The version selection dialog (507) the versions panel's move button opens: the versions
// offered, ticked where the frames' actions already go, copy or move, and the frames moved or
// copied to the ticked versions as one undo step.

#include "TBUIVersionSelectionRow.h"
#include "VersionsPanelFixture.h"

#include "ContainerData.h"
#include "ITBUIDialogs.h"
#include "ui/ITriStateControlData.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

namespace {

// "Base DE FR*" : the rows of the dialog's table, * on a ticked one; then the chosen option.
std::string SelectionDialogState(IPMUnknown* panel)
{
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    InterfacePtr<ITBTableController> table(widgets->FindWidget(kTBUIVersionsSelectionTableWidgetID, 9999),
                                           IID_ITBTABLECONTROLLER);
    std::string text;
    for (int32 i = 0; table && table->GetRow(i); ++i) {
        auto* row = TBUIVersionSelectionRow::From(table->GetRow(i));
        text += (text.empty() ? "" : " ") + row->GetName().GetUTF8String() + (row->IsSelected() ? "*" : "");
    }
    const auto on = [&](const WidgetID& id) {
        InterfacePtr<ITriStateControlData> state(widgets->FindWidget(id, 9999), IID_ITRISTATECONTROLDATA);
        return state && state->GetState() == ITriStateControlData::kSelected;
    };
    return text + (on(kTBUIVersionsSelectionCopyToWidgetID) ? " / copy" : "") +
           (on(kTBUIVersionsSelectionMoveToWidgetID) ? " / move" : "");
}

DialogStep SelectionDialogStep(DialogStep::Kind kind, const WidgetID& widget = WidgetID(0))
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    return step;
}

DialogStep SelectionDialogClick(double x, double y, bool twice = false)
{
    DialogStep step = SelectionDialogStep(DialogStep::Kind::kPointer, kTBUIVersionsSelectionTableWidgetID);
    step.fPointer.fKind = twice ? PointerStep::Kind::kDoubleClick : PointerStep::Kind::kClick;
    step.fPointer.fWhere = PMPoint(x, y);
    return step;
}

}  // namespace

class TBUIVersionsSelectionDialogTest : public TBUIVersionsPanelTest {
protected:
    // DE's Kissen on DE: its frame is to be copied to FR. The cell (DE, 1::::2) selected.
    UIDRef DocumentWithACopy()
    {
        const UIDRef document = VersionedDocument();
        PlaceMarker(document, "DE", "DE-200");
        RefreshVersions(document);
        Show();
        Click(230, 70);
        return document;
    }
    static int32 FramesOn(const UIDRef& document, const char* version, const char* slot)
    {
        K2Vector<ContainerData*> containers;
        Versions(document)->GetContainersForSlot(VersionSlot(VersionsTestText(version), VersionsTestText(slot)),
                                                 containers, nullptr);
        return static_cast<int32>(containers.size());
    }
};

TEST_F(TBUIVersionsSelectionDialogTest, TheDialogOpensOnTheFramesActionsAndMovesToTheTickedVersions)
{
    const UIDRef document = DocumentWithACopy();
    const std::string common = Versions(document)->GetCommonLayerName().GetUTF8String();
    ASSERT_TRUE(Enabled(kTBUIVersionsMoveButtonWidgetID));
    std::vector<std::string> seen;
    // Looked at, then confirmed as it opened: copied to FR.
    HeadlessUser::Get().QueueDialogCallback(507, [&](IPMUnknown* panel) { seen.push_back(SelectionDialogState(panel)); });
    const int32 steps = Steps(document);
    Press(kTBUIVersionsMoveButtonWidgetID);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], common + " DE FR* / copy") << "the frame's first action copies to FR";
    EXPECT_EQ(Steps(document), steps + 1);
    EXPECT_EQ(FramesOn(document, "DE", "1::::2"), 1);
    EXPECT_EQ(FramesOn(document, "FR", "1::::2"), 1);
    Undo(document);
    RefreshVersions(document);
    ASSERT_EQ(FramesOn(document, "FR", "1::::2"), 0);
    Click(230, 70);

    // Move to: no move action yet, so nothing ticked; FR ticked by hand, then confirmed.
    HeadlessUser::Get().QueueDialogScript(
        507, {SelectionDialogStep(DialogStep::Kind::kCheck, kTBUIVersionsSelectionMoveToWidgetID),
              SelectionDialogClick(10, 50), SelectionDialogStep(DialogStep::Kind::kOK)});
    Press(kTBUIVersionsMoveButtonWidgetID);
    EXPECT_EQ(Steps(document), steps + 1) << "the move is one undo step";
    EXPECT_EQ(FramesOn(document, "DE", "1::::2"), 0);
    EXPECT_EQ(FramesOn(document, "FR", "1::::2"), 1);
}

TEST_F(TBUIVersionsSelectionDialogTest, ClicksTickRowsAndTheAnswerKeepsTheListsLength)
{
    const UIDRef document = DocumentWithACopy();
    ::Utils<ITBUIDialogs> dialogs;
    ASSERT_TRUE(dialogs);
    InterfacePtr<ITBVersionData> versions(Versions(document));
    UIDList frames(document.GetDataBase());
    versions->GetFramesOccupyingSlot(VersionSlot(VersionsTestText("DE"), VersionsTestText("1::::2")), frames, kTrue);
    ASSERT_EQ(frames.Length(), 1);
    const auto run = [&](K2Vector<PMString> names, std::vector<DialogStep> steps, int32& mode) {
        HeadlessUser::Get().QueueDialogScript(507, std::move(steps));
        mode = -1;
        EXPECT_TRUE(dialogs->ChooseVersions(names, frames, mode));
        std::string text;
        for (const PMString& name : names) text += (text.empty() ? "" : " ") + name.GetUTF8String();
        return text;
    };
    int32 mode = 0;
    const K2Vector<PMString> offered{VersionsTestText("DE"), VersionsTestText("false"), VersionsTestText("FR"),
                                     VersionsTestText("false")};
    // A click unticks the ticked FR and ticks DE; below the last row nothing changes.
    EXPECT_EQ(run(offered,
                  {SelectionDialogClick(10, 10), SelectionDialogClick(10, 30), SelectionDialogClick(10, 90),
                   SelectionDialogStep(DialogStep::Kind::kOK)},
                  mode),
              "DE true FR false");
    EXPECT_EQ(mode, 2);
    // A double-click ticks every row.
    EXPECT_EQ(run(offered, {SelectionDialogClick(10, 10, true), SelectionDialogStep(DialogStep::Kind::kOK)}, mode),
              "DE true FR true");
    // Cancel: the caller's list and option as they were.
    EXPECT_EQ(run(offered, {SelectionDialogClick(10, 10), SelectionDialogStep(DialogStep::Kind::kCancel)}, mode),
              "DE false FR false");
    EXPECT_EQ(mode, -1);
    // An unpaired last name makes no row and comes back, so the ticks are taken.
    K2Vector<PMString> odd(offered);
    odd.push_back(VersionsTestText("IT"));
    EXPECT_EQ(run(odd, {SelectionDialogClick(10, 10), SelectionDialogStep(DialogStep::Kind::kOK)}, mode),
              "DE true FR true IT");
}
