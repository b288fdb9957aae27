// The data matrix table dialog (492) as the main menu opens it for a data source panel, over
// a front document whose one table is selected: what it shows of the table's matrix
// definition, what OK stores, and its preview's way in and out of the document.

#include "../menus/MenuActionsFixture.h"

#include "ITBUIUtils.h"
#include "TBUIMatrixTableDefinition.h"
#include "TBXMLModule.h"
#include "base/GridArea.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "scripting/IScriptLabel.h"
#include "session/IdlePump.h"
#include "tables/TableStyleUtils.h"
#include "tables/TableUtils.h"
#include "text/ITextModelCmds.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <functional>

namespace {

// Returns null when the panel has no IWidgetParent. QueryParentFor hands back a counted reference,
// so the caller puts the result straight into an InterfacePtr, which releases it.
IDialog* MatrixDlgTDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
}

// Performs one scripted step on the dialog that holds the panel. The widget stays 0 for OK and
// Cancel, and the text matters only to the steps that choose an entry or fill a box. The tests
// judge a step by the widgets and the label they read afterwards.
bool MatrixDlgTStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    // The flag keeps the text literal, so that a field name such as "Size" is not looked up as a
    // key for translation.
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    InterfacePtr<IDialog> dialog(MatrixDlgTDialogOf(panel));
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// Copies the entries in list order, separators included, so that a test can compare the whole list
// at once and still hold it after the dialog has closed.
std::vector<std::string> MatrixDlgTList(ITBUIUtils* utils, uint32 list)
{
    std::vector<std::string> entries;
    for (int32 i = 0; i < utils->GetListLength(WidgetID(list)); ++i)
        entries.push_back(utils->GetListString(WidgetID(list), i).GetUTF8String());
    return entries;
}

// Each test gets a source of two records, a panel showing it and a fresh document with one table.
// The usual path is SetLabel, Open with the dialog's steps as a callback, then Label, Stored or
// UndoSteps to see what is left in the document.
class TBUITableDataMatrixDialogTest : public MenuActionsTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TBXMLModulePlugIn()}; }
    void SetUp() override
    {
        // An ASSERT that fails in the base SetUp returns only from that function; the wrapper
        // makes this one stop as well.
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        // The header row supplies the field names the dialog's lists are expected to show, in this
        // order.
        fSource = Source("Sizes", "SKU,Size,Colour\nTB-100,S,red\nTB-200,M,blue\n");
        fTableWidget = Panel(fSource, "Sizes", &fViewRef);
        ASSERT_TRUE(fTableWidget);
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        fStory = builder.GetStory(0);
        fTable = TableUtils::CreateTable(fStory, 2, 3);
        // A UIDRef without a database stands for a table that was not created.
        ASSERT_TRUE(fTable.GetDataBase());
        // The dialog finds its table through the selection, so this has to be done before a test
        // calls Open. One cell, from row 0 and column 0 up to but not including 1 and 1, is
        // enough.
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(fTable, GridArea(0, 0, 1, 1)));
        // Drops what the set-up itself recorded, so that the alerts a test counts are its own.
        HeadlessUser::Get().ClearRecord();
    }

    // Reads the table's default script label, the place where the dialog keeps the matrix
    // definition as XML text.
    std::string Label() const
    {
        InterfacePtr<IScriptLabel> label(fTable, IID_ISCRIPTLABEL);
        return label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String();
    }
    // Writes the label directly, without the dialog. Tests that count undo steps take their
    // starting number after this call, so that it does not enter the count.
    void SetLabel(const std::string& text) const
    {
        InterfacePtr<IScriptLabel> label(fTable, IID_ISCRIPTLABEL);
        label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey),
                      PMString(text.c_str(), PMString::kDontTranslateDuringCall));
    }
    // Parses the current label. Text that cannot be read fails the test and prints the label, but
    // the definition is still returned, so the caller's own checks run too.
    TBUIMatrixTableDefinition Stored() const
    {
        TBUIMatrixTableDefinition definition;
        EXPECT_TRUE(definition.ReadFromText(PMString(Label().c_str(), PMString::kDontTranslateDuringCall))) << Label();
        return definition;
    }
    // Counts the steps of this document only; the history itself belongs to the session.
    int32 UndoSteps() const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->CountUndoSteps(fDocument);
    }
    // Runs the menu action and gives the dialog's panel to the work. The result is false if dialog
    // 492 never came up, which is why the tests wrap the call in ASSERT_TRUE: otherwise the
    // expectations inside the work would be skipped unnoticed.
    bool Open(const std::function<void(IPMUnknown*, ITBUIUtils*)>& work)
    {
        bool opened = false;
        // Queued before the action is performed, because the dialog is served while Perform runs.
        // The callback holds references to locals of this call, so it must not run after Open has
        // returned.
        HeadlessUser::Get().QueueDialogCallback(492, [&](IPMUnknown* panel) {
            opened = true;
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            work(panel, utils.get());
        });
        Perform(0x146ca4, fTableWidget);
        return opened;
    }

    UIDRef fSource;
    UIDRef fViewRef;
    IControlView* fTableWidget = nullptr;
    UIDRef fTable;
    UIDRef fStory;
};

TEST_F(TBUITableDataMatrixDialogTest, ANewTableShowsTheDefaultsAndADirectionButtonTogglesItsLevel)
{
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        EXPECT_EQ(utils->GetText(WidgetID(0xA4217)).GetUTF8String(), "100%");
        EXPECT_EQ(utils->GetText(WidgetID(0xA4218)).GetUTF8String(), "0");
        EXPECT_EQ(utils->GetText(WidgetID(0xA421B)).GetUTF8String(), "0");
        for (const uint32 box : {0xA4221u, 0xA4223u, 0xA4225u, 0xA4229u}) EXPECT_FALSE(utils->IsChecked(WidgetID(box)));
        // The first four lists each have the id after their check box, for example 0xA4221 and
        // 0xA4222, and are disabled while the box is clear. The last one is the list of cell
        // styles.
        for (const uint32 list : {0xA4222u, 0xA4224u, 0xA4226u, 0xA422Au, 0xA421Du})
            EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(list))) << list;
        // Direction buttons come in pairs: the ascending one has the id in the list and the
        // descending one the next id, as 0xA422D and 0xA422E. One of the two is visible at a time,
        // and here both the box and the button are still off.
        for (const uint32 ascending : {0xA422Du, 0xA422Fu, 0xA4231u, 0xA4235u}) {
            EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(ascending)));
            EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(ascending + 1)));
            EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(ascending)));
        }
        EXPECT_EQ(MatrixDlgTList(utils, 0xA421F), (std::vector<std::string>{"SKU", "Size", "Colour"}));
        // A disabled list still has its first field selected, so checking its box gives a level
        // that already has a field.
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0xA4222)).GetUTF8String(), "SKU");
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0xA4239))) << "no records selected";

        MatrixDlgTStep(panel, DialogStep::Kind::kChoose, 0xA421F, "Size");
        MatrixDlgTStep(panel, DialogStep::Kind::kChoose, 0xA4220, "Colour");
        // Checking the box enables both the field list and the direction button of that level.
        MatrixDlgTStep(panel, DialogStep::Kind::kCheck, 0xA4221);
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xA4222)));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xA422D)));
        MatrixDlgTStep(panel, DialogStep::Kind::kChoose, 0xA4222, "SKU");
        // The click hides the ascending button and shows the descending one in its place, already
        // enabled. The next click would therefore have to go to 0xA422E.
        MatrixDlgTStep(panel, DialogStep::Kind::kClick, 0xA422D);
        EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(0xA422D)));
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0xA422E)));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xA422E)));
        // The columns' group: checked, toggled twice, back to ascending.
        MatrixDlgTStep(panel, DialogStep::Kind::kCheck, 0xA4225);
        MatrixDlgTStep(panel, DialogStep::Kind::kClick, 0xA4235);
        MatrixDlgTStep(panel, DialogStep::Kind::kClick, 0xA4236);
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0xA4235)));
        // A number with a letter behind it is accepted: OK closes without an alert and the 2 is
        // what gets stored.
        MatrixDlgTStep(panel, DialogStep::Kind::kSet, 0xA4218, "2x");
        MatrixDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    // Parsed after the dialog has closed, since the label is written by OK.
    const TBUIMatrixTableDefinition stored = Stored();
    EXPECT_EQ(stored.fRows.fField.GetUTF8String(), "Size");
    EXPECT_EQ(stored.fColumns.fField.GetUTF8String(), "Colour");
    EXPECT_TRUE(stored.fRows.fSort.fEnabled);
    EXPECT_EQ(stored.fRows.fSort.fDirection, TBUIMatrixTableLevel::kDescending);
    // Looks at the raw text as well, because the parsed value alone would not show which word the
    // label uses.
    EXPECT_NE(Label().find("descending"), std::string::npos) << Label();
    EXPECT_TRUE(stored.fColumns.fGroup.fEnabled);
    EXPECT_EQ(stored.fColumns.fGroup.fDirection, TBUIMatrixTableLevel::kAscending);
    EXPECT_FALSE(stored.fRows.fGroup.fEnabled);
    EXPECT_EQ(stored.fHeaderColumns, 2) << "the number GetAsNumber reads";
    EXPECT_TRUE(Alerts().empty());
}

// An unrecognised direction shows the descending button and is written back as it was read;
// fields the project lacks stay in their lists after "-" and are written back.
TEST_F(TBUITableDataMatrixDialogTest, StoredFieldsAndDirectionsTheDialogCannotShowAreKept)
{
    // "Gone" is not among the source's columns and "sideways" is no known direction, while the
    // sort field and the column field do exist.
    SetLabel("<matrixtable tablewidth=\"80%\"><rows field=\"Gone\"><sort field=\"Size\" sortdirection=\"sideways\"/>"
             "</rows><columns field=\"Colour\"/></matrixtable>");
    // Filled inside the callback and compared after it, because the dialog's widgets can be read
    // only while it is open.
    std::vector<std::string> rows;
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        rows = MatrixDlgTList(utils, 0xA421F);
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0xA421F)).GetUTF8String(), "Gone");
        EXPECT_EQ(utils->GetSelectedString(WidgetID(0xA4220)).GetUTF8String(), "Colour");
        EXPECT_EQ(utils->GetText(WidgetID(0xA4217)).GetUTF8String(), "80%");
        EXPECT_TRUE(utils->IsChecked(WidgetID(0xA4221)));
        EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(0xA422D)));
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0xA422E)));
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xA422E)));
        MatrixDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    // The three fields of the source come first, then the separator, then the missing field. A
    // list without a missing field has no separator, as the test of the defaults shows.
    EXPECT_EQ(rows, (std::vector<std::string>{"SKU", "Size", "Colour", "-", "Gone"}));
    const TBUIMatrixTableDefinition stored = Stored();
    EXPECT_EQ(stored.fRows.fField.GetUTF8String(), "Gone");
    // The unknown word is read as kNone, and OK writes that value, so the label now holds "none".
    EXPECT_EQ(stored.fRows.fSort.fDirection, TBUIMatrixTableLevel::kNone);
    EXPECT_NE(Label().find("none"), std::string::npos) << Label();

    // The label from the first round has no direction, so the descending button is showing again.
    // One click on it leads to ascending, and from then on a real direction is stored.
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        MatrixDlgTStep(panel, DialogStep::Kind::kClick, 0xA422E);
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0xA422D)));
        MatrixDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(Stored().fRows.fSort.fDirection, TBUIMatrixTableLevel::kAscending);
}

// A definition that names a level without its field is damaged: told, the defaults shown,
// and Cancel leaves the label as it is.
TEST_F(TBUITableDataMatrixDialogTest, ADamagedDefinitionIsToldAndOpensWithTheDefaults)
{
    // The rows element has no field. The width of 50% could be read, yet the dialog is expected to
    // show 100%: nothing of a damaged definition is taken over.
    const std::string damaged = "<matrixtable tablewidth=\"50%\"><rows/><columns field=\"Colour\"/></matrixtable>";
    SetLabel(damaged);
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        EXPECT_EQ(utils->GetText(WidgetID(0xA4217)).GetUTF8String(), "100%");
        MatrixDlgTStep(panel, DialogStep::Kind::kCancel);
    }));
    EXPECT_EQ(Label(), damaged);
    // Has to be an ASSERT, since the next line reads the first alert.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("damaged"), std::string::npos) << Alerts()[0];
}

// The preview writes and populates at idle; it is taken back, and only it, by Cancel and OK.
TEST_F(TBUITableDataMatrixDialogTest, APreviewIsTakenBackByCancelAndByOK)
{
    // The preview box is enabled only when records are selected, so this comes before the dialog
    // opens.
    SelectRows(fViewRef, {0, 1});
    // Gives the list of cell styles entries to choose from; the values are empty because only the
    // names matter here.
    for (const char* style : {"Grey", "Blue"})
        ASSERT_NE(TableStyleUtils::CreateCellStyle(fDocument.GetDataBase(), PMString(style, PMString::kDontTranslateDuringCall),
                                                   TableStyleUtils::CellAttributeValues()),
                  kInvalidUID);
    SetLabel("<matrixtable><rows field=\"Size\"/><columns field=\"Colour\"/></matrixtable>");
    const std::string opening = Label();
    // Taken after the styles and the label have been made, so that the count covers the dialog
    // alone.
    const int32 steps = UndoSteps();
    int32 afterPreview = 0, afterTyping = 0, afterStyle = 0;
    std::string previewLabel, boxLabel, styleLabel;
    std::vector<std::string> styles;
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils* utils) {
        EXPECT_TRUE(utils->IsWidgetEnabled(WidgetID(0xA4239)));
        MatrixDlgTStep(panel, DialogStep::Kind::kCheck, 0xA4239);
        // The preview is applied at idle, so the label and the step count are read only after the
        // pump has run dry.
        IdlePump::RunUntilQuiet();
        EXPECT_TRUE(utils->IsChecked(WidgetID(0xA4239)));
        afterPreview = UndoSteps();
        previewLabel = Label();
        // A new width while the preview is on makes the dialog undo the old preview and apply a
        // new one, which leaves the step count where it was.
        MatrixDlgTStep(panel, DialogStep::Kind::kSet, 0xA4217, "90%");
        IdlePump::RunUntilQuiet();
        afterTyping = UndoSteps();
        EXPECT_TRUE(utils->IsChecked(WidgetID(0xA4239))) << "re-populated";
        // This box turns on the style for empty cells. Unlike a choice in the list next to it, it
        // applies the preview again, and the label then names the style.
        MatrixDlgTStep(panel, DialogStep::Kind::kCheck, 0xA421C);
        IdlePump::RunUntilQuiet();
        afterStyle = UndoSteps();
        boxLabel = Label();
        styles = MatrixDlgTList(utils, 0xA421D);
        // The style list alone re-populates nothing: the preview keeps the style it was made with.
        MatrixDlgTStep(panel, DialogStep::Kind::kChoose, 0xA421D, "Blue");
        IdlePump::RunUntilQuiet();
        styleLabel = Label();
        // Must take the document back to both the opening label and the opening step count.
        MatrixDlgTStep(panel, DialogStep::Kind::kCancel);
    }));
    EXPECT_GT(afterPreview, steps);
    EXPECT_NE(previewLabel, opening) << "the preview wrote the definition";
    EXPECT_NE(Label(), previewLabel);
    EXPECT_EQ(afterTyping, afterPreview) << "re-applied: the old preview undone first";
    EXPECT_EQ(afterStyle, afterPreview);
    EXPECT_NE(boxLabel.find("emptycellstyle"), std::string::npos) << "the box re-populated: " << boxLabel;
    EXPECT_EQ(styleLabel, boxLabel);
    EXPECT_NE(std::find(styles.begin(), styles.end(), "Blue"), styles.end());
    EXPECT_EQ(Label(), opening);
    EXPECT_EQ(UndoSteps(), steps);

    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils*) {
        MatrixDlgTStep(panel, DialogStep::Kind::kCheck, 0xA4239);
        IdlePump::RunUntilQuiet();
        // No idle run follows, so OK comes while the preview may still carry the earlier width.
        // The label must hold 75% all the same.
        MatrixDlgTStep(panel, DialogStep::Kind::kSet, 0xA4217, "75%");
        MatrixDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(Stored().fTableWidth.GetUTF8String(), "75%");
    // The preview's steps are undone before the definition is stored, so only the storing remains
    // to be undone by the user.
    EXPECT_EQ(UndoSteps(), steps + 1) << "the preview gone, the label one step";
}

// A step of the document's own that comes after the preview is never taken back for it: the
// preview stays, said so, and the other step with it.
TEST_F(TBUITableDataMatrixDialogTest, APreviewNoLongerOnTopStaysAndTheStepAfterItIsKept)
{
    SelectRows(fViewRef, {0, 1});
    SetLabel("<matrixtable><rows field=\"Size\"/><columns field=\"Colour\"/></matrixtable>");
    const int32 steps = UndoSteps();
    std::string previewLabel;
    ASSERT_TRUE(Open([&](IPMUnknown* panel, ITBUIUtils*) {
        MatrixDlgTStep(panel, DialogStep::Kind::kCheck, 0xA4239);
        previewLabel = Label();
        InterfacePtr<ITextModelCmds> edits(fStory, IID_ITEXTMODELCMDS);
        // Inserts text at the start of the story as a command of its own, which puts a step on top
        // of the preview's in the same document.
        InterfacePtr<ICommand> insert(edits->InsertCmd(0, boost::shared_ptr<WideString>(new WideString("Note "))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        MatrixDlgTStep(panel, DialogStep::Kind::kCancel);
    }));
    // One step for the preview and one for the insertion. Undoing from the top to reach the
    // preview would have taken the inserted text with it.
    EXPECT_EQ(UndoSteps(), steps + 2) << "the preview and the insertion both stay";
    EXPECT_EQ(Label(), previewLabel);
    // Calling back() on an empty list is undefined, so the test stops here if no alert came.
    ASSERT_FALSE(Alerts().empty());
    EXPECT_NE(Alerts().back().find("preview can no longer be undone"), std::string::npos) << Alerts().back();
}

}  // namespace
