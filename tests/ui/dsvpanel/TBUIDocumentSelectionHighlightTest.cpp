// The data source panel following the document selection: while it is open its table
// outlines in blue the cells of the placed fields the user selects in the front document; a
// selection elsewhere, a hidden column or no front document outline nothing, and closing the
// panel takes the highlighter away. The panel's own view options are kept with the view.

#include "FileSource.h"
#include "ITBDSVBossList.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTableSprite.h"
#include "ITBUIDSVViewOptions.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "UIHostTest.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/UIDumper.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

namespace {

// Compared for equality, not as a bit, so a sprite whose mask has further bits set is not counted.
constexpr int32 kHighlighterKind = 0x10000;

// In the dump's coordinates, with the right and bottom edges in place of the width and height the
// dump gives.
struct Outline {
    double fLeft, fTop, fRight, fBottom;
};

// A test places fields with PlaceFields, selects one of the ranges it answers and reads the next
// paint: PaintOutlines gives the blue rectangles, Outlined the texts within them. Project, view,
// panel and table are ready after SetUp, while document and story stay empty until PlaceFields
// runs.
class TBUIDocumentSelectionHighlightTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Items", "Code,Name,Price\n1,Chair,12\n2,Table,80\n3,Lamp,24\n");
        fView = MakeView(fProject, "Items", true);
        ASSERT_TRUE(fView.GetDataBase());
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
    }
    void TearDown() override
    {
        // A test may have closed the panel and reset the pointer itself; then only the base's part
        // is left.
        if (fPanel) fPanel.Close();
        fPanel.reset();
        UIHostTest::TearDown();
    }

    // Reached through the table, so fTable has to be alive. A test that closes the panel fetches
    // the model beforehand and holds on to it.
    InterfacePtr<ITBTableController> Model() const
    {
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        return InterfacePtr<ITBTableController>(access->QueryTableController());
    }
    // On the view's table controller, which outlives the panel's table.
    int CountHighlighters(ITBTableController* model = nullptr) const
    {
        // With a model passed in, Model() is not called, as fTable may be null by then. Otherwise
        // this pointer holds the queried model until the count is done.
        InterfacePtr<ITBTableController> shown(model ? InterfacePtr<ITBTableController>() : Model());
        const auto& sprites = (model ? model : shown.get())->GetOverlaySprites();
        int count = 0;
        for (int32 i = 0; i < sprites.Length(); ++i)
            if (sprites.GetAt(static_cast<uint32>(i))->GetTypeMask() == kHighlighterKind) ++count;
        return count;
    }

    // A document of one line per placement: "<field> " and the field placed after it.
    // Answers the start and end of each placement's text, markers included.
    std::vector<std::pair<int32, int32>> PlaceFields(const std::vector<std::pair<const char*, const char*>>& fields)
    {
        DocumentBuilder builder;
        std::string text;
        // Builds the lines "x ", parted by returns, with the placements to go in after each space.
        for (size_t i = 0; i < fields.size(); ++i) text += (i ? "\r" : "") + std::string("x ");
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), text.c_str()).Build();
        fStory = builder.GetStory(0);
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        std::vector<std::pair<int32, int32>> placed(fields.size());
        // From the last line up, so that the lines above keep their places.
        for (size_t i = fields.size(); i-- > 0;) {
            // A line takes three characters, the x, the space and the return, so the place after
            // the space of line i is 3i + 2: 2, 5 and 8 for three placements.
            const int32 at = static_cast<int32>(i * 3 + 2);
            // The first of each pair is the record's key: "2" with "Name" places "Table".
            ITBRecord* record = records->GetByUniqueIdentifier(PMString(fields[i].first));
            // InsertProduct is given no position; the caret set here is where the field goes, so
            // it has to be set before the suite is asked for.
            EXPECT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, at, 0));
            InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
            PMString error;
            EXPECT_EQ(suite->InsertProduct(project, record, record->GetFieldByName(PMString(fields[i].second)),
                                           PMString(), error),
                      kSuccess)
                << error.GetUTF8String();
        }
        // The placements in story order, each from its first marker to after its second.
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        const std::u16string shown = story->GetText(0, story->TotalLength()).Units();
        size_t from = 0;
        for (auto& [start, end] : placed) {
            // A placement lies between two U+FEFF markers. With the first marker at 2 and "Chair"
            // after it, the second is at 8 and the range is 2 to 9, the end being one past the
            // marker.
            start = static_cast<int32>(shown.find(u'\uFEFF', from));
            end = static_cast<int32>(shown.find(u'\uFEFF', start + 1)) + 1;
            // Searching goes on behind the closing marker, which would otherwise be taken for the
            // next placement's opening one.
            from = static_cast<size_t>(end);
        }
        return placed;
    }

    // The rectangles the table's paint strokes in pure blue, and where it draws each text.
    std::vector<Outline> PaintOutlines(std::map<std::string, std::pair<double, double>>* texts = nullptr) const
    {
        fTable->ForceRedraw(nullptr, kTrue);
        const std::string dump = UIDumper::DumpWindows();
        std::istringstream in(dump.substr(dump.find("last draw")));
        std::vector<Outline> outlines;
        std::string colour;
        // A rectangle counts only once it is stroked, so a blue path waits in `candidate` until a
        // stroke line follows.
        bool pending = false;
        Outline candidate{};
        for (std::string line; std::getline(in, line);) {
            // Takes off the indentation, so that the tests below can match from the start of the
            // line.
            line = line.substr(line.find_first_not_of(' '));
            if (line.rfind("rgb ", 0) == 0) colour = line;
            if (line.rfind("rectpath ", 0) == 0 && colour == "rgb 0 0 1") {
                std::istringstream words(line.substr(9));
                double x = 0, y = 0, w = 0, h = 0;
                words >> x >> y >> w >> h;
                // "rectpath 10 20 400 18" becomes the edges 10, 20, 410 and 38.
                candidate = {x, y, x + w, y + h};
                pending = true;
            } else if (line == "stroke" && pending) {
                outlines.push_back(candidate);
                pending = false;
            } else if (texts && line.rfind("text ", 0) == 0) {
                std::istringstream words(line.substr(5));
                double x = 0, y = 0;
                words >> x >> y;
                // The text runs from the first quote to the line's last character, which is the
                // closing quote: hence the 2 taken off the length. A text drawn twice keeps its
                // later place.
                const auto quote = line.find('"');
                (*texts)[line.substr(quote + 1, line.size() - quote - 2)] = {x, y};
            }
        }
        return outlines;
    }
    // The drawn texts inside the outlines, sorted.
    std::vector<std::string> Outlined() const
    {
        std::map<std::string, std::pair<double, double>> texts;
        std::vector<std::string> inside;
        // One call fills both, so outlines and texts come from the same paint. A text counts as
        // inside by the point it is drawn at, edges included, however far it runs on from there.
        for (const Outline& o : PaintOutlines(&texts))
            for (const auto& [text, at] : texts)
                if (o.fLeft <= at.first && at.first <= o.fRight && o.fTop <= at.second && at.second <= o.fBottom)
                    inside.push_back(text);
        // Gives a fixed order to compare with; digits sort before letters, so "80" comes before
        // "Table".
        std::sort(inside.begin(), inside.end());
        return inside;
    }

    UIDRef fProject;
    UIDRef fView;
    UIDRef fDocument;
    UIDRef fStory;
    ViewPanel fPanel;
    // Good only while the panel is open; reopening gives another table.
    IControlView* fTable = nullptr;
};

TEST_F(TBUIDocumentSelectionHighlightTest, ThePanelHoldsOneHighlighterWhileOpen)
{
    EXPECT_EQ(CountHighlighters(), 1);
    // Held over the close, since Model() would need the table that goes away with the panel.
    InterfacePtr<ITBTableController> model(Model());
    fPanel.Close();
    fPanel.reset();
    fTable = nullptr;
    EXPECT_EQ(CountHighlighters(model.get()), 0) << "closing the panel takes it away";
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    EXPECT_TRUE(utils->GetSelectedDocumentFields().empty());

    // The new table shows the same view, so a highlighter left behind by the first panel would be
    // counted here as a second one.
    fTable = ReopenPanelTable(fView, fProject, "Items", fPanel);
    ASSERT_TRUE(fTable);
    EXPECT_EQ(CountHighlighters(), 1) << "opened again: one, not two";
}

TEST_F(TBUIDocumentSelectionHighlightTest, ASelectedPlacedFieldIsOutlinedUntilTheSelectionMovesOff)
{
    const auto placed = PlaceFields({{"2", "Name"}, {"2", "Price"}, {"3", "Name"}});
    // Read after the fields are placed, so that repaints caused by the placing do not count.
    const int32 invalidated = fTable->GetInvalidateCount();
    // SelectText takes a start and a length, hence the end less the start.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, placed[0].first, placed[0].second - placed[0].first));
    EXPECT_GT(fTable->GetInvalidateCount(), invalidated) << "a selection change has the table repainted";
    EXPECT_EQ(Outlined(), std::vector<std::string>{"Table"});

    // Two fields of one record: two outlines on its row.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, placed[0].first, placed[1].second - placed[0].first));
    EXPECT_EQ(Outlined(), (std::vector<std::string>{"80", "Table"}));

    // Position 0 is before the x of the first line, two characters ahead of the first placement.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, 0));
    EXPECT_TRUE(PaintOutlines().empty()) << "a caret outside every field";

    // A field whose column is hidden has no cell to outline.
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    utils->ShowHideField(PMString("Name"), 0, 1);
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, placed[2].first, placed[2].second - placed[2].first));
    // The view still reports the field as selected; it is the missing column that leaves the paint
    // without an outline.
    EXPECT_EQ(utils->GetSelectedDocumentFields().size(), 1u);
    EXPECT_TRUE(PaintOutlines().empty());
}

TEST_F(TBUIDocumentSelectionHighlightTest, WithoutAFrontDocumentNothingIsOutlined)
{
    const auto placed = PlaceFields({{"1", "Price"}});
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, placed[0].first, placed[0].second - placed[0].first));
    // Asserted first, so that the empty result after the close means an outline went away and not
    // that there never was one.
    ASSERT_EQ(Outlined(), std::vector<std::string>{"12"});
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    EXPECT_TRUE(PaintOutlines().empty());
}

TEST_F(TBUIDocumentSelectionHighlightTest, AColumnScrolledPartlyOutIsOutlinedFromTheColumnsOriginOn)
{
    // Code is the first column, so its cell starts at the columns' origin as long as nothing is
    // scrolled.
    const auto placed = PlaceFields({{"2", "Code"}});
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, placed[0].first, placed[0].second - placed[0].first));
    InterfacePtr<ITBTableController> model(Model());
    // Columns wider than the table, so that it scrolls sideways.
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    // The widths are set before RebuildColumns, so that the rebuilt columns take them.
    for (ITBDSVFieldView* view : *views) view->SetWidth(400);
    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->RebuildColumns();
    InterfacePtr<ITBUITableController> table(fTable, IID_ITBUITABLECONTROLLER);
    const double width = 400;
    // The columns start GetLeftOffset in from the table's edge. With an edge at 10 and an offset
    // of 30 the origin is 40, and the unscrolled outline runs from 40 to 440.
    const double origin = ToDouble(fTable->GetBBox().Left()) + model->GetLeftOffset();
    const std::vector<Outline> whole = PaintOutlines();
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].fLeft, origin);
    EXPECT_EQ(whole[0].fRight, origin + width);

    // Scrolled by 10, the cell reaches from 10 before the origin to 390 past it. What lies before
    // the origin is cut, so the left edge stays and only the right one moves.
    ASSERT_EQ(table->ScrollToHorizontalPosition(10), kSuccess);
    const std::vector<Outline> part = PaintOutlines();
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].fLeft, origin) << "cut at the origin";
    EXPECT_EQ(part[0].fRight, origin + width - 10);
    // The limiting case: scrolled by its full width, the column ends exactly at the origin and has
    // no width left to outline.
    ASSERT_EQ(table->ScrollToHorizontalPosition(400), kSuccess);
    EXPECT_TRUE(PaintOutlines().empty()) << "its right edge at the origin";
}

TEST_F(TBUIDocumentSelectionHighlightTest, ThePlacedCountOptionStartsOffAndIsKeptWithTheView)
{
    InterfacePtr<ITBUIDSVViewOptions> options(fView, IID_ITBUIDSVVIEWOPTIONS);
    ASSERT_TRUE(options);
    // The option has to start off, or finding it on after the restart would prove nothing.
    EXPECT_FALSE(options->GetShowPlacedCount());
    options->SetShowPlacedCount(kTrue);
    options.reset();
    fPanel.Close();
    fPanel.reset();

    ASSERT_NO_FATAL_FAILURE(Restart());
    // The view is looked up again in the new session's workspace instead of through fView, so the
    // option read below is the one that was kept. The fixture makes a single view, hence index 0.
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    ASSERT_TRUE(views && views->Length() == 1);
    InterfacePtr<ITBUIDSVViewOptions> again(views->GetByIndex(0), IID_ITBUIDSVVIEWOPTIONS);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->GetShowPlacedCount());
}

}  // namespace
