// The cell, column and row options dialogs as a data source panel's popup opens them over a
// front document's table: what they show of the selected cells' options, what OK writes
// (one undo step) and what they leave alone or refuse.

#include "../menus/MenuActionsFixture.h"

#include "ITBTableAttrSuite.h"
#include "ITBTablePopulationData.h"
#include "ITBTableUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBXMLModule.h"
#include "base/GridArea.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableUtils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// QueryParentFor hands over the pointer it returns, so both callers put the result straight into
// an InterfacePtr. Null when the panel has no parent interface or no dialog stands above it.
IDialog* OptionsDlgTDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
}

// Performs one user action on the dialog around `panel`. The tests ignore the result, so a step
// that could not be done shows up in the expectations after it and not here.
bool OptionsDlgTStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    InterfacePtr<IDialog> dialog(OptionsDlgTDialogOf(panel));
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// A panel without a dialog above it counts as closed. The tests ask this between OK and Cancel to
// see whether OK was refused.
bool OptionsDlgTIsOpen(IPMUnknown* panel)
{
    InterfacePtr<IDialog> dialog(OptionsDlgTDialogOf(panel));
    return dialog && dialog->IsOpen();
}

// Walks the whole dialog record and keeps the detail of the last refusal, such as "focus 0xe543c",
// or an empty string if there was none. The record grows until ClearRecord, so a test clears it
// first or reads an older refusal.
std::string OptionsDlgTLastRefusal()
{
    std::string focus;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
        if (event.fAction == "fields-refused") focus = event.fDetail;
    return focus;
}

// Reads the entries in the order the list shows them, separators included, so comparing the result
// checks sorting and grouping as well as content.
std::vector<std::string> OptionsDlgTList(ITBUIUtils* utils, uint32 list)
{
    std::vector<std::string> entries;
    for (int32 i = 0; i < utils->GetListLength(WidgetID(list)); ++i)
        entries.push_back(utils->GetListString(WidgetID(list), i).GetUTF8String());
    return entries;
}

// -1 stands for a panel with no window around it; it cannot be mistaken for one of the expected
// heights, 386 or 616.
double OptionsDlgTWindowHeight(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> windowData(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    InterfacePtr<IControlView> window(windowData, IID_ICONTROLVIEW);
    return window ? ToDouble(window->GetFrame().Height()) : -1;
}

// Holds a panel over a small data source and a document with a 3 by 3 table. A test selects cells,
// prepares their options through the suite, opens a dialog with Open and then reads the options
// back through the suite. Widget states have to be checked inside the callback given to Open,
// while the dialog is still there.
class TBUITableOptionsDialogsTest : public MenuActionsTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TBXMLModulePlugIn()}; }
    void SetUp() override
    {
        // A fatal failure in the base SetUp ends just that function; without this wrapper the
        // lines below would go on with a half-made host.
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        // The header order differs from the sorted order on purpose of comparison: the dialogs are
        // expected to list these fields as Colour, Size, SKU, Weight.
        fSource = Source("Sizes", "SKU,Size,Colour,Weight\nTB-100,S,red,1\nTB-200,M,blue,2\n");
        fTableWidget = Panel(fSource, "Sizes", &fViewRef);
        ASSERT_TRUE(fTableWidget);
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        fStory = builder.GetStory(0);
        fTable = TableUtils::CreateTable(fStory, 3, 3);
        ASSERT_TRUE(fTable.GetDataBase());
        Select(GridArea(0, 0, 1, 1));
        // Events from the setup itself must not count in a test that looks for alerts or refusals.
        HeadlessUser::Get().ClearRecord();
    }

    // The bottom and right of an area are exclusive: GridArea(0, 1, 1, 2) is the single cell in
    // row 0, column 1. Suite calls act on whatever was selected last, so the order of Select and
    // the calls around it matters.
    void Select(const GridArea& area) const { ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(fTable, area)); }
    // Queried again at each use and not kept, because the active suite belongs to the current
    // selection and the tests change that between calls.
    static InterfacePtr<ITBTableAttrSuite> Suite()
    {
        return InterfacePtr<ITBTableAttrSuite>(Utils<ISelectionUtils>()->QueryActiveSuite<ITBTableAttrSuite>());
    }
    // Making the table and preparing options may leave steps of their own, so tests compare this
    // count with one taken just before the dialog and do not expect a fixed number.
    int32 UndoSteps() const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->CountUndoSteps(fDocument);
    }
    // `action` from the panel's popup; true when dialog `resource` opened for `work`.
    bool Open(uint32 action, int32 resource, const std::function<void(IPMUnknown*, ITBUIUtils*)>& work,
              bool fromPanel = true)
    {
        // Set inside the callback, so it stays false when the action brings up no dialog with this
        // resource. The callback holds references to this variable and to `work`, and is meant to
        // run before Open returns.
        bool opened = false;
        HeadlessUser::Get().QueueDialogCallback(resource, [&](IPMUnknown* panel) {
            opened = true;
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            work(panel, utils.get());
        });
        // The callback has to be queued before this call, since the dialog opens and closes inside
        // it. A null widget makes the action come from outside a data source panel.
        PerformThroughHost(action, fromPanel ? fTableWidget : nullptr);
        return opened;
    }
    // Gives the table a label of the wanted type without going through a dialog. The cell dialog
    // chooses its layout by this type, so this must run before the dialog is opened.
    void SetLabel(int32 type) const
    {
        InterfacePtr<ITBTablePopulationData> data(
            static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        data->SetType(type);
        PMString error;
        // Write returns zero on success and otherwise fills `error`, which is printed with the
        // failure.
        ASSERT_EQ(data->Write(error), 0) << error.GetUTF8String();
        InterfacePtr<IScriptLabel> label(fTable, IID_ISCRIPTLABEL);
        label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), data->GetScriptLabel());
    }

    // The view in fViewRef is filled in by Panel during SetUp and is the one a test groups. fTable
    // is what Select and SetLabel work on; a derived fixture may point it at another table.
    UIDRef fSource;
    UIDRef fViewRef;
    IControlView* fTableWidget = nullptr;
    UIDRef fTable;
};

// These are action IDs. Widget IDs are a separate range of values that may coincide: 0x8ccb9 opens
// the row dialog here and is also the ID of a button within it.
constexpr uint32 kOptionsDlgTColumns = 0x8ccbb;
constexpr uint32 kOptionsDlgTCells = 0x8ccba;
constexpr uint32 kOptionsDlgTRows = 0x8ccb9;

// Fit to text needs a minimum above zero and a maximum not below it; from a field needs a
// field. Each refusal is told, focused and writes nothing.
TEST_F(TBUITableOptionsDialogsTest, TheColumnDialogRefusesAFitWithoutLimitsAndAFieldModeWithoutAField)
{
    // The cases sit at the edges: an empty and a zero minimum, an empty maximum, and a maximum one
    // below the minimum. The focus names the box to correct: 0xe543c for the minimum, 0xe543d for
    // the maximum.
    const struct {
        const char* fMinimum;
        const char* fMaximum;
        const char* fFocus;
        const char* fAlert;
    } refused[] = {
        {"", "100", "focus 0xe543c", "Specify a minimum"},
        {"0", "100", "focus 0xe543c", "Specify a minimum"},
        {"40", "", "focus 0xe543d", "Specify a maximum"},
        {"40", "39", "focus 0xe543d", "must not be smaller"},
    };
    const int32 steps = UndoSteps();
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.fMinimum) + " " + c.fMaximum);
        // Cleared for each case, so that the single alert and the last refusal checked below
        // belong to this case.
        HeadlessUser::Get().ClearRecord();
        bool stayed = false;
        ASSERT_TRUE(Open(kOptionsDlgTColumns, 322, [&](IPMUnknown* panel, ITBUIUtils* utils) {
            OptionsDlgTStep(panel, DialogStep::Kind::kCheck, 0xe543b);
            // The limit boxes take part once the fit mode is chosen, so the mode is checked before
            // the texts are set.
            EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xe543c)));
            OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0xe543c, c.fMinimum);
            OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0xe543d, c.fMaximum);
            OptionsDlgTStep(panel, DialogStep::Kind::kOK);
            // Read after OK and before Cancel: a refused OK leaves the dialog open, while Cancel
            // would close it in either case.
            stayed = OptionsDlgTIsOpen(panel);
            OptionsDlgTStep(panel, DialogStep::Kind::kCancel);
        }));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(OptionsDlgTLastRefusal(), c.fFocus);
        ASSERT_EQ(Alerts().size(), 1u);
        EXPECT_NE(Alerts()[0].find(c.fAlert), std::string::npos) << Alerts()[0];
    }
    // Four refused OKs, each followed by Cancel, must leave the history as long as it was before
    // the first.
    EXPECT_EQ(UndoSteps(), steps) << "nothing written";

    // The field mode with no field chosen: refused on its button.
    HeadlessUser::Get().ClearRecord();
    ASSERT_TRUE(Open(kOptionsDlgTColumns, 322, [&](IPMUnknown* panel, ITBUIUtils* utils) {
        // The order ignores case: by plain character codes "SKU" would come before "Size".
        EXPECT_EQ(OptionsDlgTList(utils, 0xe545b), (std::vector<std::string>{"Colour", "Size", "SKU", "Weight"}));
        OptionsDlgTStep(panel, DialogStep::Kind::kCheck, 0xe545a);
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xe545b)));
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0xe543c)));
        // Index -1 takes away any selection, so OK meets the field mode with no field. The list is
        // changed through the utilities, as no scripted step here removes a choice.
        utils->SelectIndex(WidgetID(0xe545b), -1, kTrue, kFalse);
        OptionsDlgTStep(panel, DialogStep::Kind::kOK);
        OptionsDlgTStep(panel, DialogStep::Kind::kCancel);
    }));
    // The focus goes to the mode's button 0xe545a and not to the field list 0xe545b beside it.
    EXPECT_EQ(OptionsDlgTLastRefusal(), "focus 0xe545a");
    EXPECT_EQ(UndoSteps(), steps);

    // Equal limits, and a negative minimum, pass; one OK is one undo step.
    for (const char* minimum : {"40", "-5"}) {
        // The first pass has both limits at 40, the case just beyond the refused 40 and 39. The
        // second replaces the minimum with -5, so the values read below are those of the second
        // pass.
        ASSERT_TRUE(Open(kOptionsDlgTColumns, 322, [&](IPMUnknown* panel, ITBUIUtils*) {
            OptionsDlgTStep(panel, DialogStep::Kind::kCheck, 0xe543b);
            OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0xe543c, minimum);
            OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0xe543d, "40");
            OptionsDlgTStep(panel, DialogStep::Kind::kCheck, 0x8cced);
            OptionsDlgTStep(panel, DialogStep::Kind::kOK);
        }));
    }
    // Each of the two passes wrote the mode, both limits and the delete option, yet adds one step.
    EXPECT_EQ(UndoSteps(), steps + 2);
    ITBTableAttrSuite::TBTableColumnWidthAttr mode{};
    ITBTableAttrSuite::TBTableColumnDeleteAttr option{};
    PMReal minimum = 0;
    ASSERT_TRUE(Suite()->CanGetWidthColumnOption());
    Suite()->GetWidthColumnOption(mode);
    Suite()->GetDeleteColumnOption(option);
    Suite()->GetMinWidthColumnOption(minimum);
    EXPECT_EQ(mode, TBTableColumnOptions::eColumnWidthFitToText);
    EXPECT_EQ(option, TBTableColumnOptions::eColumnDeleteIfCellsEmpty);
    // A negative minimum is stored as typed; it is neither raised to zero nor refused.
    EXPECT_EQ(ToDouble(minimum), -5.0);
}

// Columns whose width modes and alignments differ open mixed; OK then writes the delete option
// only, and every column keeps its own mode and alignment.
TEST_F(TBUITableOptionsDialogsTest, DifferingColumnsOpenMixedAndKeepWhatWasNotChosen)
{
    // Column 0 gets fit to text and block alignment, column 1 fixed width and no alignment. The
    // last Select then covers both, so the dialog finds two values for each option.
    Select(GridArea(0, 0, 1, 1));
    ASSERT_EQ(Suite()->SetWidthColumnOption(TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
    ASSERT_EQ(Suite()->SetAlignColumnOption(TBTableColumnOptions::eColumnBlockAlign), kSuccess);
    Select(GridArea(0, 1, 1, 2));
    ASSERT_EQ(Suite()->SetWidthColumnOption(TBTableColumnOptions::eColumnWidthFixed), kSuccess);
    ASSERT_EQ(Suite()->SetAlignColumnOption(TBTableColumnOptions::eColumnNoAlign), kSuccess);
    Select(GridArea(0, 0, 1, 2));
    // Taken after the preparation, whose own steps must not be counted as the dialog's.
    const int32 steps = UndoSteps();
    ASSERT_TRUE(Open(kOptionsDlgTColumns, 322, [&](IPMUnknown* panel, ITBUIUtils* utils) {
        // All four width mode buttons read 1 at the same time, which a single chosen mode could
        // not give; that is how the mixed state shows here.
        for (const uint32 button : {0x8cce9u, 0x8cceau, 0xe543bu, 0xe545au})
            EXPECT_EQ(utils->GetCheckState(WidgetID(button)), 1) << button;
        EXPECT_EQ(utils->GetCheckState(WidgetID(0xe5439)), 1);
        // With no mode chosen, neither the limits nor the field list belong to it, so they stay
        // disabled.
        for (const uint32 box : {0xe543cu, 0xe543du, 0xe545bu}) EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(box)));
        OptionsDlgTStep(panel, DialogStep::Kind::kCheck, 0x8ccec);
        // This OK is accepted although column 0 fits to text and the test gave it no limits: the
        // limits are not demanded while the mode is mixed.
        OptionsDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(UndoSteps(), steps + 1);
    const struct {
        int32 fColumn;
        ITBTableAttrSuite::TBTableColumnWidthAttr fMode;
        ITBTableAttrSuite::TBTableColumnAlignAttr fAlign;
    } kept[] = {{0, TBTableColumnOptions::eColumnWidthFitToText, TBTableColumnOptions::eColumnBlockAlign},
                {1, TBTableColumnOptions::eColumnWidthFixed, TBTableColumnOptions::eColumnNoAlign}};
    // The columns are read one at a time, since a selection over both would again meet differing
    // values. The delete option must have reached both.
    for (const auto& c : kept) {
        Select(GridArea(0, c.fColumn, 1, c.fColumn + 1));
        ITBTableAttrSuite::TBTableColumnWidthAttr mode{};
        ITBTableAttrSuite::TBTableColumnAlignAttr align{};
        ITBTableAttrSuite::TBTableColumnDeleteAttr option{};
        Suite()->GetWidthColumnOption(mode);
        Suite()->GetAlignColumnOption(align);
        Suite()->GetDeleteColumnOption(option);
        EXPECT_EQ(mode, c.fMode) << c.fColumn;
        EXPECT_EQ(align, c.fAlign) << c.fColumn;
        EXPECT_EQ(option, TBTableColumnOptions::eColumnDeleteIfFieldsEmpty) << c.fColumn;
    }
}

// An XSL table's cells show their cell data in a taller dialog; a design table's the style
// field list. Differing merges stay mixed and are kept; differing cell data are kept unless
// typed over; the automatic position stores an empty index; "-" writes no style field.
TEST_F(TBUITableOptionsDialogsTest, TheCellDialogFollowsTheTableKindAndKeepsWhatDiffers)
{
    // The label decides which layout the dialog takes, so it is set before the first opening.
    SetLabel(ITBTablePopulationData::kHTMLTable);
    Select(GridArea(0, 0, 1, 1));
    // Cell (0, 0) alone gets a formatting, a position index of 2 and horizontal merge 1. Its
    // neighbour keeps its defaults, so the selection of both below differs in all three.
    ITBTablePopulationData::CellData first;
    first.fFormatting = PMString("upper", PMString::kDontTranslateDuringCall);
    first.fPositionIndex = PMString("2", PMString::kDontTranslateDuringCall);
    ASSERT_EQ(Suite()->SetTablePopulationCellData(&first), kSuccess);
    ASSERT_EQ(Suite()->SetMergeHorizCellOption(TBTableCellOptions::eMergeOption(1)), kSuccess);
    Select(GridArea(0, 0, 1, 2));
    double height = 0;
    ASSERT_TRUE(Open(kOptionsDlgTCells, 314, [&](IPMUnknown* panel, ITBUIUtils* utils) {
        // Measured inside the callback, as the window exists no longer than the dialog; the value
        // is checked afterwards.
        height = OptionsDlgTWindowHeight(panel);
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0x146c51)));
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0x146c56)));
        EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(0x146c2f)));
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x146c6b)));
        EXPECT_EQ(utils->GetText(WidgetID(0x146c54)).GetUTF8String(), "");
        // The first cell's index is 2, but the box shows the automatic text and not the value of
        // either cell. It must not be written back as long as nothing is typed.
        EXPECT_EQ(utils->GetText(WidgetID(0x146c6b)).GetUTF8String(), "Automatic");
        for (const uint32 button : {0x8ccbfu, 0x8ccc0u, 0xe54b3u}) EXPECT_EQ(utils->GetCheckState(WidgetID(button)), 1);
        // Chooses the vertical merge, read back as 2 below, and leaves the horizontal one mixed,
        // so OK has one merge to write and one to keep.
        OptionsDlgTStep(panel, DialogStep::Kind::kCheck, 0xe54b4);
        OptionsDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(height, 616);
    // Narrowed to the first cell, the one that held values OK could have overwritten.
    Select(GridArea(0, 0, 1, 1));
    ITBTablePopulationData::CellData kept;
    Suite()->GetTablePopulationCellData(&kept);
    EXPECT_EQ(kept.fFormatting.GetUTF8String(), "upper") << "untouched cell data stay";
    EXPECT_EQ(kept.fPositionIndex.GetUTF8String(), "2");
    ITBTableAttrSuite::eMergeOption merge{};
    Suite()->GetMergeHorizCellOption(merge);
    EXPECT_EQ(merge, 1) << "the mixed merge stays";
    Suite()->GetMergeVertCellOption(merge);
    EXPECT_EQ(merge, 2);

    // Typed over: every cell takes them; the automatic text stores no index.
    Select(GridArea(0, 0, 1, 2));
    ASSERT_TRUE(Open(kOptionsDlgTCells, 314, [&](IPMUnknown* panel, ITBUIUtils*) {
        // Text in one cell data box is enough for the position to be written too: column 0 had
        // index 2 and reads empty after OK, because its box still showed "Automatic".
        OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0x146c53, "trim");
        OptionsDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    for (const int32 column : {0, 1}) {
        Select(GridArea(0, column, 1, column + 1));
        ITBTablePopulationData::CellData written;
        Suite()->GetTablePopulationCellData(&written);
        EXPECT_EQ(written.fPreCleansing.GetUTF8String(), "trim") << column;
        EXPECT_EQ(written.fPositionIndex.GetUTF8String(), "") << column;
    }

    // A design table: the style field list, "None" and "-" first; "-" writes nothing.
    SetLabel(ITBTablePopulationData::kSimpleTable);
    Select(GridArea(1, 0, 2, 1));
    ASSERT_EQ(Suite()->SetCellStyleFieldNameCellOption(PMString("Colour", PMString::kDontTranslateDuringCall)),
              kSuccess);
    std::vector<std::string> styles;
    ASSERT_TRUE(Open(kOptionsDlgTCells, 314, [&](IPMUnknown* panel, ITBUIUtils* utils) {
        height = OptionsDlgTWindowHeight(panel);
        styles = OptionsDlgTList(utils, 0x146c2f);
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0x146c2f)).GetUTF8String(), "Colour");
        EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(0x146c51)));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x146c6b)));
        // Index 1 is the "-" after "None". OK with it selected must leave the stored "Colour"
        // alone.
        utils->SelectIndex(WidgetID(0x146c2f), 1, kTrue, kTrue);
        OptionsDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(height, 386);
    // Two fixed entries come first, then the source's fields sorted without regard to case.
    EXPECT_EQ(styles, (std::vector<std::string>{"None", "-", "Colour", "Size", "SKU", "Weight"}));
    PMString style;
    Suite()->GetCellStyleFieldNameCellOption(style);
    EXPECT_EQ(style.GetUTF8String(), "Colour");

    // Outside a data source panel: laid out, not filled.
    ASSERT_TRUE(Open(
        kOptionsDlgTCells, 314,
        [&](IPMUnknown* panel, ITBUIUtils* utils) {
            // Without a panel there are no fields to offer, so the list lacks even "None" and "-".
            // The height is still that of a design table.
            EXPECT_EQ(utils->GetListLength(WidgetID(0x146c2f)), 0);
            EXPECT_EQ(OptionsDlgTWindowHeight(panel), 386);
            OptionsDlgTStep(panel, DialogStep::Kind::kCancel);
        },
        false));
}

// A view grouped by two fields offers them, "-", then the other columns; an unknown stored group
// follows a further "-". A record row disables both lists and OK writes 1, an empty group and
// the row type; a relational row opens mixed and stays.
TEST_F(TBUITableOptionsDialogsTest, TheRowDialogListsTheViewsGroupsAndKeepsARelationalRow)
{
    // Grouped by Size and then Colour, the reverse of their sorted order, so the list shows
    // whether the dialog keeps the view's own order.
    GroupBy(fViewRef, {"Size", "Colour"});
    Select(GridArea(1, 0, 2, 3));
    ASSERT_EQ(Suite()->SetPopulateWithRowOption(TBTableRowOptions::kPopulateWithGroup), kSuccess);
    // "Gone" is no field of the source; the dialog must still offer and select it, or opening and
    // confirming would lose the stored name.
    ASSERT_EQ(Suite()->SetGroupNameRowOption(PMString("Gone", PMString::kDontTranslateDuringCall)), kSuccess);
    ASSERT_EQ(Suite()->SetRowTypeRowOption(TBTableRowOptions::kRowTypeHeader), kSuccess);
    std::vector<std::string> groups;
    const int32 steps = UndoSteps();
    ASSERT_TRUE(Open(kOptionsDlgTRows, 312, [&](IPMUnknown* panel, ITBUIUtils* utils) {
        groups = OptionsDlgTList(utils, 0x146c2f);
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0x146c2f)).GetUTF8String(), "Gone");
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x146c2f)));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0x8ccbc))) << "a header row";
        // Has to come before the check below, which disables this list. Leaving the header type
        // also disables 0x8ccbc.
        OptionsDlgTStep(panel, DialogStep::Kind::kChoose, 0x8ccbd, "Body");
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x8ccbc)));
        OptionsDlgTStep(panel, DialogStep::Kind::kCheck, 0x8ccb9);
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x146c2f)));
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x8ccbd)));
        OptionsDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    // Three runs split by "-": the groups in grouping order, the remaining fields sorted, and the
    // stored name the view does not know.
    EXPECT_EQ(groups, (std::vector<std::string>{"Size", "Colour", "-", "SKU", "Weight", "-", "Gone"}));
    EXPECT_EQ(UndoSteps(), steps + 1);
    ITBTableAttrSuite::ePopulateWith with{};
    // Starts as "x", so that an empty result must have come from the suite and not from the
    // variable's initial value.
    PMString name("x", PMString::kDontTranslateDuringCall);
    ITBTableAttrSuite::eRowType type{};
    Suite()->GetPopulateWithRowOption(with);
    Suite()->GetGroupNameRowOption(name);
    Suite()->GetRowTypeRowOption(type);
    EXPECT_EQ(with, TBTableRowOptions::kPopulateWithRecord);
    EXPECT_EQ(name.GetUTF8String(), "");
    // The row was a header before. Body was chosen while the list was enabled and is written even
    // though the record mode disabled the list afterwards.
    EXPECT_EQ(type, TBTableRowOptions::kRowTypeBody) << "written from the disabled list";

    ASSERT_EQ(Suite()->SetPopulateWithRowOption(TBTableRowOptions::kPopulateWithRelationalRecord), kSuccess);
    ASSERT_TRUE(Open(kOptionsDlgTRows, 312, [&](IPMUnknown* panel, ITBUIUtils* utils) {
        // Neither button stands for a relational row, so both read as mixed, and OK without a
        // choice must not replace the stored mode.
        EXPECT_EQ(utils->GetCheckState(WidgetID(0x8ccb9)), 1);
        EXPECT_EQ(utils->GetCheckState(WidgetID(0x8ccba)), 1);
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x146c2f)));
        OptionsDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    Suite()->GetPopulateWithRowOption(with);
    EXPECT_EQ(with, TBTableRowOptions::kPopulateWithRelationalRecord);
}

}  // namespace

namespace {

// The document's table anchored in its story, as the cell finder looks for tables there; its
// cells read as their texts with "^" for each field marker character.
class TBUITableCellPickupDialogTest : public TBUITableOptionsDialogsTest {
protected:
    // The base has already made and selected a table of its own. From here fTable is the anchored
    // one, so the selection is made again on it and the record cleared a second time.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBUITableOptionsDialogsTest::SetUp());
        fTable = TableAnchorUtils::CreateAnchoredTable(fStory, 0, 3, 3);
        ASSERT_TRUE(fTable.GetDataBase());
        Select(GridArea(0, 0, 1, 1));
        HeadlessUser::Get().ClearRecord();
    }
    // Puts texts into the cells from the top left; cells beyond the given rows and columns stay
    // empty. Its assertions end just this helper, so the caller wraps the call to stop the test.
    void Fill(const UIDRef& table, const std::vector<std::vector<std::u16string>>& rows) const
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        Utils<ITBTableUtils> tables;
        InterfacePtr<ITextModel> story(tables->QueryTextModel(model));
        InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
        for (int32 r = static_cast<int32>(rows.size()) - 1; r >= 0; --r)
            for (int32 c = static_cast<int32>(rows[r].size()) - 1; c >= 0; --c) {
                int32 start = 0, length = 0;
                // The start is asked for right before each insertion, because text already
                // inserted shifts what lies behind it in the story.
                ASSERT_TRUE(tables->GetCellTextModelStartAndLength(model, GridAddress(r, c), start, length));
                InterfacePtr<ICommand> insert(
                    edit->InsertCmd(start, boost::make_shared<WideString>(WideString(std::u16string(rows[r][c])))));
                // InsertCmd merely makes the command; the text changes when it is processed.
                ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
            }
    }
    std::string Cells(const UIDRef& table) const
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        Utils<ITBTableUtils> tables;
        InterfacePtr<ITextModel> story(tables->QueryTextModel(model));
        std::string out;
        for (int32 r = 0; r < model->GetTotalRows().count; ++r)
            for (int32 c = 0; c < model->GetTotalCols().count; ++c) {
                int32 start = 0, length = 0;
                tables->GetCellTextModelStartAndLength(model, GridAddress(r, c), start, length);
                // The length counts the character that closes the cell, so one is taken off. The
                // guard keeps a length of zero from turning into -1.
                const WideString text = story->GetText(start, length > 0 ? length - 1 : 0);
                std::u16string shown;
                for (char16_t unit : text.Units()) shown += unit == u'\uFEFF' ? u'^' : unit;
                // The first cell gets no separator, a new row " / " and another column " | ": two
                // rows of two cells read "a | b / c | d". Empty cells show as neighbouring
                // separators.
                out += (c == 0 ? (r == 0 ? "" : " / ") : " | ") + PMString(std::u16string_view(shown)).GetUTF8String();
            }
        return out;
    }
    // Opens the pickup dialog, fills in what the tests share, lets `more` add to it or check it,
    // and then presses OK. `more` therefore sees the dialog before anything is marked up and must
    // not close it.
    bool Pick(const std::function<void(IPMUnknown*, ITBUIUtils*)>& more)
    {
        return Open(kTBUITableCellPickupAction.Get(), 781, [&](IPMUnknown* panel, ITBUIUtils* utils) {
            EXPECT_EQ(utils->GetSelectedIndex(WidgetID(0xe5420)), 0);
            OptionsDlgTStep(panel, DialogStep::Kind::kChoose, 0xe5420, "Rows");
            OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0xe5421, "SKU");
            OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0xe5422, "*,Size");
            more(panel, utils);
            OptionsDlgTStep(panel, DialogStep::Kind::kOK);
        });
    }
};

// OK stores the same label again; the host keeps no undo step for a change that changes
// nothing, so at most one step is added.
TEST_F(TBUITableOptionsDialogsTest, TheTableOptionsDialogStoresTheLabelAgainAsOneStep)
{
    SetLabel(ITBTablePopulationData::kHTMLTable);
    InterfacePtr<IScriptLabel> label(fTable, IID_ISCRIPTLABEL);
    // The text itself is compared, so the dialog has to rebuild the label character for character
    // from what it read.
    const std::string before = label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String();
    const int32 steps = UndoSteps();
    ASSERT_TRUE(Open(kTBUITableOptionsAction.Get(), 780,
                     [&](IPMUnknown* panel, ITBUIUtils*) { OptionsDlgTStep(panel, DialogStep::Kind::kOK); }));
    EXPECT_EQ(label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String(), before);
    EXPECT_LE(UndoSteps(), steps + 1);
    EXPECT_TRUE(Alerts().empty());
}

// Selected cells: only they are marked up and the script is not run. None selected: every
// table of the document, with the chosen script; Clear runs none.
TEST_F(TBUITableCellPickupDialogTest, SelectedCellsArePickedUpAloneElseEveryTableWithTheChosenScript)
{
    ASSERT_NO_FATAL_FAILURE(Fill(fTable, {{u"TB-100", u"x"}, {u"TB-200", u"y"}}));
    const std::filesystem::path script = fSandbox / "finder.lua";
    // The script fails on the first found cell, so the alert "finder ran" proves that it was run
    // and no alert that it was not. The unnamed stream closes the file at the end of the
    // statement, before the dialog needs it.
    std::ofstream(script) << "if foundcell == 1 then error('finder ran') end\n";
    Select(GridArea(0, 0, 1, 3));
    ASSERT_TRUE(Pick([&](IPMUnknown* panel, ITBUIUtils*) {
        OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0xa428e, script.string().c_str());
    }));
    // Row 0 is marked and row 1 is as filled. The empty third cell gets no markers although it was
    // selected.
    EXPECT_EQ(Cells(fTable), "^TB-100^ | ^x^ |  / TB-200 | y |  /  |  | ");
    EXPECT_TRUE(Alerts().empty()) << "the script is for the whole document only";

    // With no cells selected the same dialog works on the whole document, which is also what
    // brings the script into play.
    Utils<ISelectionUtils>()->DeselectAll();
    HeadlessUser::Get().ClearRecord();
    // Queued before the click on 0x8cc4c, which asks for a file and takes this answer.
    HeadlessUser::Get().QueueChooserAnswer(PMString(script.string().c_str(), PMString::kDontTranslateDuringCall));
    std::string chosen;
    ASSERT_TRUE(Pick([&](IPMUnknown* panel, ITBUIUtils* utils) {
        OptionsDlgTStep(panel, DialogStep::Kind::kClick, 0x8cc4c);
        chosen = utils->GetText(WidgetID(0xa428e)).GetUTF8String();
    }));
    EXPECT_EQ(chosen, script.string());

    // Row 0 was marked by the first pickup and still has one pair of markers per cell; row 1 now
    // has its own.
    EXPECT_EQ(Cells(fTable), "^TB-100^ | ^x^ |  / ^TB-200^ | ^y^ |  /  |  | ");
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("finder ran"), std::string::npos) << Alerts()[0];

    HeadlessUser::Get().ClearRecord();
    ASSERT_TRUE(Pick([&](IPMUnknown* panel, ITBUIUtils* utils) {
        // A path is put in first, so that the empty box after the click is the work of Clear and
        // not just its opening state.
        OptionsDlgTStep(panel, DialogStep::Kind::kSet, 0xa428e, script.string().c_str());
        OptionsDlgTStep(panel, DialogStep::Kind::kClick, 0xa428f);
        EXPECT_EQ(utils->GetText(WidgetID(0xa428e)).GetUTF8String(), "");
    }));
    EXPECT_TRUE(Alerts().empty()) << "no script after Clear";
}

}  // namespace
