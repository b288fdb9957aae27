// The page number (320) and page position (354) dialogs, opened on a data source view and a
// document as the panel menu opens them, and on a book through the dialog service, worked
// by the scripted user over a document that places TB-100 on pages 1, 3 and 4.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTagUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "base/FileUtils.h"
#include "links/IBook.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentBuilder.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Drives both dialogs end to end: free helpers turn a panel into scripted steps and list readings,
// while the fixture builds a source, a view and a document and reads record fields back. A test
// queues its work as a callback before the dialog opens, and checks what it gathered once the
// dialog has closed. Answers to alerts are queued beforehand too. Events collect in one shared
// HeadlessUser record, so counting alerts depends on clearing it after the set-up. Pages starts as
// "old" so that written, emptied and kept values can be told apart.
const char* const kPageDlgProducts =
    "Code,Name,Price,Pages,X,Y,W,H,X2,Y2,W2,H2\n"
    "TB-100,Oak Desk Lamp,24,old,,,,,,,,\n"
    "TB-200,Chair,12,old,,,,,,,,\n"
    "TB-300,Table,80,old,,,,,,,,\n";

// The dialog is found by walking up from the panel's widget parent. It comes from a Query call, so
// the caller owns a reference and has to hold it in an InterfacePtr. A panel without a widget
// parent gives null.
IDialog* PageDlgDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
}

// Performs one step and tells whether the scripted user could carry it out. OK and Cancel name no
// widget and no text, hence the defaults.
bool PageDlgStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    InterfacePtr<IDialog> dialog(PageDlgDialogOf(panel));
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

void PageDlgChoose(IPMUnknown* panel, uint32 list, const char* text)
{
    PageDlgStep(panel, DialogStep::Kind::kChoose, list, text);
}

// False both for a closed dialog and for a panel that leads to no dialog.
bool PageDlgIsOpen(IPMUnknown* panel)
{
    InterfacePtr<IDialog> dialog(PageDlgDialogOf(panel));
    return dialog && dialog->IsOpen();
}

std::vector<std::string> PageDlgEntries(IPMUnknown* panel, uint32 list)
{
    InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
    std::vector<std::string> entries;
    // Starts at 2 to leave out the two leading entries, which stand before the fields; a list with
    // nothing more gives an empty vector.
    for (int32 i = 2; i < utils->GetListLength(WidgetID(list)); ++i)
        entries.push_back(utils->GetListString(WidgetID(list), i).GetUTF8String());
    return entries;
}

std::string PageDlgSelected(IPMUnknown* panel, uint32 list)
{
    InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
    return utils->GetSelectedString(WidgetID(list)).GetUTF8String();
}

std::string PageDlgLastRefusal()
{
    std::string focus;
    // There is no break on purpose of the result: the record keeps earlier refusals, so the loop
    // runs to the end and the latest one wins. With no refusal the string stays empty.
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
        if (event.fAction == "fields-refused") focus = event.fDetail;
    return focus;
}

// Keeps UIDRefs rather than interface pointers, and the methods query the interfaces afresh at
// each use. The source has to exist before the view and the document, as both are built from it.
class TBUIPageDialogsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function only returns from that function, so this
        // wrapper is what stops the set-up when the base part fails.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue", kPageDlgProducts);
        ASSERT_TRUE(fProject.GetDataBase());
        fView = MakeView(fProject, "Catalogue");
        ASSERT_TRUE(fView.GetDataBase());
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        // TB-100 on pages 1, 3 and 4, TB-200 on page 2; one frame on each page.
        fDocument = PlaceOnPages({"TB-100", "TB-200", "TB-100", "TB-100"});
        ASSERT_TRUE(fDocument.GetDataBase());
        // Drops the events of the set-up, so that a test counts only the alerts its own dialog
        // raises.
        HeadlessUser::Get().ClearRecord();
    }

    // A document of one text frame per page, each with the Name of the record given for
    // that page placed in it.
    UIDRef PlaceOnPages(const std::vector<const char*>& keys)
    {
        DocumentBuilder builder;
        builder.Pages(static_cast<int32>(keys.size()));
        // The left edge moves 10 points per page while the top stays at 72: index 0 gives 36,
        // index 1 gives 46. The position tests tell the pages apart by this.
        for (size_t page = 0; page < keys.size(); ++page)
            builder.TextFrame(static_cast<int32>(page), PMRect(36 + 10.0 * page, 72, 300, 200), "x ");
        const UIDRef document = builder.Build();
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (size_t page = 0; page < keys.size(); ++page) {
            // A repeated key finds the same record again, which is how one record comes to stand
            // on several pages.
            ITBRecord* record = records->GetByUniqueIdentifier(PMString(keys[page]));
            // Index 2 with no length is an insertion point just behind the two characters "x "
            // that the frame starts with, so the product goes in after them.
            EXPECT_TRUE(Utils<ISelectionUtils>()->SelectText(builder.GetStory(static_cast<int32>(page)), 2, 0));
            InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
            PMString error;
            EXPECT_EQ(
                suite->InsertProduct(project, record, record->GetFieldByName(PMString("Name")), PMString(), error),
                kSuccess)
                << error.GetUTF8String();
        }
        fFrames.clear();
        for (size_t page = 0; page < keys.size(); ++page) fFrames.push_back(builder.GetFrame(static_cast<int32>(page)));
        // fDocument is left for the caller to set, so the book tests can build a second document
        // beside the one from SetUp.
        return document;
    }

    std::string Field(const char* key, const char* field) const
    {
        // Looks the record up on each call, so a value read after the dialog has run reflects the
        // update. "(none)" marks a missing record or field, which an empty string could not do,
        // since an emptied field is an expected result.
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ITBRecord* record = records->GetByUniqueIdentifier(PMString(key));
        ITBField* found = record ? record->GetFieldByName(PMString(field)) : nullptr;
        return found ? found->GetContent().GetUTF8String() : "(none)";
    }
    // Gathers the field for all three records, so that one comparison covers placed and unplaced
    // records alike, or sets two columns side by side.
    std::map<std::string, std::string> Column(const char* field) const
    {
        return {
            {"TB-100", Field("TB-100", field)}, {"TB-200", Field("TB-200", field)}, {"TB-300", Field("TB-300", field)}};
    }

    // The dialog `resource` as the panel menu opens it: the view and the front document.
    bool OpenOnDocument(int32 resource, const std::function<void(IPMUnknown*)>& work)
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(RsrcID(resource));
        if (!dialog) return false;
        // These two interfaces on the panel carry the input of the dialog. They are filled before
        // Open, so they are in place when the callback starts to work the lists.
        InterfacePtr<IUIDData> view(dialog->GetDialogPanel(), IID_IUIDDATA);
        InterfacePtr<IUIDData> target(dialog->GetDialogPanel(), IID_ITBUITARGETUIDDATA);
        if (!view || !target) return false;
        view->Set(fView);
        target->Set(fDocument);
        // Turns true only if the callback ran. Without it, a dialog that never came up would leave
        // the test comparing its untouched initial values.
        bool opened = false;
        // The callback must be queued before Open. It captures locals by reference, so it has to
        // run before this method returns, which is why the wait follows below.
        HeadlessUser::Get().QueueDialogCallback(resource, [&](IPMUnknown* panel) {
            opened = true;
            work(panel);
        });
        dialog->Open();
        dialog->WaitForDialog();
        return opened;
    }

    UIDRef fProject;
    UIDRef fView;
    UIDRef fDocument;
    std::vector<UIDRef> fFrames;
};

// ---- Page numbers.

TEST_F(TBUIPageDialogsTest, PageNumberFieldsAreTheNonKeyFieldsSortedAfterTwoEntries)
{
    std::vector<std::string> fields, counted;
    std::string pages, records, content;
    // The callback only gathers values. An ASSERT in the lambda would leave the lambda and not the
    // test, so the checks come after the dialog has closed.
    ASSERT_TRUE(OpenOnDocument(320, [&](IPMUnknown* panel) {
        fields = PageDlgEntries(panel, 0x8cce0);
        counted = PageDlgEntries(panel, 0xe543e);
        pages = PageDlgSelected(panel, 0x8cce2);
        records = PageDlgSelected(panel, 0x8cce1);
        content = PageDlgSelected(panel, 0xe543f);
        PageDlgStep(panel, DialogStep::Kind::kCancel);
    }));
    // Twelve columns less the key leave eleven, in alphabetical order rather than in the order of
    // the source, where Name would come first.
    EXPECT_EQ(fields, (std::vector<std::string>{"H", "H2", "Name", "Pages", "Price", "W", "W2", "X", "X2", "Y", "Y2"}));
    EXPECT_EQ(counted.front(), "Code") << "the key is counted, though never written";
    EXPECT_EQ(counted.size(), fields.size() + 1);
    EXPECT_EQ(pages, "All pages");
    EXPECT_EQ(records, "All records");
    EXPECT_EQ(content, "Any content");
    // Cancel writes nothing, so the starting value is still there.
    EXPECT_EQ(Column("Pages").at("TB-100"), "old");
}

TEST_F(TBUIPageDialogsTest, NoFieldOrANoStaysOpenAndYesWritesThePagesAsTheUpdateAloneDoes)
{
    bool stayedOnEntry = false, stayedOnNo = false;
    std::vector<std::string> asked;
    // Answers are used up in the order queued: 2 is No and 1 is Yes. The first two OKs raise no
    // alert and so take no answer, which leaves No for the third OK and Yes for the fourth.
    HeadlessUser::Get().QueueAlertAnswer(2);
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_TRUE(OpenOnDocument(320, [&](IPMUnknown* panel) {
        PageDlgStep(panel, DialogStep::Kind::kOK);
        stayedOnEntry = PageDlgIsOpen(panel) && PageDlgLastRefusal() == "focus 0x8cce0";
        // The second leading entry names no field either and must be refused like the first.
        PageDlgChoose(panel, 0x8cce0, "-");
        PageDlgStep(panel, DialogStep::Kind::kOK);
        // Read before a field is chosen, as the next OK does raise an alert.
        const bool silent = HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty();
        stayedOnEntry = stayedOnEntry && silent && PageDlgIsOpen(panel);
        PageDlgChoose(panel, 0x8cce0, "Pages");
        PageDlgStep(panel, DialogStep::Kind::kOK);
        stayedOnNo = PageDlgIsOpen(panel);
        PageDlgStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_TRUE(stayedOnEntry) << "the first entries name no field: no message";
    EXPECT_TRUE(stayedOnNo);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // One question for each OK that got past the field check; the refused ones added none.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("\"Pages\""), std::string::npos) << alerts[0].fText.GetUTF8String();
    const auto written = Column("Pages");
    // TB-100 stands on pages 1, 3 and 4: page 1 is written alone, and the neighbours 3 and 4 join
    // into a range.
    EXPECT_EQ(written.at("TB-100"), "1,3-4");
    EXPECT_EQ(written.at("TB-200"), "2");
    EXPECT_EQ(written.at("TB-300"), "") << "emptied: not placed, existing values not kept";

    // The update alone, into another field, writes the same.
    Utils<ITBTagUtils>()->UpdatePageNumbers(kTrue, kFalse, fView, fDocument, ITBTagUtils::Keys{PMString("Catalogue")},
                                            PMString("X2"), ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag,
                                            PMString());
    // X2 was empty at the start, so the page numbers in it for TB-100 and TB-200 can only come
    // from the direct call.
    EXPECT_EQ(Column("X2"), written);
}

TEST_F(TBUIPageDialogsTest, KeepingExistingValuesLeavesUnplacedRecordsAndChoicesStayForTheNextOpening)
{
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_TRUE(OpenOnDocument(320, [&](IPMUnknown* panel) {
        PageDlgChoose(panel, 0x8cce0, "Pages");
        // Of the pages 1, 3 and 4 of TB-100, this choice leaves just 1.
        PageDlgChoose(panel, 0x8cce2, "First page only");
        PageDlgChoose(panel, 0xe543e, "Name");
        // The check box for keeping existing values. With it, TB-300, which is not placed, still
        // holds "old" afterwards; without it the field would be emptied.
        PageDlgStep(panel, DialogStep::Kind::kCheck, 0xe5492);
        PageDlgStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_EQ(Column("Pages"),
              (std::map<std::string, std::string>{{"TB-100", "1"}, {"TB-200", "2"}, {"TB-300", "old"}}));
    std::map<std::string, std::string> shown;
    bool kept = false;
    // A second CreateDialog and opening, read before any list is touched, so the values shown are
    // those left by the run before. It is cancelled, so no answer is queued for it.
    ASSERT_TRUE(OpenOnDocument(320, [&](IPMUnknown* panel) {
        shown = {{"field", PageDlgSelected(panel, 0x8cce0)},
                 {"pages", PageDlgSelected(panel, 0x8cce2)},
                 {"counted", PageDlgSelected(panel, 0xe543e)}};
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        kept = utils->IsChecked(WidgetID(0xe5492));
        PageDlgStep(panel, DialogStep::Kind::kCancel);
    }));
    EXPECT_EQ(shown, (std::map<std::string, std::string>{
                         {"field", "Pages"}, {"pages", "First page only"}, {"counted", "Name"}}));
    EXPECT_TRUE(kept);
}

TEST_F(TBUIPageDialogsTest, ANumericFieldWithAllPagesIsWarnedAboutAndStillWritten)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    // The type is changed on the field definition before the dialog opens, as the warning depends
    // on it.
    definitions->GetByName(PMString("Price"))->SetType(ITBFieldDefinition::kNumeric);
    // Both runs write the same field, so the second also shows that "1,3-4" is replaced by "4".
    // The record is cleared in each pass to count its alerts separately.
    for (const char* pages : {"All pages", "Last page only"}) {
        HeadlessUser::Get().ClearRecord();
        // One answer is enough even where two alerts come: it goes to the confirmation, which is
        // first, and the information follows it.
        HeadlessUser::Get().QueueAlertAnswer(1);
        ASSERT_TRUE(OpenOnDocument(320, [&](IPMUnknown* panel) {
            PageDlgChoose(panel, 0x8cce0, "Price");
            PageDlgChoose(panel, 0x8cce2, pages);
            PageDlgStep(panel, DialogStep::Kind::kOK);
        }));
        const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        const bool all = std::string(pages) == "All pages";
        ASSERT_EQ(alerts.size(), all ? 2u : 1u) << pages;
        if (all) {
            EXPECT_EQ(alerts[1].fAction, "information");
        }
        // A list of pages such as "1,3-4" is not a number, while the single last page, 4, is one.
        // That is why only the first run brings the extra alert.
        EXPECT_EQ(Field("TB-100", "Price"), all ? "1,3-4" : "4") << pages;
    }
}

// A save that fails after the fields were written says why, rather than passing as done.
TEST_F(TBUIPageDialogsTest, ASaveThatFailsAfterTheUpdateShowsItsError)
{
    namespace fs = std::filesystem;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile file;
    // Asks the project manager for the source's file, so that the test blocks the very folder the
    // save writes to.
    manager->GetPathToFile(PMString("Catalogue"), ITBProjectManager::eDatasourceFile, nullptr, &file);
    const fs::path folder = file.GetPath().parent_path();
    const fs::path aside = folder.string() + " aside";
    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_TRUE(OpenOnDocument(320, [&](IPMUnknown* panel) {
        // The folder is moved only once the dialog is open and the field chosen, so that the
        // failure falls on the save and not on the opening.
        PageDlgChoose(panel, 0x8cce0, "Pages");
        // The folder becomes a file: nothing can be written into it, not even by root.
        fs::rename(folder, aside);
        std::ofstream(folder) << "not a folder";
        PageDlgStep(panel, DialogStep::Kind::kOK);
    }));
    fs::remove(folder);
    fs::rename(aside, folder);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // The confirmation comes first and the error of the save second.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].fAction, "error");
    EXPECT_FALSE(alerts[1].fText.GetUTF8String().empty());
    EXPECT_EQ(Field("TB-100", "Pages"), "1,3-4") << "the update itself ran";
}

// ---- Page positions.

TEST_F(TBUIPageDialogsTest, PositionsNeedHorizontalAndVerticalAndWriteWhatTheUpdateAloneWrites)
{
    std::vector<std::string> refusals;
    std::vector<std::string> fields;
    ASSERT_TRUE(OpenOnDocument(354, [&](IPMUnknown* panel) {
        fields = PageDlgEntries(panel, 0xe545f);
        // Only the vertical field is chosen, so the refusal must point at the horizontal list,
        // 0xe545f.
        PageDlgChoose(panel, 0xe5460, "Y");
        PageDlgStep(panel, DialogStep::Kind::kOK);
        refusals.push_back(PageDlgLastRefusal());
        // Puts the vertical list back to an entry that names no field. With X now chosen, the next
        // refusal has to move on to 0xe5460.
        PageDlgChoose(panel, 0xe5460, "Choose a field");
        PageDlgChoose(panel, 0xe545f, "X");
        PageDlgStep(panel, DialogStep::Kind::kOK);
        refusals.push_back(PageDlgLastRefusal());
        PageDlgChoose(panel, 0xe5460, "Y");
        // Has to match kSpreadOrigin in the direct call below, or the two sets of columns could
        // not be compared.
        PageDlgChoose(panel, 0x146cca, "The origin");
        PageDlgStep(panel, DialogStep::Kind::kOK);
        refusals.push_back(PageDlgIsOpen(panel) ? "open" : "closed");
    }));
    // In alphabetical order H would be first, so this also tells the list apart from the sorted
    // one of the page number dialog.
    EXPECT_EQ(fields.front(), "Name") << "field-definition order, no key";
    EXPECT_EQ(refusals, (std::vector<std::string>{"focus 0xe545f", "focus 0xe5460", "closed"}));
    // No alert at all: refusals only move the focus, and unlike page numbers, positions are
    // written without a confirmation.
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(Field("TB-100", "W"), "") << "width and height are optional";

    Utils<ITBTagUtils>()->UpdatePagePositions(
        fView, fDocument, ITBTagUtils::Keys{PMString("Catalogue")}, PMString("X2"), PMString("Y2"), PMString("W2"),
        PMString("H2"), ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag, PMString(), ITBTagUtils::kSpreadOrigin);
    // The frames' left and top, in the document's units (points).
    EXPECT_EQ(Column("X"),
              (std::map<std::string, std::string>{{"TB-100", "36 pt"}, {"TB-200", "46 pt"}, {"TB-300", ""}}));
    EXPECT_EQ(Field("TB-200", "Y"), "72 pt");
    // The dialog filled X and Y, the direct call X2 and Y2, so equal columns mean that both took
    // the same path to the same values.
    EXPECT_EQ(Column("X"), Column("X2"));
    EXPECT_EQ(Column("Y"), Column("Y2"));
}

TEST_F(TBUIPageDialogsTest, PositionsOfTheChosenBookContentsOnly)
{
    const UIDRef first = fDocument;
    // TB-200 is in both documents but TB-100 only in the first, so it is TB-100 that shows whether
    // the first was left out.
    const UIDRef second = PlaceOnPages({"TB-200"});
    std::filesystem::create_directories(fSandbox / "Book");
    IBook* book = BookBuilder(fSandbox / "Book")
                      .Chapter("First.indd", first)
                      .Chapter("Second.indd", second)
                      .Build("Catalogue.indb");
    ASSERT_TRUE(book);
    HeadlessUser::Get().ClearRecord();
    bool bookMode = false, pointed = false;
    // Kept beyond the callback so that the book pointer on the panel can be read again after the
    // dialog has closed.
    IPMUnknown* shownPanel = nullptr;
    HeadlessUser::Get().QueueDialogCallback(354, [&](IPMUnknown* panel) {
        shownPanel = panel;
        // For a book, the service marks the panel with a flag and hands over the book itself as a
        // plain pointer, which must be gone once the dialog is done.
        InterfacePtr<IBoolData> mode(panel, IID_IBOOLDATA);
        InterfacePtr<IPointerData> pointer(panel, IID_IPOINTERDATA);
        bookMode = mode && mode->Get();
        pointed = pointer && pointer->Get() == book;
        PageDlgChoose(panel, 0xe545f, "X");
        PageDlgChoose(panel, 0xe5460, "Y");
        PageDlgChoose(panel, 0x146c31, "W");
        PageDlgStep(panel, DialogStep::Kind::kOK);
    });
    // Contents are counted from zero, so 1 means Second.indd. The callback is queued earlier
    // because the dialog has run by the time this call returns.
    EXPECT_EQ(Utils<ITBUIDialogs>()->ShowBookPagePositionDialog(book, K2Vector<int32>{1}, fView), 0);
    EXPECT_TRUE(bookMode);
    EXPECT_TRUE(pointed);
    EXPECT_EQ(Field("TB-100", "X"), "") << "the first document is not among the chosen";
    EXPECT_FALSE(Field("TB-200", "X").empty());
    EXPECT_FALSE(Field("TB-200", "W").empty());
    InterfacePtr<IPointerData> after(shownPanel, IID_IPOINTERDATA);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Get(), nullptr) << "the dialog keeps no pointer to the book";
    // Reports each unexpected alert with its own text, which says more than a wrong count.
    for (const std::string& text : AlertTexts()) ADD_FAILURE() << text;
}

// The page number dialog on a book (its reference the target), as the book panel opens it.
TEST_F(TBUIPageDialogsTest, PageNumbersOfTheChosenBookContentsOnly)
{
    const UIDRef second = PlaceOnPages({"TB-200", "TB-300"});
    std::filesystem::create_directories(fSandbox / "Book");
    IBook* book = BookBuilder(fSandbox / "Book")
                      .Chapter("First.indd", fDocument)
                      .Chapter("Second.indd", second)
                      .Build("Catalogue.indb");
    ASSERT_TRUE(book);
    IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(RsrcID(320));
    ASSERT_TRUE(dialog);
    InterfacePtr<IUIDData> view(dialog->GetDialogPanel(), IID_IUIDDATA);
    InterfacePtr<IUIDData> target(dialog->GetDialogPanel(), IID_ITBUITARGETUIDDATA);
    InterfacePtr<IIntListData> contents(dialog->GetDialogPanel(), IID_ITBUIBOOKCONTENTSDATA);
    ASSERT_TRUE(view && target && contents);
    view->Set(fView);
    // The target is the book's reference in place of a document's; the list of contents below then
    // narrows the run to index 1, the second chapter.
    target->Set(::GetUIDRef(book));
    contents->Set(K2Vector<int32>{1});
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    HeadlessUser::Get().QueueDialogCallback(320, [](IPMUnknown* panel) {
        PageDlgChoose(panel, 0x8cce0, "Pages");
        PageDlgStep(panel, DialogStep::Kind::kOK);
    });
    dialog->Open();
    dialog->WaitForDialog();
    // Empty and not "old": keeping existing values is off, so a record not placed in the chosen
    // contents is emptied even though another chapter holds it.
    EXPECT_EQ(Field("TB-100", "Pages"), "") << "placed in the first document only";
    EXPECT_FALSE(Field("TB-200", "Pages").empty());
    EXPECT_FALSE(Field("TB-300", "Pages").empty());
    // The two records stand on successive pages of the chapter, so their numbers must differ
    // whatever number the chapter begins with.
    EXPECT_NE(Field("TB-200", "Pages"), Field("TB-300", "Pages"));
    EXPECT_EQ(AlertTexts().size(), 1u) << "the confirmation only";
}

TEST_F(TBUIPageDialogsTest, TheServiceOpensPageNumbersOnTheChosenBookContents)
{
    const UIDRef second = PlaceOnPages({"TB-200"});
    std::filesystem::create_directories(fSandbox / "Book");
    IBook* book = BookBuilder(fSandbox / "Book")
                      .Chapter("First.indd", fDocument)
                      .Chapter("Second.indd", second)
                      .Build("Catalogue.indb");
    ASSERT_TRUE(book);
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(1);
    HeadlessUser::Get().QueueDialogCallback(320, [](IPMUnknown* panel) {
        PageDlgChoose(panel, 0x8cce0, "Pages");
        PageDlgStep(panel, DialogStep::Kind::kOK);
    });
    // Book, contents and view, which the test before puts on the panel by hand, go in as arguments
    // here, and the result must be the same.
    Utils<ITBUIDialogs>()->ShowBookPageNumberDialog(book, K2Vector<int32>{1}, fView);
    EXPECT_EQ(Field("TB-100", "Pages"), "") << "placed in the first document only";
    EXPECT_FALSE(Field("TB-200", "Pages").empty());
}

}  // namespace
