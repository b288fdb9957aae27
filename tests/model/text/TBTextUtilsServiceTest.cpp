// The text utilities service: break characters and deletion with their error texts, text
// file import into a range, complete fields found in ranges, tables and anchored frames,
// and the marker questions it forwards.

#include "FieldStoryBuilder.h"
#include "ModelHostTest.h"

#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameListCompanion.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentDumper.h"
#include "text/IStoryList.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

// Runs the text utilities service on documents laid out so that text indexes and frame breaks are
// known, and compares the story afterwards as an escaped string. Build makes the document and
// fills the fixture's story, story reference and service pointer, which the helpers and tests then
// share, so it comes first in each test. Tests that change text also check undo, the number of
// stories or the text after a refused call.
class TBTextUtilsServiceTest : public ModelHostTest {
protected:
    TBTextUtilsServiceTest() : ModelHostTest("textservice") {}

    // The service is fetched here and not in the constructor. It is a pointer to a Utils object,
    // hence the (*fUtils)-> in the calls, and it stays null until this has run.
    void Build(DocumentBuilder& builder)
    {
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStoryRef = builder.GetStory(0);
        fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
        fUtils = std::make_unique<Utils<ITBTextUtils>>();
        ASSERT_TRUE(*fUtils);
    }

    std::string Text() const
    {
        return DocumentDumper::EscapeText(fStory->GetText(0, fStory->TotalLength()));
    }

    // Counts through the story list at the document's root, so a story that an import created and
    // did not remove shows up as a higher number.
    int32 StoryCount() const
    {
        IDataBase* db = fDocument.GetDataBase();
        InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
        return stories->GetAllTextModelCount();
    }

    void Undo() { ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess); }

    // Binary mode keeps the line ends as given; in text mode some platforms would turn the \n of
    // \r\n into another \r\n.
    IDFile WriteFile(const char* name, const std::string& content) const
    {
        const std::filesystem::path path = fSandbox / name;
        std::ofstream(path, std::ios::binary) << content;
        return IDFile(path);
    }

    // Takes the list by value, so a test can pass entries that are already there and see them in
    // the result. The answer comes first, then the ranges: "true 1-5 6-11".
    std::string Ranges(int32 start, int32 length, int16 flag, K2Vector<RangeData> ranges = {})
    {
        const bool16 answer = (*fUtils)->GetMarkerRanges(fStory, start, length, ranges, flag);
        std::string out = answer ? "true" : "false";
        for (const RangeData& r : ranges) out += " " + std::to_string(r.Start()) + "-" + std::to_string(r.End());
        return out;
    }

    std::unique_ptr<Utils<ITBTextUtils>> fUtils;  // the service, once the host runs
    UIDRef fDocument;
    UIDRef fStoryRef;
    InterfacePtr<ITextModel> fStory;
};

}  // namespace

TEST_F(TBTextUtilsServiceTest, BreakCharactersGoInAsOneUndoableStepAndMoveTextOn)
{
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(36, 36, 300, 300), "abcdef").ThreadedFrame(1, PMRect(36, 36, 300, 300));
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    InterfacePtr<IFrameListCompanion> companion(fStoryRef, IID_IFRAMELISTCOMPANION);
    ASSERT_EQ(companion->GetFrameIndex(4), 0);

    // Index 4 is the e before the break and the d after it, since the break character takes index
    // 3 and moves the rest on by one.
    ASSERT_TRUE((*fUtils)->InsertPageBreakChar(fStory, 3, nullptr));
    EXPECT_EQ(Text(), "abc<001E>def<000D>");
    EXPECT_EQ(companion->GetFrameIndex(4), 1) << "the text after a page break starts in the next frame";
    Undo();
    EXPECT_EQ(Text(), "abcdef<000D>");

    ASSERT_TRUE((*fUtils)->InsertBreakChar(fStory, 3, Text::kInNextPage, nullptr));
    EXPECT_EQ(Text(), "abc<001E>def<000D>") << "the same change as a page break";
    // Goes in before the page break, which moves from 3 to 4; the two breaks do not affect each
    // other.
    ASSERT_TRUE((*fUtils)->InsertBreakChar(fStory, 1, Text::kInNextColumn, nullptr));
    EXPECT_EQ(Text(), "a<001C>bc<001E>def<000D>");

    PMString error;
    // Index 99 is past the end: the call answers false, fills the error text if one is passed,
    // accepts a null pointer for it, and leaves the story unchanged.
    EXPECT_FALSE((*fUtils)->InsertBreakChar(fStory, 99, Text::kInNextFrame, &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE((*fUtils)->InsertBreakChar(fStory, 99, Text::kInNextFrame, nullptr));
    EXPECT_EQ(Text(), "a<001C>bc<001E>def<000D>");
}

TEST_F(TBTextUtilsServiceTest, DeleteTextDeletesOrSaysWhyNot)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "abcdef");
    ASSERT_NO_FATAL_FAILURE(Build(builder));

    // A length of zero or less counts as nothing to do and succeeds, unlike a range that runs past
    // the end.
    EXPECT_TRUE((*fUtils)->DeleteText(fStory, 2, 0, nullptr));
    EXPECT_TRUE((*fUtils)->DeleteText(fStory, 2, -3, nullptr));
    EXPECT_EQ(Text(), "abcdef<000D>");
    EXPECT_TRUE((*fUtils)->DeleteText(fStory, 1, 2, nullptr));
    EXPECT_EQ(Text(), "adef<000D>");

    PMString error;
    EXPECT_FALSE((*fUtils)->DeleteText(fStory, 2, 40, &error)) << "past the final paragraph mark";
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE((*fUtils)->DeleteText(nullptr, 0, 1, &error));
    EXPECT_EQ(Text(), "adef<000D>");
}

TEST_F(TBTextUtilsServiceTest, ImportTextFilePlacesTheFileInTheRangeAndLeavesNoStoryBehind)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "ab--cd");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    const int32 stories = StoryCount();
    const IDFile file = WriteFile("content.TXT", "one\r\ntwo");

    // Replaces the two hyphens at 2 to 4. The last argument 1 puts a U+FEFF on either side of the
    // imported text, 0 in the call further down adds none. The \r\n of the file becomes a single
    // paragraph mark, and the extension is accepted in capitals.
    ASSERT_EQ((*fUtils)->ImportTextFile(fStoryRef, Text::StoryRange(2, 4), file, 1), kSuccess);
    EXPECT_EQ(Text(), "ab<FEFF>one<000D>two<FEFF>cd<000D>");
    EXPECT_EQ(StoryCount(), stories);
    Undo();
    EXPECT_EQ(Text(), "ab--cd<000D>") << "one step";
    EXPECT_EQ(StoryCount(), stories);

    ASSERT_EQ((*fUtils)->ImportTextFile(fStoryRef, Text::StoryRange(2, 2), file, 0), kSuccess);
    EXPECT_EQ(Text(), "abone<000D>two--cd<000D>") << "an empty range inserts";

    // The import succeeds, then the target range does not exist: nothing stays behind.
    const std::string before = Text();
    EXPECT_NE((*fUtils)->ImportTextFile(fStoryRef, Text::StoryRange(90, 95), file, 1), kSuccess);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(StoryCount(), stories);
    EXPECT_NE((*fUtils)->ImportTextFile(fStoryRef, Text::StoryRange(0, 0), IDFile(fSandbox / "missing.txt"), 1),
              kSuccess);
    EXPECT_EQ(Text(), before);
}

TEST_F(TBTextUtilsServiceTest, MarkerRangesAreTheCompleteFieldsOfTheRange)
{
    DocumentBuilder builder;
    builder.Pages(1);
    // 0 a, 1 [f1, 2-3 xy, 4 ]f1, 5 ' ', 6 [f2, 7 [f3, 8 z, 9 ]f3, 10 ]f2, 11 ' ', 12 <, 13 q, 14 object
    AddStory(builder, u"a[xy] [[z]] <q\uFFFC", {"f1", "f2", "f3"}, 36);
    AddStory(builder, u"in [w]", {"w"}, 300);
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    ASSERT_NO_FATAL_FAILURE(Anchor(fStoryRef, builder.GetFrame(1), 14));

    // Range ends lie behind the end marker, so f1 with its markers at 1 and 4 is 1-5. f3 is left
    // out while f2 around it is complete; from 7 on, the start marker of f2 is outside the range
    // and f3 is reported by itself as 7-10.
    EXPECT_EQ(Ranges(0, 12, 0), "true 1-5 6-11") << "a field inside another is part of it";
    EXPECT_EQ(Ranges(7, 5, 0), "true 7-10");
    EXPECT_EQ(Ranges(0, 3, 0), "false") << "only a start marker";
    EXPECT_EQ(Ranges(0, 3, 0, {RangeData(40, 41)}), "true 40-41") << "a list not empty before";
    EXPECT_EQ(Ranges(12, 3, 0), "false");
    // With flag 1 the search also enters the frame anchored at 14. The 3-6 counts in that frame's
    // own story, "in [w]", not in the story that was asked about.
    EXPECT_EQ(Ranges(12, 3, 1), "true 3-6") << "the field of the anchored frame's story";

    EXPECT_TRUE((*fUtils)->ContainsFieldSpecifier(fStory, 0, 12, 0));
    EXPECT_FALSE((*fUtils)->ContainsFieldSpecifier(fStory, 12, 3, 0));
    EXPECT_TRUE((*fUtils)->ContainsFieldSpecifier(fStory, 12, 3, 1));
}

TEST_F(TBTextUtilsServiceTest, ForwardedMarkerQuestions)
{
    DocumentBuilder builder;
    builder.Pages(1);
    // 0 a, 1 [f1, 2-3 xy, 4 ]f1, 5 ' ', 6 [f2, 7 b, 8 [f3, 9 c, 10 ]f3, 11 ]f2
    AddStory(builder, u"a[xy] [b[c]]", {"f1", "f2", "f3"}, 36);
    ASSERT_NO_FATAL_FAILURE(Build(builder));

    // A range counts as containing tags as soon as it holds a marker: 4+3 covers the end of f1 and
    // the start of f2 and no complete field. For the b at 7 the next marker is the start of f3,
    // and it does not count as inside; the c at 9, directly between the markers of f3, does.
    const struct {
        int32 fStart, fLength;
        bool fInside, fContains;
    } cases[] = {
        {0, 1, false, false},  {2, 2, true, false},  {1, 2, false, true}, {7, 1, false, false},
        {9, 1, true, false},   {5, 0, false, false}, {4, 3, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((*fUtils)->RangeIsInsideATag(fStory, c.fStart, c.fLength), c.fInside) << c.fStart << "+" << c.fLength;
        EXPECT_EQ((*fUtils)->RangeContainsTags(fStory, c.fStart, c.fLength), c.fContains) << c.fStart << "+" << c.fLength;
    }

    InterfacePtr<IPMUnknown> f3 = Marker(ITBTagBoundsAttrData::eFieldStart, "f3");
    InterfacePtr<ITBTagBoundsAttrData> data(f3, IID_ITBTAGBOUNDSATTRDATA);
    int32 start = -1, end = -1;
    // The marker is looked up by its attribute data, not by position. Both results are indexes of
    // marker characters, so end is 10 and not 11.
    ASSERT_TRUE((*fUtils)->FindMarker(fStory, start, end, data));
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 10);
    InterfacePtr<IPMUnknown> none = Marker(ITBTagBoundsAttrData::eFieldStart, "nowhere");
    EXPECT_FALSE((*fUtils)->FindMarker(fStory, start, end, InterfacePtr<ITBTagBoundsAttrData>(none, IID_ITBTAGBOUNDSATTRDATA)));
    EXPECT_FALSE((*fUtils)->IsTextModelLocked(fStory));
}

// A zero-width character before the first field (a discretionary break, a bare U+FEFF) is no
// field, and it does not hide the fields after it; text with only such characters has none.
TEST_F(TBTextUtilsServiceTest, ADocumentHoldsFieldsWhereverItsFirstZeroWidthCharacterIs)
{
    struct Case {
        const char* fName;
        std::u16string fFirstStory;
        std::u16string fSecondStory;
        bool fHoldsFields;
    };
    const Case cases[] = {
        {"a field", u"a[x]", u"b", true},
        {"a break before the field", u"a\u200Bb [x]", u"c", true},
        {"a bare marker character before the field", u"\uFEFF[x]", u"c", true},
        {"a field in the second story only", u"a\uFEFFb", u"[x]", true},
        {"zero-width characters only", u"a\u200Bb\uFEFF", u"c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        DocumentBuilder builder;
        builder.Pages(1);
        // The names are used up by the brackets in the text, so a text without brackets gets no
        // field although a name is passed.
        AddStory(builder, c.fFirstStory, {"x"}, 36);
        AddStory(builder, c.fSecondStory, {"x"}, 300);
        ASSERT_NO_FATAL_FAILURE(Build(builder));
        InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
        EXPECT_EQ((*fUtils)->DocumentContainsTags(document) != kFalse, c.fHoldsFields);
    }
}

TEST_F(TBTextUtilsServiceTest, ATaggedTextFileArrivesWithItsAttributes)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "[]");
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    const int32 stories = StoryCount();
    // The header and the style definition give no text, the unknown tag is dropped, and the line
    // end that closes the file adds no paragraph. A backslash makes the next angle bracket plain
    // text, and the hexadecimal code stands for one character.
    const IDFile file = WriteFile("content.txt",
                                  "<UNICODE-MAC>\r\n<Version:1><DefineParaStyle:Head=<cSize:9>>\r\n"
                                  "<cSize:20>Big<cSize:> <cTypeface:Bold>\\<b\\><cTypeface:>\r\nn<0x00E9>e <Unknown:x>\r\n");

    ASSERT_EQ((*fUtils)->ImportTextFile(fStoryRef, Text::StoryRange(1, 1), file, 0), kSuccess);
    EXPECT_EQ(Text(), "[Big <003C>b><000D>n\xC3\xA9" "e ]<000D>") << "the dump writes \"<\" as a code";
    EXPECT_EQ(StoryCount(), stories);

    const auto size = [this](int32 at) {
        InterfacePtr<ITextAttrRealNumber> attribute(static_cast<ITextAttrRealNumber*>(
            StyleUtils::QueryEffectiveAttribute(fStory, at, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
        return attribute ? ToDouble(attribute->Get()) : 0.0;
    };
    const auto typeface = [this](int32 at) {
        InterfacePtr<ITextAttrString> attribute(static_cast<ITextAttrString*>(
            StyleUtils::QueryEffectiveAttribute(fStory, at, kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
        return attribute ? attribute->Get().GetUTF8String() : std::string();
    };
    // Big is at 1 to 3 and has size 20; the empty size tag ends it before the space at 4. The bold
    // part is at 5 to 7, and the paragraph mark at 8 is already past the empty typeface tag.
    EXPECT_EQ(size(1), 20.0);
    EXPECT_EQ(size(3), 20.0);
    EXPECT_NE(size(4), 20.0);
    EXPECT_EQ(typeface(5), "Bold");
    EXPECT_NE(typeface(8), "Bold");
}

TEST_F(TBTextUtilsServiceTest, ARangeIsInsideAFormattingRuleWhenAFrameShowingItCarriesAnAppliedRule)
{
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(36, 36, 100, 60), "first frame words then second frame words and more")
        .ThreadedFrame(1, PMRect(36, 36, 100, 60));
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    InterfacePtr<IFrameListCompanion> companion(fStoryRef, IID_IFRAMELISTCOMPANION);
    const int32 last = fStory->TotalLength() - 1;
    ASSERT_EQ(companion->GetFrameIndex(0), 0);
    // Searches for the first index shown in the second frame, as the line breaks decide where that
    // is; last, the final paragraph mark, bounds the loop.
    int32 second = 0;
    while (second < last && companion->GetFrameIndex(second) != 1) ++second;
    ASSERT_LT(second, last) << "the text reaches the second frame";
    ASSERT_EQ(companion->GetFrameIndex(last), -1) << "and is overset";

    EXPECT_FALSE((*fUtils)->RangeIsInsideAFormattingRule(fStory, 0, 0)) << "no rule applied anywhere";
    InterfacePtr<ITBRuleFacade> rule(builder.GetFrame(1), IID_ITBRULEFACADE);
    ASSERT_TRUE(rule);
    // Setting a rule name is what makes the rule on this frame count as applied; the same question
    // was answered false just before.
    InterfacePtr<ITBRulePersistData>(rule, IID_ITBRULEPERSISTDATA)->SetRuleName(WideString(std::u16string_view(u"Product")));
    // The second number is an end index and not a length. The frame at the end index counts too: a
    // range from 0 to second, the first character of the second frame, is already inside the rule.
    const struct {
        int32 fStart;
        int32 fEnd;
        bool fInside;
    } cases[] = {
        {0, 0, false},            // a caret in the first frame
        {second, second, true},   // a caret in the rule's frame
        {0, second, true},        // a range reaching into it
        {last, last, true},       // overset text counts as the last frame's
    };
    for (const auto& c : cases)
        EXPECT_EQ((*fUtils)->RangeIsInsideAFormattingRule(fStory, c.fStart, c.fEnd) != kFalse, c.fInside)
            << c.fStart << "-" << c.fEnd;
    // A null story is answered with false.
    EXPECT_FALSE((*fUtils)->RangeIsInsideAFormattingRule(nullptr, 0, 0));
}
