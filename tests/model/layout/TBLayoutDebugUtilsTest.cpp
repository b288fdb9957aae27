// Debug drawings: numbered arrows grouped with their descriptions, rectangles described by
// their coordinates, and the swatch "Black" standing in for one the document lacks.

#include "ModelHostTest.h"

#include "ITBLayoutDebugUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ISwatchList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "compose/TextMetric.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

#include <string>

namespace {

// Draws debug arrows and rectangles on a document layer and inspects the page items that result.
// The drawing calls take the document layer, but the items land on that layer's counterpart in the
// first spread, so SetUp keeps both references. Tests then walk the spread layer's children by
// index, which makes the drawing order part of what they check. TextOf follows a frame to its
// story so that labels can be compared as plain strings.
class TBLayoutDebugUtilsTest : public ModelHostTest {
protected:
    TBLayoutDebugUtilsTest() : ModelHostTest("layoutdebug") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Build();
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        fLayer = UIDRef(DB(), layers->GetNthLayerUID(0));
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        InterfacePtr<ISpread> spread(DB(), spreads->GetNthSpreadUID(0), IID_ISPREAD);
        // A document layer has a separate spread layer in a spread; looking it up by the document
        // layer's UID gives the parent whose children the tests count.
        fSpreadLayer = UIDRef(DB(), spread->GetSpreadLayerUID(fLayer.GetUID()));
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    InterfacePtr<IHierarchy> Layer() const { return InterfacePtr<IHierarchy>(fSpreadLayer, IID_IHIERARCHY); }
    // The text of the text frame `frame` (a spline), its final return left out.
    std::string TextOf(const UIDRef& frame) const
    {
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        // The path is spline, graphic frame data, column frame, story. A missing link passes an
        // invalid UID or a null reference on to the next step, so a frame without text ends in
        // "(none)" and not in a null dereference.
        InterfacePtr<IMultiColumnTextFrame> text(DB(), data ? data->GetTextContentUID() : kInvalidUID,
                                                 IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        if (!story) return "(none)";
        std::u16string units;
        // Stopping one short leaves out the final return: a story of length 3, two letters and the
        // return, gives the characters at 0 and 1.
        for (int32 i = 0; i < story->TotalLength() - 1; ++i) units.push_back(story->GetChar(i));
        return WideString(units).GetUTF8String();
    }

    UIDRef fDocument;
    UIDRef fLayer;
    UIDRef fSpreadLayer;
};

TEST_F(TBLayoutDebugUtilsTest, DescribedArrowsAreNumberedAndGroupedWithTheirText)
{
    Utils<ITBLayoutDebugUtils> debug;
    ASSERT_TRUE(debug);
    debug->AddDebugArrow(fLayer, PMPoint(100, 100), PMString("first"), PMString());
    // An empty description makes a bare arrow with no group and no number, so the next described
    // arrow is #2 although it is the third call.
    debug->AddDebugArrow(fLayer, PMPoint(150, 150), PMString(), PMString());
    debug->AddDebugArrow(fLayer, PMPoint(200, 200), PMString("second"), PMString());
    debug->AddDebugArrow(fLayer, PMPoint(-100000, 0), PMString("nowhere"), PMString());
    InterfacePtr<IHierarchy> layer = Layer();
    ASSERT_EQ(layer->GetChildCount(), 3) << "two groups and the bare arrow; nothing outside every spread";

    std::vector<std::string> labels;
    for (int32 i = 0; i < layer->GetChildCount(); ++i) {
        const UIDRef child(DB(), layer->GetChildUID(i));
        // The bare arrow is a direct child of the layer and has no label, so it is passed over
        // here.
        if (DB()->GetClass(child.GetUID()) != kGroupItemBoss) continue;
        InterfacePtr<IHierarchy> group(child, IID_IHIERARCHY);
        ASSERT_EQ(group->GetChildCount(), 2);
        // Inside a group the arrow line is child 0 and the text frame child 1; the checks below
        // depend on that order.
        InterfacePtr<IGraphicAttributes> line(DB(), group->GetChildUID(0), IID_IGRAPHICATTRIBUTES);
        PMReal arrowhead;
        EXPECT_TRUE(line->GetReal(kLineEndArrowAttrBoss, arrowhead));
        labels.push_back(TextOf(UIDRef(DB(), group->GetChildUID(1))));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"#1 (100.000,100.000)\rfirst", "#2 (200.000,200.000)\rsecond"}));
}

TEST_F(TBLayoutDebugUtilsTest, AnUnknownSwatchDrawsInBlack)
{
    // The fallback swatch has to exist before anything is drawn. No "Gold" is created here, so
    // both drawings ask for a name the document does not have.
    InterfacePtr<ICommand> black(SwatchUtils::CreateNewSwatchCmd(DB(), PMString("Black"), ISwatch::Color{}));
    ASSERT_EQ(CmdUtils::ProcessCommand(black), kSuccess);
    // The new swatch's UID is available from the item list once the command has been processed.
    const UID blackUID = black->GetItemListReference().GetRef(0).GetUID();
    Utils<ITBLayoutDebugUtils> debug;
    debug->AddDebugArrow(fLayer, PMPoint(100, 100), PMString(), PMString("Gold"));
    debug->AddDebugRect(fLayer, PMRect(50, 50, 250, 90), PMString("box"), PMString("Gold"));
    InterfacePtr<IHierarchy> layer = Layer();
    ASSERT_EQ(layer->GetChildCount(), 2);
    InterfacePtr<IGraphicAttributes> line(DB(), layer->GetChildUID(0), IID_IGRAPHICATTRIBUTES);
    UID stroke;
    ASSERT_TRUE(line->GetUID(kStrokeSwatchAttrBoss, stroke));
    EXPECT_EQ(stroke, blackUID);
    const UIDRef rect(DB(), layer->GetChildUID(1));
    // A rectangle carries its text itself, without a group. The description comes first and the
    // corners follow as left, top, right, bottom, with no number, whereas an arrow's label starts
    // with its number and point.
    EXPECT_EQ(TextOf(rect), "box\r(50.000,50.000,250.000,90.000)");
    // The rectangle keeps the bounds it was given; it is not fitted to its text as an arrow's
    // label is.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(rect), PMRect(50, 50, 250, 90));
}

TEST_F(TBLayoutDebugUtilsTest, ADescriptionFrameGrowsWithItsText)
{
    Utils<ITBLayoutDebugUtils> debug;
    debug->AddDebugArrow(fLayer, PMPoint(100, 100), PMString("a longer description"), PMString());
    InterfacePtr<IHierarchy> layer = Layer();
    ASSERT_EQ(layer->GetChildCount(), 1);
    InterfacePtr<IHierarchy> group(DB(), layer->GetChildUID(0), IID_IHIERARCHY);
    ASSERT_TRUE(group);
    const UIDRef frame(DB(), group->GetChildUID(1));
    // Two lines, "#n (100.000,100.000)" and the description, the frame as wide as the wider
    // (the first): the 10 points a character it started with were far too wide.
    const std::string label = TextOf(frame);
    // The comparison starts at the first return, so the test does not depend on which number the
    // arrow received.
    ASSERT_EQ(label.substr(label.find('\r')), "\ra longer description");
    double wider = 0.0;
    // The width is summed from the label actually drawn, so a number with more digits would move
    // the expected edge with it.
    for (char c : label.substr(0, label.find('\r'))) wider += TextMetric::CharWidth(c, TextMetric::kDefaultPointSize);
    EXPECT_GT(wider, 100) << "wider than the description";
    const double line = TextMetric::LineHeight(TextMetric::kDefaultPointSize);
    // The label's corner lies 20 right of and 20 below the arrow's point, so (100, 100) gives
    // (120, 120). Its height is two lines.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(frame), PMRect(120, 120, 120 + wider, 120 + 2 * line));

    // It keeps following its text.
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(DB(), data->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(text->GetTextModelRef(), IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    // Inserting at TotalLength() - 1 puts the text ahead of the story's final return. The leading
    // return in "\rmore" opens a third line.
    InterfacePtr<ICommand> insert(commands->InsertCmd(story->TotalLength() - 1, boost::make_shared<WideString>("\rmore")));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    // "more" is narrower than the first line, so the width stays and the height grows from two
    // lines to three, with the top left corner fixed.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(frame), PMRect(120, 120, 120 + wider, 120 + 3 * line));
    // The frame's span equals the story's length, so every character, the final return included,
    // is placed in this one frame.
    EXPECT_EQ(text->GetTextSpan(), story->TotalLength()) << "nothing overset";
}

}  // namespace
