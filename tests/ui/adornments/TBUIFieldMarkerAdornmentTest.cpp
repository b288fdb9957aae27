// Field and record markers drawn over the layout's text: one bar with its caps per run of
// marker characters at the run's last glyph, coloured by kind, and when they are drawn at all.

#include "AdornmentTestSupport.h"
#include "ITBDisplayTagsData.h"
#include "ITBPreferenceManager.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBID.h"
#include "TBUIFieldMarkerAdornment.h"
#include "TBUISettings.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/LayoutDrawing.h"
#include "layout/IDocument.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "objectmodel/Boss.h"
#include "text/AttributeBossList.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Adornment = TBUIFieldMarkerAdornment;

// Puts marker attributes into a small story, draws the spread into a recording port and reads the
// recorded fills back as coloured boxes. The text helper makes the untranslated strings that the
// markers are inserted with. Field and Record change the story, Draw turns the fills into marks,
// and Shape reduces these to a colour and an offset that a test can compare. A separate test asks
// the adornment's colour functions directly, with no document. The story and the port are shared
// by a test's draws, so the markers of earlier steps stay in later ones until they are undone.
PMString MarkerText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class TBUIFieldMarkerAdornmentTest : public UIHostTest {
public:
    void SetUp() override
    {
        // A fatal failure in the base set-up would otherwise only leave that method, and this one
        // would go on to build a document without its host.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 136), "Hello world").Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
        fPort.reset(DrawingUtils::NewRecordingPort());
    }
    void TearDown() override
    {
        // The setting is stored outside the document, so it is put back here for the tests that
        // follow. The story and the port are released before the base class takes the host down.
        SetPrintFieldMarkers(false);
        fStory.reset();
        fPort.reset();
        UIHostTest::TearDown();
    }

    static void SetPrintFieldMarkers(bool on) { SetTabrovaSetting("PrintFieldMarkers", on ? "yes" : "no"); }
    void SetDisplay(ITBDisplayTagsData::eDisplayOptions option)
    {
        InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
        // The option is held in the document's workspace, so it is changed for this document
        // alone.
        InterfacePtr<ITBDisplayTagsData> display(document->GetDocWorkSpace(), IID_ITBDISPLAYTAGSDATA);
        ASSERT_TRUE(display);
        display->Set(option);
    }
    // A field marker of `type` inserted at `at`, with the error state and additional data given.
    void Field(int32 at, int16 type, int16 error = 0, const char* extra = "")
    {
        // The marker is inserted first, because the error state and the additional data are both
        // set on the character that then stands at this position.
        Utils<ITBTextMarkers> markers;
        ASSERT_TRUE(markers->InsertFieldMarker(fStory, at, static_cast<ITBTagBoundsAttrData::eBoundsType>(type),
                                               MarkerText("catalogue"), MarkerText("TB-100"), MarkerText("Name")));
        if (error) {
            InterfacePtr<ITBTagBoundsAttrData> data(markers->QueryMarkerDataAt(fStory, at));
            ASSERT_TRUE(data);
            // Changes the data read from the marker; the new state is then applied to the same
            // character as an attribute.
            data->SetError(error);
            ASSERT_TRUE(markers->ApplyCharAttribute(fStory, at, data, kTrue));
        }
        // An empty string means that no additional data is set at all, which is not the same as
        // setting it to an empty text.
        if (*extra) {
            ASSERT_EQ(markers->SetAdditionalMarkerData(fStory, at, MarkerText(extra)), kSuccess);
        }
    }
    // A record marker of `type` on a marker character inserted at `at`.
    void Record(int32 at, int16 type)
    {
        Utils<ITBTextMarkers> markers;
        ASSERT_TRUE(markers->InsertFieldMarker(fStory, at, ITBTagBoundsAttrData::eFieldStart, MarkerText("Name")));
        // The field marker was inserted only for its character. Clearing its attribute before the
        // record attribute is applied leaves a run of the record kind alone.
        ASSERT_TRUE(markers->ClearAttribute(fStory, at, 1));
        ApplyRecordAttribute(at, type);
    }
    // Puts the attribute on exactly one character, whatever that is. Record uses it on a marker
    // character, and one case below uses it on an ordinary letter to show that the attribute alone
    // draws nothing.
    void ApplyRecordAttribute(int32 at, int16 type)
    {
        InterfacePtr<ITBRecordMarkerAttrData> record(
            static_cast<ITBRecordMarkerAttrData*>(CreateObject(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA)));
        ASSERT_TRUE(record);
        record->SetType(type);
        // The command takes the attributes as a shared list, so even a single attribute is wrapped
        // in one.
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
        list->ShareAttribute(record.get());
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> apply(commands->ApplyCmd(at, 1, list, kCharAttrStrandBoss));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    }

    // One drawn shape with its colour and its bounding box; Draw starts the box inside out and
    // widens it point by point.
    struct Mark {
        std::string fColour;
        double fLeft, fTop, fRight, fBottom;
    };
    // Names a paint by its components within 1e-6, so a small rounding difference does not matter.
    // A colour outside the table becomes "other", which shows up in a failed comparison instead of
    // passing for a near one.
    static std::string ColourName(const IDisplayList::Paint& paint)
    {
        const struct {
            double r, g, b;
            const char* name;
        } names[] = {{1, 0, 0, "red"},     {0, 1, 0, "green"},      {0, 0, 1, "blue"},
                     {1, 0, 1, "magenta"}, {0.8, 0.8, 0.8, "grey"}, {0, 0, 0, "black"}};
        for (const auto& n : names)
            if (std::abs(paint.fRed - n.r) < 1e-6 && std::abs(paint.fGreen - n.g) < 1e-6 &&
                std::abs(paint.fBlue - n.b) < 1e-6)
                return n.name;
        return "other";
    }
    // The fills the spread's drawing made, each with its colour and box.
    std::vector<Mark> Draw(int32 flags = kDrawScreenExtras)
    {
        // Works in two passes: first each closed shape of a fill becomes a mark, then the two dots
        // of a cap are joined. The order of drawing is kept, and the tests rely on it when they
        // index the marks.
        std::vector<Mark> marks;
        for (const IDisplayList::Paint& paint : DrawFirstSpread(fDocument, fPort.get(), flags)) {
            if (paint.fOperation != "fill") continue;
            // Each rectangle of a fill is one mark: a bar, or the pair of dots of a cap.
            for (const IDisplayList::PathElement& e : paint.fElements) {
                // A new shape starts with left and top at 1e9 and right and bottom at -1e9, so its
                // first point sets all four sides. Corners (10, 20) and (11, 34) end as left 10,
                // right 11, top 20, bottom 34.
                if (e.fKind == 'M') marks.push_back(Mark{ColourName(paint), 1e9, 1e9, -1e9, -1e9});
                // A closing element adds no corner, and an element before any start has no mark to
                // widen.
                if (e.fKind == 'Z' || marks.empty()) continue;
                Mark& mark = marks.back();
                mark.fLeft = std::min(mark.fLeft, e.fPoints[0]);
                mark.fRight = std::max(mark.fRight, e.fPoints[0]);
                mark.fTop = std::min(mark.fTop, e.fPoints[1]);
                mark.fBottom = std::max(mark.fBottom, e.fPoints[1]);
            }
        }
        // A cap's two dots, one above the other, are one mark.
        std::vector<Mark> merged;
        for (const Mark& mark : marks) {
            // Two marks are joined only if they share colour, left and right edge and the earlier
            // one is under 1.5 points in both directions. The size limit keeps a bar, as high as
            // the line, from taking in what follows it.
            if (!merged.empty() && merged.back().fColour == mark.fColour &&
                std::abs(merged.back().fLeft - mark.fLeft) < 1e-6 && std::abs(merged.back().fRight - mark.fRight) < 1e-6 &&
                merged.back().fRight - merged.back().fLeft < 1.5 && merged.back().fBottom - merged.back().fTop < 1.5) {
                // The joined mark spans both dots whichever of them was drawn first.
                merged.back().fBottom = std::max(merged.back().fBottom, mark.fBottom);
                merged.back().fTop = std::min(merged.back().fTop, mark.fTop);
                continue;
            }
            merged.push_back(mark);
        }
        marks = merged;
        return marks;
    }
    // The marks as "colour dx" each, dx the left edge from the first mark's (the run's bar).
    static std::vector<std::string> Shape(const std::vector<Mark>& marks)
    {
        std::vector<std::string> out;
        for (const Mark& mark : marks) {
            // front() is reached only inside the loop, so no marks give an empty list. Left edges
            // of 100, 99 and 101 in green become "green 0", "green -1" and "green 1".
            const double dx = mark.fLeft - marks.front().fLeft;
            // Rounds to the nearest whole number; a plain cast would turn -0.9999999 into 0 and
            // lose the side of the bar the cap is on.
            out.push_back(mark.fColour + " " + std::to_string(static_cast<int>(std::lround(dx))));
        }
        return out;
    }

    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    InterfacePtr<IGraphicsPort> fPort;
};

}  // namespace

// Needs no host or document, as the colour functions work from the bits of a run alone. A cap
// whose marker is not in the run is black: kErrorStart alone gives a red bar and start cap but a
// black end cap. With two kinds in one run, each cap keeps the colour of its own marker and the
// bar takes one of the two.
TEST(TBUIFieldMarkerAdornmentColours, EachKindOfRunHasItsColours)
{
    const struct {
        int32 fBits;
        const char *fBar, *fStart, *fEnd;
    } cases[] = {
        {Adornment::kFieldStart | Adornment::kFieldEnd, "green", "green", "green"},
        {Adornment::kErrorStart, "red", "red", "black"},
        {Adornment::kError2End, "green", "black", "green"},
        {Adornment::kSpecifierStart | Adornment::kSpecifierEnd, "blue", "blue", "blue"},
        {Adornment::kLockedStart | Adornment::kLockedEnd, "magenta", "magenta", "magenta"},
        {Adornment::kRecordStart | Adornment::kRecordEnd, "grey", "grey", "grey"},
        // The end of a specifier then the start of a field: the bar follows the precedence.
        {Adornment::kSpecifierEnd | Adornment::kFieldStart, "green", "green", "blue"},
        {Adornment::kErrorEnd | Adornment::kRecordStart, "red", "grey", "red"},
    };
    // Compares exactly, without a tolerance, since the colours come straight from the functions
    // and not through a drawing.
    auto name = [](const Adornment::Colour& c) -> std::string {
        if (c == Adornment::Colour{1, 0, 0}) return "red";
        if (c == Adornment::Colour{0, 1, 0}) return "green";
        if (c == Adornment::Colour{0, 0, 1}) return "blue";
        if (c == Adornment::Colour{1, 0, 1}) return "magenta";
        if (c == Adornment::Colour{0.8, 0.8, 0.8}) return "grey";
        if (c == Adornment::Colour{0, 0, 0}) return "black";
        return "other";
    };
    for (const auto& c : cases) {
        // The bits are printed in hex because they are flags, which tells a failing case apart
        // from its neighbours.
        EXPECT_EQ(name(Adornment::GetBarColor(c.fBits)), c.fBar) << std::hex << c.fBits;
        EXPECT_EQ(name(Adornment::GetStartCapColor(c.fBits)), c.fStart) << std::hex << c.fBits;
        EXPECT_EQ(name(Adornment::GetEndCapColor(c.fBits)), c.fEnd) << std::hex << c.fBits;
    }
}

TEST_F(TBUIFieldMarkerAdornmentTest, AdjacentStartAndEndAreOneRunWithBothCapsAtTheSecondGlyph)
{
    ASSERT_TRUE(Draw().empty()) << "no markers, nothing drawn";
    // "He[llo ]world": each marker a run of its own, the opening bracket left of the closing.
    Field(2, ITBTagBoundsAttrData::eFieldStart);
    // Position 7 counts the marker just inserted: "He" is 0 and 1, the marker 2, "llo " 3 to 6, so
    // the end goes in front of "world".
    Field(7, ITBTagBoundsAttrData::eFieldEnd);
    const std::vector<Mark> apart = Draw();
    // Two runs with one bar and one cap each make four marks, with each bar drawn before its cap.
    ASSERT_EQ(apart.size(), 4u) << testing::PrintToString(Shape(apart));
    EXPECT_NEAR(apart[0].fRight - apart[0].fLeft, 1, 1e-6) << "a bar one point wide";
    EXPECT_GT(apart[0].fBottom - apart[0].fTop, 5) << "as high as the line";
    EXPECT_EQ(apart[1].fColour, "green");
    EXPECT_NEAR(apart[1].fLeft - apart[0].fLeft, 1, 1e-6) << "the start cap right of its bar";
    EXPECT_GT(apart[2].fLeft, apart[0].fLeft + 10) << "the end's bar further on";
    EXPECT_NEAR(apart[3].fLeft - apart[2].fLeft, -1, 1e-6) << "the end cap left of its bar";

    // "He[llo ]wo[]rld": an empty field is one run, one bar with both caps.
    Field(11, ITBTagBoundsAttrData::eFieldStart);
    // The end goes directly behind the start at 11, with no glyph between them, which is what
    // makes the two a single run.
    Field(12, ITBTagBoundsAttrData::eFieldEnd);
    std::vector<Mark> marks = Draw();
    ASSERT_EQ(marks.size(), 7u) << testing::PrintToString(Shape(marks));
    // The seven marks are the four from before and three of the new run. Dropping the first four
    // leaves the new run's bar in front, so that Shape measures from it.
    marks.erase(marks.begin(), marks.begin() + 4);
    // The end cap is at -1 and the start cap at 1, the same sides of the bar as in the separate
    // runs above.
    EXPECT_EQ(Shape(marks), (std::vector<std::string>{"green 0", "green -1", "green 1"}));
    EXPECT_GT(marks[0].fLeft, apart[2].fLeft);
}

TEST_F(TBUIFieldMarkerAdornmentTest, KindsErrorsAndAdditionalDataShowInTheirColours)
{
    // Each case makes its markers through the fixture it is handed and lists the marks expected in
    // drawing order. Error 1 turns the field red, while error 2 on a start keeps it green.
    // Additional data adds a third mark, 3 points right of the bar. The last case has the
    // attribute but no marker character, and expects nothing.
    const struct {
        const char* fName;
        // The function takes the fixture by its base type, so the helpers it calls have to be
        // public; protected ones could not be reached through that type from the test's own class.
        std::function<void(TBUIFieldMarkerAdornmentTest&)> fMake;
        std::vector<std::string> fShape;
    } cases[] = {
        {"error 1", [](auto& t) { t.Field(5, ITBTagBoundsAttrData::eFieldStart, 1); }, {"red 0", "red 1"}},
        {"error 2", [](auto& t) { t.Field(5, ITBTagBoundsAttrData::eFieldStart, 2); }, {"green 0", "green 1"}},
        {"specifier", [](auto& t) { t.Field(5, ITBTagBoundsAttrData::eSpecifierEnd); }, {"blue 0", "blue -1"}},
        {"locked", [](auto& t) { t.Field(5, ITBTagBoundsAttrData::eLockedFieldStart); }, {"magenta 0", "magenta 1"}},
        {"record", [](auto& t) { t.Record(5, 2); }, {"grey 0", "grey 1"}},
        {"additional data",
         [](auto& t) { t.Field(5, ITBTagBoundsAttrData::eFieldStart, 0, "x"); },
         {"green 0", "green 1", "green 3"}},
        {"a marker attribute on a letter", [](auto& t) { t.ApplyRecordAttribute(2, 2); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        // One step, so that one undo takes the case back.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        ASSERT_NO_FATAL_FAILURE(c.fMake(*this));
        CmdUtils::EndCommandSequence(sequence);
        // A mismatch does not end the test, so the undo below still runs and the next case starts
        // from the plain story.
        EXPECT_EQ(Shape(Draw()), c.fShape);
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
        // Shows that the single undo took the whole case back; a leftover marker would add marks
        // to the next case and blur its result.
        ASSERT_TRUE(Draw().empty());
    }
}

TEST_F(TBUIFieldMarkerAdornmentTest, TheDocumentsOptionAndPrintFieldMarkersDecideWhetherTheyAreDrawn)
{
    Field(5, ITBTagBoundsAttrData::eSpecifierStart);
    // One specifier start gives two marks, its bar and its cap, and the later draws of the same
    // story are held against this.
    EXPECT_EQ(Draw().size(), 2u);
    EXPECT_TRUE(Draw(kDrawForPrint).empty()) << "print without PrintFieldMarkers";
    EXPECT_TRUE(Draw(kDrawProxy).empty());
    // From here the setting allows markers in print, so the empty result further down can only
    // come from the document's own option.
    SetPrintFieldMarkers(true);
    EXPECT_EQ(Draw(kDrawForPrint).size(), 2u);
    // Hiding the markers in the document wins over the print setting, which is still on.
    SetDisplay(ITBDisplayTagsData::kMarkersHidden);
    EXPECT_TRUE(Draw().empty());
    EXPECT_TRUE(Draw(kDrawForPrint).empty()) << "printed only while the document shows them too";
}
