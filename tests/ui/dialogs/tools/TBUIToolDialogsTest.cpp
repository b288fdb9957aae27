// The HTTP settings data, the page-level formatting dialog over selected frames, the file
// spider dialog's checks and runs, the key finder, the special character button and the
// customer import dialog.

#include "ToolDialogsFixture.h"

#include "ITBPageLevelFormattingData.h"
#include "ITBPreferenceManager.h"
#include "ITBUIHTTPAuthenticationDialogData.h"
#include "base/FileUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "ui/IEventHandler.h"
#include "ui/WidgetBuilder.h"

namespace tool_dialogs_test {

using cleansing_test::OpenDialog;

// ---- HTTP settings data.

TEST_F(ToolDialogsTest, HTTPSettingsKeepEachLoginWholeBothWays)
{
    // The data object is created without a dialog, so only the splitting and joining of logins is
    // tested.
    InterfacePtr<ITBUIHTTPAuthenticationDialogData> data(static_cast<ITBUIHTTPAuthenticationDialogData*>(
        CreateObject(kTBUIHTTPAuthenticationDialogBoss, IID_ITBUIHTTPAUTHENTICATIONDIALOGDATA)));
    ASSERT_TRUE(data);
    struct Case {
        const char* fLogin;
        const char* fUser;
        const char* fPassword;
    };
    // The login splits at its first colon: "ann:se:cr:et" gives user ann and password se:cr:et.
    // Without a colon the whole text is the user.
    for (const Case& c : {Case{"ann:se:cr:et", "ann", "se:cr:et"}, Case{"", "", ""}, Case{"ann:", "ann", ""},
                          Case{":pw", "", "pw"}, Case{"ann", "ann", ""}}) {
        TBURLConnectionSettings settings;
        settings.fUseHTTPAuthentication = kTrue;
        settings.fHTTPUserNamePassword = PMString(c.fLogin);
        settings.fUseProxy = kTrue;
        // The blanks at both ends have to survive the round trip, as the address is kept exactly
        // as given.
        settings.fProxyServer = PMString(" proxy.example:8080 ");
        settings.fProxyUserNamePassword = PMString(c.fLogin);
        data->SetFromConnectionSettings(settings);
        PMString user;
        PMString password;
        EXPECT_EQ(data->GetAuthentication(user, password), kTrue);
        EXPECT_EQ(user.GetUTF8String(), c.fUser) << c.fLogin;
        EXPECT_EQ(password.GetUTF8String(), c.fPassword) << c.fLogin;
        PMString address;
        // Fills the same user and password variables again, so the password checked below is the
        // proxy's.
        EXPECT_EQ(data->GetProxy(address, user, password), kTrue);
        EXPECT_EQ(address.GetUTF8String(), " proxy.example:8080 ");
        EXPECT_EQ(password.GetUTF8String(), c.fPassword) << c.fLogin;
        const TBURLConnectionSettings back = data->GetConnectionSettings();
        // A login without a password comes back with its colon, as it is joined.
        const std::string joined = std::string(c.fLogin) == "ann" ? "ann:" : c.fLogin;
        // An empty login comes back empty, not as a lone colon, while ":pw" keeps its colon
        // although it has no user.
        EXPECT_EQ(back.fHTTPUserNamePassword.GetUTF8String(), joined);
        EXPECT_EQ(back.fProxyUserNamePassword.GetUTF8String(), joined);
        EXPECT_EQ(back.fProxyServer.GetUTF8String(), " proxy.example:8080 ");
    }
    // Switching authentication off does not drop the login: the user is still returned, joined
    // with its colon.
    data->SetAuthentication(kFalse, PMString("user"), PMString());
    EXPECT_EQ(data->GetConnectionSettings().fHTTPUserNamePassword.GetUTF8String(), "user:");
    EXPECT_EQ(data->GetConnectionSettings().fUseHTTPAuthentication, kFalse);
}

// ---- Page-level formatting.

class TBUIPageLevelFormattingDialogTest : public ToolDialogsTest {
protected:
    // The two pages start with equal first lists and different second ones, TB-300 and TB-400,
    // which gives the dialog one list to show and one to call mixed.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ToolDialogsTest::SetUp());
        DocumentBuilder builder;
        // A frame goes by the lists of its page: one frame on each of two pages.
        fDocument = builder.Pages(2)
                        .TextFrame(0, PMRect(36, 36, 300, 200), "a")
                        .TextFrame(1, PMRect(36, 300, 300, 500), "b")
                        .TextFrame(0, PMRect(-400, 36, -200, 200), "on the pasteboard")
                        .Build();
        // Frames are numbered in the order they were added. The third lies left of its page, from
        // -400 to -200, and is given no lists.
        fFrames = {builder.GetFrame(0), builder.GetFrame(1), builder.GetFrame(2)};
        Set(fFrames[0], "TB-100,TB-200", "TB-300");
        Set(fFrames[1], "TB-100,TB-200", "TB-400");
    }
    // Sets the lists through the command: its data interface is filled first, then the frame is
    // passed as the item, although the lists end up on the frame's page.
    static void Set(const UIDRef& frame, const char* twoDecimals, const char* wholeNumbers)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetPageLevelFormattingCmdBoss));
        InterfacePtr<ITBPageLevelFormattingData> data(command, IID_ITBPAGELEVELFORMATTINGDATA);
        ASSERT_TRUE(data);
        data->SetTwoDecimalOverrides(PMString(twoDecimals));
        data->SetWholeNumberOverrides(PMString(wholeNumbers));
        command->SetItemList(UIDList(frame));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // The lists of the frame's page.
    static std::string Lists(const UIDRef& frame)
    {
        // Goes from the frame through its hierarchy to the owning page and reads the lists there.
        // A frame without a page ends at a null interface and gives "(none)".
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        const UID page = hierarchy ? Utils<ILayoutUtils>()->GetOwnerPageUID(hierarchy) : kInvalidUID;
        InterfacePtr<ITBPageLevelFormattingData> data(frame.GetDataBase(), page, IID_ITBPAGELEVELFORMATTINGDATA);
        return data ? data->GetTwoDecimalOverrides().GetUTF8String() + "|" +
                          data->GetWholeNumberOverrides().GetUTF8String()
                    : "(none)";
    }
    std::vector<UIDRef> fFrames;
};

TEST_F(TBUIPageLevelFormattingDialogTest, EqualListsShowDifferingOnesAreMixedAndMixedIsLeftAsEachItemHasIt)
{
    UIDList both(fFrames[0]);
    both.Append(fFrames[1]);
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(both));
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    // The dialog is handed an empty reference, so the frames it works on can come only from the
    // selection made above.
    RunDialog(kTBUIPageLevelFormattingDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
        EXPECT_EQ(Text(dialog, 0xe5456), "TB-100,TB-200");
        EXPECT_EQ(Text(dialog, 0xe5457), "mixed");
        // The second box is left showing "mixed". Taking that word as a list would write it onto
        // both pages.
        EXPECT_EQ(PressOK(dialog, {{0xe5456, "TB-500"}}), 0u);
    });
    EXPECT_EQ(Lists(fFrames[0]), "TB-500|TB-300") << "each frame keeps its own second list";
    EXPECT_EQ(Lists(fFrames[1]), "TB-500|TB-400");
    // Two pages change but only one step is added, so a single undo has to restore both.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);
    CmdUtils::Undo(fDocument.GetDataBase());
    EXPECT_EQ(Lists(fFrames[0]), "TB-100,TB-200|TB-300");
    EXPECT_EQ(Lists(fFrames[1]), "TB-100,TB-200|TB-400");

    // Starts from the restored lists. Here the second box is typed over and the first left alone,
    // so TB-600 replaces both TB-300 and TB-400.
    RunDialog(kTBUIPageLevelFormattingDialogRsrcID, UIDRef(),
              [&](OpenDialog& dialog) { EXPECT_EQ(PressOK(dialog, {{0xe5457, "TB-600"}}), 0u); });
    EXPECT_EQ(Lists(fFrames[0]), "TB-100,TB-200|TB-600") << "a typed list goes onto every frame";
    EXPECT_EQ(Lists(fFrames[1]), "TB-100,TB-200|TB-600");
}

// An item on the pasteboard has no page and no lists: it is passed over, first or not, and
// the items after it still get theirs.
TEST_F(TBUIPageLevelFormattingDialogTest, AnItemWithoutAPageIsPassedOver)
{
    const UIDRef loose = fFrames[2];
    ASSERT_EQ(Lists(loose), "(none)") << "on the pasteboard";
    // The item without a page goes first, where a dialog that took its starting texts from the
    // first item would show the wrong lists.
    UIDList selected(loose);
    selected.Append(fFrames[0]);
    selected.Append(fFrames[1]);
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(selected));
    RunDialog(kTBUIPageLevelFormattingDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
        EXPECT_EQ(Text(dialog, 0xe5456), "TB-100,TB-200") << "not mixed by the item without lists";
        EXPECT_EQ(Text(dialog, 0xe5457), "mixed");
        EXPECT_EQ(PressOK(dialog, {{0xe5456, "TB-500"}}), 0u);
    });
    EXPECT_EQ(Lists(fFrames[0]), "TB-500|TB-300");
    EXPECT_EQ(Lists(fFrames[1]), "TB-500|TB-400") << "the items after the one without a page get theirs";
}

TEST_F(TBUIPageLevelFormattingDialogTest, WithNothingSelectedBothListsAreEmpty)
{
    Utils<ISelectionUtils>()->DeselectAll();
    RunDialog(kTBUIPageLevelFormattingDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
        // Typed and then cancelled, so the empty box in the next dialog also shows that cancelled
        // text is not kept.
        dialog.fUtils->SetTextUTF8(WidgetID(0xe5456), "typed", kTrue);
        ASSERT_EQ(ScriptedDialogUser::PerformStep(dialog.fDialog, StepOf(DialogStep::Kind::kCancel)), kTrue);
    });
    // The function presses nothing, and RunDialog then closes the dialog with OK, which is what
    // the check after it relies on.
    RunDialog(kTBUIPageLevelFormattingDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
        EXPECT_EQ(Text(dialog, 0xe5456), "");
        EXPECT_EQ(Text(dialog, 0xe5457), "");
    });
    EXPECT_EQ(Lists(fFrames[0]), "TB-100,TB-200|TB-300") << "OK over no items changes no frame";
}

// ---- File spider.

class TBUIFileSpiderDialogTest : public ToolDialogsTest {
protected:
    // Called by each test and not from a SetUp; its three pages set the limit for the page ranges
    // below.
    void MakeDocument()
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(3).TextFrame(0, PMRect(36, 36, 300, 200), "a").Build();
    }
    // Stores the variant in the session's preferences, so it has to be set before the dialog that
    // should follow it is opened.
    static void SetVariant(const char* variant)
    {
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        ASSERT_TRUE(settings);
        settings->SetKeyValue(PMString("CustomerVariant"), PMString(variant), PMString("Tabrova"), kFalse);
    }
    // The dialog's checks of a folder and a page range: the focus of the refusal, or 0.
    uint32 Check(const char* folder, const char* first, const char* last)
    {
        uint32 focus = 0;
        RunDialog(kTBUIFileSpiderDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
            // Cancels the progress as soon as it starts, so an accepted check begins its scan but
            // places no pictures.
            HeadlessUser::Get().QueueProgressCancel(0);
            focus = PressOK(dialog, {{0x8ccc6, folder}, {0x8ccc9, first}, {0x8ccca, last}});
            // Only a refused dialog is still open here; an accepted OK has already closed it.
            if (focus) dialog.Click(kCancelButtonWidgetID);
        });
        return focus;
    }
    std::string Folder() const { return FileUtils::SysFileToPMString(IDFile(fSandbox)).GetUTF8String(); }
    // Counts the recorded progress events that mention the folder scan, so the record must be
    // cleared before a run that is to be counted alone.
    static size_t Scans()
    {
        size_t scans = 0;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kProgress))
            if (event.ToString().find("Scanning folders") != std::string::npos) ++scans;
        return scans;
    }
};

TEST_F(TBUIFileSpiderDialogTest, TheFolderAndThePageRangeAreCheckedWithTheirFocus)
{
    MakeDocument();
    RunDialog(kTBUIFileSpiderDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
        // Filled in from the document, which has three pages.
        EXPECT_EQ(Text(dialog, 0x8ccca), "3") << "the last page starts as the page count";
        EXPECT_EQ(Text(dialog, 0x8ccc6), "");
        dialog.Click(kCancelButtonWidgetID);
    });
    // The page range is valid here, so the refusal can come only from the empty folder.
    EXPECT_EQ(Check("", "1", "3"), 0x8ccc6u);
    EXPECT_EQ(Alerts().back(), "Choose the folder to import pictures from.");
    const std::string folder = Folder();
    struct Case {
        const char* fFirst;
        const char* fLast;
        uint32 fFocus;
    };
    // A first page after the last, below 1 or past page 3 is refused at the first box; 1-4 is
    // refused at the last box. 2.9-2 passes because 2.9 is cut to 2; rounded to 3 it would be a
    // reversed range.
    for (const Case& c : {Case{"3", "2", 0x8ccc9}, Case{"0", "2", 0x8ccc9}, Case{"4", "4", 0x8ccc9},
                          Case{"1", "4", 0x8ccca}, Case{"2.9", "2", 0}, Case{"1", "3", 0}}) {
        HeadlessUser::Get().ClearRecord();
        EXPECT_EQ(Check(folder.c_str(), c.fFirst, c.fLast), c.fFocus) << c.fFirst << "-" << c.fLast;
        if (c.fFocus) {
            // Every refused range gives the same alert, so only the focus tells which box is
            // wrong.
            EXPECT_EQ(Alerts(), std::vector<std::string>{"The page range is not one of the document's pages."});
        }
    }
    // Even 1-1 is refused once the document is closed, and at the first box.
    DocumentManager::Get().CloseDocument(fDocument);
    EXPECT_EQ(Check(folder.c_str(), "1", "1"), 0x8ccc9u) << "without a document no page is in range";
}

TEST_F(TBUIFileSpiderDialogTest, TheGeneralModeScansTheCustomerModeLeavesItToTheCustomerImport)
{
    MakeDocument();
    const std::string folder = Folder();
    EXPECT_EQ(Check(folder.c_str(), "1", "3"), 0u);
    EXPECT_EQ(Scans(), 1u) << "the folder scanned (and the scan cancelled: nothing placed)";

    SetVariant("Wexmoor");
    // Drops the scan counted above, so that the 0 below speaks for the customer mode alone.
    HeadlessUser::Get().ClearRecord();
    RunDialog(kTBUIFileSpiderDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(WidgetID(0x8cccb))) << "partial names are the general mode's";
        // The last page is not typed, so it keeps the 3 it was filled with.
        EXPECT_EQ(PressOK(dialog, {{0x8ccc6, folder}, {0x8ccc9, "1"}}), 0u);
    });
    EXPECT_EQ(Scans(), 0u) << "the customer import scans its own way";
}

TEST_F(TBUIFileSpiderDialogTest, TheChooseButtonFillsTheFolderAndCancelKeepsIt)
{
    MakeDocument();
    RunDialog(kTBUIFileSpiderDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
        // The answer is queued before the click, because the chooser opens while the click is
        // being handled.
        HeadlessUser::Get().QueueChooserAnswer(PMString(Folder()));
        dialog.Click(WidgetID(0x8ccc7));
        EXPECT_EQ(Text(dialog, 0x8ccc6), Folder());
        // The second request is cancelled, and the box has to keep the folder from the first.
        HeadlessUser::Get().QueueChooserCancel();
        dialog.Click(WidgetID(0x8ccc7));
        EXPECT_EQ(Text(dialog, 0x8ccc6), Folder());
        dialog.Click(kCancelButtonWidgetID);
    });
}

// ---- Key finder.

TEST_F(ToolDialogsTest, TheKeyFinderMarksKeysUpWithTheTextsAroundThemInOneStep)
{
    ASSERT_TRUE(OpenCatalogue());
    DocumentBuilder builder;
    fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "TB-200 and TB-100.").Build();
    fStory = builder.GetStory(0);
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    // Both runs use the same settings: the Name field and a literal ": " before each key, nothing
    // after it.
    const auto run = [&] {
        RunDialog(kTBUIKeyFinderDialogRsrcID, fProject,
                  [&](OpenDialog& dialog) { EXPECT_EQ(PressOK(dialog, {{0xe542f, "[Name]: "}, {0xe5430, ""}}), 0u); });
    };
    run();
    const std::vector<std::string> found = Links();
    // Counted by name, so the check does not depend on the order of the links.
    EXPECT_EQ(std::count(found.begin(), found.end(), "TB-200/SKU"), 1) << "the key marked up";
    EXPECT_EQ(std::count(found.begin(), found.end(), "TB-200/Name"), 1) << "its name placed before it";
    // Two keys with two links each, SKU and Name.
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(StoryText(), "Linen Cushion: TB-200 and Oak Desk Lamp: TB-100.");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);
    // The same search over its own result: marking the keys again would add links and repeat the
    // names in the text.
    run();
    EXPECT_EQ(Links(), found) << "tagged keys are left alone";
    // Two undos for two runs; together they have to restore the plain text with no links.
    CmdUtils::Undo(fDocument.GetDataBase());
    CmdUtils::Undo(fDocument.GetDataBase());
    EXPECT_TRUE(Links().empty()) << "one undo takes a run back";
    EXPECT_EQ(StoryText(), "TB-200 and TB-100.");
}

// ---- Special character button and the customer import.

TEST_F(ToolDialogsTest, TheSpecialCharacterButtonPopsItsMenuForItsOwnBox)
{
    // The first button targets the edit box 0x7001; the second targets 0x7999, an ID none of the
    // panel's children has.
    ViewWidget panel{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0x7000), .fFrame = {0, 0, 300, 100}};
    panel.fChildren = {{.fClass = kEditBoxWidgetBoss, .fID = WidgetID(0x7001), .fFrame = {10, 10, 200, 30}},
                       {.fClass = kTBUIInsertSpecialCharButtonBoss,
                        .fID = WidgetID(0x7002),
                        .fFrame = {210, 10, 230, 30},
                        .fTargetWidget = WidgetID(0x7001)},
                       {.fClass = kTBUIInsertSpecialCharButtonBoss,
                        .fID = WidgetID(0x7003),
                        .fFrame = {240, 10, 260, 30},
                        .fTargetWidget = WidgetID(0x7999)}};
    InterfacePtr<IControlView> root(WidgetBuilder::BuildTree(panel, kTBUIPluginID, RsrcID(0)));
    ASSERT_TRUE(root);
    InterfacePtr<IPanelControlData> children(root, IID_IPANELCONTROLDATA);
    const auto press = [&](uint32 button) {
        // Cleared on each press, so the menu record read afterwards belongs to that press alone.
        HeadlessUser::Get().ClearRecord();
        InterfacePtr<IEventHandler> handler(children->FindWidget(WidgetID(button)), IID_IEVENTHANDLER);
        // The point lies in the first button's frame but serves for both: the event goes straight
        // to the handler of the button looked up by ID.
        HostEvent down = HostEvent::Mouse(IEvent::kLButtonDn, PMPoint(220, 20), 0, 1);
        return handler ? handler->LButtonDn(&down) : kFalse;
    };
    EXPECT_EQ(press(0x7002), kTrue);
    const std::vector<UserEvent> menus = HeadlessUser::Get().GetRecord(UserEventKind::kMenu);
    ASSERT_FALSE(menus.empty());
    EXPECT_NE(menus.front().ToString().find("0x53500kSpecialCharContextMenuPath"), std::string::npos)
        << menus.front().ToString();
    // The button reports the click as not handled, and the empty menu record confirms that no menu
    // was shown.
    EXPECT_EQ(press(0x7003), kFalse) << "a box the panel does not hold: nothing";
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kMenu).empty());
}

TEST_F(ToolDialogsTest, TheCustomerImportDialogOnlyCollectsItsTwoFolders)
{
    const PMString text = FileUtils::SysFileToPMString(IDFile(fSandbox / "text"));
    const PMString images = FileUtils::SysFileToPMString(IDFile(fSandbox / "images"));
    // The folders are created before the chooser is answered with their paths.
    std::filesystem::create_directories(fSandbox / "text");
    std::filesystem::create_directories(fSandbox / "images");
    // Keeps the ID of the button that closed the dialog. The function presses neither OK nor
    // Cancel itself, so the ID checked at the end comes from RunDialog.
    const WidgetID closed = RunDialog(kTBUIHollencrestImportDialogRsrcID, UIDRef(), [&](OpenDialog& dialog) {
        HeadlessUser::Get().QueueChooserAnswer(text);
        dialog.Click(WidgetID(0xe5407));
        HeadlessUser::Get().QueueChooserAnswer(images);
        dialog.Click(WidgetID(0xe5409));
        EXPECT_EQ(Text(dialog, 0xe5406), text.GetUTF8String());
        EXPECT_EQ(Text(dialog, 0xe540a), images.GetUTF8String());
        HeadlessUser::Get().QueueChooserCancel();
        dialog.Click(WidgetID(0xe5409));
        EXPECT_EQ(Text(dialog, 0xe540a), images.GetUTF8String()) << "Cancel keeps the folder";
        const std::vector<UserEvent> asked = HeadlessUser::Get().GetRecord(UserEventKind::kChooser);
        // The cancelled request counts as well, which makes three. The order of the records ties
        // each title to the button that asked for it.
        ASSERT_EQ(asked.size(), 3u);
        EXPECT_NE(asked[0].ToString().find("Text Search Folder"), std::string::npos) << asked[0].ToString();
        EXPECT_NE(asked[1].ToString().find("Image Search Folder"), std::string::npos) << asked[1].ToString();
    });
    EXPECT_EQ(closed, kOKButtonWidgetID);
    // Closing with OK raises no alert: the dialog reports nothing about the folders it has taken.
    EXPECT_TRUE(Alerts().empty());
}

}  // namespace tool_dialogs_test
