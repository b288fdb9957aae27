// Object styles and swatches of template frames as their products' fields name them: styles
// inside style groups, swatches made from colour values, the stock swatch for names that are
// neither, strokes of lines and fills of frames, and the colour of a whole threaded story.

#include "ModelHostTest.h"

#include "TBError.h"
#include "TBID.h"
#include "TBTemplateStyles.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IObjectStyle.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Calls the style and swatch methods of TBTemplateStyles directly on page items, with no product,
// record or pagination attributes involved. The document has a story threaded through two text
// frames, a rectangular frame and a line, since the methods treat these kinds differently. Each
// test passes a name as a field would supply it, then reads the result back from the document
// through Fill, Stroke or the story's attribute strand. Failures arrive as TBError exceptions,
// which Raised turns into text that can be compared. The swatches a call makes stay in the
// document, so the order of calls within a test matters.
class TBTemplateStylesTest : public ModelHostTest {
protected:
    TBTemplateStylesTest() : ModelHostTest("templatestyles") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The macro makes this
        // one stop too, before it builds on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        // The first frame is 100 by 24 points, too small for the sentence, so the text runs on
        // into the second. The colour test relies on this to cover more than one frame.
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 136, 60), "A story longer than its first frame can show")
                        .ThreadedFrame(0, PMRect(36, 100, 336, 200))
                        .Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fText = builder.GetFrame(0);
        fStory = builder.GetStory(0);
        InterfacePtr<IHierarchy> text(fText, IID_IHIERARCHY);
        const UIDRef layer(fDocument.GetDataBase(), text->GetParentUID());
        fFrame = FrameUtils::CreateSpline(layer, PMRect(36, 300, 136, 350));
        // Start and end share the same height, 400, so this item has width but no depth, and its
        // path is a line rather than a rectangle.
        fLine = FrameUtils::CreateSpline(layer, PMRect(36, 400, 136, 400), IPathGeometry::kLine);
        ASSERT_NE(fFrame, UIDRef::gNull);
        ASSERT_NE(fLine, UIDRef::gNull);
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    InterfacePtr<IHierarchy> Item(const UIDRef& item) const { return InterfacePtr<IHierarchy>(item, IID_IHIERARCHY); }

    UID SwatchOf(const char* name) const
    {
        InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(DB()));
        // Answers the invalid UID when there is no swatch list. Tests that compare with this
        // result often assert that it is valid first, since two invalid UIDs are equal.
        return swatches ? swatches->FindSwatch(PMString(name)) : kInvalidUID;
    }
    UID Fill(const UIDRef& item) const
    {
        InterfacePtr<IPageItemAppearance> appearance(item, IID_IPAGEITEMAPPEARANCE);
        return appearance ? appearance->GetFillSwatch() : kInvalidUID;
    }
    UID Stroke(const UIDRef& item) const
    {
        // Stays invalid if the lookup writes nothing, which the tests read as an untouched stroke.
        UID swatch = kInvalidUID;
        Utils<IGraphicAttributeUtils>()->GetUIDAttribute(item, kStrokeSwatchAttrBoss, &swatch);
        return swatch;
    }

    // The error a call raises, as "<code>: <text>"; "none" when it raises nothing.
    template <class Call>
    static std::string Raised(Call call)
    {
        // Only TBError becomes text. An exception of another type passes through and fails the
        // test, so it cannot be mistaken for an expected error.
        try {
            call();
            return "none";
        } catch (const TBError& error) {
            return std::to_string(error.GetErrorCode()) + ": " + error.GetErrorText().GetUTF8String();
        }
    }

    UIDRef fDocument, fText, fStory, fFrame, fLine;
};

TEST_F(TBTemplateStylesTest, AStyleInStyleGroupsIsNamedByItsPathWithLetterCaseCounting)
{
    // The style is created with the host's own group separator but applied below with colons.
    // ApplyObjectStyle therefore has to translate the path, and field values need not contain the
    // separator character.
    std::u16string full = u"Headings";
    full += ObjectStyleUtils::kGroupSeparator;
    full += u"Cards";
    full += ObjectStyleUtils::kGroupSeparator;
    full += u"Title";
    InterfacePtr<ICommand> make(ObjectStyleUtils::CreateNewObjectStyleCmd(DB(), PMString(full), kInvalidUID, -1.0));
    ASSERT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
    InterfacePtr<IObjectStyleList> styles(ObjectStyleUtils::QueryObjectStyleList(DB()));
    const UID title = styles->FindStyle(PMString(full));
    ASSERT_TRUE(title.IsValid());

    // The trailing underscore is needed because template is a reserved word.
    const TBTemplateStyles template_(DB());
    EXPECT_EQ(
        Raised([&] { template_.ApplyObjectStyle(Item(fFrame), PMString("Style"), PMString("Headings:Cards:Title")); }),
        "none");
    InterfacePtr<IPageItemAppearance> appearance(fFrame, IID_IPAGEITEMAPPEARANCE);
    EXPECT_EQ(appearance->GetObjectStyle(), title);

    // The same path in small letters must not match. The text must contain "Style", the field name
    // passed as second argument, so that the user can tell which field to correct.
    const std::string missing =
        Raised([&] { template_.ApplyObjectStyle(Item(fText), PMString("Style"), PMString("headings:cards:title")); });
    EXPECT_EQ(missing.rfind(std::to_string(kTBObjectStyleNotFoundErr) + ": ", 0), 0u) << missing;
    EXPECT_NE(missing.find("Style"), std::string::npos) << missing;
}

TEST_F(TBTemplateStylesTest, ColourValuesMakeSwatchesAndOtherNamesTakeTheStockSwatchOrFail)
{
    const TBTemplateStyles template_(DB());
    // Without a stock swatch a name that is no swatch changes nothing.
    template_.ApplySwatch(Item(fFrame), nullptr, PMString("C0M100Y100K0"));
    EXPECT_FALSE(Fill(fFrame).IsValid());
    // From here the document has a stock swatch, found by its name Black. The same call that
    // changed nothing above now has something to fall back on.
    ISwatch::Color black;
    black.fModel = ISwatch::kCMYK;
    black.fValues[3] = 100;
    InterfacePtr<ICommand> make(SwatchUtils::CreateNewSwatchCmd(DB(), PMString("Black"), black));
    ASSERT_EQ(CmdUtils::ProcessCommand(make), kSuccess);

    // A capital C is no colour value: the stock swatch fills, the frame's stroke fails.
    template_.ApplySwatch(Item(fFrame), nullptr, PMString("C0M100Y100K0"));
    EXPECT_EQ(Fill(fFrame), SwatchOf("Black"));
    // The same unknown name is handled more strictly for a frame's stroke: it raises an error
    // quoting the value, even though Black now exists.
    const std::string failed =
        Raised([&] { template_.ApplySwatchToFrame(Item(fFrame), nullptr, PMString("C0M100Y100K0")); });
    EXPECT_EQ(failed.rfind(std::to_string(kTBSwatchNotFoundErr) + ": ", 0), 0u) << failed;
    EXPECT_NE(failed.find("C0M100Y100K0"), std::string::npos) << failed;
    EXPECT_FALSE(Stroke(fFrame).IsValid());

    template_.ApplySwatch(Item(fFrame), nullptr, PMString("#FF0000"));
    ASSERT_TRUE(SwatchOf("#FF0000").IsValid());
    EXPECT_EQ(Fill(fFrame), SwatchOf("#FF0000"));
    EXPECT_FALSE(Stroke(fFrame).IsValid()) << "a frame's stroke is left alone";

    // Only the first letter differs from the name refused above. With a small c the text is read
    // as a colour value, and a swatch of that name is created.
    template_.ApplySwatchToFrame(Item(fFrame), nullptr, PMString("c0M100Y100K0"));
    ASSERT_TRUE(SwatchOf("c0M100Y100K0").IsValid());
    EXPECT_EQ(Stroke(fFrame), SwatchOf("c0M100Y100K0"));
    // The red fill from the earlier call survives, so the stroke method and the fill method do not
    // disturb each other.
    EXPECT_EQ(Fill(fFrame), SwatchOf("#FF0000"));
}

TEST_F(TBTemplateStylesTest, ALineTakesTheSwatchAsItsStrokeAndKeepsItsFill)
{
    const TBTemplateStyles template_(DB());
    // This is the same method that filled the frame in the previous test. It decides by the kind
    // of item, and a line gets the colour on its stroke.
    template_.ApplySwatch(Item(fLine), nullptr, PMString("c0m100y100k0"));
    EXPECT_EQ(Stroke(fLine), SwatchOf("c0m100y100k0"));
    EXPECT_FALSE(Fill(fLine).IsValid());
}

TEST_F(TBTemplateStylesTest, TheTextSwatchColoursTheWholeThreadedStoryAndLeavesOtherFramesAlone)
{
    const TBTemplateStyles template_(DB());
    // Only the first frame is passed in. The colour must still reach the text shown in the second,
    // because it is applied to the story and not to the frame.
    template_.ApplySwatchToText(Item(fText), nullptr, PMString("#00FF00"));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    bool16 same = kFalse;
    // Leaves out the closing return that ends the story.
    const int32 length = story->TotalLength() - 1;
    InterfacePtr<ITextAttrUID> colour(static_cast<ITextAttrUID*>(
        strand->QueryAttributeByClass(0, length, kTextAttrColorBoss, IID_ITEXTATTRUID, &same)));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->Get(), SwatchOf("#00FF00"));
    // The query covers the whole range and sets this flag only if one value holds throughout, so a
    // story coloured in part would fail here.
    EXPECT_TRUE(same) << "every character, in both frames";

    // A frame without text is passed over quietly.
    EXPECT_EQ(Raised([&] { template_.ApplySwatchToText(Item(fFrame), nullptr, PMString("#00FF00")); }), "none");
    // An unknown name raises an error for text. Under the same lack of a stock swatch, ApplySwatch
    // leaves the item as it was and says nothing.
    EXPECT_EQ(Raised([&] {
                  template_.ApplySwatchToText(Item(fText), nullptr, PMString("Nothing"));
              }).rfind(std::to_string(kTBSwatchNotFoundErr) + ": ", 0),
              0u);
}

}  // namespace
