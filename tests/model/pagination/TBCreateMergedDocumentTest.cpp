// Merged documents laid out from a template: grids in rows and columns, page ranges, one
// record per document, their limits, the preview, progress and cancelling, the copies of the
// template in the data source's "Scripts" folder, and the page operations the layouts use.

#include "../FailingCommand.h"
#include "ProductTemplateFixture.h"

#include "../../host/base/ImageFiles.h"

#include "ITBPageItemData.h"
#include "ITBPaginationUtils.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "TBCreateMergedDocument.h"
#include "TBGraphicUtils.h"
#include "TBPictureOptions.h"

#include "base/FileUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISectionList.h"
#include "layout/ISpreadList.h"
#include "layout/NewDocumentSettings.h"
#include "layout/PageCommandUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Turns the data source's Scripts folder into a file at the first command processed once
// `documents` documents are open, as a folder taken away during a run: every copy of the
// template after that fails.
class ScriptsFolderTakenAway : public ICommandInterceptor {
public:
    // The count includes documents that were open before the run, so a test passes the present
    // count plus the number of copies it wants to succeed.
    ScriptsFolderTakenAway(std::filesystem::path folder, int32 documents)
        : fFolder(std::move(folder)), fDocuments(documents)
    {
        CommandProcessor::Get().InstallInterceptor(this);
    }
    // The interceptor works until the object leaves its scope, so the block it stands in decides
    // which runs are affected.
    ~ScriptsFolderTakenAway() override { CommandProcessor::Get().RemoveInterceptor(this); }
    // The object lives on the stack. Reference counting is therefore empty, and no holder can
    // delete it.
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    InterceptResult InterceptProcessCommand(ICommand*) override
    {
        // The flag makes this happen once. The folder changes before the current command goes on,
        // and the answer "not handled" lets that command take its normal course.
        if (!fGone && DocumentManager::Get().GetDocumentCount() >= fDocuments) {
            std::filesystem::remove_all(fFolder);
            // A plain file under the folder's name keeps a later copy from simply creating the
            // folder again.
            std::ofstream(fFolder) << "not a folder";
            fGone = true;
        }
        return kCmdNotHandled;
    }
    InterceptResult InterceptScheduleCommand(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptExecuteDynamic(ICommand*) override { return kCmdNotHandled; }
    void InstallSelf() override {}
    void DeinstallSelf() override {}
    InterceptResult InterceptExecuteImmediate(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptUndoDynamic(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptRedoDynamic(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptUndoImmediate(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptRedoImmediate(ICommand*) override { return kCmdNotHandled; }

private:
    std::filesystem::path fFolder;
    int32 fDocuments;
    bool fGone = false;
};

// Templates are saved in the sandbox, Paginate makes copies of them in the Scripts folder, and the
// static helpers read the copies back as short strings. Fourteen records are available: indexes 0
// to 12 are priced 10.00 to 130.00, index 13 has no price.
class TBCreateMergedDocumentTest : public ProductTemplateFixture {
protected:
    TBCreateMergedDocumentTest() : ProductTemplateFixture("mergeddocs") {}

    // The parent's version is replaced, not extended, so this one makes its own project and saves
    // the two preference flags that the parent's TearDown restores.
    void HostStarted() override
    {
        // Copies go into the data source's folder of the workspace.
        std::filesystem::create_directories(fSandbox / "Workspace Folder");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace Folder")));
        fHost->RunIdle();
        std::vector<Row> rows;
        for (int32 i = 1; i <= 13; ++i) {
            char price[16];
            std::snprintf(price, sizeof price, "%d.00", i * 10);
            rows.push_back({"TB-" + std::to_string(i), "Item " + std::to_string(i), price,
                            "p" + std::to_string(i) + ".png"});
        }
        // A record without a price: its empty field is an error the merged-document report lists.
        rows.push_back({"TB-14", "Item 14", "", ""});
        MakeProject({"Name", "Price", "Picture"}, rows);
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        for (const char* name : {"Name", "Price"}) Definition(name)->GetTextOptionsPtr()->SetTagged(kTrue);
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
        // The open project's reference is the data source argument that Paginate, ShowPreview and
        // GetLastPaginatePage are given.
        fSource = OpenTestProject(PMString("Catalogue"));
    }

    // A saved template "Catalogue.tzdoc" of `pages` pages (margins 36, right 72), one text frame
    // per entry of `frames` (page, bounds in the page's space, "<<Field>>" text).
    struct Frame {
        int32 fPage;
        PMRect fBounds;
        const char* fText;
    };
    UIDRef Template(int32 pages, int32 perSpread, const std::vector<Frame>& frames,
                    const char* name = "Catalogue.tzdoc")
    {
        NewDocumentSettings settings;
        settings.fPageCount = pages;
        settings.fPagesPerSpread = perSpread;
        // The right margin differs from the left one of 36, so a page with its margins mirrored
        // gives other x positions and a mix-up shows in the results.
        settings.fMarginRight = 72;
        DocumentBuilder builder;
        builder.Settings(settings);
        for (const Frame& frame : frames) builder.TextFrame(frame.fPage, frame.fBounds, frame.fText);
        UIDRef document = builder.Build();
        // The placeholders become specifiers before the save, so the file on disk holds them as
        // well as the open document.
        for (size_t i = 0; i < frames.size(); ++i) MakeSpecifiers(builder.GetStory(static_cast<int32>(i)));
        EXPECT_EQ(DocumentManager::Get().SaveDocumentAs(document, IDFile(fSandbox / name)), kSuccess);
        History()->DiscardHistory(document);
        return document;
    }

    // The first `count` records as a wrapper (one reference, for the creator to take over).
    ITBProductGroupWrapper* Records(int32 count)
    {
        ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewGroupWrapper(0);
        top->AddRef();
        for (int32 i = 0; i < count; ++i) top->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(i), 0));
        return top;
    }

    std::filesystem::path Scripts() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        PMString path;
        IDFile folder;
        manager->GetPathToFolder(PMString("Catalogue"), ITBProjectManager::eScriptsFolder, &path, &folder);
        // As with the file and path pair generally, the path string is converted when no file was
        // filled in.
        if (folder.IsEmpty()) FileUtils::PMStringToIDFile(path, folder);
        return folder.GetPath();
    }

    static std::string Name(const UIDRef& document)
    {
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        // A null or closed document gives a readable word, so a failed comparison explains itself.
        return doc ? doc->GetName().GetUTF8String() : "<none>";
    }

    static std::string FrameText(const UIDRef& frame)
    {
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        // The way from a frame to its story leads over the frame data's text content and the
        // column frame. A frame without text content has no column frame and answers "<no text>",
        // which the picture test uses to find its picture frames.
        InterfacePtr<IMultiColumnTextFrame> text(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID,
                                                 IID_IMULTICOLUMNTEXTFRAME);
        return text ? Drawn(text->GetTextModelRef()) : "<no text>";
    }

    // Each item of each page: "page x,y text", x and y from the page's top left corner.
    static std::vector<std::string> Cells(const UIDRef& document)
    {
        std::vector<std::string> cells;
        // Pages are counted from 1 here, unlike the items within them. The order of the strings is
        // the order in which GetPageItems lists the items, and the expected lists depend on it.
        for (int32 page = 1; page <= TBCreateMergedDocument::GetNumberOfPages(document); ++page) {
            PMRect pageBounds;
            TBCreateMergedDocument::GetPageBounds(page, document, pageBounds);
            UIDList items(document.GetDataBase());
            TBCreateMergedDocument::GetPageItems(page, document, items);
            for (int32 i = 0; i < items.Length(); ++i) {
                PMRect bounds;
                TBCreateMergedDocument::GetItemPageBounds(items.GetRef(i), bounds);
                char at[64];
                // The %g format drops trailing zeros, so a cell reads "1 292,36 " and not "1
                // 292.000000,36.000000 ".
                std::snprintf(at, sizeof at, "%d %g,%g ", page, ToDouble(bounds.Left() - pageBounds.Left()),
                              ToDouble(bounds.Top() - pageBounds.Top()));
                cells.push_back(at + FrameText(items.GetRef(i)));
            }
        }
        return cells;
    }

    // The alerts since the last Reset of the headless user; a test that runs several times resets
    // it in between.
    static std::vector<UserEvent> Alerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }

    UIDRef fSource;
};

// The title serves twice: to pick this bar's steps out of the record and to say which bar a queued
// cancel applies to.
constexpr const char* kProgressTitle = "Creating merged documents";

// A cell of 248 x 300 with gaps of 8 and 10: two across a margin box 504 wide (the second
// ending exactly on its right edge), two down.
const PMRect kCell(0, 0, 248, 300);

// The template's frame stands at 100,200, yet the cells start at the margin corner 36,36. The
// second column is at 36 + 248 + 8 = 292 and ends at 540, the second row at 36 + 300 + 10 = 346.
// Four cells fill a page, so the fifth record goes to page 2.
TEST_F(TBCreateMergedDocumentTest, GridCellsFollowEachOtherByCellSizeAndGapOverPages)
{
    struct Case {
        const char* fWhat;
        int32 fPages, fPerSpread, fDirection;
        std::vector<std::string> fCells;
    };
    // In the spread case the left page starts at 72, so its second column is at 72 + 248 + 8 =
    // 328. Page 2 is a right page and starts at 36 again. With columns, record 2 goes below record
    // 1 instead of beside it.
    const Case cases[] = {
        {"rows, a page added",
         1,
         1,
         1,
         {"1 36,36 [Item 1] [10.00]", "1 292,36 [Item 2] [20.00]", "1 36,346 [Item 3] [30.00]",
          "1 292,346 [Item 4] [40.00]", "2 36,36 [Item 5] [50.00]"}},
        // The left page of a spread takes its right margin on its left edge.
        {"rows, a left and a right page",
         2,
         2,
         1,
         {"1 72,36 [Item 1] [10.00]", "1 328,36 [Item 2] [20.00]", "1 72,346 [Item 3] [30.00]",
          "1 328,346 [Item 4] [40.00]", "2 36,36 [Item 5] [50.00]"}},
        {"columns",
         1,
         1,
         2,
         {"1 36,36 [Item 1] [10.00]", "1 36,346 [Item 2] [20.00]", "1 292,36 [Item 3] [30.00]",
          "1 292,346 [Item 4] [40.00]", "2 36,36 [Item 5] [50.00]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        UIDRef document = Template(c.fPages, c.fPerSpread, {{0, PMRect(100, 200, 348, 500), "<<Name>> <<Price>>"}});
        // The dump is taken after the template is complete, so any difference later comes from the
        // run.
        const std::string templateBefore = DocumentDumper::Dump(document);
        TBCreateMergedDocument creator;
        // The number chooses the layout: 1 is the grid, 0 the page range repeated for each record,
        // 2 a document for each record.
        creator.SetRecordsPaginationFromNumber(1);
        // Direction 1 fills rows first, 2 fills columns first.
        creator.SetDirectionFromNumber(c.fDirection);
        creator.fHorizontalGap = 8;
        creator.fVerticalGap = 10;
        creator.SetProductGroupWrapper(Records(5));
        ASSERT_TRUE(creator.Paginate(document, fSource));
        ASSERT_EQ(creator.GetDocuments().size(), 1u);
        const UIDRef merged = creator.GetDocuments()[0];
        // The result must live in a database of its own, since the template is not to be laid out
        // in place.
        EXPECT_NE(merged.GetDataBase(), document.GetDataBase());
        EXPECT_EQ(Name(merged), "Catalogue-1.tzdoc");
        EXPECT_EQ(Cells(merged), c.fCells);
        EXPECT_EQ(DocumentDumper::Dump(document), templateBefore) << "the template stays as it was";
        EXPECT_TRUE(Alerts().empty());
        DocumentManager::Get().CloseDocument(merged);
        DocumentManager::Get().CloseDocument(document);
        // Both open documents and files on disk use up numbers. The copies are closed and deleted
        // so that the next case gets "Catalogue-1.tzdoc" again.
        std::filesystem::remove_all(Scripts());
    }
}

TEST_F(TBCreateMergedDocumentTest, EveryRecordGetsThePageRangeAndALimitStartsTheNextCopy)
{
    // Two pages for each record: record 1 takes pages 1 and 2, record 2 pages 3 and 4. With two
    // records allowed per document, five records need three documents, and the last holds one
    // record on two pages.
    UIDRef document = Template(2, 1, {{0, PMRect(36, 36, 336, 116), "<<Name>>"}, {1, PMRect(36, 36, 336, 116), "<<Price>>"}});
    // No layout number is set, so this also fixes the page range as what a new creator does.
    TBCreateMergedDocument creator;
    creator.fLimitRecordsPerDocument = kTrue;
    creator.fMaxRecordsPerDocument = 2;
    creator.SetProductGroupWrapper(Records(5));
    ASSERT_TRUE(creator.Paginate(document, fSource));
    const auto& documents = creator.GetDocuments();
    ASSERT_EQ(documents.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"1 36,36 [Item 1]", "2 36,36 [10.00]", "3 36,36 [Item 2]", "4 36,36 [20.00]"},
        {"1 36,36 [Item 3]", "2 36,36 [30.00]", "3 36,36 [Item 4]", "4 36,36 [40.00]"},
        {"1 36,36 [Item 5]", "2 36,36 [50.00]"}};
    for (size_t i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(Name(documents[i]), "Catalogue-" + std::to_string(i + 1) + ".tzdoc");
        EXPECT_EQ(Cells(documents[i]), expected[i]) << i;
    }
}

TEST_F(TBCreateMergedDocumentTest, EachRecordGetsACopyNamedApartFromOpenDocumentsAndFiles)
{
    UIDRef document = Template(1, 1, {{0, PMRect(36, 36, 336, 116), "<<Name>>"}});
    const std::string templateBefore = DocumentDumper::Dump(document);
    {
        // The creator goes at the end of this block, but the documents it made stay open, and the
        // second run below depends on that.
        TBCreateMergedDocument creator;
        creator.SetRecordsPaginationFromNumber(2);
        creator.SetProductGroupWrapper(Records(3));
        ASSERT_TRUE(creator.Paginate(document, fSource));
        const auto& documents = creator.GetDocuments();
        ASSERT_EQ(documents.size(), 3u);
        for (int32 i = 0; i < 3; ++i) {
            const std::string name = "Catalogue-" + std::to_string(i + 1) + ".tzdoc";
            EXPECT_EQ(Name(documents[i]), name);
            // A copy is a file in the Scripts folder as well as an open document.
            EXPECT_TRUE(std::filesystem::exists(Scripts() / name)) << name;
            EXPECT_EQ(Cells(documents[i]), std::vector<std::string>{"1 36,36 [Item " + std::to_string(i + 1) + "]"});
        }
    }
    EXPECT_EQ(DocumentDumper::Dump(document), templateBefore);

    // The three copies stay open; a file of the next number, kept by the user, stays too.
    std::ofstream(Scripts() / "Catalogue-4.tzdoc") << "kept";
    // Numbers 1 to 3 are taken by open documents and their files, 4 by a file alone, so the names
    // go on from 5.
    TBCreateMergedDocument creator;
    creator.SetRecordsPaginationFromNumber(2);
    creator.fLimitDocuments = kTrue;
    // Five records with three documents allowed: the last two get none. That is the limit at work,
    // so the run still succeeds and no alert is shown.
    creator.fMaxDocuments = 3;
    creator.SetProductGroupWrapper(Records(5));
    ASSERT_TRUE(creator.Paginate(document, fSource));
    const auto& documents = creator.GetDocuments();
    ASSERT_EQ(documents.size(), 3u);
    const char* names[] = {"Catalogue-5.tzdoc", "Catalogue-6.tzdoc", "Catalogue-7.tzdoc"};
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(Name(documents[i]), names[i]);
        EXPECT_EQ(Cells(documents[i]), std::vector<std::string>{"1 36,36 [Item " + std::to_string(i + 1) + "]"});
    }
    // Reading the file back shows that the copy passed over it and did not overwrite it.
    std::ifstream kept(Scripts() / "Catalogue-4.tzdoc");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "kept");
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBCreateMergedDocumentTest, CapacityPreviewPagesAndTheProgressBar)
{
    // Three cells of 160 across (gaps 8), two down: six a page.
    UIDRef document = Template(1, 1, {{0, PMRect(36, 36, 196, 336), "<<Name>>"}});
    // The columns are at 36, 204 and 372, and the third ends at 532, within the margin at 540.
    // Each call returns a new creator, so no result depends on an earlier layout.
    const auto creatorFor = [&](int32 records) {
        auto creator = std::make_unique<TBCreateMergedDocument>();
        creator->SetRecordsPaginationFromNumber(1);
        creator->fHorizontalGap = 8;
        creator->fVerticalGap = 10;
        creator->SetProductGroupWrapper(Records(records));
        return creator;
    };
    EXPECT_EQ(creatorFor(4)->GetLastPaginatePage(document, fSource), 1);
    {
        auto creator = creatorFor(4);
        creator->GetLastPaginatePage(document, fSource);
        // The answer is capped by the number of records: 4 for four records, though a page has
        // room for six.
        EXPECT_EQ(creator->MaxRecordsCanFitOnPage(document), 4);
        auto many = creatorFor(13);
        // Thirteen records at six a page are 6 + 6 + 1, so the last page is 3.
        EXPECT_EQ(many->GetLastPaginatePage(document, fSource), 3);
        EXPECT_EQ(many->MaxRecordsCanFitOnPage(document), 6);
    }
    {
        const std::string before = DocumentDumper::Dump(document);
        // The request for page 4 must be turned down before anything is placed, as the preview
        // works in the template itself.
        EXPECT_FALSE(creatorFor(13)->ShowPreview(document, fSource, 4));
        EXPECT_EQ(DocumentDumper::Dump(document), before) << "a page past the last places nothing";
        // The preview's page 3 holds records 13 only, in the template itself.
        EXPECT_TRUE(creatorFor(13)->ShowPreview(document, fSource, 3));
        // The single page of the template now shows the record of the preview's page 3. No copy is
        // opened, so the document count stays 1.
        EXPECT_EQ(Cells(document), std::vector<std::string>{"1 36,36 [Item 13]"});
        EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), 1);
    }

    struct Case {
        int32 fRecords;
        std::string fLastStep;
    };
    // Ten records run without a progress step and eleven with one for each record, so the bar's
    // threshold lies between the two.
    for (const Case& c : {Case{10, ""}, Case{11, "11/11"}}) {
        // The record of steps is cleared so that the run with eleven records is not judged by
        // steps recorded before it.
        HeadlessUser::Get().Reset();
        ASSERT_TRUE(creatorFor(c.fRecords)->Paginate(document, fSource));
        const auto steps = HeadlessUser::Get().GetRecord(UserEventKind::kProgress);
        std::string last;
        // Later steps overwrite earlier ones, which leaves the detail of the last. Steps of other
        // bars are passed over, and with none at all the string stays empty.
        for (const UserEvent& step : steps)
            if (step.fAction == "task" && step.fText.GetUTF8String() == kProgressTitle) last = step.fDetail;
        EXPECT_EQ(last, c.fLastStep) << c.fRecords;
    }
}

TEST_F(TBCreateMergedDocumentTest, BadInputOpensNothingAndACopyThatCannotBeMadeIsTold)
{
    UIDRef document = Template(1, 1, {{0, PMRect(36, 36, 284, 336), "<<Name>>"}});
    // Taken after the template is open, so the count must be unchanged once the three refused runs
    // are over.
    const int32 open = DocumentManager::Get().GetDocumentCount();
    {
        TBCreateMergedDocument creator;
        creator.SetProductGroupWrapper(Records(2));
        UIDRef none = UIDRef::gNull;
        EXPECT_FALSE(creator.Paginate(none, fSource));
        EXPECT_FALSE(creator.Paginate(document, UIDRef::gNull));
        // An empty wrapper replaces the one with two records: having nothing to lay out is refused
        // just like a null document.
        creator.SetProductGroupWrapper(Records(0));
        EXPECT_FALSE(creator.Paginate(document, fSource));
        EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), open);
    }
    {
        // Nothing on page 1 to lay out: the copy is made, nothing is placed in it.
        UIDRef empty = Template(1, 1, {}, "Empty.tzdoc");
        TBCreateMergedDocument creator;
        creator.SetRecordsPaginationFromNumber(1);
        creator.SetProductGroupWrapper(Records(3));
        // A template without items is not a failure: the run answers true and leaves one copy with
        // its single empty page.
        EXPECT_TRUE(creator.Paginate(empty, fSource));
        ASSERT_EQ(creator.GetDocuments().size(), 1u);
        EXPECT_TRUE(Cells(creator.GetDocuments()[0]).empty());
        EXPECT_EQ(TBCreateMergedDocument::GetNumberOfPages(creator.GetDocuments()[0]), 1);
    }

    // The Scripts folder goes once the first copy is open: the next copy cannot be made. The
    // grid's record 5 goes on a page added to the first document instead of being lost; the
    // run says that the copy failed and does not report success.
    const std::string copyFailed =
        "A copy of the template document could not be saved and opened in the data source's Scripts folder.";
    {
        // The templates and the empty copy are still open, so the trigger is the present count
        // plus one, reached when the first copy opens.
        ScriptsFolderTakenAway breaker(Scripts(), DocumentManager::Get().GetDocumentCount() + 1);
        TBCreateMergedDocument creator;
        creator.SetRecordsPaginationFromNumber(1);
        creator.fHorizontalGap = 8;
        creator.fVerticalGap = 10;
        creator.fLimitPagesPerDocument = kTrue;
        // Four records fill the one page allowed, so record 5 would ask for a second document.
        // When that cannot be made, the page limit gives way and page 2 is added.
        creator.fMaxPagesPerDocument = 1;
        creator.SetProductGroupWrapper(Records(6));
        EXPECT_FALSE(creator.Paginate(document, fSource));
        ASSERT_EQ(creator.GetDocuments().size(), 1u);
        EXPECT_EQ(Cells(creator.GetDocuments()[0]),
                  (std::vector<std::string>{"1 36,36 [Item 1]", "1 292,36 [Item 2]", "1 36,346 [Item 3]",
                                            "1 292,346 [Item 4]", "2 36,36 [Item 5]", "2 292,36 [Item 6]"}));
        // All six records were placed, so none is reported as left out although the run itself
        // answers false.
        EXPECT_TRUE(creator.GetRecordsLeftOut().empty());
        const auto alerts = Alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].fText.GetUTF8String(), copyFailed);
    }

    // A record per document: the records whose copies cannot be made are named, by key, after
    // the copy's failure.
    HeadlessUser::Get().Reset();
    // The block above left a plain file where the folder was. It has to go, or the first copy of
    // this run would fail too.
    std::filesystem::remove_all(Scripts());
    // This one is not in a block of its own. It stays installed to the end of the test, and the
    // folder it turns into a file is what makes the last run fail from the start.
    ScriptsFolderTakenAway breaker(Scripts(), DocumentManager::Get().GetDocumentCount() + 1);
    TBCreateMergedDocument creator;
    creator.SetRecordsPaginationFromNumber(2);
    creator.SetProductGroupWrapper(Records(4));
    EXPECT_FALSE(creator.Paginate(document, fSource));
    ASSERT_EQ(creator.GetDocuments().size(), 1u);
    EXPECT_EQ(Cells(creator.GetDocuments()[0]), std::vector<std::string>{"1 36,36 [Item 1]"});
    // Records are numbered from 1 here: record 1 has its document, 2 to 4 have none.
    EXPECT_EQ(creator.GetRecordsLeftOut(), (K2Vector<int32>{2, 3, 4}));
    const auto alerts = Alerts();
    // The order matters: first the cause, then the records it affected.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), copyFailed);
    EXPECT_EQ(alerts[1].fText.GetUTF8String(),
              "3 of the 4 records are in no merged document: no copy of the template, page or items could be made "
              "for them: TB-2, TB-3, TB-4.");

    // Without a first copy no record goes anywhere, and every one is named.
    HeadlessUser::Get().Reset();
    // The Scripts folder is still a plain file, so not even the first copy can be made.
    TBCreateMergedDocument none;
    none.SetRecordsPaginationFromNumber(1);
    none.SetProductGroupWrapper(Records(2));
    EXPECT_FALSE(none.Paginate(document, fSource));
    EXPECT_TRUE(none.GetDocuments().empty());
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[1].fText.GetUTF8String(),
              "2 of the 2 records are in no merged document: no copy of the template, page or items could be made "
              "for them: TB-1, TB-2.");
}

// A record whose picture is not there shows none, in the grid and on a page range: its items
// are made from the template, not from the first record's.
TEST_F(TBCreateMergedDocumentTest, ARecordWhosePictureIsMissingShowsNoOtherRecordsPicture)
{
    const std::filesystem::path images = fSandbox / "Images";
    std::filesystem::create_directories(images);
    // Pictures are written for records 1 and 3 alone. The missing p2.png comes right after a good
    // one, where a picture left over from the record before would show.
    for (int32 i : {1, 3}) ImageFiles::Write(images / ("p" + std::to_string(i) + ".png"), ImageFiles::PNG(40, 30));
    TBPictureOptions options;
    options.SetLocationType(TBPictureOptions::kLocationFolder);
    options.SetImagePath(PMString(images.string().c_str()));
    Definition("Picture")->SetPictureOptions(options);
    // With this off, a missing picture leaves an empty frame instead of an error.
    Definition("Picture")->SetMissingImageContentIsError(kFalse);
    UIDRef document = Template(1, 1, {{0, PMRect(36, 36, 196, 76), "<<Name>>"}});
    {
        UIDList items(document.GetDataBase());
        TBCreateMergedDocument::GetPageItems(1, document, items);
        // The text frame is needed just for its parent: the picture frame is created beside it, so
        // that both belong to the same page.
        InterfacePtr<IHierarchy> text(items.GetRef(0), IID_IHIERARCHY);
        const UIDRef frame =
            FrameUtils::CreateSpline(UIDRef(document.GetDataBase(), text->GetParentUID()), PMRect(36, 80, 196, 196));
        InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
        CmdUtils::SequenceContext sequence;
        tag->SetFieldName(PMString("Picture"));
        tag->SetType(ITBPageItemData::kFieldSpecifierFrame);
    }
    // Template saved the file before the picture frame existed, so it is saved again to hold that
    // frame too.
    ASSERT_EQ(DocumentManager::Get().SaveDocument(document), kSuccess);
    for (const int32 mode : {1, 0}) {
        SCOPED_TRACE(mode ? "grid" : "page range");
        TBCreateMergedDocument creator;
        creator.SetRecordsPaginationFromNumber(mode);
        creator.SetProductGroupWrapper(Records(3));
        ASSERT_TRUE(creator.Paginate(document, fSource));
        ASSERT_EQ(creator.GetDocuments().size(), 1u);
        const UIDRef merged = creator.GetDocuments()[0];
        std::vector<std::string> pictures;
        for (int32 page = 1; page <= TBCreateMergedDocument::GetNumberOfPages(merged); ++page) {
            UIDList items(merged.GetDataBase());
            TBCreateMergedDocument::GetPageItems(page, merged, items);
            for (int32 i = 0; i < items.Length(); ++i) {
                PMString path;
                // Text frames are skipped, which leaves one entry for each record's picture frame.
                // A frame without a graphic is noted as "-".
                if (FrameText(items.GetRef(i)) != "<no text>") continue;
                pictures.push_back(TBGraphicUtils::GetGraphicPath(items.GetRef(i), path)
                                       ? FileUtils::PMStringToSysFile(path).GetPath().filename().string()
                                       : "-");
            }
        }
        // In both layouts the second entry must be empty. "p1.png" there would mean that record 2
        // was made from record 1's finished items.
        EXPECT_EQ(pictures, (std::vector<std::string>{"p1.png", "-", "p3.png"}));
        DocumentManager::Get().CloseDocument(merged);
    }
}

// One copy a record, or one every two records, past the hundredth copy: each copy takes the
// next free name and holds its own records; none is left out.
TEST_F(TBCreateMergedDocumentTest, CopiesAreNamedOnPastTheHundredth)
{
    UIDRef document = Template(1, 1, {{0, PMRect(36, 36, 336, 116), "<<Name>>"}});
    struct Case {
        const char* fWhat;
        int32 fMode, fRecordsPerDocument, fRecords;
    };
    // Both cases come to 103 documents: 103 records one by one, and 205 records in pairs.
    for (const Case& c : {Case{"a record per document", 2, 0, 103}, Case{"two records per copy", 0, 2, 205}}) {
        SCOPED_TRACE(c.fWhat);
        HeadlessUser::Get().Reset();
        // The wrapper starts empty and is filled by going round the thirteen priced records, so
        // the same record may appear many times.
        ITBProductGroupWrapper* records = Records(0);
        for (int32 i = 0; i < c.fRecords; ++i)
            records->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(i % 13), 0));
        TBCreateMergedDocument creator;
        creator.SetRecordsPaginationFromNumber(c.fMode);
        creator.fLimitRecordsPerDocument = c.fRecordsPerDocument > 0;
        creator.fMaxRecordsPerDocument = c.fRecordsPerDocument;
        creator.SetProductGroupWrapper(records);
        EXPECT_TRUE(creator.Paginate(document, fSource));
        // A case without a limit has one record per document, which also keeps the divisor below
        // from being 0.
        const int32 perDocument = c.fRecordsPerDocument > 0 ? c.fRecordsPerDocument : 1;
        const auto& documents = creator.GetDocuments();
        // Division rounded up: (205 + 1) / 2 = 103, the last document holding a single record.
        ASSERT_EQ(static_cast<int32>(documents.size()), (c.fRecords + perDocument - 1) / perDocument);
        for (size_t i = 0; i < documents.size(); ++i) {
            EXPECT_EQ(Name(documents[i]), "Catalogue-" + std::to_string(i + 1) + ".tzdoc");
            std::vector<std::string> expected;
            // The last pair document has index 102 and starts at record 204. Just one record is
            // left, 204 % 13 is 9, and so "1 36,36 [Item 10]" is expected.
            for (int32 r = static_cast<int32>(i) * perDocument; r < c.fRecords && expected.size() < size_t(perDocument); ++r)
                expected.push_back(std::to_string(expected.size() + 1) + " 36,36 [Item " + std::to_string(r % 13 + 1) + "]");
            EXPECT_EQ(Cells(documents[i]), expected) << Name(documents[i]);
        }
        EXPECT_TRUE(creator.GetRecordsLeftOut().empty());
        EXPECT_TRUE(Alerts().empty());
        // The copies are closed before the folder is deleted, so that the second case counts from
        // 1 again.
        for (const UIDRef& made : documents) DocumentManager::Get().CloseDocument(made);
        std::filesystem::remove_all(Scripts());
    }
}

TEST_F(TBCreateMergedDocumentTest, CancellingKeepsTheDocumentsMadeAndSkipsWhatComesAfter)
{
    UIDRef document = Template(1, 1, {{0, PMRect(36, 36, 336, 116), "<<Name>> <<Price>>"}});
    // The creator is returned so that its documents and cancel state can still be looked at.
    // Paginate has to answer true in both runs, the cancelled one included.
    const auto run = [&](ITBProductGroupWrapper* records) {
        auto creator = std::make_unique<TBCreateMergedDocument>();
        creator->SetRecordsPaginationFromNumber(2);
        creator->fShowReport = kTrue;
        creator->SetProductGroupWrapper(records);
        EXPECT_TRUE(creator->Paginate(document, fSource));
        return creator;
    };
    const std::filesystem::path report =
        fSandbox / "Workspace Folder" / "Tabrova Zodi Reports" / "Merged Document Data Error Report.xml";
    // Run to its end, the report is shown: the record without a price is an error in it.
    ITBProductGroupWrapper* unpriced = Records(0);
    // Index 13 is the record without a price, so the report has an error to list.
    unpriced->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(13), 0));
    run(unpriced);
    EXPECT_TRUE(std::filesystem::exists(report));
    // The file is removed so that finding one after the second run could only mean that the
    // cancelled run wrote it.
    std::filesystem::remove(report);

    HeadlessUser::Get().Reset();
    // The cancel is queued for the second step of this bar, and the two documents made by then
    // stay.
    HeadlessUser::Get().QueueProgressCancel(PMString(kProgressTitle), 2);
    // Eleven records and the unpriced one make twelve, enough for the progress bar to appear; with
    // ten there would be no step to cancel at.
    ITBProductGroupWrapper* records = Records(11);
    records->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(13), 0));
    const auto cancelled = run(records);
    EXPECT_TRUE(cancelled->ProgressBarWasCancelled());
    ASSERT_EQ(cancelled->GetDocuments().size(), 2u);
    // The documents finished before the cancel are not closed again.
    for (const UIDRef& made : cancelled->GetDocuments()) EXPECT_TRUE(DocumentManager::Get().IsOpen(made.GetDataBase()));
    EXPECT_FALSE(std::filesystem::exists(report)) << "no report after a cancel";
}

TEST_F(TBCreateMergedDocumentTest, PageOperations)
{
    // Three pages at two per spread: pages 1 and 2 are the first spread, page 3 the second. The
    // frames are on pages 1 and 3.
    UIDRef document = Template(3, 2, {{0, PMRect(36, 36, 336, 116), "<<Name>>"}, {2, PMRect(36, 36, 336, 116), "<<Price>>"}});
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    ASSERT_EQ(spreads->GetSpreadCount(), 2);
    EXPECT_EQ(TBCreateMergedDocument::GetSpreadFromPage(2, document).GetUID(), spreads->GetNthSpreadUID(0));
    EXPECT_EQ(TBCreateMergedDocument::GetSpreadFromPage(3, document).GetUID(), spreads->GetNthSpreadUID(1));
    // A page past the end gives a null reference, not the last spread.
    EXPECT_EQ(TBCreateMergedDocument::GetSpreadFromPage(4, document), UIDRef::gNull);

    // Pages 1 and 2 share a spread: it is copied once, after the last.
    ASSERT_TRUE(TBCreateMergedDocument::CopySpreadPages(document, document, 2));
    EXPECT_EQ(spreads->GetSpreadCount(), 3);
    // The copied spread brings two pages, 3 + 2 = 5, so page 4 is the copy of page 1.
    EXPECT_EQ(TBCreateMergedDocument::GetNumberOfPages(document), 5);

    // A section starting at page 4 goes; page 2 starts none, and nothing changes.
    InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(
        UIDList(UIDRef(document.GetDataBase(), TBCreateMergedDocument::GetPageUID(4, document))), SectionNumbering()));
    ASSERT_EQ(CmdUtils::ProcessCommand(section), kSuccess);
    InterfacePtr<ISectionList> sections(document, IID_ISECTIONLIST);
    const int32 count = sections->GetSectionCount();
    // The dump is taken after the section has been added, so the comparison covers the removal
    // alone.
    const std::string before = DocumentDumper::Dump(document);
    EXPECT_TRUE(TBCreateMergedDocument::RemoveSectionStart(document, 2));
    EXPECT_EQ(DocumentDumper::Dump(document), before) << "page 2 starts no section";
    // A page that does not exist is a failure, whereas an existing page that starts no section
    // counts as done.
    EXPECT_FALSE(TBCreateMergedDocument::RemoveSectionStart(document, 9));
    EXPECT_TRUE(TBCreateMergedDocument::RemoveSectionStart(document, 4));
    EXPECT_EQ(sections->GetSectionCount(), count - 1);
    EXPECT_EQ(sections->GetSectionStartingAt(TBCreateMergedDocument::GetPageUID(4, document)), kInvalidUID);

    // A failing item stops the deletion, whatever its code: those before it go, it and those
    // after it stay.
    UIDList items(document.GetDataBase());
    TBCreateMergedDocument::GetBoxesInPageRangeForEntry(document, items, 1, 5);
    // The three items are the frames on pages 1 and 3 and the copied frame on page 4.
    ASSERT_EQ(items.Length(), 3);
    {
        // The second delete command is refused with error code 5. It must stand in its own block
        // so that later commands are not refused.
        FailingCommand refuse(kDeleteCmdBoss, 2, 5);
        EXPECT_FALSE(TBCreateMergedDocument::DeleteSplineItems(items));
    }
    IDataBase* db = document.GetDataBase();
    // The first item was deleted by a command of its own before the refusal and is not brought
    // back.
    EXPECT_FALSE(db->IsValidUID(items[0]));
    EXPECT_TRUE(db->IsValidUID(items[1]));
    EXPECT_TRUE(db->IsValidUID(items[2]));

    // Pages come from the pagination module, when it is there.
    const int32 pages = TBCreateMergedDocument::GetNumberOfPages(document);
    EXPECT_TRUE(TBCreateMergedDocument::InsertPage(document));
    EXPECT_EQ(TBCreateMergedDocument::GetNumberOfPages(document), pages + 1);
}

// The same project and helpers, but the host starts without the pagination plug-in.
class TBCreateMergedDocumentWithoutModuleTest : public TBCreateMergedDocumentTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {}; }
};

TEST_F(TBCreateMergedDocumentWithoutModuleTest, NoPageIsInsertedWithoutThePaginationModule)
{
    UIDRef document = Template(1, 1, {});
    // Without the module the insertion answers false and the document keeps its one page.
    EXPECT_FALSE(TBCreateMergedDocument::InsertPage(document));
    EXPECT_EQ(TBCreateMergedDocument::GetNumberOfPages(document), 1);
}

}  // namespace
