// The computed field palette over a document in which Name of record 1 is placed with rule
// field data whose command is "UPPER(Name)": what it shows at the marker and elsewhere, a
// changed command written into the marker and undone, the update with the pagination
// choice the modifier keys give, and the palette's size limits.

#include "FileSource.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "ITBUIUtils.h"
#include "TBRuleFieldData.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IMenuManager.h"
#include "commands/ICommandHistory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/ModifierKeys.h"

#include <string>

namespace {

// Works the computed field palette over a real document and a small project, and checks the
// palette's widgets against the field marker in the text. The palette follows the text selection:
// Select moves it, and the palette then shows the field there or empties itself. MarkerCommand
// reads the command from the document instead of the palette, so a test can tell a stored command
// from one that is merely displayed. SetUp must keep its order of project, document, placed field,
// rule data and palette, because each step uses the one before.
constexpr WidgetID kPaletteCommand{0x146c83};
constexpr WidgetID kPaletteUpdate{0x146c84};
constexpr WidgetID kPaletteProject{0x146c85};
constexpr WidgetID kPaletteRecord{0x146c86};
constexpr WidgetID kPaletteField{0x146c87};
constexpr WidgetID kPaletteResult{0x146c89};

class TBUIComputedFieldPanelTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue", "Code,Name\n1,Oak Desk Lamp\n2,Pine Shelf\n");
        ASSERT_TRUE(fProject.GetDataBase());
        DocumentBuilder builder;
        // The text has two spaces after the colon. Position 6 lies between them, so the field is
        // placed with a space on either side.
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 500, 200), WideString(std::u16string(u"Name:  and more")))
                        .Build();
        fStory = builder.GetStory(0);
        ASSERT_TRUE(Select(6));
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        ITBRecord* record = project->FindRecord(PMString("1"));
        // The key "1" comes from the Code column of the first data row, whose name is "Oak Desk
        // Lamp".
        ASSERT_TRUE(record);
        PMString error;
        ASSERT_EQ(fSuite->InsertProduct(project, record, record->GetFieldByName(PMString("Name")), PMString(), error),
                  kSuccess)
            << error.GetUTF8String();
        // Position 8 lies inside the name just placed at 6. SetFieldData works on the field at the
        // selection, and Select also fetches the suite that belongs to it.
        ASSERT_TRUE(Select(8));
        TBRuleFieldData data;
        data.SetRuleName(PMString("Card"));
        data.SetCommand(WideString(std::u16string(u"UPPER(Name)")));
        ASSERT_EQ(fSuite->SetFieldData(data), kSuccess);

        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fPanels.reset(static_cast<IPanelMgr*>(application->QueryInterface(IID_IPANELMGR)));
        ASSERT_TRUE(fPanels);
        ASSERT_FALSE(fPanels->DoesPanelExist(kTBUIComputedFieldPanelWidgetID)) << "made when first asked for";
        InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
        // The path is marked as not to be translated, so the menu is searched for it exactly as
        // written. Choosing the item is what creates the palette; the check before it shows that
        // the panel did not exist.
        ASSERT_EQ(
            menus->ChooseMenuItem(PMString("Main:Tabrova Zodi:Computed Field", PMString::kDontTranslateDuringCall)),
            kTBUIComputedFieldPanelAction);
        ASSERT_TRUE(fPanels->IsPanelWithWidgetIDShown(kTBUIComputedFieldPanelWidgetID));
        fPalette =
            InterfacePtr<ITBUIUtils>(fPanels->GetPanelFromWidgetID(kTBUIComputedFieldPanelWidgetID), IID_ITBUIUTILS);
        ASSERT_TRUE(fPalette);
    }
    void TearDown() override
    {
        // These interfaces are released before the base TearDown takes down the host they come
        // from.
        fPalette.reset();
        fSuite.reset();
        fPanels.reset();
        UIHostTest::TearDown();
    }

    // A length of 0 sets a caret. The suite is queried again for every selection, because it
    // belongs to the active one; without a suite the answer is false and the calling test stops.
    bool Select(int32 at, int32 length = 0)
    {
        if (!Utils<ISelectionUtils>()->SelectText(fStory, at, length)) return false;
        fSuite = InterfacePtr<ITBSelectionSuite>(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        return fSuite != nullptr;
    }

    std::string Text(const WidgetID& id) const { return fPalette->GetText(id).GetUTF8String(); }

    std::string MarkerCommand() const
    {
        TBRuleFieldData data;
        PMString project, key, field;
        InDesign::TextRange range;
        InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        // The text "(unread)" makes a missing field stand out in a failed comparison, where an
        // empty string could pass for an empty command.
        if (!suite || suite->GetFieldData(data, project, key, field, range) != kSuccess) return "(unread)";
        return PMString(data.GetCommand()).GetUTF8String();
    }

    UIDRef fProject;
    UIDRef fDocument;
    UIDRef fStory;
    InterfacePtr<ITBSelectionSuite> fSuite;
    InterfacePtr<IPanelMgr> fPanels;
    InterfacePtr<ITBUIUtils> fPalette;
};

TEST_F(TBUIComputedFieldPanelTest, AtTheMarkerItShowsItsNamesTheCommandAndItsResult)
{
    EXPECT_EQ(Text(kPaletteProject), "Catalogue");
    EXPECT_EQ(Text(kPaletteRecord), "1");
    EXPECT_EQ(Text(kPaletteField), "Name");
    EXPECT_EQ(Text(kPaletteCommand), "UPPER(Name)");
    EXPECT_EQ(Text(kPaletteResult), "OAK DESK LAMP");
    // The same six widgets are checked at the marker and away from it, so none of them passes by
    // being permanently enabled or disabled.
    for (uint32 id : {0x146c83u, 0x146c84u, 0x146c62u, 0x146c8au, 0x146c8bu, 0x146c8cu})
        EXPECT_TRUE(fPalette->IsWidgetEnabled(WidgetID(id))) << std::hex << id;

    // Position 1 lies in the word "Name" of the fixed text, ahead of the field, so there is
    // nothing for the palette to show.
    ASSERT_TRUE(Select(1));
    for (const WidgetID& id : {kPaletteProject, kPaletteRecord, kPaletteField, kPaletteCommand, kPaletteResult})
        EXPECT_EQ(Text(id), "") << std::hex << id.Get();
    for (uint32 id : {0x146c83u, 0x146c84u, 0x146c62u, 0x146c8au, 0x146c8bu, 0x146c8cu})
        EXPECT_FALSE(fPalette->IsWidgetEnabled(WidgetID(id))) << std::hex << id;
}

TEST_F(TBUIComputedFieldPanelTest, AnEditedCommandIsWrittenIntoTheMarkerAndUndoneInOneStep)
{
    // Setting the text is enough: no button is pressed, yet the marker holds the new command and
    // the result is worked out again.
    fPalette->SetText(kPaletteCommand, PMString("LOWER(Name)", PMString::kDontTranslateDuringCall), kTrue);
    EXPECT_EQ(MarkerCommand(), "LOWER(Name)");
    EXPECT_EQ(Text(kPaletteResult), "oak desk lamp");
    // This call is left open and names an unknown function. The result box then has to hold
    // something other than the last good result.
    fPalette->SetText(kPaletteCommand, PMString("NOSUCH(", PMString::kDontTranslateDuringCall), kTrue);
    EXPECT_FALSE(Text(kPaletteResult).empty()) << "the command language's error";
    EXPECT_NE(Text(kPaletteResult), "oak desk lamp");

    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    // The first undo leads back to LOWER(Name), so the unfinished command had been written to the
    // marker too, as a step of its own. The second undo takes back the first edit and restores
    // UPPER(Name).
    ASSERT_EQ(history->Undo(fDocument, 1), kSuccess);
    ASSERT_TRUE(Select(8));
    EXPECT_EQ(MarkerCommand(), "LOWER(Name)");
    ASSERT_EQ(history->Undo(fDocument, 1), kSuccess);
    // Moving the selection away and back makes the palette read the marker again, so its text and
    // result are compared only after that.
    ASSERT_TRUE(Select(1));
    ASSERT_TRUE(Select(8));
    EXPECT_EQ(MarkerCommand(), "UPPER(Name)");
    EXPECT_EQ(Text(kPaletteCommand), "UPPER(Name)") << "shown again as the selection comes back";
    EXPECT_EQ(Text(kPaletteResult), "OAK DESK LAMP");
}

// A press of the update button with Shift and Option held: the command is stored and the
// selection updated with pagination choice 2 (both keys read); the button lets go at once, so
// that each press updates again.
TEST_F(TBUIComputedFieldPanelTest, EachPressOfTheUpdateReadsTheModifierKeysForItsPaginationChoice)
{
    InterfacePtr<IControlView> palette(fPalette, IID_ICONTROLVIEW);
    InterfacePtr<IWidgetParent> parent(palette, IID_IWIDGETPARENT);
    // The palette's window is found by going up through its parents; the scripted step needs both
    // the palette's view and this window.
    InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
    ASSERT_TRUE(window);
    DialogStep press;
    press.fKind = DialogStep::Kind::kClick;
    press.fWidget = kPaletteUpdate;
    // A button that stayed pressed would work for the first round only, so the press is made
    // twice.
    for (int round = 0; round < 2; ++round) {
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kShift | ModifierKeys::kOptionAlt);
        // Clearing the record before the press leaves only the key readings that this press
        // caused.
        HeadlessUser::Get().ClearRecord();
        std::string refusal;
        ASSERT_TRUE(ScriptedDialogUser::PerformStepIn(palette, window, press, &refusal)) << refusal;
        std::string keys;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kModifierKey))
            keys += event.fAction + "=" + std::to_string(event.fAnswer) + " ";
        // Only the first 17 characters count, which is the length of "shift=1 option=1 " with its
        // last space. Keys read later in the update may follow without failing the test.
        EXPECT_EQ(keys.substr(0, 17), "shift=1 option=1 ") << keys << ": choice 2, press " << round;
    }
    // The keys are state of the shared headless user and would otherwise stay held for whatever
    // runs next.
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kNone);
}

TEST_F(TBUIComputedFieldPanelTest, ThePaletteIsKeptBetween207And700WideAnd165High)
{
    InterfacePtr<IControlView> view(fPalette, IID_ICONTROLVIEW);
    // The width is held to its limits, so 150 becomes 207, 900 becomes 700 and 300 stays. The
    // height asked for is 400 each time and comes back as 165.
    for (const auto& [asked, width] : {std::pair{150.0, 207.0}, {900.0, 700.0}, {300.0, 300.0}}) {
        const PMPoint constrained = view->ConstrainDimensions(PMPoint(asked, 400));
        EXPECT_EQ(constrained.X(), PMReal(width)) << asked;
        EXPECT_EQ(constrained.Y(), PMReal(165)) << asked;
    }
}

}  // namespace
