// The panel table's drag source: the outline of the selected rows (checked against a
// reference union made with shapely), the flavours each drag word promises, a product drop
// on a page where no item lies, which no helper takes, and the stored page
// items of one record, dragged from a library file that is closed again at the drag's end.

#include "FileSource.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "TBGroupRow.h"
#include "TBTableRow.h"
#include "TBUITableDragSource.h"
#include "UIHostTest.h"
#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/RectRegion.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/ScriptedPointerUser.h"
#include "user/PointerStep.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// Runs a script and returns what it prints. The script stands between single quotes for the shell,
// so it must not contain one itself. Error output is joined in, which lets the caller show a
// Python error as its message. If the pipe cannot be opened the result is empty, and the caller
// then finds no numbers in it.
std::string Python(const std::string& script)
{
    // The system's interpreter, which the package of the reference library serves.
    std::string command = "/usr/bin/python3 -c '" + script + "' 2>&1";
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// Writes the rectangles as a Python list of shapely boxes: one from (0, 0) to (10, 5) becomes
// [box(0,0,10,5),]. Python allows the trailing comma, and no rectangles give [].
std::string Boxes(const std::vector<PMRect>& rects)
{
    std::ostringstream out;
    out << "[";
    for (const PMRect& r : rects)
        out << "box(" << ToDouble(r.Left()) << "," << ToDouble(r.Top()) << "," << ToDouble(r.Right()) << ","
            << ToDouble(r.Bottom()) << "),";
    out << "]";
    return out.str();
}

// Puts a source of six records into a live panel table and keeps its model, controller, flavour
// holder and drag source. A test selects rows, sets the drag word on the holder and then asks the
// source for an outline or runs a drag. What is offered depends on selection and word, so both
// have to be set first.
class TBUITableDragSourceTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // The keys 1 to 6 stand at rows 0 to 5, so key 2 is row 1.
        fProject = MakeFileSource(fSandbox, "Items", "Code,Name\n1,Chair\n2,Table\n3,Lamp\n4,Desk\n5,Shelf\n6,Stool\n");
        fView = MakeView(fProject, "Items", true);
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        // Without the access interface the model stays null, and the assertion below ends the
        // set-up.
        fModel.reset(access ? access->QueryTableController() : nullptr);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        ASSERT_TRUE(fModel && fController);
        fTable->ForceRedraw(nullptr, kTrue);
        fController->FitToFrame();
        ASSERT_GE(fModel->GetNumberOfRows(), 6);
        fHolder = InterfacePtr<IFlavorHolder>(fTable, IID_IFLAVORHOLDER);
        fSource = InterfacePtr<IDragDropSource>(fTable, IID_IDRAGDROPSOURCE);
        ASSERT_TRUE(fHolder && fSource);
    }
    // Runs also after a SetUp that stopped half way, hence the test of fPanel. The panel is closed
    // and the interfaces are let go before the base class takes the host down. fTable is a plain
    // pointer into the panel and must not be used after Close.
    void TearDown() override
    {
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fModel.reset();
        fController.reset();
        fHolder.reset();
        fSource.reset();
        UIHostTest::TearDown();
    }

    // kTrue adds to the selection, so the rows build up: {1, 2} leaves both selected, and a later
    // call adds to them.
    void Select(std::initializer_list<int32> rows)
    {
        for (int32 row : rows) fModel->SelectRow(row, kTrue);
    }
    // Puts the new document in front, where DragToPage finds its layout view. It has to run before
    // DragToPage, StoreGeometry and PageItemCount, which use the document or its frame.
    void MakeDocument()
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 86), "Box").Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        DocumentManager::Get().SetFrontDocument(fDocument);
        fFrame = builder.GetFrame(0);
    }
    // Drags from the table's row 1 onto (100, 100) of page 1.
    IDragDropController::DragResult DragToPage()
    {
        // RunDrag goes through the whole drag in one call, without queued pointer samples. The box
        // ends at y = 86, so a drop at (100, 100) falls below it, where products find no item to
        // fill.
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        InterfacePtr<IPMUnknown> layout(DrawingUtils::QueryFrontLayoutView());
        PMPoint to;
        EXPECT_TRUE(DrawingUtils::PagePointToPasteboard(0, PMPoint(100, 100), to));
        return controller->RunDrag(fTable, fTable->ViewToGlobal(PMPoint(40, 40)), "table", layout, to, "page 1");
    }
    static InterfacePtr<ILibraryService> Libraries()
    {
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        return InterfacePtr<ILibraryService>(provider, IID_ILIBRARYSERVICE);
    }
    ITBRecord* Record(const char* key) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records ? records->GetByUniqueIdentifier(PMString(key)) : nullptr;
    }
    // The record's asset file holding the document's frame as its one asset.
    IDFile StoreGeometry(ITBRecord* record)
    {
        // The checks are EXPECTs because ASSERT returns without a value and so cannot be used in a
        // function that returns one. MakeDocument has to come first, as the asset is exported from
        // its frame.
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        IDFile file;
        PMString error;
        EXPECT_EQ(project->GetRecordsAssetFile(record, file, error), 0) << error.GetUTF8String();
        std::filesystem::create_directories(file.GetPath().parent_path());
        auto service = Libraries();
        ILibrary* made = nullptr;
        EXPECT_EQ(service->CreateLibrary(file, &made), kSuccess);
        InterfacePtr<ILibrary> library(made);
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        MemoryStream stream;
        EXPECT_EQ(Utils<ISnippetExport>()->ExportToStream(&stream, UIDList(fFrame)), kSuccess);
        LibraryAssetID id;
        EXPECT_EQ(assets->AddAsset(PMString("Box"), stream.GetBytes(), &id), kSuccess);
        // Closed again, so the library counts the tests take afterwards start without it. The
        // record's flag is set last, when the file is complete.
        service->CloseLibrary(library);
        record->SetHasGeometry(1);
        return file;
    }
    // The drag events as text, in the order they came. Messages to the user are of another kind,
    // so a test that looks for one reads the full record.
    static std::vector<std::string> DragRecord()
    {
        std::vector<std::string> lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord())
            if (event.fKind == UserEventKind::kDrag) lines.push_back(event.ToString());
        return lines;
    }
    // Compares whole lines: one with a further flavour after 'PROD' would not match.
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The page items of the document's one spread.
    int32 PageItemCount() const
    {
        // Counts the children of the frame's parent, the frame itself included. -1 stands for no
        // frame or no parent, which no real count can equal.
        InterfacePtr<IHierarchy> frame(fFrame, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> parent(frame ? frame->QueryParent() : nullptr);
        return parent ? parent->GetChildCount() : -1;
    }

    UIDRef fProject;
    UIDRef fView;
    UIDRef fDocument;
    UIDRef fFrame;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<IFlavorHolder> fHolder;
    InterfacePtr<IDragDropSource> fSource;
};

}  // namespace

TEST_F(TBUITableDragSourceTest, TheOutlineIsTheUnionOfOnePointFramesAroundTheSelectedRowsInView)
{
    Select({1, 2});
    fHolder->SetDragFlavor(MakeFlavor("PROD"), 0);
    RectRegion outline;
    fSource->DoMakeDragOutline(PMPoint(), outline);
    ASSERT_FALSE(outline.IsEmpty());

    std::vector<PMRect> rows;
    for (int32 row : {1, 2}) {
        PMRect rect;
        ASSERT_TRUE(fController->GetRowRect(row, &rect));
        // The outline is in global coordinates, so the rows' window rectangles are converted
        // corner by corner before the comparison.
        rows.push_back(PMRect(fTable->WindowToGlobal(rect.LeftTop()), fTable->WindowToGlobal(rect.RightBottom())));
    }
    std::vector<PMRect> inner;
    // Taken in by 1 on each side: a row of 200 by 20 would leave 198 by 18 inside, and so a frame
    // of 4000 - 3564 = 436.
    for (const PMRect& r : rows) inner.push_back(PMRect(r.Left() + 1, r.Top() + 1, r.Right() - 1, r.Bottom() - 1));
    // The reference: the union of each row's rectangle less its inside, and the symmetric
    // difference of that with the outline's own rectangles.
    const std::string script =
        "from shapely.geometry import box\nfrom shapely.ops import unary_union\n"
        "outer = " +
        Boxes(rows) + "\ninner = " + Boxes(inner) +
        "\n"
        "ref = unary_union([o.difference(i) for o, i in zip(outer, inner)])\n"
        "got = unary_union(" +
        Boxes(outline.GetRects()) +
        ")\n"
        "print(round(ref.area, 6), round(ref.symmetric_difference(got).area, 6))\n";
    // The answer holds the reference's area and the area of what lies in one shape but not in the
    // other. Areas alone would not notice a frame of the right size in the wrong place.
    const std::string answer = Python(script);
    double refArea = -1;
    double difference = -1;
    ASSERT_EQ(std::sscanf(answer.c_str(), "%lf %lf", &refArea, &difference), 2) << answer;
    EXPECT_DOUBLE_EQ(outline.GetArea(), refArea);
    EXPECT_DOUBLE_EQ(difference, 0.0) << "the outline is the frames' union, nothing more or less";

    // A row scrolled out of view gives no frame.
    fModel->SetViewTopRow(2);
    RectRegion scrolled;
    fSource->DoMakeDragOutline(PMPoint(), scrolled);
    // Row 1 is now above the view, so one frame of two is left. Both rows have the same size and
    // their frames do not overlap, hence half the area.
    EXPECT_DOUBLE_EQ(scrolled.GetArea() * 2, outline.GetArea());
}

TEST_F(TBUITableDragSourceTest, AProductDragPromisesPRODAndThePageWhereNoItemLiesRefusesIt)
{
    MakeDocument();
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(db);
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    Select({1, 2});
    fHolder->SetDragFlavor(MakeFlavor("PROD"), 0);

    EXPECT_EQ(DragToPage(), IDragDropController::DragResult::kRefused);
    const std::vector<std::string> record = DragRecord();
    // The promise in the record shows that the drag did start, so the refusal came from the page
    // and not from a source with nothing to give.
    EXPECT_TRUE(Has(record, "drag flavors item 1: 'PROD'"));
    EXPECT_EQ(DocumentDumper::Dump(db), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
}

TEST_F(TBUITableDragSourceTest, EachWordPromisesItsFlavourAndAnUnknownWordDragsNothing)
{
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    // The word on the holder and the promised flavour need not be the same: TBFs is promised as
    // utxt, while TBIm and PROD go under their own names.
    const struct {
        PMFlavor fWord;
        const char* fFlavors;
    } cases[] = {
        {MakeFlavor("TBFs"), "drag flavors item 1: 'utxt'"},
        {MakeFlavor("TBIm"), "drag flavors item 1: 'TBIm'"},
        {MakeFlavor("PROD"), "drag flavors item 1: 'PROD'"},
        {MakeFlavor("XXXX"), "drag no-content table gives nothing to drag"},
    };
    Select({0});
    for (const auto& c : cases) {
        // Cleared for each word, so a line left by the drag before cannot satisfy the check.
        HeadlessUser::Get().ClearRecord();
        fHolder->SetDragFlavor(c.fWord, 0);
        // The drop point lies on the table itself. The promise alone matters here, and the drag's
        // result is not looked at.
        controller->RunDrag(fTable, fTable->ViewToGlobal(PMPoint(40, 40)), "table", fTable,
                            fTable->ViewToGlobal(PMPoint(40, 80)), "table");
        EXPECT_TRUE(Has(DragRecord(), c.fFlavors)) << FlavorName(c.fWord);
    }
}

TEST_F(TBUITableDragSourceTest, OneRecordWithStoredGeometryDragsItsPageItemsAndTheLibraryClosesAfter)
{
    MakeDocument();
    ITBRecord* record = Record("2");
    ASSERT_TRUE(record);
    const IDFile file = StoreGeometry(record);
    const int32 row = 1;
    Select({row});
    // Ties the key to the row: were the order different, the drag would take a record without
    // stored page items.
    ASSERT_EQ(fModel->GetRow(row)->GetRowRecord(), record);
    fHolder->SetDragFlavor(kPageItemFlavor, 0);
    const int32 items = PageItemCount();
    // StoreGeometry has closed its library by now, so one left open by the drag would show as one
    // more than this.
    const int32 open = Libraries()->GetLibraryCount();

    EXPECT_EQ(DragToPage(), IDragDropController::DragResult::kDropped);
    EXPECT_EQ(PageItemCount(), items + 1) << "the stored frame lands on the page";
    EXPECT_EQ(Libraries()->GetLibraryCount(), open) << "the geometry's library is closed when the drag ends";

    // A library the user has open stays open.
    ILibrary* opened = nullptr;
    // The same file is open before the drag starts. The drag must leave it so, which keeps the
    // count at open + 1.
    ASSERT_EQ(Libraries()->OpenLibrary(file, &opened), kSuccess);
    InterfacePtr<ILibrary> kept(opened);
    EXPECT_EQ(DragToPage(), IDragDropController::DragResult::kDropped);
    EXPECT_EQ(Libraries()->GetLibraryCount(), open + 1);
    Libraries()->CloseLibrary(kept);

    // Without its file the record drags nothing, and the user is told which file is missing.
    std::filesystem::remove(file.GetPath());
    // The record's flag is still 1 although its file is gone, which sets this case apart from a
    // record without stored page items. Clearing keeps out the lines of the two earlier drags.
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(DragToPage(), IDragDropController::DragResult::kNoDrag);
    EXPECT_TRUE(Has(DragRecord(), "drag no-content table gives nothing to drag"));
    // Both parts have to be in one event. Its text escapes quotation marks, so the search string
    // has a backslash before each.
    bool told = false;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord())
        told = told ||
               (event.ToString().find("The page items stored for \\\"2\\\" cannot be found") != std::string::npos &&
                event.ToString().find("/Items/Assets/2 is missing.") != std::string::npos);
    EXPECT_TRUE(told) << HeadlessUser::Get().Dump();
}

namespace {

// A view grouped by Room and then Size: a record without page items of its own, in the
// Size group that has some.
class TBUIGroupGeometryDragTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Items", "Code,Room,Size\n1,Hall,Big\n2,Hall,Small\n3,Study,Big\n");
        fView = MakeView(fProject, "Items", true);
        InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        ASSERT_TRUE(groups && utils);
        // The order of the criteria is the order of the levels: Hall holds Big (record 1) and
        // Small (record 2), and Study holds a Big of its own (record 3).
        K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria;
        for (const char* field : {"Room", "Size"}) {
            ITBDSVGroupOptions::GroupCriteria criterion;
            criterion.fField = PMString(field);
            criterion.fDisplay = PMString(field);
            criteria.push_back(criterion);
        }
        groups->SetCriteriaList(criteria);
        utils->ApplySort();
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        ASSERT_TRUE(fModel);
        fTable->ForceRedraw(nullptr, kTrue);
    }
    void TearDown() override
    {
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fModel.reset();
        UIHostTest::TearDown();
    }
    // Opens the group row at `index` by a click on its twisty.
    void Open(int32 index) const
    {
        // The twisty is in the gutter left of the columns, so without one the click at x = 10
        // would miss it. An offset already set is kept.
        if (fModel->GetLeftOffset() == 0) fModel->SetLeftOffset(40);
        // The middle of the row in view coordinates: with a header of 30, cells of 20 and the view
        // at row 0, row 2 gives 30 + 40 + 10 = 80. The row has to be in view, as nothing here
        // scrolls to it.
        const double y = fModel->GetHeaderHeight() + (index - fModel->GetViewTopRow()) * fModel->GetCellHeight() +
                         fModel->GetCellHeight() / 2.0;
        PointerStep click;
        click.fKind = PointerStep::Kind::kClick;
        click.fWhere = PMPoint(10, y);
        ScriptedPointerUser::Run(fTable, {click});
    }

    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
};

}  // namespace

TEST_F(TBUIGroupGeometryDragTest, ARecordWithoutItsOwnPageItemsDragsThoseOfItsGroupNamedByTheGroupPath)
{
    // Hall, then its Size groups Big and Small, then Big's record.
    Open(0);
    // The list starts as Hall and Study. Opening row 0 makes it Hall, Big, Small, Study, and
    // opening row 1 then puts record 1 at row 2. The outer group has to be opened first, because
    // Big is not listed before.
    ASSERT_GE(fModel->GetNumberOfRows(), 3);
    Open(1);
    TBTableRow* record = fModel->GetRow(2);
    // The casts below are unchecked, so the row's type is tested first. A plain row's parent in
    // this view is its Size group.
    ASSERT_TRUE(record && record->GetRowType() == TBTableRow::kPlainRow);
    auto* big = static_cast<TBGroupRow*>(static_cast<TBTableRow*>(record->GetParent()));
    ASSERT_TRUE(big);
    ASSERT_EQ(std::string(big->GetGroupValue().GetUTF8String()), "Big");
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    IDFile file;
    // Succeeds before the file exists: it names the place where the library is then created.
    ASSERT_TRUE(big->GetGeometryFile(project, file, 1));
    auto libraries = [] {
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        return InterfacePtr<ILibraryService>(provider, IID_ILIBRARYSERVICE);
    }();
    ILibrary* made = nullptr;
    ASSERT_EQ(libraries->CreateLibrary(file, &made), kSuccess);
    {
        InterfacePtr<ILibrary> library(made);
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        LibraryAssetID id;
        // Three arbitrary bytes will do as the asset, because the test asks for the file and its
        // name and runs no drag.
        ASSERT_EQ(assets->AddAsset(PMString("Big"), {1, 2, 3}, &id), kSuccess);
        libraries->CloseLibrary(library);
    }
    fModel->SelectRow(2, kFalse);
    InterfacePtr<IDragDropSource> source(fTable, IID_IDRAGDROPSOURCE);
    // GetDragGeometryFile is called on the concrete class, not through the interface. The plain
    // pointer is good as long as `source` holds its reference.
    auto* table = static_cast<TBUITableDragSource*>(source.get());
    IDFile found;
    PMString name;

    // The file already exists here and still is not offered. Setting the flag is the one change
    // before the next call succeeds.
    EXPECT_FALSE(table->GetDragGeometryFile(found, name)) << "the group's flag says it has none yet";
    big->SetHasGeometry(1);
    ASSERT_TRUE(table->GetDragGeometryFile(found, name));
    EXPECT_EQ(found, file) << "the group's file";
    // The name is the group's whole path, not the value Big alone, which also occurs under Study.
    EXPECT_EQ(std::string(name.GetUTF8String()), std::string(big->DescribeAsString().GetUTF8String()));
    EXPECT_NE(std::string(name.GetUTF8String()).find("->"), std::string::npos) << "both group levels";
}
