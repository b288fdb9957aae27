// The field options dialog's picture, advanced, database, notes and JSON tabs, opened through
// the dialog service on a File data source and worked by the scripted user: what each tab
// shows of a field definition, how it reacts, and what OK stores.

#include "FileSource.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBImageURLCaching.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "LocalHTTPServer.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUITableRenderer.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBDatabaseOptions.h"
#include "TBID.h"
#include "TBPictureOptions.h"
#include "TBUIAppearancePanel.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IViewPort.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWidgetParent.h"
#include "user/HeadlessUser.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the field options dialog from outside and checks both what its widgets show and what ends
// up in the field definition. Most tests follow one path: put values on a field of a small data
// source, open the dialog through the fixture with a callback that acts on one tab, close it with
// OK or Cancel, then read the definition or the project's fields file back. Widgets are addressed
// by their numeric IDs. The scripted user is a shared object: answers have to be queued before the
// dialog opens, and its record of alerts, choosers and external openings is read afterwards. A
// dialog closed with OK returns kSuccess and one cancelled returns kFailure, so the expected
// return value shows which way it ended.
constexpr int32 kUIFieldOptionsTabsFieldOptions = 292;

// Holds one open project and its field definition list. The two belong together: a test that
// closes or replaces the project must release fDefinitions first and query it again from the new
// fProject, because Field, SetPicture and Show go through these members.
class TBUIFieldOptionsTabsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function. Without this
        // wrapper the code below would go on with an environment that was not set up.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Six fields and two records. The order in the header line matters to the tests:
        // definitions come as Code, Name, Price, Image, Width, Height, while the dialog's field
        // lists are sorted, so Width is the fifth field here but has index 5, the last, in a list.
        fProject = MakeFileSource(fSandbox, "Catalogue",
                                  "Code,Name,Price,Image,Width,Height\n1,Oak Desk Lamp,49.90,lamp.jpg,10,20\n"
                                  "2,Pine Shelf,24.50,shelf.jpg,30,40\n");
        ASSERT_TRUE(fProject.GetDataBase());
        fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fDefinitions);
        // Comes last so that whatever was recorded while the source was being made does not count
        // in tests that expect an exact number of alerts or choosers.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // Releases the list before the base class takes the environment down, so the fixture holds
        // no interface on the project by then.
        fDefinitions.reset();
        UIHostTest::TearDown();
    }

    // Looks the field up anew on each call, so it follows fDefinitions when a test switches to
    // another project. The result is not checked here, and callers use it directly, so the name
    // has to be one of the source's fields.
    ITBFieldDefinition* Field(const char* name) const { return fDefinitions->GetByName(PMString(name)); }

    // The dialog on `name` with `tab` shown (its observer attached), `work` run on that tab;
    // then OK, or Cancel.
    ErrorCode Show(const char* name, const WidgetID& tab, const std::function<void(ITBUIUtils*, IPMUnknown*)>& work,
                   bool cancel = false)
    {
        // The callback is queued under the dialog's number before the dialog is opened, since
        // ShowFieldOptionsDialog does not return until the dialog is closed. The captures are by
        // value, so the callback does not depend on the parameters of this call.
        HeadlessUser::Get().QueueDialogCallback(kUIFieldOptionsTabsFieldOptions, [tab, work, cancel](IPMUnknown* panel) {
            InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
            ASSERT_TRUE(switcher);
            // Work runs only after the switch, because it is given the utilities of the panel for
            // this tab. The assertions here leave the callback alone, not Show: after a failed one
            // neither work nor the Cancel below is reached.
            ASSERT_TRUE(switcher->SwitchDialogPanelByID(tab));
            InterfacePtr<ITBUIUtils> utils(switcher->GetDialogPanel(tab), IID_ITBUIUTILS);
            ASSERT_TRUE(utils);
            work(utils, panel);
            InterfacePtr<IDialog> dialog(Dialog(panel));
            // Cancelling inside the callback closes the dialog before the scripted user gets to
            // confirm it. Without this call the dialog ends with OK, which is what makes Show
            // return kSuccess.
            if (cancel && dialog) dialog->CancelDialog();
        });
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        return Utils<ITBUIDialogs>()->ShowFieldOptionsDialog(project, fDefinitions, Field(name), {}, 0, 0);
    }

    static IDialog* Dialog(IPMUnknown* panel)
    {
        // The dialog is found by walking up from the panel. QueryParentFor hands over a counted
        // reference, so callers must put the result in an InterfacePtr, which releases it; a panel
        // without a widget parent gives null.
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
    }

    static WidgetID Shown(IPMUnknown* panel)
    {
        // Reports the tab in front, used to see that a refused OK brought the offending tab
        // forward. The switcher is used unchecked, so the panel passed in must be the one the
        // dialog callback received.
        return InterfacePtr<ISelectableDialogSwitcher>(panel, IID_ISELECTABLEDIALOGSWITCHER)->GetCurrentPanelWidgetID();
    }

    std::string FieldsFile() const
    {
        // Reads the project's stored fields file from disk, not the definitions in memory, so it
        // shows what was really saved. The project name is fixed: the result is meaningful only
        // for the Catalogue source made in SetUp. A file that cannot be opened gives an empty
        // string.
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eFieldsFile, nullptr, &file);
        std::ifstream in(file.GetPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void SetPicture(const char* name, const std::function<void(TBPictureOptions&)>& change)
    {
        // Changes a copy and stores it back whole, so options that the change function leaves
        // alone keep their values.
        TBPictureOptions options(Field(name)->GetPictureOptions());
        change(options);
        Field(name)->SetPictureOptions(options);
    }

    UIDRef fProject;
    InterfacePtr<ITBFieldDefinitionList> fDefinitions;
};

void Press(ITBUIUtils* tab, uint32 id)
{
    // A press is a Select followed by a Deselect, both with notification, which leaves the button
    // up and ready to be pressed again. An ID that is not on the tab gives a null widget, then a
    // null button, and fails with the ID in hexadecimal. The assertion ends only this function,
    // not the calling test.
    InterfacePtr<IControlView> widget(tab->QueryWidget(WidgetID(id)));
    InterfacePtr<IBooleanControlData> button(widget, IID_IBOOLEANCONTROLDATA);
    ASSERT_TRUE(button) << std::hex << id;
    button->Select(kTrue, kTrue);
    button->Deselect(kTrue, kTrue);
}

std::string Text(ITBUIUtils* tab, uint32 id)
{
    return tab->GetText(WidgetID(id)).GetUTF8String();
}

// Picture tab.

TEST_F(TBUIFieldOptionsTabsTest, DefaultPictureOptionsShowFolderProportionalCentreAndGoBackUnchanged)
{
    // A copy, not a reference, so the comparison after OK is against the values from before the
    // dialog.
    const TBPictureOptions before(Field("Image")->GetPictureOptions());
    const std::string saved = FieldsFile();
    ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) {
                       EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0xe5428)), 0);
                       EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0x8cc90)), 1);
                       // The percentage is shown even though proportional scaling does not use it;
                       // the field is merely disabled. Only entry 4, fixed, makes it editable.
                       EXPECT_EQ(Text(tab, 0x8ccaf), "100");
                       EXPECT_TRUE(tab->IsWidgetVisible(WidgetID(0x8ccaf)));
                       EXPECT_FALSE(tab->IsWidgetEnabled(WidgetID(0x8ccaf)));
                       EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0x8cc91)), 5);
                       EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0xe54a0)), 0);
                       EXPECT_TRUE(tab->IsChecked(WidgetID(0x146c6a)));
                       // Each of the first four boxes governs one of the field lists checked
                       // below. With the boxes off, the lists must be disabled, though they still
                       // show a name.
                       for (uint32 box : {0xe5440u, 0xe5442u, 0xe5444u, 0x146cfbu, 0xe5446u, 0xe5464u})
                           EXPECT_FALSE(tab->IsChecked(WidgetID(box))) << std::hex << box;
                       for (uint32 list : {0xe5441u, 0xe5443u, 0xe5445u, 0x146cfcu})
                           EXPECT_FALSE(tab->IsWidgetEnabled(WidgetID(list))) << std::hex << list;
                       // Folder location: the choosers shown, the URL widgets hidden.
                       EXPECT_TRUE(tab->IsWidgetVisible(WidgetID(0x8cc4c)));
                       EXPECT_FALSE(tab->IsWidgetVisible(WidgetID(0x146cc2)));
                       // Empty scale fields show the first name in sorted order.
                       EXPECT_EQ(tab->GetSelectedString(WidgetID(0xe5447)).GetUTF8String(), "Code");
                   }),
              kSuccess);
    // Compares the file's text, so an OK without changes must not even reorder or add anything in
    // it.
    EXPECT_EQ(FieldsFile(), saved) << "an untouched OK";
    const TBPictureOptions& after = Field("Image")->GetPictureOptions();
    EXPECT_EQ(after.GetImageScale(), before.GetImageScale());
    EXPECT_EQ(after.GetImageAlign(), before.GetImageAlign());
    EXPECT_EQ(after.GetLocationType(), before.GetLocationType());
    EXPECT_EQ(after.GetClipping(), before.GetClipping());
    EXPECT_TRUE(after.GetScaleField().IsEmpty());
    EXPECT_TRUE(after.GetImageXOffset().IsEmpty());
    EXPECT_TRUE(after.GetContentColorField().IsEmpty());

    // Scaling by fields takes the names shown.
    ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) {
                       // Entry 5 is scaling by fields. The first scale list is left untouched, the
                       // second is set to index 5. Sorted, the names are Code, Height, Image,
                       // Name, Price, Width, so the result must be Code, taken from the default
                       // display, and Width. Only with this scaling chosen do the displayed names
                       // become stored values.
                       tab->SelectIndex(WidgetID(0x8cc90), 5, kTrue, kTrue);
                       tab->SelectIndex(WidgetID(0x146cfa), 5, kTrue, kTrue);
                   }),
              kSuccess);
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetScaleField(), PMString("Code"));
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetScaleVField(), PMString("Width"));
}

TEST_F(TBUIFieldOptionsTabsTest, StoredPictureValuesShowAtTheirEntriesAndGoBackAsStored)
{
    // The lists are not in the order of the stored values, so each row gives four values, the
    // entries where they must show, and the alignment expected after OK. For example scale 3 shows
    // at entry 4 and scale 4 at entry 3; location 2 shows at 3, 3 at 4 and 4 at 2; clipping 0 and
    // 1 change places. Alignment 9 is entry 0, while 1 and 10 sit at their own index.
    const struct {
        int32 scale, align, location, clipping;
        int32 scaleEntry, alignEntry, locationEntry, clippingEntry;
        int32 storedAlign;
    } cases[] = {
        {3, 1, 4, 1, 4, 1, 2, 0, 1},  // fixed at 4, urllive at 2, clipping none first
        {4, 10, 2, 0, 3, 10, 3, 1, 10},
        {7, 11, 3, 3, 7, 5, 4, 3, 0},  // an alignment outside the list shows and stores centre
        {6, 9, 1, 2, 6, 0, 1, 2, 9},
    };
    for (const auto& c : cases) {
        SetPicture("Image", [&](TBPictureOptions& o) {
            o.SetImageScale(c.scale);
            o.SetImageAlign(c.align);
            o.SetLocationType(c.location);
            o.SetClipping(c.clipping);
        });
        // Nothing is touched in the dialog, so any difference afterwards comes from translating
        // value to entry and back. Treating an entry index as a stored value would turn scale 3
        // into 4 in the first row.
        ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID,
                       [&](ITBUIUtils* tab, IPMUnknown*) {
                           EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0x8cc90)), c.scaleEntry) << c.scale;
                           EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0x8cc91)), c.alignEntry) << c.align;
                           EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0xe5428)), c.locationEntry) << c.location;
                           EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0xe54a0)), c.clippingEntry) << c.clipping;
                       }),
                  kSuccess);
        const TBPictureOptions& after = Field("Image")->GetPictureOptions();
        EXPECT_EQ(after.GetImageScale(), c.scale);
        // Compared with its own column because alignment is the one value that may change: 11 has
        // no entry, shows as entry 5 and comes back as 0. The other three must return exactly as
        // they were set.
        EXPECT_EQ(after.GetImageAlign(), c.storedAlign);
        EXPECT_EQ(after.GetLocationType(), c.location);
        EXPECT_EQ(after.GetClipping(), c.clipping);
    }
}

TEST_F(TBUIFieldOptionsTabsTest, AFieldNameNoFieldHasIsKeptAndAnOffsetTurnedOffStoresNothing)
{
    // Gone is not a field of this source, Width and Price are. Setting both offsets also puts the
    // tab in the state where the alignment list is disabled.
    SetPicture("Image", [](TBPictureOptions& o) {
        o.SetImageXOffset(PMString("Gone"));
        o.SetImageYOffset(PMString("Width"));
        o.SetContentColorField(PMString("Price"));
    });
    std::vector<std::string> listed;
    ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID,
                   [&](ITBUIUtils* tab, IPMUnknown*) {
                       // Collects the whole list rather than just the selection, so the place of
                       // the unknown name is checked as well: the six fields sorted, a separator,
                       // then the name no field has. The vector is read after the dialog has
                       // closed.
                       for (int32 i = 0; i < tab->GetListLength(WidgetID(0xe5441)); ++i)
                           listed.push_back(tab->GetListString(WidgetID(0xe5441), i).GetUTF8String());
                       EXPECT_EQ(tab->GetSelectedString(WidgetID(0xe5441)).GetUTF8String(), "Gone");
                       EXPECT_TRUE(tab->IsChecked(WidgetID(0xe5440)));
                       EXPECT_TRUE(tab->IsWidgetEnabled(WidgetID(0xe5441)));
                       // Both offsets from fields: the alignment is theirs.
                       EXPECT_FALSE(tab->IsWidgetEnabled(WidgetID(0x8cc91)));
                       // The content colour list's own two entries come first.
                       EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0xe54ab)), 2 + 4);
                   }),
              kSuccess);
    EXPECT_EQ(listed, (std::vector<std::string>{"Code", "Height", "Image", "Name", "Price", "Width", "-", "Gone"}));
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetImageXOffset(), PMString("Gone"));
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetContentColorField(), PMString("Price"));

    ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) {
                       // Turning the box off only disables the list, whose selection is still
                       // there. OK must go by the box and store an empty name, while the Y offset,
                       // whose box stays on, keeps Width.
                       tab->SetChecked(WidgetID(0xe5440), kFalse, kTrue);
                       EXPECT_FALSE(tab->IsWidgetEnabled(WidgetID(0xe5441)));
                       EXPECT_TRUE(tab->IsWidgetEnabled(WidgetID(0x8cc91))) << "one offset left";
                       // Entry 0 stands for no field, so the stored name must become empty instead
                       // of the entry's own text.
                       tab->SelectIndex(WidgetID(0xe54ab), 0, kTrue, kTrue);
                   }),
              kSuccess);
    EXPECT_TRUE(Field("Image")->GetPictureOptions().GetImageXOffset().IsEmpty());
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetImageYOffset(), PMString("Width"));
    EXPECT_TRUE(Field("Image")->GetPictureOptions().GetContentColorField().IsEmpty());
}

TEST_F(TBUIFieldOptionsTabsTest, TheLocationScalingAndInlineChoicesLayTheTabOut)
{
    // One dialog goes through the choices in sequence, each step starting from the state the
    // previous one left. It ends with Cancel, hence kFailure, so nothing of this is stored.
    ASSERT_EQ(Show(
                  "Image", kTBUIPicturePanelWidgetID,
                  [](ITBUIUtils* tab, IPMUnknown*) {
                      // The utilities return the platform's kBool16-style values; comparing with 0
                      // makes them plain bools that can be combined in one expectation.
                      auto visible = [tab](uint32 id) { return tab->IsWidgetVisible(WidgetID(id)) != 0; };
                      auto enabled = [tab](uint32 id) { return tab->IsWidgetEnabled(WidgetID(id)) != 0; };
                      tab->SelectIndex(WidgetID(0xe5428), 1, kTrue, kTrue);  // url
                      EXPECT_TRUE(visible(0xe5429) && visible(0xe5464) && visible(0x146cc2));
                      EXPECT_FALSE(visible(0x8cc4c) || visible(0x8cc7f));
                      EXPECT_FALSE(enabled(0x8cc98) || enabled(0xe542a));
                      tab->SelectIndex(WidgetID(0xe5428), 3, kTrue, kTrue);  // custom
                      EXPECT_FALSE(visible(0x146c2e));
                      tab->SelectIndex(WidgetID(0xe5428), 0, kTrue, kTrue);  // folder
                      // Going back to folder must undo what url and custom hid or disabled, not
                      // just show the folder widgets in a fresh dialog. That is why the sequence
                      // returns to entry 0 after visiting 1 and 3.
                      EXPECT_TRUE(visible(0x146c2e) && visible(0x8cc4c) && enabled(0x8cc98));
                      EXPECT_FALSE(visible(0x146cc2));

                      tab->SelectIndex(WidgetID(0x8cc90), 4, kTrue, kTrue);  // fixed
                      EXPECT_TRUE(enabled(0x8ccaf));
                      // Content aware leaves the percentage visible but disabled, whereas scaling
                      // by fields hides it and shows the two field lists in its place. The tests
                      // of visibility and of enabling are separate for this reason.
                      tab->SelectIndex(WidgetID(0x8cc90), 7, kTrue, kTrue);  // content aware
                      EXPECT_TRUE(visible(0x8ccaf));
                      EXPECT_FALSE(enabled(0x8ccaf));
                      tab->SelectIndex(WidgetID(0x8cc90), 5, kTrue, kTrue);  // field specified
                      EXPECT_TRUE(visible(0xe5447) && visible(0x146cfa) && enabled(0xe5447) && enabled(0x146cfa));
                      EXPECT_FALSE(visible(0x8ccaf));
                      tab->SelectIndex(WidgetID(0x8cc90), 6, kTrue, kTrue);  // frame specified
                      // With frame specified neither a percentage nor a field applies, so the
                      // widgets of both variants must be gone, including the lists that the
                      // previous step had just shown.
                      for (uint32 id : {0xe5447u, 0x146cfau, 0x146cfeu, 0x146cfdu, 0x8ccafu, 0xe542bu})
                          EXPECT_FALSE(visible(id)) << std::hex << id;

                      // The alignment list is disabled only while both offsets come from fields.
                      // Taking away one of them is enough to bring it back.
                      tab->SetChecked(WidgetID(0xe5440), kTrue, kTrue);
                      tab->SetChecked(WidgetID(0xe5442), kTrue, kTrue);
                      EXPECT_FALSE(enabled(0x8cc91));
                      tab->SetChecked(WidgetID(0xe5442), kFalse, kTrue);
                      EXPECT_TRUE(enabled(0x8cc91));

                      // The box 0xe5446 governs the box 0xe5444, which in turn has its own list.
                      // Switching the outer one off must disable the whole chain. Switching it on
                      // again enables the list without a new check of the inner box, so the inner
                      // choice is expected to have been kept meanwhile.
                      tab->SetChecked(WidgetID(0xe5446), kTrue, kTrue);
                      tab->SetChecked(WidgetID(0xe5444), kTrue, kTrue);
                      EXPECT_TRUE(enabled(0xe5445) && enabled(0xa42c4));
                      tab->SetChecked(WidgetID(0xe5446), kFalse, kTrue);
                      EXPECT_FALSE(enabled(0xe5444) || enabled(0xe5445) || enabled(0xa42c4) || enabled(0xa42c3));
                      tab->SetChecked(WidgetID(0xe5446), kTrue, kTrue);
                      EXPECT_TRUE(enabled(0xe5444) && enabled(0xe5445));
                  },
                  true),
              kFailure);
}

// A percentage that is no number, or negative, used to be stored as 0.
TEST_F(TBUIFieldOptionsTabsTest, AScalePercentageThatIsNoNumberOfZeroOrMoreIsRefused)
{
    // Sets the fixed scale first, the mode in which the percentage field can be edited and its
    // value is used.
    SetPicture("Image", [](TBPictureOptions& o) { o.SetImageScale(TBPictureOptions::kScaleFixed); });
    for (const char* bad : {"abc", "-5"}) {
        // Cleared for each bad value, so the count of exactly one alert holds in the second pass
        // as well.
        HeadlessUser::Get().ClearRecord();
        ASSERT_EQ(Show(
                      "Image", kTBUIGeneralPanelWidgetID,
                      [bad](ITBUIUtils*, IPMUnknown* panel) {
                          InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
                          // Fills in the picture tab while the general tab is in front. The panel
                          // is taken from the switcher without switching to it, so the check on OK
                          // has to cover tabs that are not shown.
                          InterfacePtr<ITBUIUtils> picture(switcher->GetDialogPanel(kTBUIPicturePanelWidgetID),
                                                           IID_ITBUIUTILS);
                          picture->SetText(WidgetID(0x8ccaf), PMString(bad), kTrue);
                          InterfacePtr<IDialog> dialog(Dialog(panel));
                          // OK is tried from inside the callback, so its refusal can be observed
                          // while the dialog is still open. A refusal must also bring the picture
                          // tab forward. The dialog then remains open and Show cancels it, which
                          // explains kFailure.
                          EXPECT_FALSE(dialog->ConfirmDialog(kOKButtonWidgetID)) << bad;
                          EXPECT_EQ(Shown(panel), kTBUIPicturePanelWidgetID) << bad;
                      },
                      true),
                  kFailure);
        const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        ASSERT_EQ(alerts.size(), 1u) << bad;
        EXPECT_NE(alerts[0].fText.GetUTF8String().find("scale percentage"), std::string::npos);
        EXPECT_EQ(Field("Image")->GetPictureOptions().GetImageScalePercent(), PMReal(100)) << bad;
    }
    // The counterpart to the refusals: a valid number goes through, and values above 100 are
    // allowed.
    ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) { tab->SetText(WidgetID(0x8ccaf), PMString("250"), kTrue); }),
              kSuccess);
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetImageScalePercent(), PMReal(250));
}

TEST_F(TBUIFieldOptionsTabsTest, ChoosersFillTheTabAndRevealTellsOfAVanishedFolder)
{
    const std::filesystem::path images = fSandbox / "Images";
    std::filesystem::create_directories(images);
    // The three answers are used up in this order, one for each chooser that opens: the folder, a
    // text file, then a picture. A refused answer counts as used, so the next press gets the
    // following one.
    HeadlessUser::Get().QueueChooserAnswer(PMString(images.string().c_str()));
    HeadlessUser::Get().QueueChooserAnswer(PMString((fSandbox / "notes.txt").string().c_str()));
    HeadlessUser::Get().QueueChooserAnswer(PMString((fSandbox / "lamp.PNG").string().c_str()));
    ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID,
                   [&](ITBUIUtils* tab, IPMUnknown*) {
                       // The button that reveals the folder is disabled as long as there is no
                       // path, and comes on when the chooser has filled the path in. The picture's
                       // button 0x8cc80 behaves the same way.
                       EXPECT_FALSE(tab->IsWidgetEnabled(WidgetID(0x8cc7f)));
                       Press(tab, 0x8cc4c);
                       EXPECT_NE(Text(tab, 0x146c2e).find("Images"), std::string::npos);
                       EXPECT_TRUE(tab->IsWidgetEnabled(WidgetID(0x8cc7f)));
                       Press(tab, 0x8cc4b);  // no image: the chooser would not have offered it
                       EXPECT_TRUE(Text(tab, 0x8cc99).empty());
                       EXPECT_FALSE(tab->IsWidgetEnabled(WidgetID(0x8cc80)));
                       // The same button again, now with lamp.PNG. The filter names the extension
                       // in lower case, so accepting this answer shows that case does not matter.
                       Press(tab, 0x8cc4b);
                       EXPECT_NE(Text(tab, 0x8cc99).find("lamp.PNG"), std::string::npos);
                       EXPECT_TRUE(tab->IsWidgetEnabled(WidgetID(0x8cc80)));
                       // The folder is removed only after its button has been enabled. The tab
                       // still holds the path, so the press has to notice at that moment that the
                       // folder is gone and say so.
                       std::filesystem::remove_all(images);
                       Press(tab, 0x8cc7f);
                   }),
              kSuccess);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Exactly one alert: the refused text file must not produce one of its own, and only the
    // vanished folder is reported.
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "The folder cannot be found.");
    const auto choosers = HeadlessUser::Get().GetRecord(UserEventKind::kChooser);
    ASSERT_EQ(choosers.size(), 3u);
    EXPECT_EQ(choosers[0].fAction, "folder");
    EXPECT_EQ(choosers[1].fAction, "open-file");
    // The refusal is recorded as a chooser event too, which is why three are expected although
    // only two filled in a path. The third one, with the answer 1, is the accepted picture.
    EXPECT_EQ(choosers[1].fSource, UserAnswerSource::kRefused);
    EXPECT_EQ(choosers[2].fAnswer, 1);
    for (const char* extension :
         {"gif", "jfif", "jpg", "jpeg", "tiff", "tif", "eps", "pdf", "bmp", "pct", "epsf", "ai", "png", "idms"})
        EXPECT_NE(choosers[1].fDetail.find(std::string(".") + extension), std::string::npos) << extension;
    // OK keeps the path even though the folder no longer exists. A folder that is missing for now
    // must not cost the user the setting.
    EXPECT_NE(Field("Image")->GetPictureOptions().GetImagePath().GetUTF8String().find("Images"), std::string::npos);
}

// The connection settings button opens the HTTP authentication dialog on the field's
// credentials: Cancel changes nothing, and the credentials go through OK whole, a ":" in the
// password included; OK in the dialog stores what it shows.
TEST_F(TBUIFieldOptionsTabsTest, CredentialsSurviveTheTabAndTheHTTPButtonEditsThem)
{
    TBURLConnectionSettings settings;
    settings.fUseHTTPAuthentication = kTrue;
    // Name and password are one string, divided at the first colon. Here that must give the name
    // user and the password pa:ss; dividing at the last colon would give user:pa and ss, and the
    // check of the shown text would fail.
    settings.fHTTPUserNamePassword = PMString("user:pa:ss");
    SetPicture("Image", [&](TBPictureOptions& o) { o.SetConnectionSettings(settings); });
    std::string shown;
    // This second callback belongs to the connection dialog, which opens on top of the field
    // options while their own callback is still running. It only reads the two text fields, so the
    // stored settings are expected to come back unchanged.
    HeadlessUser::Get().QueueDialogCallback(440, [&shown](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        shown = utils->GetText(WidgetID(0x146cb3)).GetUTF8String() + " " +
                utils->GetText(WidgetID(0x146cb5)).GetUTF8String();
    });
    ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) {
                       // Chooses the URL location first, since the connection button is hidden for
                       // a folder. The text field set below is the one that holds the folder path
                       // in the other mode.
                       tab->SelectIndex(WidgetID(0xe5428), 1, kTrue, kTrue);
                       Press(tab, 0x146cc2);
                       tab->SetText(WidgetID(0x146c2e), PMString("https://example.invalid/~1"), kTrue);
                   }),
              kSuccess);
    EXPECT_EQ(shown, "user pa:ss");
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << HeadlessUser::Get().Dump();
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetConnectionSettings(), settings);
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetLocationType(), TBPictureOptions::kLocationURL);
    const std::string saved = FieldsFile();
    // Finding the address proves that the file was read and holds the new options. Only then does
    // the absence of the password in the next check mean something.
    EXPECT_NE(saved.find("example.invalid"), std::string::npos) << "saved";
    EXPECT_EQ(saved.find("pa:ss"), std::string::npos) << "never in the clear";

    // Read back from Fields.xml, deciphered.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // The list is released before the project closes, and both members are then taken from the
    // reopened project, because the old reference no longer denotes an open one. Reopening forces
    // the credentials to be read from the file instead of from memory.
    fDefinitions.reset();
    manager->CloseProject(fProject);
    InterfacePtr<ITBProject> reopened(manager->QueryProjectByName(PMString("Catalogue"), 1));
    ASSERT_TRUE(reopened);
    fProject = ::GetUIDRef(reopened);
    fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(fDefinitions);
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetConnectionSettings().fHTTPUserNamePassword,
              PMString("user:pa:ss"));
}

// OK in the connection settings dialog and then in the field options stores the typed login;
// Cancel of the field options keeps the old one.
TEST_F(TBUIFieldOptionsTabsTest, TheConnectionDialogsLoginReachesTheFieldOnlyThroughBothOKs)
{
    SetPicture("Image", [](TBPictureOptions&) {});
    // Taken as a copy. A reference could follow the field's options, and the comparison after
    // Cancel would then compare a value with itself.
    const TBURLConnectionSettings before = Field("Image")->GetPictureOptions().GetConnectionSettings();
    // Queues the script for the connection dialog, which always ends with its own OK, and then
    // opens the field options. The parameter decides only how the outer dialog closes, so the two
    // runs below differ in nothing else.
    const auto edit = [this](bool cancelOptions) {
        DialogStep check{.fKind = DialogStep::Kind::kCheck, .fWidget = WidgetID(0x146cb6)};
        DialogStep user{.fKind = DialogStep::Kind::kSet, .fWidget = WidgetID(0x146cb3), .fText = PMString("anna")};
        DialogStep password{.fKind = DialogStep::Kind::kSet, .fWidget = WidgetID(0x146cb5), .fText = PMString("pa:ss")};
        HeadlessUser::Get().QueueDialogScript(440, {check, user, password, DialogStep{.fKind = DialogStep::Kind::kOK}});
        return Show("Image", kTBUIPicturePanelWidgetID, [](ITBUIUtils* tab, IPMUnknown*) { Press(tab, 0x146cc2); },
                    cancelOptions);
    };
    // The inner OK hands the login only to the open tab. Cancelling the outer dialog must throw it
    // away, so the field still has its old settings.
    edit(true);
    EXPECT_EQ(Field("Image")->GetPictureOptions().GetConnectionSettings(), before) << HeadlessUser::Get().Dump();
    ASSERT_EQ(edit(false), kSuccess);
    const TBURLConnectionSettings& stored = Field("Image")->GetPictureOptions().GetConnectionSettings();
    EXPECT_TRUE(stored.fUseHTTPAuthentication);
    // The dialog's two fields are joined with a colon: anna and pa:ss give anna:pa:ss. The colon
    // inside the password is kept as it is.
    EXPECT_EQ(stored.fHTTPUserNamePassword, PMString("anna:pa:ss"));
    EXPECT_EQ(FieldsFile().find("pa:ss"), std::string::npos) << "never in the clear";
}

// A Picture URL behind Basic authentication: the fetch fails until the connection dialog
// gives the field the login, and then brings the server's bytes with those credentials.
TEST_F(TBUIFieldOptionsTabsTest, TheConnectionDialogsLoginLetsTheImageCacheFetchAProtectedPicture)
{
    // The eight bytes of the PNG signature followed by ordinary text. It is no picture that could
    // be decoded, which is enough here because the test compares the cached file byte by byte.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/TB-100.png", png}});
    server.RequireBasic("/TB-100.png", "anna", "pa:ss");
    const std::string url = server.URL("/TB-100.png");
    // The fixture is moved to a second source whose Image column holds the server's address. The
    // old list is released before fProject is replaced, and the new one is queried from the new
    // project. FieldsFile would still read Catalogue, so it is not used in this test.
    fDefinitions.reset();
    fProject = MakeFileSource(fSandbox, "Shop", "Code,Image\nTB-100," + url + "\n");
    ASSERT_TRUE(fProject.GetDataBase());
    fDefinitions = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
    // The field has to be switched to the URL location so that the column's text counts as an
    // address to download.
    SetPicture("Image", [](TBPictureOptions& o) { o.SetLocationType(TBPictureOptions::kLocationURL); });
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
    ITBField* image = records->GetAt(0)->GetFieldByName(PMString("Image"));
    ASSERT_TRUE(image);
    Utils<ITBImageURLCaching> cache;
    // The cache path is worked out from the project, the field and the address, so it is known
    // before anything has been fetched. It serves to check both the absence of the file and,
    // later, its content.
    const std::filesystem::path cached =
        cache->GetCachePathFromURL(project, image, PMString(url, PMString::kDontTranslateDuringCall)).GetPath();
    // One complete cache session: begin, collect the addresses, download, end. The collecting has
    // to come before the download that uses its list. Running the identical sequence twice leaves
    // the login as the only difference between the two results.
    const auto fetch = [&] {
        cache->BeginSession();
        cache->BuildListOfUniqueImageURLs(project);
        cache->DownloadImages(kFalse);
        cache->EndSession(kFalse, kFalse);
    };
    fetch();
    EXPECT_FALSE(std::filesystem::exists(cached)) << "refused without the login";

    HeadlessUser::Get().QueueDialogScript(
        440, {DialogStep{.fKind = DialogStep::Kind::kCheck, .fWidget = WidgetID(0x146cb6)},
              DialogStep{.fKind = DialogStep::Kind::kSet, .fWidget = WidgetID(0x146cb3), .fText = PMString("anna")},
              DialogStep{.fKind = DialogStep::Kind::kSet, .fWidget = WidgetID(0x146cb5), .fText = PMString("pa:ss")},
              DialogStep{.fKind = DialogStep::Kind::kOK}});
    // Presses the connection button with the script above waiting, then confirms the field
    // options. Both steps are needed before the next fetch, as the cache takes the login from the
    // field's stored options.
    ASSERT_EQ(Show("Image", kTBUIPicturePanelWidgetID, [](ITBUIUtils* tab, IPMUnknown*) { Press(tab, 0x146cc2); }),
              kSuccess);
    fetch();
    // Opened in binary mode because the bytes include a carriage return and line feeds, which text
    // mode could alter on some platforms.
    std::ifstream in(cached, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), png)
        << HeadlessUser::Get().Dump();
    const auto requests = server.Requests();
    // At least two, since the exact number of attempts is not part of the check. Only the ends
    // matter: the first request carries no Authorization header, the last one carries the login.
    ASSERT_GE(requests.size(), 2u) << "asked once without the login, then with it";
    EXPECT_EQ(requests.front().Header("Authorization"), "");
    EXPECT_EQ(requests.back().Header("Authorization"), "Basic YW5uYTpwYTpzcw==");
}

// Advanced tab.

TEST_F(TBUIFieldOptionsTabsTest, SeparatorsAndSwitchesGoRoundTrip)
{
    // The order must match the array stored below, where element i is the value behind
    // switches[i]. A new switch has to be added at the same place in both.
    const uint32 switches[] = {0x146c6e, 0xe543a, 0xe5462, 0xe5463, 0xa424c, 0x146c7c, 0xe5491, 0x146cf3};
    // Runs once with everything off and once with everything on. Each switch is thereby moved in
    // both directions, and one that is not written at all fails in one of the passes whatever its
    // initial value is.
    for (int32 on = 0; on < 2; ++on) {
        ASSERT_EQ(Show("Price", kTBUIAdvancedPanelWidgetID,
                       [&](ITBUIUtils* tab, IPMUnknown*) {
                           for (uint32 id : switches) tab->SetChecked(WidgetID(id), on ? kTrue : kFalse, kTrue);
                           // The separators trade roles between the passes: a point is the decimal
                           // sign in the first and the thousands sign in the second. Mixing up the
                           // two fields therefore shows.
                           tab->SetText(WidgetID(0xe5437), PMString(on ? "," : "."), kTrue);
                           tab->SetText(WidgetID(0xe5438), PMString(on ? "." : "'"), kTrue);
                       }),
                  kSuccess);
        ITBFieldDefinition* price = Field("Price");
        EXPECT_EQ(price->GetImportDecimalSeparator(), PMString(on ? "," : "."));
        EXPECT_EQ(price->GetImportThousandsSeparator(), PMString(on ? "." : "'"));
        const int16 stored[] = {price->GetExcludeFromSyncWithDocument(), price->GetFillDownOnSynchronize(),
                                price->GetExcludeFromDocumentUpdate(),   price->GetExcludeFromDataSourceUpdate(),
                                price->GetExcludeFromSynchronize(),      price->GetExcludeFromStatusFlagging(),
                                price->GetMissingImageContentIsError(),  price->GetCheckForOvermatter()};
        for (size_t i = 0; i < std::size(stored); ++i) EXPECT_EQ(stored[i] != 0, on != 0) << std::hex << switches[i];
        // Opened a second time to check the way back from the definition to the widgets, which the
        // checks of the stored values do not cover.
        ASSERT_EQ(Show("Price", kTBUIAdvancedPanelWidgetID,
                       [&](ITBUIUtils* tab, IPMUnknown*) {
                           for (uint32 id : switches)
                               EXPECT_EQ(tab->IsChecked(WidgetID(id)) != 0, on != 0) << std::hex << id;
                           EXPECT_EQ(Text(tab, 0xe5437), on ? "," : ".");
                       }),
                  kSuccess);
    }
}

TEST_F(TBUIFieldOptionsTabsTest, GroupsAreOfferedOnceWithTheirFirstMatchAndAnUnlistedLanguageIsKept)
{
    // Group A occurs three times with different matches, B once, and C has an empty match. Offered
    // are A with c, from Code as the first of its fields, and B with w. C is left out of the list.
    const struct {
        const char* field;
        const char* group;
        const char* match;
    } groups[] = {
        {"Code", "A", "c"}, {"Name", "A", "n"}, {"Width", "B", "w"}, {"Height", "A", "h"}, {"Image", "C", ""}};
    for (const auto& g : groups) {
        Field(g.field)->SetFieldGroupName(PMString(g.group));
        Field(g.field)->SetFieldGroupMatch(PMString(g.match));
    }
    // A language that is not in the dialog's list. It must still be shown as the selection and
    // survive OK, and not be replaced by some listed entry.
    Field("Price")->SetDocumentLanguage(PMString("Klingon"));
    std::vector<std::string> names;
    std::vector<std::string> matches;
    ASSERT_EQ(Show("Price", kTBUIAdvancedPanelWidgetID,
                   [&](ITBUIUtils* tab, IPMUnknown*) {
                       for (int32 i = 0; i < tab->GetListLength(WidgetID(0xe5489)); ++i)
                           names.push_back(tab->GetListString(WidgetID(0xe5489), i).GetUTF8String());
                       for (int32 i = 0; i < tab->GetListLength(WidgetID(0xe548a)); ++i)
                           matches.push_back(tab->GetListString(WidgetID(0xe548a), i).GetUTF8String());
                       EXPECT_TRUE(Text(tab, 0xe5489).empty()) << "offered, not chosen";
                       EXPECT_EQ(tab->GetSelectedString(WidgetID(0xe548b)).GetUTF8String(), "Klingon");
                       // Choosing a group fills in its match at the same index: entry 1 is B and
                       // brings w.
                       tab->SelectIndex(WidgetID(0xe5489), 1, kTrue, kTrue);
                       EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0xe548a)), 1);
                       EXPECT_EQ(Text(tab, 0xe548a), "w");
                       // The link works in one direction only. A match typed by hand replaces the
                       // suggestion and leaves the chosen group B alone, and OK stores the typed
                       // text.
                       tab->SetText(WidgetID(0xe548a), PMString("typed"), kTrue);
                       EXPECT_EQ(Text(tab, 0xe5489), "B");
                   }),
              kSuccess);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(matches, (std::vector<std::string>{"c", "w"}));
    EXPECT_EQ(Field("Price")->GetFieldGroupName(), PMString("B"));
    EXPECT_EQ(Field("Price")->GetFieldGroupMatch(), PMString("typed"));
    EXPECT_EQ(Field("Price")->GetDocumentLanguage(), PMString("Klingon"));

    // The first entry stands for no language and must be stored as an empty string, which also
    // removes the unlisted one.
    ASSERT_EQ(Show("Price", kTBUIAdvancedPanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) { tab->SelectIndex(WidgetID(0xe548b), 0, kTrue, kTrue); }),
              kSuccess);
    EXPECT_TRUE(Field("Price")->GetDocumentLanguage().IsEmpty());
}

// Database, notes and JSON tabs.

TEST_F(TBUIFieldOptionsTabsTest, AnUntouchedDatabaseTabLeavesTheOptionsCleanAndNotesKeepLineBreaks)
{
    TBDatabaseOptions options(Field("Name")->GetDatabaseOptions());
    options.SetStatement(PMString("UPDATE items SET name = ? WHERE code = ?"));
    Field("Name")->SetDatabaseOptions(options);
    // Read after the statement has been set, so it is the number that an OK without changes has to
    // leave as it is. Comparing the revision catches a store with equal values, which comparing
    // the options themselves would not.
    const int32 revision = Field("Name")->GetDatabaseOptions().GetRevisionNumber();
    ASSERT_EQ(Show("Name", kTBUIDatabasePanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) {
                       EXPECT_EQ(Text(tab, 0x8cc9f), "UPDATE items SET name = ? WHERE code = ?");
                       EXPECT_FALSE(tab->IsChecked(WidgetID(0x8cca0)));
                   }),
              kSuccess);
    EXPECT_EQ(Field("Name")->GetDatabaseOptions().GetRevisionNumber(), revision);

    ASSERT_EQ(Show("Name", kTBUIDatabasePanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown* panel) {
                       // Changes two tabs in one dialog, the notes without bringing their tab to
                       // the front. A single OK has to store both.
                       tab->SetChecked(WidgetID(0x8cca0), kTrue, kTrue);
                       InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
                       InterfacePtr<ITBUIUtils> notes(switcher->GetDialogPanel(kTBUINotesPanelWidgetID),
                                                      IID_ITBUIUTILS);
                       // Uses a carriage return and a line feed in one text. Neither may be
                       // converted into the other, on storing or when shown again.
                       notes->SetText(WidgetID(0x146cf6), PMString("first\rsecond\nthird"), kTrue);
                   }),
              kSuccess);
    EXPECT_TRUE(Field("Name")->GetDatabaseOptions().GetUpdateDatabase());
    EXPECT_GT(Field("Name")->GetDatabaseOptions().GetRevisionNumber(), revision);
    EXPECT_EQ(Field("Name")->GetNotes(), PMString("first\rsecond\nthird"));
    std::string notes;
    ASSERT_EQ(Show("Name", kTBUINotesPanelWidgetID, [&](ITBUIUtils* tab, IPMUnknown*) { notes = Text(tab, 0x146cf6); }),
              kSuccess);
    EXPECT_EQ(notes, "first\rsecond\nthird");
}

TEST_F(TBUIFieldOptionsTabsTest, TheJSONMethodIsTheEntryAndNoneKeepsTheTextDisabled)
{
    // For the JSON method, entry and stored value are the same number, 0 meaning none. Starting at
    // 0 also sets the text under none first, the case in which its field is disabled.
    for (int32 method = 0; method <= 4; ++method) {
        ASSERT_EQ(Show("Name", kTBUIJSONPanelWidgetID,
                       [&](ITBUIUtils* tab, IPMUnknown*) {
                           tab->SelectIndex(WidgetID(0xa42a1), method, kTrue, kTrue);
                           EXPECT_EQ(tab->IsWidgetEnabled(WidgetID(0xa42a2)) != 0, method != 0) << method;
                           EXPECT_EQ(tab->IsWidgetEnabled(WidgetID(0xa42a5)) != 0, method != 0) << method;
                           // Setting the text works on a disabled field as well. OK stores it
                           // regardless of the method, so switching the method off does not lose
                           // an expression the user may want again.
                           tab->SetText(WidgetID(0xa42a2), PMString("items[0].name"), kTrue);
                       }),
                  kSuccess);
        EXPECT_EQ(Field("Name")->GetPreprocessMethod(), method);
        EXPECT_EQ(Field("Name")->GetPreprocess(), PMString("items[0].name")) << "stored whatever the method";
        ASSERT_EQ(Show(
                      "Name", kTBUIJSONPanelWidgetID,
                      [&](ITBUIUtils* tab, IPMUnknown*) {
                          EXPECT_EQ(tab->GetSelectedIndex(WidgetID(0xa42a1)), method);
                          EXPECT_EQ(Text(tab, 0xa42a2), "items[0].name") << "kept under none too";
                          EXPECT_EQ(tab->IsWidgetEnabled(WidgetID(0xa42a2)) != 0, method != 0);
                      },
                      true),
                  kFailure);
    }
}

// OK used to write the whole flags value: the bits other than "keep the output" were lost.
TEST_F(TBUIFieldOptionsTabsTest, TheKeepOutputBoxChangesOnlyItsOwnFlag)
{
    Field("Name")->SetPreprocessMethod(ITBFieldDefinition::kPreprocessJMESPath);
    // The box stands for the value 4. Starting from 1 + 8 = 9, checking it must give 13 and
    // unchecking it 9 again, so the neighbouring bits on both sides have to survive.
    Field("Name")->SetPreprocessFlags(1 | 8);
    ASSERT_EQ(Show("Name", kTBUIJSONPanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) {
                       EXPECT_FALSE(tab->IsChecked(WidgetID(0xa42a5)));
                       tab->SetChecked(WidgetID(0xa42a5), kTrue, kTrue);
                   }),
              kSuccess);
    EXPECT_EQ(Field("Name")->GetPreprocessFlags(), 1 | 4 | 8);
    ASSERT_EQ(Show("Name", kTBUIJSONPanelWidgetID,
                   [](ITBUIUtils* tab, IPMUnknown*) {
                       EXPECT_TRUE(tab->IsChecked(WidgetID(0xa42a5)));
                       tab->SetChecked(WidgetID(0xa42a5), kFalse, kTrue);
                   }),
              kSuccess);
    EXPECT_EQ(Field("Name")->GetPreprocessFlags(), 1 | 8);
}

// Appearance tab.

constexpr WidgetID kUIFieldOptionsTabsScript{0x146c90};
// As the tests below expect it, the list starts with the empty script, has the conditional preset
// at 5 and the named colours from 7, and ends with the entry for the user's own script. With n
// colours it has 9 + n entries, so the last index is 8 + n.
constexpr WidgetID kPresets{0x146c92};
constexpr WidgetID kErrorText{0x8cce5};

// The preview's drawing as the recording port keeps it.
std::vector<std::string> PaintPreview(ITBUIUtils* tab)
{
    // Draws the first row of the preview table into a port that records its calls instead of
    // painting. Renderer and model are two interfaces of the same table widget.
    InterfacePtr<IControlView> table(tab->QueryWidget(WidgetID(0x8cc02)));
    InterfacePtr<ITBUITableRenderer> renderer(table, IID_ITBUITABLERENDERER);
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    // ASSERT macros need a function that returns void, so this one reports the failure with EXPECT
    // and then leaves with an empty list before the pointers are used.
    EXPECT_TRUE(renderer && model);
    if (!renderer || !model) return {};
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
    AGMGraphicsContext context(viewPort, table, nullptr);
    // The cell is 400 by 20, and the coordinates expected by the calling test follow from this
    // size.
    PMRect row(0, 0, 400, 20);
    renderer->DrawRow(model->GetRow(0), model, 0, 0, 0, &row, port, &context, nullptr);
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    return list->GetCalls();
}

std::string Joined(const std::vector<std::string>& lines)
{
    // Ends each call with a line feed, so a search can cover two calls that must follow each other
    // directly, such as a path and its clip.
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST_F(TBUIFieldOptionsTabsTest, TheConditionalPresetNamesTheFieldAndIsFoundAgainUntilARename)
{
    std::string script;
    std::string firstLine;
    std::vector<std::string> painted;
    ASSERT_EQ(Show("Price", kTBUIAppearancePanelWidgetID,
                   [&](ITBUIUtils* tab, IPMUnknown*) {
                       EXPECT_EQ(tab->GetSelectedIndex(kPresets), 0) << "an empty script";
                       EXPECT_EQ(tab->GetListString(kPresets, 5).GetUTF8String(), "0x53500kTBAppearanceConditional");
                       tab->SelectIndex(kPresets, 5, kTrue, kTrue);
                       script = Text(tab, 0x146c90);
                       // Lines in the script text end with a carriage return, so the first line is
                       // cut there.
                       firstLine = script.substr(0, script.find('\r'));
                       tab->SelectIndex(kPresets, 2, kTrue, kTrue);  // the square: x moves 15 on
                       painted = PaintPreview(tab);
                       // Goes back to the conditional preset after the preview was painted with
                       // another one, because OK stores whatever script is in the text field at
                       // that moment.
                       tab->SelectIndex(kPresets, 5, kTrue, kTrue);
                   }),
              kSuccess);
    EXPECT_EQ(firstLine, "if field('Price') == \"123456789\" then");
    EXPECT_EQ(Field("Price")->GetDrawCommands().GetUTF8String(), script);
    // The ground, then the script clipped to the cell, then the sample text 15 on.
    const std::string all = Joined(painted);
    // The clip is the cell of 400 by 20 reduced by one on each side, 1 1 399 19, and must directly
    // follow its path. Without it a script could draw over neighbouring cells.
    const size_t clip = all.find("rectpath 1 1 399 19\nclip");
    EXPECT_NE(clip, std::string::npos) << all;
    // The order carries the meaning here: the ground before the clip, and the text after the state
    // was restored, so that it is not clipped with the script. A missing call also fails, since
    // find then returns the largest possible value, which is not less than the other position.
    EXPECT_LT(all.find("fillrect 0 1 400 19"), clip) << all;
    EXPECT_NE(all.find("fillrect 8 8 5 5"), std::string::npos) << all;
    const size_t text = all.find("text 19 14 \"123456789\"");
    EXPECT_NE(text, std::string::npos) << all;
    EXPECT_LT(all.find("grestore"), text) << all;

    int32 selected = -1;
    int32 last = -1;
    ASSERT_EQ(Show(
                  "Price", kTBUIAppearancePanelWidgetID,
                  [&](ITBUIUtils* tab, IPMUnknown*) { selected = tab->GetSelectedIndex(kPresets); }, true),
              kFailure);
    // The dialog does not store which preset was chosen. It finds the entry again because the
    // stored text equals the preset made for the field's current name.
    EXPECT_EQ(selected, 5);
    // A script made for the field under its former name no longer matches the preset.
    Field("Price")->SetDrawCommands(TBUIAppearanceScripts::PresetScript(3, PMString("Cost")));
    // The script is now the conditional preset for Cost while the field is called Price. The texts
    // differ, so the last entry, the user's own, must be selected.
    ASSERT_EQ(Show(
                  "Price", kTBUIAppearancePanelWidgetID,
                  [&](ITBUIUtils* tab, IPMUnknown*) {
                      selected = tab->GetSelectedIndex(kPresets);
                      last = tab->GetListLength(kPresets) - 1;
                  },
                  true),
              kFailure);
    EXPECT_EQ(selected, last);
}

TEST_F(TBUIFieldOptionsTabsTest, ColoursAreTranslucentFillsAndALuaErrorShowsItsLine)
{
    InterfacePtr<IInterfaceColors> colours(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    ASSERT_TRUE(colours);
    // The position of Orange is looked up by name, because the number and order of the interface
    // colours come from the program. The entries in the list follow the same order, shifted by 7.
    int32 orange = -1;
    for (int32 i = 0; i < colours->CountNamedColors(); ++i)
        if (colours->GetNthNamedColorName(i) == PMString("Orange")) orange = i;
    ASSERT_GE(orange, 0);
    std::string script;
    std::string error;
    std::string entries;
    ASSERT_EQ(Show(
                  "Name", kTBUIAppearancePanelWidgetID,
                  [&](ITBUIUtils* tab, IPMUnknown*) {
                      EXPECT_EQ(tab->GetListLength(kPresets), 9 + colours->CountNamedColors());
                      EXPECT_EQ(tab->GetListString(kPresets, 7 + orange).GetUTF8String(), "Orange");
                      tab->SelectIndex(kPresets, 7 + orange, kTrue, kTrue);
                      script = Text(tab, 0x146c90);
                      // An incomplete expression, so the script fails when it is compiled and
                      // before it could draw anything. The error appears only after the button is
                      // pressed, which runs the preview with the typed text.
                      tab->SetText(kUIFieldOptionsTabsScript, PMString("return nil +"), kTrue);
                      Press(tab, 0x146c91);
                      error = Text(tab, 0x8cce5);
                      // Typed text that equals no preset moves the selection to the last entry by
                      // itself.
                      EXPECT_EQ(tab->GetSelectedIndex(kPresets), tab->GetListLength(kPresets) - 1) << "the user's own";
                      tab->SelectIndex(kPresets, tab->GetListLength(kPresets) - 1, kTrue,
                                       kTrue);  // the user's own: empty
                      EXPECT_TRUE(Text(tab, 0x146c90).empty());
                      // Running the preview again without an error has to remove the old message,
                      // otherwise it would seem to belong to the new script.
                      Press(tab, 0x146c91);
                      EXPECT_TRUE(Text(tab, 0x8cce5).empty());
                  },
                  true),
              kFailure);
    EXPECT_EQ(script, "setopacity(0.2)\rsetcolor(255,127.5,0)\rdrawrect(x,y,width,height)");
    // Searching backwards from position 0 tests for a prefix: the message must start with the line
    // number, without the name of the chunk that Lua puts in front.
    EXPECT_EQ(error.rfind("line 1:", 0), 0u) << error;
    EXPECT_TRUE(Field("Name")->GetDrawCommands().IsEmpty()) << "nothing stored on Cancel";
}

// The field's script comes with the data source's settings: one that never ends stops with its
// error in the preview instead of holding the program.
TEST_F(TBUIFieldOptionsTabsTest, APreviewOfAScriptThatNeverEndsShowsWhereItWasStopped)
{
    std::string error;
    ASSERT_EQ(Show(
                  "Name", kTBUIAppearancePanelWidgetID,
                  [&](ITBUIUtils* tab, IPMUnknown*) {
                      tab->SetText(kUIFieldOptionsTabsScript, PMString("while true do end"), kTrue);
                      // Returns only because the running script is stopped from outside; otherwise
                      // the test would hang here. The message it leaves in the tab is what the
                      // check below looks for.
                      Press(tab, 0x146c91);
                      error = Text(tab, 0x8cce5);
                  },
                  true),
              kFailure);
    EXPECT_NE(error.find("the code was stopped after"), std::string::npos) << error;
}

TEST_F(TBUIFieldOptionsTabsTest, TheLuaButtonWritesAndOpensTheLuaReference)
{
    ASSERT_EQ(Show(
                  "Name", kTBUIAppearancePanelWidgetID,
                  [](ITBUIUtils* tab, IPMUnknown*) {
                      InterfacePtr<IControlView> widget(tab->QueryWidget(WidgetID(0x146c93)));
                      InterfacePtr<IBooleanControlData> button(widget, IID_IBOOLEANCONTROLDATA);
                      ASSERT_TRUE(button);
                      // Releasing the button alone must do nothing. The action belongs to the
                      // Select half of a press, so the full press below opens the reference once
                      // and not twice.
                      button->Deselect(kTrue, kTrue);
                      EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kExternal).empty()) << "not pressed";
                      Press(tab, 0x146c93);
                  },
                  true),
              kFailure);
    const auto opened = HeadlessUser::Get().GetRecord(UserEventKind::kExternal);
    ASSERT_EQ(opened.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_NE(opened[0].fText.GetUTF8String().find("LUADOC.HTML"), std::string::npos)
        << opened[0].fText.GetUTF8String();
}

TEST_F(TBUIFieldOptionsTabsTest, AnEncipheredScriptIsShownAsStoredAndKept)
{
    PMString script("setcolor(255,0,0)");
    PMString key("field key");
    // The call replaces the contents of script itself, so from here on the variable holds the
    // enciphered text, against which the dialog and the stored value are compared.
    ASSERT_TRUE(Utils<ITBUtils>()->EncryptDataInline(script, key));
    Field("Name")->SetDrawCommands(script);
    ASSERT_EQ(Show("Name", kTBUIAppearancePanelWidgetID,
                   [&](ITBUIUtils* tab, IPMUnknown*) {
                       EXPECT_EQ(tab->GetText(kUIFieldOptionsTabsScript), script);
                       // Both the text and the presets are disabled, since either of them could
                       // overwrite a script that the user cannot read. OK has to leave the stored
                       // text exactly as it was.
                       EXPECT_FALSE(tab->IsWidgetEnabled(kUIFieldOptionsTabsScript));
                       EXPECT_FALSE(tab->IsWidgetEnabled(kPresets));
                   }),
              kSuccess);
    EXPECT_EQ(Field("Name")->GetDrawCommands(), script);
}

// A name between the quotes used to go in as it was: a "'" ended the string.
TEST_F(TBUIFieldOptionsTabsTest, AFieldNameGoesIntoTheConditionalPresetAsALuaString)
{
    const std::string script = TBUIAppearanceScripts::PresetScript(3, PMString("it's \\ odd")).GetUTF8String();
    EXPECT_EQ(script.substr(0, script.find('\r')), "if field('it\\'s \\\\ odd') == \"123456789\" then");
    EXPECT_EQ(TBUIAppearanceScripts::ShortenLuaError(PMString("attempt to call a nil value")).GetUTF8String(),
              "attempt to call a nil value");
    EXPECT_EQ(
        TBUIAppearanceScripts::ShortenLuaError(PMString("[string \"x = 1\"]:3: unexpected symbol")).GetUTF8String(),
        "line 3: unexpected symbol");
    EXPECT_EQ(TBUIAppearanceScripts::ShortenLuaError(PMString("2: boom\n\nx = 1")).GetUTF8String(), "line 2: boom");
}

}  // namespace
