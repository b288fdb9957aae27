// Text hidden and brought back through a processor's pair of conditions, and the paragraphs
// whose fields are all empty hidden.

#include "FieldStoryBuilder.h"
#include "ModelHostTest.h"

#include "ITBTagBoundsAttrData.h"
#include "TBConditionalTextProcessor.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ConditionUtils.h"
#include "text/IConditionList.h"
#include "text/ITextModel.h"

#include <string>

namespace {

// The names of the fields a story walk visits, in the order it visits them.
class FieldNames : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                      bool16) override
    {
        // Each name is followed by a space, so one string holds both the fields and their order:
        // "f2 f1 " means that f2 was visited first.
        fNames += startMarker->GetFieldName().GetUTF8String() + " ";
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
    std::string fNames;
};

// Holds a document with one story made from bracketed text; positions in the tests are indexes
// into that story. Build has to come first, since the other helpers read the document and the
// story it sets.
class TBConditionalTextProcessorTest : public ModelHostTest {
protected:
    void Build(const std::u16string& text, const std::vector<std::string>& fields = {})
    {
        DocumentBuilder builder;
        // Each bracketed part becomes a field, with a marker, U+FEFF, in the place of either
        // bracket: "[x]" takes three characters and "[]" is an empty field of two. The names go to
        // the fields in the order of the text.
        AddStory(builder, text, fields, 36);
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }
    void TearDown() override
    {
        // The fixture's own reference to the story is dropped first, so that it holds none while
        // the base class tears down.
        fStory = InterfacePtr<ITextModel>();
        ModelHostTest::TearDown();
    }
    int32 CountConditions() const
    {
        InterfacePtr<IConditionList> list(ConditionUtils::QueryConditionList(fDocument.GetDataBase()));
        // A document without a condition list gives -1, which cannot pass for a list with no
        // conditions in it.
        return list ? list->GetConditionCount() : -1;
    }
    // The primary thread without its final mark.
    int32 Body() const { return fStory->GetPrimaryStoryThreadSpan() - 1; }
    // Takes in the final mark that Body() leaves out, so expected strings end in <000D> even where
    // the built text does not.
    std::string Text() const
    {
        return DocumentDumper::EscapeText(fStory->GetText(0, fStory->GetPrimaryStoryThreadSpan()));
    }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }

    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
};

// Nothing has put the visible condition on the text here, so the three calls find no paragraph to
// work on. The dumps are compared as well as the text, so a condition or an item made on the way
// would show.
TEST_F(TBConditionalTextProcessorTest, WithoutTheirConditionsHidingAndRestoringDoNothingAndMakeNone)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"Name: []\rPrice: [x]", {"Name", "Price"}));
    const std::string before = Dump();
    TBBlankLinesConditionalTextProcessor blankLines;
    int32 length = Body();
    blankLines.ApplyInvisible(fStory, 0, length);
    blankLines.RestoreInvisible(fStory, 0, length);
    blankLines.RemoveAllConditions(fStory, 0, length);
    EXPECT_EQ(length, Body());
    EXPECT_EQ(CountConditions(), 0);
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBConditionalTextProcessorTest, ParagraphsWhoseFieldsAreAllEmptyAreHiddenAndComeBack)
{
    // An empty field; a field of one character; no field at all; an empty field last.
    ASSERT_NO_FATAL_FAILURE(Build(u"Name: []\rPrice: [x]\r\rNote: []", {"Name", "Price", "Note"}));
    TBBlankLinesConditionalTextProcessor blankLines;
    const std::string original = Text();
    int32 length = Body();
    // Hiding works on text that already carries the visible condition, so this has to come before
    // ApplyInvisible. The body is 29 characters now: 9 for Name with its return, 11 for Price with
    // its return, 1 for the blank paragraph and 8 for Note.
    blankLines.ApplyVisibleCondition(fStory, 0, length);
    blankLines.ApplyInvisible(fStory, 0, length);
    EXPECT_EQ(Text(), "<FEFF>Price: <FEFF>x<FEFF><000D><000D><FEFF><000D>")
        << "the last paragraph ends before the story's closing character";

    WideString hidden;
    // The first flag is the one that lets in text under the visible condition. With kFalse the
    // Price paragraph and the blank one drop out, and what the hidden items hold is left.
    blankLines.GetText(hidden, fStory, 0, Body(), kFalse, kTrue, kTrue);
    EXPECT_EQ(DocumentDumper::EscapeText(hidden), "Name: <000D>Note: ") << "markers and anchors give nothing";

    // Hiding put one anchor in the place of the 9 characters of Name and one in the place of the 8
    // of Note, so the body is 14. RestoreInvisible takes the length by reference and brings it up
    // to the restored 29, which is why the same variable can go straight into the next call.
    length = Body();
    blankLines.RestoreInvisible(fStory, 0, length);
    EXPECT_EQ(Text(), original);
    EXPECT_EQ(length, Body());
    // Back under the visible condition, it hides again the same way.
    blankLines.ApplyInvisible(fStory, 0, length);
    EXPECT_EQ(Text(), "<FEFF>Price: <FEFF>x<FEFF><000D><000D><FEFF><000D>");
    length = Body();
    blankLines.RestoreInvisible(fStory, 0, length);
    EXPECT_EQ(Text(), original);
}

// The blank paragraph in the middle is the case to watch: it has no field at all, which must not
// count as having only empty fields.
TEST_F(TBConditionalTextProcessorTest, AParagraphWithoutFieldsStaysAndAnEmptyRunChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"plain\r\rmore"));
    TBBlankLinesConditionalTextProcessor blankLines;
    int32 length = Body();
    blankLines.ApplyVisibleCondition(fStory, 0, length);
    blankLines.ApplyInvisible(fStory, 0, length);
    EXPECT_TRUE(blankLines.ProcessCondition(fStory, 3, 3));
    // Covers both the hiding and the call on 3, 3, which also has to report success.
    EXPECT_EQ(Text(), "plain<000D><000D>more<000D>");
}

TEST_F(TBConditionalTextProcessorTest, ConditionsAreMadeOnDemandWithTheirVisibilityAndReadBackByCondition)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"abXYZcd"));
    TBHTMLConditionalTextProcessor formatting;
    formatting.ApplyVisibleCondition(fStory, 0, 2);
    // The numbers are a start and a count: 2, 3 takes "XYZ" at indexes 2 to 4, next to the "ab"
    // made visible by 0, 2.
    formatting.ApplyInvisibleCondition(fStory, 2, 3);
    const UID visible = TBConditionalTextProcessor::GetConditionUID(
        fDocument, WideString(std::u16string_view(u"TB-Formatting-Visible")));
    const UID hidden = TBConditionalTextProcessor::GetConditionUID(
        fDocument, WideString(std::u16string_view(u"TB-Formatting-Hidden")));
    ASSERT_TRUE(visible.IsValid());
    ASSERT_TRUE(hidden.IsValid());
    EXPECT_EQ(Text(), "ab<FEFF>cd<000D>");
    EXPECT_TRUE(formatting.RangeContainsCondition(hidden, fStory, 0, Body())) << "found in the hidden item";
    // Hiding left one anchor at index 2, so 3, 2 covers just "cd". The range before it reaches the
    // anchor and so the item that holds "XYZ".
    EXPECT_FALSE(formatting.RangeContainsCondition(hidden, fStory, 3, 2));

    std::vector<TBConditionalTextProcessor::TagRange> runs;
    // The 0 returned is no count of runs, since one run is found. Its end is one past the last
    // character: 0 to 2 for "ab".
    EXPECT_EQ(formatting.GetTextRangesForConditionTag(fStory, 0, Body(), visible, runs), 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].fStart, 0);
    EXPECT_EQ(runs[0].fEnd, 2);

    WideString all;
    formatting.GetText(all, fStory, 0, Body(), kTrue, kTrue, kTrue);
    EXPECT_EQ(DocumentDumper::EscapeText(all), "abXYZcd");
    WideString withoutVisible;
    formatting.GetText(withoutVisible, fStory, 0, Body(), kFalse, kTrue, kTrue);
    EXPECT_EQ(DocumentDumper::EscapeText(withoutVisible), "XYZcd");

    formatting.RemoveAllConditions(fStory, 0, Body());
    EXPECT_TRUE(ConditionUtils::GetConditionsAt(fStory, 0).empty());
    EXPECT_EQ(CountConditions(), 2) << "conditions made stay in the document";
}

// Hidden text lives in an item the story owns, so a walk reaches its fields only when its flags
// let it into owned items.
TEST_F(TBConditionalTextProcessorTest, StoryWalksVisitTheFieldsOfHiddenTextAsTheyVisitCells)
{
    ASSERT_NO_FATAL_FAILURE(Build(u"a [f1] b [f2]", {"f1", "f2"}));
    TBHTMLConditionalTextProcessor formatting;
    // Index 8 comes from "a " (2), f1 with its two markers (4) and " b" (2); the five characters
    // are the space, a marker, "f2" and a marker.
    formatting.ApplyInvisibleCondition(fStory, 8, 5);  // " [f2]"
    ASSERT_EQ(Text(), "a <FEFF>f1<FEFF> b<FEFF><000D>");

    FieldNames all;
    TBTextUtils::ProcessTextModel(fStory, &all, TBTextUtils::eAllButTablesInsideFields);
    EXPECT_EQ(all.fNames, "f2 f1 ") << "owned text first";
    FieldNames primaryOnly;
    TBTextUtils::ProcessTextModel(fStory, &primaryOnly, TBTextUtils::eNone);
    EXPECT_EQ(primaryOnly.fNames, "f1 ");
}

}  // namespace
