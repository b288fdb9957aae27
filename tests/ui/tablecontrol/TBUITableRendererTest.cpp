// The default renderer in a data source panel of a File data source, read from the window's
// draw: each field's state chosen by its cell's ground, change frames and the selection over
// it, record rows with their locked columns and row header strip, and the fitting of texts.

#include "DrawLines.h"
#include "FileSource.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVUtils.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIDSVViewOptions.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableController.h"
#include "ITBUITableRenderer.h"
#include "OpenPanel.h"
#include "TBGroupRow.h"
#include "TBTableRow.h"
#include "TBUIFieldExpansion.h"
#include "TBUISettings.h"
#include "TBUITableRenderer.h"
#include "TableTestPlugIn.h"
#include "UIHostTest.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/IViewPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWindow.h"
#include "ui/UIDumper.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Apart from the helpers of the other tests built in the same unit.
namespace rendering {

// Writes a colour in the form of the draw lines, so expected and recorded colours compare as plain
// strings. The numbers go through DisplayListNumber, since a different rounding would make equal
// colours differ as text.
std::string UITableRendererRgb(const RealAGMColor& colour)
{
    return "rgb " + DisplayListNumber(ToDouble(colour.red)) + " " + DisplayListNumber(ToDouble(colour.green)) + " " +
           DisplayListNumber(ToDouble(colour.blue));
}

// Takes the expected colour from the session's palette by entry number instead of spelling it out,
// so the tests check which entry the renderer picks. Two entries of equal colour can't be told
// apart this way.
std::string Palette(int32 entry)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    return UITableRendererRgb(palette->GetColor(entry));
}

// The colour last set before the first `fill` at or after `from`.
std::string ColourBefore(const std::vector<std::string>& lines, const std::string& fill, size_t from = 0)
{
    // `from` may be at most lines.size(), because the iterator is moved without a check. A fill
    // that isn't found comes back as "no fillrect ...", which equals no palette colour and so
    // makes a failed comparison readable.
    const auto at = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), fill);
    if (at == lines.end()) return "no " + fill;
    // The walk back isn't stopped at `from`: the colour in force may have been set long before the
    // place where the search for the fill began.
    for (auto it = at; it != lines.begin();)
        if ((--it)->rfind("rgb ", 0) == 0) return *it;
    return "no colour";
}

// Returns lines.size() when the line isn't there, so callers check the result against the size
// before they use it as an index. To find a second occurrence, pass the first index plus one.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0)
{
    return static_cast<size_t>(std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line) -
                               lines.begin());
}

// An icon of the user interface as drawn at its place; the plug-in declares every icon
// the renderer draws, so one recorded as missing is a fault.
bool HasIcon(const std::vector<std::string>& lines, int id, int x, int y)
{
    // The blank after the id in the comparison below keeps an id such as 2014 from matching 20142.
    // The part from " at " onwards must equal the position exactly, so an icon line has to contain
    // " at ": substr throws std::out_of_range otherwise.
    const std::string name = "0x8cc00 " + std::to_string(id);
    for (const std::string& line : lines)
        if (line.rfind("icon " + name + " ", 0) == 0 &&
            line.substr(line.find(" at ")) == " at " + std::to_string(x) + " " + std::to_string(y))
            return true;
    return false;
}

// Ignores the position, so a negative check with it also catches an icon drawn in the wrong place.
bool HasAnyIcon(const std::vector<std::string>& lines, int id)
{
    const std::string name = "0x8cc00 " + std::to_string(id);
    for (const std::string& line : lines)
        if (line.rfind("icon " + name + " ", 0) == 0) return true;
    return false;
}

// These lines begin with "missing", so HasIcon and HasAnyIcon, which look for "icon " at the very
// start, don't count them as drawn.
bool HasMissingIcon(const std::vector<std::string>& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.rfind("missing icon ", 0) == 0; });
}

// Takes whole units. The fills at display scale 2 lie on halves and are therefore spelled out in
// the test that needs them.
std::string Fill(int x, int y, int w, int h)
{
    return "fillrect " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h);
}

// Fixture for a panel over a small file source. Tests change the model or its records directly,
// call Paint() and look for exact lines in what was drawn, so the geometry used in the
// expectations is part of what they check.
class TBUITableRendererTest : public UIHostTest {
protected:
    // Rows begin 20 below the table's top (44 in the window), columns are 100 wide.
    static constexpr int kTop = 44;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Records are addressed by row index, so the order of these lines matters: row 0 is Desk,
        // row 4 is Chair. The columns Code, Name, Price and Note are numbered 0 to 3 and start at
        // x 0, 100, 200 and 300 while there is no row header.
        fProject = MakeFileSource(fSandbox, "Items",
                                  "Code,Name,Price,Note\n"
                                  "c1,Desk,12,n\nc2,Table,80,n\nc3,Lamp,24,n\nc4,Bench,5,n\n"
                                  "c5,Chair,7,cc\nc6,Stool,9,n\nc7,Shelf,3,n\n");
        fView = MakeView(fProject, "Items", true);
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access->QueryTableController());
        ASSERT_TRUE(fModel);
        // The first paint starts the view's data: what a test sets comes after it.
        Paint();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the reference to the model goes first, then the panel that
        // shows the table, then the host.
        fModel.reset();
        // The test framework calls TearDown even after a fatal failure in SetUp, so the panel may
        // never have been opened.
        if (fPanel) fPanel.Close();
        fPanel.reset();
        UIHostTest::TearDown();
    }

    std::vector<std::string> Paint() const
    {
        // The forced redraw comes before the dump because the tests set values straight on fields
        // and records; the dump then shows a paint made after those changes.
        fTable->ForceRedraw(nullptr, kTrue);
        return DrawLines(UIDumper::DumpWindows());
    }
    // The row must exist and hold a record, as neither is checked here. Field() builds on this and
    // adds the lookup by column name.
    ITBRecord* Record(int32 row) const { return fModel->GetRow(row)->GetRowRecord(); }
    ITBField* Field(int32 row, const char* name) const { return Record(row)->GetFieldByName(PMString(name)); }
    // The ground of row `row`, column `column` (from the first) as filled at device pixel 1.
    std::string Ground(const std::vector<std::string>& lines, int32 row, int32 column, int32 origin = 0) const
    {
        // For row 1, column 2 and origin 0 this looks for "fillrect 201 65 99 19": x is 100 * 2 +
        // 1 and y is 44 + 20 + 1. The unit left out at the left and top belongs to the grid lines.
        // `origin` is the width of the row header; horizontal scrolling isn't taken into account.
        return ColourBefore(lines, Fill(origin + 100 * column + 1, kTop + 20 * row + 1, 99, 19));
    }

    UIDRef fProject, fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
};

TEST_F(TBUITableRendererTest, AFieldsStateChoosesItsCellsGround)
{
    // One placed field does two things: its own cell gets entry 6, and the Price cell beside it
    // gets entry 5 instead of the plain 0.
    Field(0, "Name")->IncrementPlacedCount();
    Field(1, "Name")->SetDocState(ITBField::kDocStateContentDiffers);
    Field(2, "Name")->SetErroneous(kTrue);
    // Neither half is tested alone: the name in row 3 is placed, which gives entry 6 in row 0, but
    // its record is deleted, and that turns the expected entry into 7.
    Record(3)->SetSynchroniseStatus(ITBRecord::kDeleted);
    Field(3, "Name")->IncrementPlacedCount();
    // Every code starts with a "c", and only the chair's name and note do.
    InterfacePtr<ITBDSVSearchResults> search(fView, IID_ITBDSVSEARCHRESULTS);
    search->Search(PMString("c*"));
    ASSERT_EQ(fModel->GetNumberOfRows(), 7);
    // Disables the Note column, so that the chair's note is both a search hit and in a disabled
    // column. The cases below expect the hit's colour, 15, to win over the disabled ground, 4.
    fModel->SetColumnEnabled(3, kFalse);
    const auto lines = Paint();

    struct Case {
        int32 fRow, fColumn, fEntry;
        const char* fWhat;
    };
    const Case cases[] = {
        {0, 1, 6, "placed"},
        {1, 1, 7, "differs from the document"},
        {2, 1, 7, "its script failed"},
        {3, 1, 7, "placed in a deleted record"},
        {4, 1, 15, "a search hit"},
        {5, 1, 0, "plain"},
        {0, 2, 5, "plain in a row with a placed field"},
        {5, 3, 4, "in a disabled column"},
        {4, 3, 15, "a search hit in a disabled column"},
    };
    // All cases are read from one paint, so the states must not disturb each other. That is why
    // they sit in different rows, and why row 5 is left untouched as the plain one.
    for (const Case& c : cases) EXPECT_EQ(Ground(lines, c.fRow, c.fColumn), Palette(c.fEntry)) << c.fWhat;
}

TEST_F(TBUITableRendererTest, LockedColumnsAreDrawnLastOverTheScrolledOnesAfterTheRowHeader)
{
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    // Locks the first column, Code. With the 40-unit row header set next, Code is filled from x 41
    // and Name from x 141.
    views->SetHeaderCount(1);
    fModel->SetLeftOffset(40);
    auto lines = Paint();
    // The locked code column: its own ground, the locked line at its right.
    EXPECT_EQ(Ground(lines, 5, 0, 40), Palette(10));
    const size_t scrolled = IndexOf(lines, Fill(141, kTop + 1, 99, 19));
    // Later lines paint over earlier ones, so the index in the list is the stacking order: a
    // locked cell found after a scrolled one lies on top.
    const size_t locked = IndexOf(lines, Fill(41, kTop + 1, 99, 19));
    ASSERT_LT(scrolled, lines.size());
    EXPECT_LT(scrolled, locked) << "the locked cell after the scrolled ones";
    EXPECT_TRUE(Has(lines, Fill(0, kTop + 1, 40, 19))) << "the row header strip";

    // Scrolled by one column in a narrower table: the second column would be under the
    // locked one; the locked cell is drawn after it and covers it.
    fTable->SetFrame(PMRect(0, 24, 300, 384));
    // The row header and four columns take 440 units in a table now 300 wide. Scrolled by 100,
    // Name would begin at 40 + 100 - 100 = 40, exactly where the locked Code column stands, so
    // both cells fill the same rectangle.
    fModel->SetViewLeft(100);
    lines = Paint();
    const size_t under = IndexOf(lines, Fill(41, kTop + 1, 99, 19));
    ASSERT_LT(under, lines.size());
    // The two fills are identical as text, so the second is found by searching again just behind
    // the first.
    EXPECT_LT(IndexOf(lines, Fill(41, kTop + 1, 99, 19), under + 1), lines.size()) << "drawn twice, locked last";

    // Without a row header there is no locked pass and no strip.
    fModel->SetLeftOffset(0);
    fModel->SetViewLeft(0);
    lines = Paint();
    // A strip for a header of width 0 would be recorded as a fill of width 0. Looking for that
    // line shows that the strip is skipped, not merely drawn empty.
    EXPECT_FALSE(Has(lines, Fill(0, kTop + 1, 0, 19)));
    // ColourBefore answers "no fillrect ..." when the fill is absent, so being unequal to that
    // text means that the cell was drawn, whatever its colour.
    EXPECT_NE(Ground(lines, 0, 1), "no " + Fill(101, kTop + 1, 99, 19));
}

TEST_F(TBUITableRendererTest, ChangeFramesAndTheSelectionOverAStateColouredCell)
{
    Field(0, "Name")->IncrementPlacedCount();
    Field(1, "Name")->SetUpdatedBySync(kTrue);
    Field(2, "Name")->SetUpdatedBySync(kTrue);
    // Same change as in row 1 plus a differing document, which is expected to turn the frame from
    // red to yellow.
    Field(2, "Name")->SetDocState(ITBField::kDocStateContentDiffers);
    Field(3, "Name")->SetUpdatedBySync(kTrue);
    // Row 3 was changed by both the synchronisation and the user, so it has two frames on the same
    // rectangle.
    Field(3, "Name")->SetUpdatedByUser(kTrue);
    fModel->SetColumnEnabled(3, kFalse);
    fModel->SetSelectionMode(1);
    fModel->SelectRow(0, kFalse);
    auto lines = Paint();
    // A dashed frame inside the grid: red, yellow when the document differs, blue over red.
    const auto frame = [&](int32 row) {
        // The frame lies 2 units inside the cell. Row 1 gives "rectpath 102 66 97 17": 44 + 20 + 2
        // for the top.
        const std::string rect = "rectpath 102 " + std::to_string(kTop + 20 * row + 2) + " 97 17";
        const size_t at = IndexOf(lines, rect);
        return at < lines.size() ? ColourBefore(lines, rect) : "no frame";
    };
    EXPECT_EQ(frame(1), "rgb 1 0 0");
    EXPECT_EQ(frame(2), "rgb 1 1 0");
    // 62 is 20 * 3 + 2, the offset of row 3's frame from the first row.
    const std::string userFrame = "rectpath 102 " + std::to_string(kTop + 62) + " 97 17";
    const size_t red = IndexOf(lines, userFrame);
    ASSERT_LT(red, lines.size());
    // The search starts behind the first frame, so it finds the second path of the same text, and
    // the colour read is the one in force for that path.
    EXPECT_EQ(ColourBefore(lines, userFrame, red + 1), "rgb 0 0 1") << "the user's frame over the other";
    EXPECT_TRUE(Has(lines, "dash [3] 3"));
    // The selected placed cell keeps a border of its ground; a selected cell of a disabled
    // column, whose ground tells no state, is filled.
    EXPECT_EQ(ColourBefore(lines, Fill(103, kTop + 3, 95, 15)), Palette(1));
    // Here the selection covers the whole ground and has the same rectangle. The inner search
    // finds the ground, and the outer one, started a line later, finds the selection drawn over
    // it.
    EXPECT_EQ(ColourBefore(lines, Fill(301, kTop + 1, 99, 19), IndexOf(lines, Fill(301, kTop + 1, 99, 19)) + 1),
              Palette(1));

    // At scale 2 a device pixel is half a unit, inside the grid lines.
    InterfacePtr<IWindow>(fPanel.QueryWindow())->SetDisplayScale(2);
    lines = Paint();
    // The inset of one device pixel is now 0.5, so the ground starts at 100.5 and is 99.5 wide,
    // where scale 1 gave 101 and 99. Appending ".5" to the number works because kTop is a whole
    // number.
    EXPECT_TRUE(Has(lines, "fillrect 100.5 " + std::to_string(kTop) + ".5 99.5 19.5")) << "the placed ground";
    // The selection still starts at 103, but its right edge moves from 198 at scale 1 to 197.5.
    EXPECT_TRUE(Has(lines, "fillrect 103 " + std::to_string(kTop + 3) + " 94.5 14.5")) << "the selection inside";
}

TEST_F(TBUITableRendererTest, RecordRowsShowTheirSynchronisationAndGeometryIcons)
{
    Record(0)->SetSynchroniseStatus(ITBRecord::kUpdated);
    Record(1)->SetSynchroniseStatus(ITBRecord::kInserted);
    Record(2)->SetSynchroniseStatus(ITBRecord::kDeleted);
    Record(3)->SetHasGeometry(1);
    auto lines = Paint();
    // The records have their states already. What is missing is the strip: with a left offset of 0
    // there is no place for the icons.
    EXPECT_FALSE(HasAnyIcon(lines, 20142)) << "no row header, no icons";
    fModel->SetLeftOffset(40);
    lines = Paint();
    // Status icons stand at x 20 in the strip and the geometry icon at x 2, each 3 below the top
    // of its row, so row 1 has its icon at kTop + 23.
    EXPECT_TRUE(HasIcon(lines, 20142, 20, kTop + 3));
    EXPECT_TRUE(HasIcon(lines, 20140, 20, kTop + 23));
    EXPECT_TRUE(HasIcon(lines, 20141, 20, kTop + 43));
    EXPECT_TRUE(HasIcon(lines, 20133, 2, kTop + 63));
    EXPECT_FALSE(HasAnyIcon(lines, 20137)) << "no record here is in a group";
    EXPECT_FALSE(HasMissingIcon(lines));
}

// The view's option shows a placed field's count in a badge at the cell's right: a single
// placing on the ordinary ground, more on the search hits' colour; none with the option off.
TEST_F(TBUITableRendererTest, PlacedCountBadgesFollowTheViewsOption)
{
    Field(0, "Name")->IncrementPlacedCount();
    // The count in the badge is the number of IncrementPlacedCount calls, so three calls should
    // show "3" and also switch the badge to the other ground.
    for (int i = 0; i < 3; ++i) Field(2, "Name")->IncrementPlacedCount();
    // The badge of row `row` in the name column: its label and the colour of its 14-unit ground.
    auto badge = [&](const std::vector<std::string>& lines, int32 row) {
        // The blanks around the number make it a whole token: row 0 looks for " 47 ", which
        // doesn't match 147.
        const std::string top = " " + std::to_string(kTop + 20 * row + 3) + " ";
        const std::string baseline = " " + std::to_string(kTop + 20 * row + 14) + " ";
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // A badge is recognised by its shape alone: an x beginning with 1, as in the Name
            // column, the row's top plus 3, and a height of exactly 14. Ordinary cell grounds are
            // 19 high and drop out here.
            if (line.rfind("fillrect 1", 0) != 0 || line.find(top) == std::string::npos ||
                line.substr(line.size() - 3) != " 14")
                continue;
            // The label is the first text behind the fill on the row's baseline, 58 for row 0.
            // What follows its last blank is the quoted count, so the result reads like "rgb r g b
            // "1"".
            for (size_t j = i + 1; j < lines.size(); ++j)
                if (lines[j].rfind("text ", 0) == 0 && lines[j].find(baseline) != std::string::npos)
                    return ColourBefore(lines, line, i) + " " + lines[j].substr(lines[j].rfind(' ') + 1);
        }
        return std::string("none");
    };
    auto lines = Paint();
    EXPECT_EQ(badge(lines, 0), "none") << "off for a new view";
    EXPECT_EQ(badge(lines, 2), "none");

    InterfacePtr<ITBUIDSVViewOptions> options(fView, IID_ITBUIDSVVIEWOPTIONS);
    ASSERT_TRUE(options);
    // The option is set on the view itself, and the next paint has to follow it without the panel
    // being opened again.
    options->SetShowPlacedCount(kTrue);
    lines = Paint();
    EXPECT_EQ(badge(lines, 0), Palette(0) + " \"1\"");
    EXPECT_EQ(badge(lines, 2), Palette(15) + " \"3\"");
    EXPECT_EQ(badge(lines, 1), "none") << "a field not placed";

    options->SetShowPlacedCount(kFalse);
    EXPECT_EQ(badge(Paint(), 0), "none");
}

TEST_F(TBUITableRendererTest, TextsAreFittedAndShowTheirControlCharacters)
{
    // Has a return, a tab and more text than 100 units can hold, so the replacement of control
    // characters and the shortening are both seen in one cell.
    Field(0, "Name")->SetFormattedContent(PMString("Oak\rdesk\twith a long name that cannot fit"));
    Field(1, "Name")->SetFormattedContent(PMString("\t"));
    // Two characters without a tab: the return stays in the text and the dump writes it as \r,
    // whereas the fitted text in row 0 shows a paragraph mark.
    Field(2, "Name")->SetFormattedContent(PMString("a\r"));
    const auto lines = Paint();
    auto textIn = [&](int32 row) {
        // Cell texts begin 4 units inside the column and 14 below the row's top, so row 0 of Name
        // is "text 104 58 ". What follows is the text in quotes.
        const std::string at = "text 104 " + std::to_string(kTop + 20 * row + 14) + " ";
        for (const std::string& line : lines)
            if (line.rfind(at, 0) == 0) return line.substr(at.size());
        return std::string("none");
    };
    EXPECT_EQ(textIn(0).rfind("\"Oak\u00b6desk\u300bwith", 0), 0u) << textIn(0);
    EXPECT_NE(textIn(0).find("...\""), std::string::npos) << textIn(0);
    EXPECT_EQ(textIn(1), "\"\u300b\"") << "a short text with a tab is fitted after all";
    EXPECT_EQ(textIn(2), "\"a\\r\"") << "other short texts are not fitted";
}

TEST_F(TBUITableRendererTest, ATabularFieldShowsItsNameAfterAPlusOrAMinusWhenOpened)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* note = definitions->GetByName(PMString("Note"));
    // The type alone isn't all a tabular field has here: the source is its own content, with "|"
    // between rows and ";" between columns.
    note->SetType(ITBFieldDefinition::kTabular);
    note->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    note->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    note->SetTabularRow(PMString("|"));
    note->SetTabularColumn(PMString(";"));
    auto lines = Paint();
    // The 8-unit box 6 units into the cell, its middle 10 down.
    auto plus = [&](int32 row) {
        // Finds the starts of the two strokes of the box. In row 0 the horizontal one starts at "M
        // 306 54" and the vertical one at "M 310 50". A plus has both, a minus lacks the second.
        // The iterators belong to the current `lines`, so the lambda must be called again after
        // each new paint.
        const std::string top = std::to_string(kTop + 20 * row + 6);
        return std::make_pair(std::find(lines.begin(), lines.end(), "M 306 " + std::to_string(kTop + 20 * row + 10)),
                              std::find(lines.begin(), lines.end(), "M 310 " + top));
    };
    EXPECT_NE(plus(0).first, lines.end());
    EXPECT_NE(plus(0).second, lines.end()) << "closed: a plus";
    EXPECT_TRUE(Has(lines, "text 319 " + std::to_string(kTop + 14) + " \"Note\"")) << "the field's name after the box";
    EXPECT_EQ(Ground(lines, 5, 3), Palette(10)) << "a tabular cell keeps its own ground";

    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    // Opens the Note field of row 0, the same cell whose plus was checked above, so the following
    // paint differs in that box.
    ASSERT_TRUE(TBUIFieldExpansion::ToggleFieldExpansion(project, fModel.get(), fModel->GetRow(0), Field(0, "Note"),
                                                         kTrue, nullptr));
    lines = Paint();
    EXPECT_NE(plus(0).first, lines.end());
    EXPECT_EQ(plus(0).second, lines.end()) << "opened: a minus";
}

// Another renderer's value cell: drawn where it is asked, with the field's state and the
// selection it is given.
TEST_F(TBUITableRendererTest, AValueCellForAnotherRendererKeepsItsStateAndTheGivenSelection)
{
    Field(0, "Name")->IncrementPlacedCount();
    // Draws to a recording port instead of the window, so the list holds nothing but the two calls
    // below. The graphics context still takes the table as its view.
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
    ASSERT_TRUE(viewPort);
    AGMGraphicsContext context(viewPort, fTable, nullptr);
    InterfacePtr<ITBUITableRenderer> renderer(fTable, IID_ITBUITABLERENDERER);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    renderer->DrawFieldCell(project, fModel.get(), Record(0), Field(0, "Name"), port, 10, 20, 80, 20, kTrue, &context,
                            fonts->GetFontInfo(kInterfaceFontSmall));
    // The same call without a field, one cell height further down, so that anything it drew would
    // show at y 41.
    renderer->DrawFieldCell(project, fModel.get(), Record(1), nullptr, port, 10, 40, 80, 20, kTrue, &context,
                            fonts->GetFontInfo(kInterfaceFontSmall));
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    std::vector<std::string> lines = list->GetCalls();
    // The cell asked for at 10, 20 with 80 by 20 is filled from 11, 21 with 79 by 19: the grid
    // inset applies here as in the panel. The selection then leaves 2 more units on each side, 75
    // by 15.
    EXPECT_EQ(ColourBefore(lines, Fill(11, 21, 79, 19)), Palette(6));
    EXPECT_EQ(ColourBefore(lines, Fill(13, 23, 75, 15)), Palette(1)) << "selected inside the placed border";
    EXPECT_TRUE(Has(lines, "text 14 34 \"Desk\""));
    EXPECT_FALSE(Has(lines, Fill(11, 41, 79, 19))) << "no field, no cell";
}

// A row of another kind: of type 3 it is left alone; a plain row without a record is one
// empty cell from the first column to the right edge.
class OtherKindOfRow : public TBTableRow {
public:
    explicit OtherKindOfRow(int8 type) { SetRowType(type); }
};

TEST_F(TBUITableRendererTest, ARowWithoutARecordIsOneEmptyCellAndARowOfAnotherTypeIsLeftAlone)
{
    // The seven records occupy rows 0 to 6, so this row gets index 7 and the next one index 8.
    fModel->Append(new TestRow());
    fModel->Append(new OtherKindOfRow(3));
    const auto lines = Paint();
    // The fill starts at 1 and is 583 wide, so it ends at 584 instead of stopping at the column's
    // edge at 100.
    EXPECT_TRUE(Has(lines, Fill(1, kTop + 20 * 7 + 1, 583, 19))) << "one cell across the row";
    EXPECT_FALSE(Has(lines, Fill(101, kTop + 20 * 7 + 1, 99, 19)));
    // Row 8 would fill its cells at y 44 + 160 + 1 = 205, so no line may contain " 205 " as a
    // token of its own.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(" " + std::to_string(kTop + 20 * 8 + 1) + " "), std::string::npos)
            << "the row of type 3 drew: " << line;
}

class TBUIEllipsizeToWidthTest : public UIHostTest {
protected:
    static InterfaceFontInfo Font(double size)
    {
        InterfaceFontInfo font;
        // Each size used here gets an id of its own, such as 9010 for size 10. Sizes with the same
        // whole part would share one, so keep them apart when widths kept for each font are being
        // tested.
        font.fID = 9000 + static_cast<int32>(size);
        font.fName = PMString("Interface");
        font.fSize = size;
        return font;
    }
    static double Width(const PMString& text, const InterfaceFontInfo& font)
    {
        // Measures without a graphics context, as the calls of EllipsizeToWidth in these tests do,
        // so both widths come from the same basis.
        return ToDouble(StringUtils::PMMeasureString(nullptr, text, font).X());
    }
};

TEST_F(TBUIEllipsizeToWidthTest, ATextThatFitsShowsItsControlCharacters)
{
    PMString text("a\rb\tc");
    // The result is false because no ellipsis was added, although the text itself was changed: the
    // control characters are replaced even when everything fits.
    EXPECT_FALSE(TBUITableRenderer::EllipsizeToWidth(nullptr, text, Font(10), 200));
    EXPECT_EQ(text.GetUTF8String(), "a\u00b6b\u300bc");
    EXPECT_FALSE(text.GetTranslatable());
}

TEST_F(TBUIEllipsizeToWidthTest, ATextIsCutToHalfTheWidthInCharactersBeforeItIsMeasured)
{
    // The first ten characters fit in 21 units, the fifty do not: the cut comes first.
    const InterfaceFontInfo font = Font(4);
    PMString text(std::string(10, 'i') + std::string(40, 'W'));
    // Guards the example: 21 units allow 21 / 2 = 10 characters, and these ten must really fit, or
    // the text would go on to be shortened with an ellipsis.
    ASSERT_LE(Width(PMString(std::string(10, 'i')), font), 21);
    EXPECT_FALSE(TBUITableRenderer::EllipsizeToWidth(nullptr, text, font, 21));
    EXPECT_EQ(text.GetUTF8String(), std::string(10, 'i'));

    // Half of 100000 would allow 50000 characters, far more than the 1000 given, so the fixed
    // limit is what cuts the text here.
    PMString wide(std::string(1000, 'i'));
    EXPECT_FALSE(TBUITableRenderer::EllipsizeToWidth(nullptr, wide, font, 100000));
    EXPECT_EQ(wide.CharCount(), 512) << "never more than 512 characters";
}

TEST_F(TBUIEllipsizeToWidthTest, ATextTooWideEndsInTheEllipsisOrIsEmptiedWhenNotEvenThatFits)
{
    const InterfaceFontInfo font = Font(10);
    PMString text("A table of solid oak with four legs");
    EXPECT_TRUE(TBUITableRenderer::EllipsizeToWidth(nullptr, text, font, 60));
    EXPECT_EQ(text.GetUTF8String().substr(text.GetUTF8String().size() - 3), "...");
    // The small tolerance allows for rounding when the text is measured again.
    EXPECT_LE(Width(text, font), 60.0 + 1e-8);
    EXPECT_NE(text.GetUTF8String()[text.GetUTF8String().size() - 4], ' ') << "no blank before the ellipsis";

    const double ellipsis = Width(PMString("..."), font);
    PMString none("A table of solid oak");
    // The width is exactly that of the ellipsis, which leaves no room for text before it. The text
    // is emptied and the result is false, so a false result doesn't mean that the text was kept.
    EXPECT_FALSE(TBUITableRenderer::EllipsizeToWidth(nullptr, none, font, ellipsis));
    EXPECT_TRUE(none.IsEmpty());
}

// Each font has its own ellipsis width: a wide font's ellipsis is not taken for a small one's.
TEST_F(TBUIEllipsizeToWidthTest, TheEllipsisIsMeasuredInEachFont)
{
    PMString small("A table of solid oak with four legs");
    // The call with the small font has to come first: were its ellipsis width reused, the large
    // font's ellipsis would seem to fit below.
    TBUITableRenderer::EllipsizeToWidth(nullptr, small, Font(3), 20);
    const InterfaceFontInfo large = Font(30);
    const double ellipsis = Width(PMString("..."), large);
    PMString text("A table of solid oak");
    // One unit less than the large ellipsis needs, so the text must be emptied.
    EXPECT_FALSE(TBUITableRenderer::EllipsizeToWidth(nullptr, text, large, ellipsis - 1));
    EXPECT_TRUE(text.IsEmpty()) << text.GetUTF8String();
}

// A panel grouped by its Category, or by Category then Name: group rows across the table.
class TBUIGroupRowDrawingTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // One category of 101 characters and one of 100 lie on either side of the length at which
        // a group's text is shortened.
        const std::string longCategory(101, 'x');
        fProject = MakeFileSource(fSandbox, "Goods",
                                  "Code,Name,Category\n1,Lamp,Living\n2,Sofa,Living\n3,Mug,Kitchen\n4,Rug," +
                                      longCategory + "\n5,Cup," + std::string(100, 'y') + "\n");
        fView = MakeView(fProject, "Goods", true);
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access->QueryTableController());
        ASSERT_TRUE(fModel);
        Paint();
        // Comes after the first paint, because that paint starts the view's data.
        GroupBy({"Category"});
    }
    void TearDown() override
    {
        fModel.reset();
        if (fPanel) fPanel.Close();
        fPanel.reset();
        UIHostTest::TearDown();
    }

    void GroupBy(const std::vector<const char*>& fields)
    {
        InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
        // The list built here replaces the previous criteria as a whole, and its order is the
        // order of nesting: the first field forms the outer groups.
        K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria;
        for (const char* field : fields) {
            ITBDSVGroupOptions::GroupCriteria criterion;
            criterion.fField = PMString(field);
            criterion.fDisplay = PMString(field);
            criteria.push_back(criterion);
        }
        groups->SetCriteriaList(criteria);
        // Setting the criteria is followed by ApplySort, and the tests read the grouped rows after
        // that.
        InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->ApplySort();
    }
    std::vector<std::string> Paint() const
    {
        fTable->ForceRedraw(nullptr, kTrue);
        return DrawLines(UIDumper::DumpWindows());
    }
    // The group row of that value.
    int32 GroupIndex(const char* value) const
    {
        // The row type is checked before the cast, since record rows are in the same list and are
        // no TBGroupRow. The result is -1 if no group has the value.
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i)
            if (fModel->GetRow(i)->GetRowType() == TBTableRow::kTwistableRow &&
                static_cast<TBGroupRow*>(fModel->GetRow(i))->GetGroupValue() == PMString(value))
                return i;
        return -1;
    }
    // The colour of the state box of the group row at `index`, or "hollow".
    std::string BoxOf(const std::vector<std::string>& lines, int32 index, int32 depth = 0) const
    {
        // With offset 0, depth 0 and no scrolling, the box of row 2 is "9 89 10 10": x is 9 and y
        // is 44 + 40 + 5. Each level of depth adds 30 to x.
        const int32 x = fModel->GetLeftOffset() + 9 + 30 * depth;
        const int32 y = 44 + 20 * (index - fModel->GetViewTopRow()) + 5;
        const std::string square = std::to_string(x) + " " + std::to_string(y) + " 10 10";
        if (Has(lines, "fillrect " + square)) return ColourBefore(lines, "fillrect " + square);
        const size_t outline = IndexOf(lines, "rectpath " + square);
        if (outline >= lines.size()) return "no box";
        // A box that isn't filled is described by the opacity last set before its outline. The
        // decrement within the condition lets the unsigned index reach 0 without wrapping round.
        for (size_t i = outline; i-- > 0;)
            if (lines[i].rfind("opacity ", 0) == 0) return "hollow " + lines[i];
        return "hollow";
    }
    // Of the rows shown; the test fails at once on a record that is not.
    ITBRecord* RecordOf(const char* code) const
    {
        // Searches the rows of the model, so the groups have to be expanded before a record can be
        // found.
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i)
            if (ITBRecord* record = fModel->GetRow(i)->GetRowRecord();
                record && record->GetUniqueIdentifier() == PMString(code))
                return record;
        ADD_FAILURE() << "no row shows " << code;
        static ITBRecord* none = nullptr;
        return none;
    }
    void ExpandAll() { fModel->Expand(nullptr, kTrue); }

    UIDRef fProject, fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
};

TEST_F(TBUIGroupRowDrawingTest, AGroupShowsItsTextAndCountIndentedByItsDepth)
{
    fModel->SetLeftOffset(40);
    auto lines = Paint();
    const int32 living = GroupIndex("Living");
    ASSERT_GE(living, 0);
    const int32 baseline = 44 + 20 * living + 14;
    EXPECT_TRUE(Has(lines, "text 64 " + std::to_string(baseline) + " \"Living \"")) << "origin + 24";
    const InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    // The count starts where the label ends, so the label is measured in the header font, with its
    // trailing blank, and the width is cut to whole units as expected in the drawn position.
    const int32 labelWidth = static_cast<int32>(
        ToDouble(StringUtils::PMMeasureString(nullptr, PMString("Living "), fonts->GetHeaderFont()).X()));
    EXPECT_TRUE(Has(lines, "text " + std::to_string(64 + labelWidth) + " " + std::to_string(baseline) + " \"(2)\""));

    // 101 characters: the first 75 and "..."; 100 stay whole.
    bool shortened = false, whole = false;
    for (const std::string& line : lines) {
        shortened = shortened || line.find("\"" + std::string(75, 'x') + "... \"") != std::string::npos;
        whole = whole || line.find("\"" + std::string(100, 'y') + " \"") != std::string::npos;
    }
    EXPECT_TRUE(shortened);
    EXPECT_TRUE(whole);

    // A level deeper starts 30 further right.
    GroupBy({"Category", "Name"});
    // The inner groups become rows once their category is opened. Lamp then lies one level down,
    // at 40 + 24 + 30 = 94.
    ExpandAll();
    lines = Paint();
    bool deeper = false;
    for (const std::string& line : lines)
        deeper = deeper || (line.rfind("text 94 ", 0) == 0 && line.find("\"Lamp \"") != std::string::npos);
    EXPECT_TRUE(deeper);
}

TEST_F(TBUIGroupRowDrawingTest, TheStateBoxTellsHowManyOfTheGroupsRecordsArePlaced)
{
    ExpandAll();
    // Indices are looked up after expanding, because the records of an opened group push later
    // groups down.
    const int32 living = GroupIndex("Living");
    const int32 kitchen = GroupIndex("Kitchen");
    auto lines = Paint();
    EXPECT_EQ(BoxOf(lines, living), "hollow opacity 0.5") << "none placed";
    // Living has two records and Kitchen one, so placing one field in each leaves Living partly
    // placed and Kitchen wholly placed.
    RecordOf("1")->GetFieldByName(PMString("Name"))->IncrementPlacedCount();
    RecordOf("3")->GetFieldByName(PMString("Name"))->IncrementPlacedCount();
    lines = Paint();
    EXPECT_EQ(BoxOf(lines, living), Palette(5)) << "partly placed";
    EXPECT_EQ(BoxOf(lines, kitchen), Palette(6)) << "all placed";
    RecordOf("3")->GetFieldByName(PMString("Name"))->SetDocState(ITBField::kDocStateContentDiffers);
    lines = Paint();
    EXPECT_EQ(BoxOf(lines, kitchen), Palette(7)) << "differing";

    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
    settings->SetKeyValue(PMString("MixedPlacedGroupError"), PMString("True"), PMString("Tabrova"), kTrue);
    // The stored value takes effect for the drawing once the settings are read, so each change of
    // the key is followed by Read().
    TBUISettings::Read();
    lines = Paint();
    EXPECT_EQ(BoxOf(lines, living), Palette(7)) << "partly placed is an error with the setting";
    // Set back and read again, so that tests running later don't start with the stricter setting.
    settings->SetKeyValue(PMString("MixedPlacedGroupError"), PMString("False"), PMString("Tabrova"), kTrue);
    TBUISettings::Read();
}

TEST_F(TBUIGroupRowDrawingTest, TwistiesAndStatusIconsAndTheQuickRedrawKeepsWhatTheLastFullPaintFound)
{
    const int32 living = GroupIndex("Living");
    const int32 top = 44 + 20 * living + 3;
    auto lines = Paint();
    EXPECT_TRUE(HasIcon(lines, 20143, 2, top)) << "collapsed";
    EXPECT_FALSE(HasAnyIcon(lines, 20140));
    // Opening the group adds rows below it, so `living` and `top` stay valid for the rest of the
    // test.
    fModel->Expand(living, kFalse);
    RecordOf("1")->SetSynchroniseStatus(ITBRecord::kInserted);
    lines = Paint();
    EXPECT_TRUE(HasIcon(lines, 20144, 2, top)) << "expanded";
    EXPECT_TRUE(HasIcon(lines, 20140, 20, top)) << "an inserted record";
    RecordOf("2")->SetSynchroniseStatus(ITBRecord::kDeleted);
    lines = Paint();
    EXPECT_TRUE(HasIcon(lines, 20141, 20, top)) << "deleted comes before inserted";
    // A record without geometry of its own in a group with geometry shows the group's.
    static_cast<TBGroupRow*>(fModel->GetRow(living))->SetHasGeometry(1);
    // The geometry icon belongs to the row header strip, so the strip is opened for this check.
    // The group's first record stands 20 below the group row.
    fModel->SetLeftOffset(40);
    lines = Paint();
    EXPECT_TRUE(HasIcon(lines, 20137, 2, top + 20));
    // Without the strip the group's own icons are again expected at x 2 and x 20.
    fModel->SetLeftOffset(0);
    static_cast<TBTwistableTableRow*>(fModel->GetRow(living))->SetExpanded(TBTwistableTableRow::kSnapExpanded);
    lines = Paint();
    EXPECT_TRUE(HasIcon(lines, 20159, 2, top)) << "snap-expanded";
    EXPECT_FALSE(HasMissingIcon(lines));

    // A quick redraw does not walk the records: box and icon stay as the last full paint found them.
    RecordOf("1")->SetSynchroniseStatus(ITBRecord::kUnchanged);
    // From here the records contradict the last paint: no deleted record is left, and both names
    // become placed. Old and new results therefore can't be mistaken for each other.
    RecordOf("2")->SetSynchroniseStatus(ITBRecord::kUnchanged);
    RecordOf("1")->GetFieldByName(PMString("Name"))->IncrementPlacedCount();
    RecordOf("2")->GetFieldByName(PMString("Name"))->IncrementPlacedCount();
    InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
    controller->ViewScrolled(nullptr, nullptr, nullptr);
    // Dumps the windows directly, because Paint() would force a full redraw and bring box and icon
    // up to date.
    lines = DrawLines(UIDumper::DumpWindows());
    EXPECT_TRUE(HasIcon(lines, 20141, 20, top));
    EXPECT_EQ(BoxOf(lines, living), "hollow opacity 0.5");
    // The full paint walks the records again: the icon goes, and with both records placed the box
    // gets entry 6.
    lines = Paint();
    EXPECT_FALSE(HasAnyIcon(lines, 20141));
    EXPECT_EQ(BoxOf(lines, living), Palette(6));
}

// A field with draw commands: its cells run them in the cell, then show the text after what
// the script claimed.
class TBUIScriptCellTest : public TBUITableRendererTest {
protected:
    void Draw(const char* field, const char* commands)
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        // Puts the script on the definition, so it runs for the field's cell in each of the rows
        // painted, not for a single record.
        definitions->GetByName(PMString(field))->SetDrawCommands(PMString(commands));
    }
    static std::string TextAt(const std::vector<std::string>& lines, int32 row, int32 x, const char* text)
    {
        // The expected line for a text on the row's baseline: row 0, x 235 and "12" give text 235
        // 58 "12".
        return "text " + std::to_string(x) + " " + std::to_string(kTop + 20 * row + 14) + " \"" + text + "\"";
    }
    std::string Log() const
    {
        std::ostringstream text;
        // If the log file doesn't exist, nothing is inserted and the result is an empty string, so
        // a check for its contents fails with an ordinary message.
        text << std::ifstream(fSandbox / "Tabrova Zodi Log.txt").rdbuf();
        return text.str();
    }
};

TEST_F(TBUIScriptCellTest, AScriptPaintsInsideItsCellAndTheTextFollowsWhatItClaimed)
{
    Draw("Price", "setcolor(0, 0, 255) drawrect(x, y, 4, height) x = x + 30");
    // The return tells whether the text was fitted: in a cell without a script, a text this short
    // keeps it.
    Field(1, "Price")->SetFormattedContent(PMString("a\r"));
    const auto lines = Paint();
    // Clipped one unit inside the grid lines, in the host's smooth drawing while it runs.
    const size_t clip = IndexOf(lines, "rectpath 201 " + std::to_string(kTop + 1) + " 99 19");
    ASSERT_LT(clip + 1, lines.size());
    EXPECT_EQ(lines[clip + 1], "clip");
    // The drawing mode is set exactly three lines before the clip path, so another call recorded
    // between them would shift this index.
    EXPECT_EQ(lines[clip - 3], "mode 2");
    // The script gives its colour in 0 to 255 and the recorded line in 0 to 1. The bar starts at
    // the script's x and y, which are the inner corner of the cell, and is 19 high.
    EXPECT_EQ(ColourBefore(lines, Fill(201, kTop + 1, 4, 19)), "rgb 0 0 1");
    // "x" came in a device pixel inside the cell: the text starts 31 further right.
    EXPECT_TRUE(Has(lines, TextAt(lines, 0, 235, "12")));
    EXPECT_TRUE(Has(lines, TextAt(lines, 1, 235, "a\u00b6"))) << "short texts are fitted in script cells";
    EXPECT_TRUE(Has(lines, TextAt(lines, 0, 104, "Desk"))) << "the other columns as they were";
}

TEST_F(TBUIScriptCellTest, TheScriptCellsOfOnePaintShareOneExecutionContext)
{
    // A global of the shared state counts the cells drawn in this paint.
    Draw("Price", "drawn = (drawn or 0) + 1 x = x + 10 * drawn");
    auto lines = Paint();
    // Cells are drawn from the top down and share the counter: x is 201 + 10 * drawn + 4, so 215,
    // 225 and 235 for the first three rows.
    EXPECT_TRUE(Has(lines, TextAt(lines, 0, 215, "12")));
    EXPECT_TRUE(Has(lines, TextAt(lines, 1, 225, "80")));
    EXPECT_TRUE(Has(lines, TextAt(lines, 2, 235, "24")));
    lines = Paint();
    // Had the counter survived the first paint with its seven cells, this one would be the eighth
    // and its text would start at 201 + 80 + 4 = 285.
    EXPECT_TRUE(Has(lines, TextAt(lines, 0, 215, "12"))) << "the next paint starts afresh";
}

TEST_F(TBUIScriptCellTest, AFailingScriptStillShowsTheTextAndIsLoggedOncePerPaint)
{
    // Claims 30 units and then fails, so the test can tell whether a claim made before the error
    // still counts.
    Draw("Price", "x = x + 30\nerror('out of ink')");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // Points the project home at the sandbox, where Log() reads the file. It is set before logging
    // is turned on.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    // Alerts recorded earlier would spoil the check below that the failing script raises none.
    HeadlessUser::Get().ClearRecord();
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    const auto lines = Paint();
    Paint();
    log->SetLogging(kFalse);
    // The text starts at 201 + 4 = 205; had the claim been kept, it would be at 235.
    EXPECT_TRUE(Has(lines, TextAt(lines, 0, 205, "12"))) << "no room claimed";
    EXPECT_TRUE(Has(lines, TextAt(lines, 6, 205, "3")));
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
    const std::string logged = Log();
    const std::string line = "The drawing script of the field \"Price\" failed:";
    int count = 0;
    // Moving on by one from each hit counts every occurrence. Two paints of seven cells would give
    // 14 lines if each failure were logged.
    for (size_t at = logged.find(line); at != std::string::npos; at = logged.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 2) << "one line for each paint, not for each of the seven cells\n" << logged;
    EXPECT_NE(logged.find("out of ink"), std::string::npos) << logged;
}

}  // namespace rendering
}  // namespace
