// The text tags dialog and the text tag dialog it opens, on a File data source and a front
// document with character and paragraph styles: the list and its buttons, what OK and Cancel
// keep, the files, and what the tag dialog offers, describes and refuses.

#include "FileSource.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "base/FileUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestAttributes.h"
#include "text/StyleUtils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/HeadlessUser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Listed shows these as Bold/0/0/Bold|Title/1/0/Group:Style: kind 0 is character, 1 is paragraph,
// and action 0 applies the style. The sheet name Group:Style leads to the style Style inside the
// group Group, which Open creates.
constexpr const char* kTagsTwo =
    "<?xml version=\"1.0\"?><tabrova><texttags>"
    "<texttag tagname=\"Bold\" sheetname=\"Bold\" affects=\"character attributes\" action=\"apply stylesheet\"/>"
    "<texttag tagname=\"Title\" sheetname=\"Group:Style\" affects=\"paragraph attributes\" "
    "action=\"apply stylesheet\"/>"
    "</texttags></tabrova>";

// Marks the text as literal, so that a name such as Bold is not taken for a key to translate.
PMString TagsText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The defaults let each step give only what its kind uses. A step that chooses by index passes an
// empty text to reach the last argument.
DialogStep TagsStep(DialogStep::Kind kind, const WidgetID& widget = WidgetID(), const char* text = "", int32 index = 0)
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    step.fText = TagsText(text);
    step.fIndex = index;
    return step;
}

// Reads the whole file unchanged, in binary mode, so that two readings can be compared byte for
// byte. A file that is missing gives an empty string.
std::string TagsFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A test calls Open first, then Run with the user's actions as a lambda. Within it the dialog's
// own copy of the tags is seen through Working; after Run the dialog has closed, and the checks
// turn to the project's tags, the file and the alerts. A dialog or chooser opened by a click needs
// its answer queued before that click.
class TBUITextTagsDialogTest : public UIHostTest {
protected:
    // A data source whose tags file holds `tags` (none when null), and a front document with
    // the character styles Bold (12 pt, italic) and Strong (based on Bold, 14 pt), and the
    // paragraph style Style in the group Group.
    void Open(const char* tags)
    {
        fProjectRef = MakeFileSource(fSandbox, "Catalogue", "SKU,Name\nTB-100,Oak Desk Lamp\n");
        fProject = InterfacePtr<ITBProject>(fProjectRef, IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        // Two forms of the path are kept: the project's own text, which the dialog has to show,
        // and the file system's path, which the tests read, write and remove.
        fTagsPath = fProject->GetTagFilePath().GetUTF8String();
        IDFile file;
        FileUtils::PMStringToIDFile(fProject->GetTagFilePath(), file);
        fTagsFile = file.GetPath().string();
        ASSERT_FALSE(fTagsFile.empty());
        if (tags) {
            std::ofstream(fTagsFile) << tags;
            // The project exists before this file is written, so its tags have to be loaded by
            // hand.
            ASSERT_TRUE(ProjectTags()->LoadTags(IDFile(fTagsFile), kFalse));
        } else {
            std::filesystem::remove(fTagsFile);
        }
        const UIDRef document = DocumentBuilder().Pages(1).Build();
        IDataBase* db = document.GetDataBase();
        AttributeBossList bold;
        bold.ApplyAttribute(TestAttributes::PointSize(12).get());
        bold.ApplyAttribute(TestAttributes::FontStyle(TagsText("Italic")).get());
        // The argument before the last is the style this one is based on, and the one before it is
        // the group. Bold has neither; its reference is kept because Strong is built on it.
        const UID boldStyle = StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, TagsText("Bold"), kInvalidUID,
                                                      kInvalidUID, &bold);
        AttributeBossList strong;
        strong.ApplyAttribute(TestAttributes::PointSize(14).get());
        // Only the size is given, so the dialog can describe Strong by its difference from Bold:
        // Bold + 14 pt.
        StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, TagsText("Strong"), kInvalidUID, boldStyle, &strong);
        const UID group = StyleUtils::CreateStyleGroup(db, IStyleInfo::kParagraphStyle, TagsText("Group"));
        StyleUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, TagsText("Style"), group);
        DocumentManager::Get().SetFrontDocument(document);
        // Leaves out everything recorded while the data source and the document were made, so
        // Alerts holds only what the dialogs say.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // The project is let go before the host is taken down.
        fProject.reset();
        UIHostTest::TearDown();
    }
    // The pointer is borrowed: the project holds the collection, and it is used only while
    // fProject is set.
    ITBTextTagCollection* ProjectTags() const
    {
        InterfacePtr<ITBTextTagCollection> tags(fProject, IID_ITBTEXTTAGCOLLECTION);
        return tags.get();
    }
    // The project's tags: "name/affects/action/sheet" joined by "|".
    static std::string Listed(const ITBTextTagCollection* tags)
    {
        std::string shown;
        // A null collection gives an empty string, the same as one without tags.
        for (int32 i = 0; tags && i < tags->CountTags(); ++i) {
            const ITBTextTag* tag = tags->GetNthTag(i);
            shown += (i ? "|" : "") + tag->GetTagName().GetUTF8String() + "/" + std::to_string(tag->GetAffects()) +
                     "/" + std::to_string(tag->GetAction()) + "/" + tag->GetStylesheetName().GetUTF8String();
        }
        return shown;
    }
    // The text tags dialog opened by the dialog service, `user` acting in it (it ends with
    // OK when `user` leaves it open).
    void Run(std::function<void(IDialog*, IControlView*)> user)
    {
        // The callback is stored in the queue, so it takes its own copy of user. An assertion that
        // fails in here leaves only the callback, not the test.
        HeadlessUser::Get().QueueDialogCallback(318, [user](IPMUnknown* panel) {
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
            InterfacePtr<IControlView> view(panel, IID_ICONTROLVIEW);
            ASSERT_TRUE(dialog && view);
            user(dialog.get(), view.get());
        });
        // Comes back only when the dialog has closed. That is why the tests' lambdas may capture
        // their locals by reference.
        Utils<ITBUIDialogs>()->ShowTextTagsDialog(fProject.get());
    }
    static void Do(IDialog* dialog, const DialogStep& step)
    {
        // A step that cannot be performed is reported with its text, and the test goes on with the
        // next one.
        EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog, step)) << step.ToString();
    }
    // The caller provides held, which keeps the reference, so that the returned pointer can be
    // used after this method has ended.
    static ITBTableController* List(IControlView* panel, InterfacePtr<ITBTableController>& held)
    {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        held = InterfacePtr<ITBTableController>(widgets->FindWidget(kTBUITextTagsTableWidgetID), IID_ITBTABLECONTROLLER);
        return held.get();
    }
    // The rows selected as clicks select them, and the list's word of the click.
    static void Select(IControlView* panel, std::initializer_list<int32> rows)
    {
        InterfacePtr<ITBTableController> list;
        // Row -1 clears the selection, and kTrue then adds each row to those already selected.
        // With no rows given, nothing stays selected, which the double click test relies on.
        List(panel, list)->SelectRow(-1, kFalse);
        for (int32 row : rows) list->SelectRow(row, kTrue);
        Tell(panel, 0x8cc71);
    }
    static void Tell(IControlView* panel, uint32 message)
    {
        IControlView* table =
            InterfacePtr<IPanelControlData>(panel, IID_IPANELCONTROLDATA)->FindWidget(kTBUITextTagsTableWidgetID);
        // Sends the change from the table's own subject, the way the dialog hears of clicks. The
        // tests use it with two messages: 0x8cc71 after a selection and 0x8cc72 for a double
        // click.
        InterfacePtr<ISubject>(table, IID_ISUBJECT)->Change(MessageID(message), IID_ITBUITABLECLICK, nullptr);
    }
    // The dialog's own copy of the tags, kept on its panel. The buttons work on this one, while
    // the project's collection stays as it is until OK.
    static ITBTextTagCollection* Working(IControlView* panel)
    {
        InterfacePtr<ITBTextTagCollection> tags(panel, IID_ITBTEXTTAGCOLLECTION);
        return tags.get();
    }
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
    // The tag dialog's next opening run by `steps`.
    static void TagDialog(std::vector<DialogStep> steps) { HeadlessUser::Get().QueueDialogScript(316, std::move(steps)); }

    UIDRef fProjectRef;
    InterfacePtr<ITBProject> fProject;
    std::string fTagsPath;  // as the project gives it
    std::string fTagsFile;
};

const DialogStep kNew = TagsStep(DialogStep::Kind::kClick, kTBUIAddButtonWidgetID);
const DialogStep kTagOK = TagsStep(DialogStep::Kind::kOK);

}  // namespace

TEST_F(TBUITextTagsDialogTest, NewTagsAreCheckedAndOKWritesTheTagsFileThatReadsBackTheSame)
{
    ASSERT_NO_FATAL_FAILURE(Open(nullptr));
    std::string path;
    bool editOff = false, deleteOff = false;
    // The button states are only stored here, before the first tag is made, and checked after the
    // dialog has closed.
    Run([&](IDialog* dialog, IControlView* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        path = utils->GetText(kTBUITagFilePathWidgetID).GetUTF8String();
        editOff = !utils->IsWidgetEnabled(kTBUIEditButtonWidgetID);
        deleteOff = !utils->IsWidgetEnabled(kTBUIDeleteTagButtonWidgetID);
        // Sets only the name and the style. The kind and the action stay at their first entries,
        // so the tag is listed as Bold/0/0/Bold.
        TagDialog({TagsStep(DialogStep::Kind::kSet, kTBUITagNameWidgetID, "Bold"),
                   TagsStep(DialogStep::Kind::kSet, kTBUITagStyleSheetWidgetID, "Bold"), kTagOK});
        Do(dialog, kNew);
        // A second Bold is refused and nothing is appended; "bold" is another name.
        TagDialog({TagsStep(DialogStep::Kind::kSet, kTBUITagNameWidgetID, "Bold"),
                   TagsStep(DialogStep::Kind::kChooseIndex, kTBUITagAffectsWidgetID, "", 1),
                   TagsStep(DialogStep::Kind::kSet, kTBUITagStyleSheetWidgetID, "Bold"), kTagOK,
                   TagsStep(DialogStep::Kind::kSet, kTBUITagNameWidgetID, "bold"), kTagOK});
        Do(dialog, kNew);
        InterfacePtr<ITBTableController> list;
        EXPECT_EQ(List(panel, list)->CountSelectedRows(), 0) << "after New no row is selected";
        EXPECT_EQ(ProjectTags()->CountTags(), 0) << "the project's tags change only on OK";
    });
    EXPECT_EQ(path, fTagsPath);
    EXPECT_TRUE(editOff && deleteOff) << "no tags: nothing to edit or delete";
    // Exactly one alert: the name bold differs from Bold in case and is accepted without a word.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Another text tag has this name: enter a name no other tag has."});
    EXPECT_EQ(Listed(ProjectTags()), "Bold/0/0/Bold|bold/1/0/Bold");
    // The new character tag finds its style; the paragraph one finds no paragraph style Bold.
    EXPECT_TRUE(ProjectTags()->GetNthTag(0)->ValidateStylesheet());
    EXPECT_FALSE(ProjectTags()->GetNthTag(1)->ValidateStylesheet());
    ASSERT_TRUE(std::filesystem::exists(fTagsFile));
    // An exit code of 0 means the file is well-formed XML. The shell also gives another code when
    // xmllint is not installed, so this check needs the tool on the machine.
    EXPECT_EQ(std::system(("xmllint --noout '" + fTagsFile + "' 2>/dev/null").c_str()), 0) << TagsFile(fTagsFile);
    // A new collection that shares nothing with the project reads the file back, so an equal
    // result can come only from what was written.
    InterfacePtr<ITBTextTagCollection> reread(
        static_cast<ITBTextTagCollection*>(CreateObject(kTBTextTagCollectionBoss, IID_ITBTEXTTAGCOLLECTION)));
    ASSERT_TRUE(reread->LoadTags(IDFile(fTagsFile), kFalse));
    EXPECT_TRUE(reread->Compare(ProjectTags()));
}

TEST_F(TBUITextTagsDialogTest, CancelKeepsTagsAndFileAndOKWithoutAChangeStillWritesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(Open(kTagsTwo));
    const std::string before = TagsFile(fTagsFile);
    Run([&](IDialog* dialog, IControlView* panel) {
        // The delete works on the selected row, and the dialog's copy then holds only Title.
        // Cancel has to throw that copy away.
        Select(panel, {0});
        Do(dialog, TagsStep(DialogStep::Kind::kClick, kTBUIDeleteTagButtonWidgetID));
        EXPECT_EQ(Listed(Working(panel)), "Title/1/0/Group:Style");
        Do(dialog, TagsStep(DialogStep::Kind::kCancel));
    });
    EXPECT_EQ(Listed(ProjectTags()), "Bold/0/0/Bold|Title/1/0/Group:Style");
    EXPECT_EQ(TagsFile(fTagsFile), before);

    // With the file gone, finding it again after OK proves that it was written by that OK,
    // although no tag was touched.
    std::filesystem::remove(fTagsFile);
    Run([](IDialog* dialog, IControlView*) { Do(dialog, TagsStep(DialogStep::Kind::kOK)); });
    ASSERT_TRUE(std::filesystem::exists(fTagsFile)) << "OK writes the tags file even unchanged";
    EXPECT_EQ(Listed(ProjectTags()), "Bold/0/0/Bold|Title/1/0/Group:Style");
}

TEST_F(TBUITextTagsDialogTest, DeleteTakesTheSelectedRowsTagsOnlyAndADoubleClickOnNoRowMakesANewTag)
{
    // Four tags, two of them named A: the first with the style Bold and the third with Strong. The
    // differing styles tell them apart in the list.
    ASSERT_NO_FATAL_FAILURE(Open(
        "<?xml version=\"1.0\"?><tabrova><texttags>"
        "<texttag tagname=\"A\" sheetname=\"Bold\" affects=\"character attributes\" action=\"apply stylesheet\"/>"
        "<texttag tagname=\"B\" sheetname=\"Bold\" affects=\"character attributes\" action=\"apply stylesheet\"/>"
        "<texttag tagname=\"A\" sheetname=\"Strong\" affects=\"character attributes\" action=\"apply stylesheet\"/>"
        "<texttag tagname=\"C\" sheetname=\"Bold\" affects=\"character attributes\" action=\"apply stylesheet\"/>"
        "</texttags></tabrova>"));
    Run([&](IDialog* dialog, IControlView* panel) {
        // Rows 0 and 1 are the first A and B. Deleting by name would take the third tag as well;
        // deleting by row leaves A with Strong, and C.
        Select(panel, {0, 1});
        Do(dialog, TagsStep(DialogStep::Kind::kClick, kTBUIDeleteTagButtonWidgetID));
        EXPECT_EQ(Listed(Working(panel)), "A/0/0/Strong|C/0/0/Bold") << "the unselected namesake stays";

        // Editing the second row changes that tag, not its namesake, and keeps it selected.
        Select(panel, {1});
        // After the delete C is in row 1, and only its action is changed, from 0 to 2. The name is
        // left alone, so OK must not take the tag's own name for another tag's.
        TagDialog({TagsStep(DialogStep::Kind::kChooseIndex, kTBUITagActionWidgetID, "", 2), kTagOK});
        Do(dialog, TagsStep(DialogStep::Kind::kClick, kTBUIEditButtonWidgetID));
        EXPECT_EQ(Listed(Working(panel)), "A/0/0/Strong|C/0/2/Bold");
        InterfacePtr<ITBTableController> list;
        EXPECT_EQ(List(panel, list)->CountSelectedRows(), 1);

        // With no row selected a double click has no tag to edit, and the dialog asks for a new
        // one, which goes to the end of the list.
        Select(panel, {});
        TagDialog({TagsStep(DialogStep::Kind::kSet, kTBUITagNameWidgetID, "D"),
                   TagsStep(DialogStep::Kind::kSet, kTBUITagStyleSheetWidgetID, "Bold"), kTagOK});
        Tell(panel, 0x8cc72);
        EXPECT_EQ(Listed(Working(panel)), "A/0/0/Strong|C/0/2/Bold|D/0/0/Bold");
        Do(dialog, TagsStep(DialogStep::Kind::kCancel));
    });
}

TEST_F(TBUITextTagsDialogTest, ABrokenFileIsRefusedAndAFileThatCannotBeWrittenIsTold)
{
    ASSERT_NO_FATAL_FAILURE(Open(kTagsTwo));
    const auto broken = fSandbox / "broken.xml";
    // Breaks off in the middle of an attribute, so it is not well-formed XML.
    std::ofstream(broken) << "<?xml version=\"1.0\"?><tabrova><texttags><texttag tagname=";
    const auto other = fSandbox / "other.xml";
    std::ofstream(other) << "<?xml version=\"1.0\"?><tabrova><texttags>"
                            "<texttag tagname=\"X\" sheetname=\"Bold\" affects=\"character attributes\" "
                            "action=\"apply stylesheet\"/></texttags></tabrova>";
    // A plain file with the name file: a path that treats it as a folder cannot be created, which
    // makes the save below fail on any machine.
    std::ofstream(fSandbox / "file") << "a file, not a folder";
    std::string afterBroken, afterLoad;
    Run([&](IDialog* dialog, IControlView* panel) {
        // The chooser opens within the click, so its answer has to be waiting before the button is
        // pressed. The same holds for the two further answers.
        HeadlessUser::Get().QueueChooserAnswer(TagsText(broken.string().c_str()));
        Do(dialog, TagsStep(DialogStep::Kind::kClick, kTBUILoadTagsButtonWidgetID));
        // A load that fails must leave the dialog's list as it was, with both tags.
        afterBroken = Listed(Working(panel));
        HeadlessUser::Get().QueueChooserAnswer(TagsText((fSandbox / "file" / "Tags.xml").string().c_str()));
        Do(dialog, TagsStep(DialogStep::Kind::kClick, kTBUISaveTagsButtonWidgetID));
        HeadlessUser::Get().QueueChooserAnswer(TagsText(other.string().c_str()));
        Do(dialog, TagsStep(DialogStep::Kind::kClick, kTBUILoadTagsButtonWidgetID));
        // Loading replaces the list and does not add to it: X alone is left of what were Bold and
        // Title.
        afterLoad = Listed(Working(panel));
        Do(dialog, TagsStep(DialogStep::Kind::kCancel));
    });
    EXPECT_EQ(afterBroken, "Bold/0/0/Bold|Title/1/0/Group:Style");
    EXPECT_EQ(afterLoad, "X/0/0/Bold");
    EXPECT_EQ(Listed(ProjectTags()), "Bold/0/0/Bold|Title/1/0/Group:Style") << "Cancel after a load";
    const std::vector<std::string> alerts = Alerts();
    // One alert for the broken file and one for the failed save, in that order; the good load adds
    // none. The size is asserted first because the second entry is read next.
    ASSERT_EQ(alerts.size(), 2u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[1], "The text tags could not be written to \"" + (fSandbox / "file" / "Tags.xml").string() + "\".");
}

TEST_F(TBUITextTagsDialogTest, TheTagDialogListsStylesOfTheKindDescribesThemAndRefusesARenameOntoAnotherTag)
{
    ASSERT_NO_FATAL_FAILURE(Open(kTagsTwo));
    std::vector<std::string> seen;
    std::string edited;
    Run([&](IDialog* dialog, IControlView* panel) {
        Select(panel, {0});
        // A callback and not a script, because the test has to read the widgets between the steps.
        // It is queued before the click on Edit that opens this dialog.
        HeadlessUser::Get().QueueDialogCallback(316, [&](IPMUnknown* tagPanel) {
            InterfacePtr<IWidgetParent> parent(tagPanel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> tag(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)));
            InterfacePtr<ITBUIUtils> utils(tagPanel, IID_ITBUIUTILS);
            // Adds one line for each look: the styles on offer joined by commas, an equals sign,
            // and the description. The four looks are compared after the dialogs have closed.
            const auto look = [&]() {
                std::string items;
                for (int32 i = 0; i < utils->GetListLength(kTBUITagStyleSheetWidgetID); ++i)
                    items += (i ? "," : "") + utils->GetListString(kTBUITagStyleSheetWidgetID, i).GetUTF8String();
                seen.push_back(items + " = " + utils->GetText(kTBUITagStyleInfoWidgetID).GetUTF8String());
            };
            look();
            Do(tag.get(), TagsStep(DialogStep::Kind::kChooseIndex, kTBUITagActionWidgetID, "", 2));
            look();
            // The style is changed while the action still removes, and the action is then set back
            // to 0, so the third look describes applying Strong.
            Do(tag.get(), TagsStep(DialogStep::Kind::kSet, kTBUITagStyleSheetWidgetID, "Strong"));
            Do(tag.get(), TagsStep(DialogStep::Kind::kChooseIndex, kTBUITagActionWidgetID, "", 0));
            look();
            // Changing the kind to paragraph swaps the list for the paragraph styles. Nowhere is
            // not among them, so the last look shows the text for a style without information.
            Do(tag.get(), TagsStep(DialogStep::Kind::kChooseIndex, kTBUITagAffectsWidgetID, "", 1));
            Do(tag.get(), TagsStep(DialogStep::Kind::kSet, kTBUITagStyleSheetWidgetID, "Nowhere"));
            look();
            // A rename onto the other tag's name, then a cleared name: both keep the dialog
            // open, showing the tag's own name again.
            Do(tag.get(), TagsStep(DialogStep::Kind::kSet, kTBUITagNameWidgetID, "Title"));
            // Confirms on the dialog itself, so that IsOpen right after it tells a refused OK from
            // an accepted one.
            tag->ConfirmDialog(kOKButtonWidgetID);
            EXPECT_TRUE(tag->IsOpen());
            Do(tag.get(), TagsStep(DialogStep::Kind::kSet, kTBUITagNameWidgetID, ""));
            tag->ConfirmDialog(kOKButtonWidgetID);
            EXPECT_TRUE(tag->IsOpen());
            // Read after the cleared name has been refused, so Bold here means that the dialog put
            // the tag's own name back.
            edited = utils->GetText(kTBUITagNameWidgetID).GetUTF8String();
            Do(tag.get(), TagsStep(DialogStep::Kind::kCancel));
        });
        Do(dialog, TagsStep(DialogStep::Kind::kClick, kTBUIEditButtonWidgetID));
        EXPECT_EQ(Listed(Working(panel)), "Bold/0/0/Bold|Title/1/0/Group:Style") << "Cancel writes nothing";
        Do(dialog, TagsStep(DialogStep::Kind::kCancel));
    });
    const std::string characters = "[No character style],Bold,Strong";
    ASSERT_EQ(seen.size(), 4u) << HeadlessUser::Get().Dump();
    // Applying starts with the style the tag's style is based on; removing subtracts.
    EXPECT_EQ(seen[0], characters + " = [No character style] + 12 pt + font style Italic");
    EXPECT_EQ(seen[1], characters + " = 12 pt - font style Italic");
    EXPECT_EQ(seen[2], characters + " = Bold + 14 pt");
    EXPECT_EQ(seen[3], "[No paragraph style],Group:Style = 0x53500kTBTagsDialogNoStyleInfoTextKey");
    // Two refusals but a single alert: the rename to Title is explained, while the empty name is
    // put back without one.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Another text tag has this name: enter a name no other tag has."});
    EXPECT_EQ(edited, "Bold");
}

TEST_F(TBUITextTagsDialogTest, APictureOfTheDialogShowsTheTagNamesLegibly)
{
    // A machine without the text reader skips this test and does not fail it.
    if (std::system("tesseract --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no tesseract";
    ASSERT_NO_FATAL_FAILURE(Open(kTagsTwo));
    const auto picture = fSandbox / "tags.png";
    Run([&](IDialog* dialog, IControlView*) {
        // The picture has to be taken while the dialog is open, so this step comes before Cancel.
        // The text reader works on the file afterwards.
        Do(dialog, TagsStep(DialogStep::Kind::kPicture, WidgetID(), picture.string().c_str()));
        Do(dialog, TagsStep(DialogStep::Kind::kCancel));
    });
    ASSERT_TRUE(std::filesystem::exists(picture));
    std::string read;
    // One thread: OpenMP's threads of pictures read side by side spin against each other for minutes.
    if (FILE* pipe = popen(("OMP_THREAD_LIMIT=1 tesseract '" + picture.string() + "' stdout --psm 11 2>/dev/null").c_str(), "r")) {
        // A line longer than the buffer arrives in pieces, which the loop joins again, so a name
        // cannot be lost at a break.
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) read += buffer;
        pclose(pipe);
    }
    EXPECT_NE(read.find("Bold"), std::string::npos) << read;
    EXPECT_NE(read.find("Title"), std::string::npos) << read;
}
