// A field's content written between its markers: compared first in update mode, merged,
// placed in insert mode, hyperlinks, styled content through the text styler, and the paths
// whose services are not built yet.

#include "ModelHostTest.h"
#include "QuietProcessor.h"

#include "../project/TBTestProjects.h"
#include "ITBProject.h"
#include "ITBTagProcessorFactory.h"
#include "TBField.h"
#include "TBFieldContentContext.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"
#include "text/MarkerData.h"

#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <memory>
#include <string>

namespace {

using Populator = QuietProcessor<TBTagProcessor>;

// The flag marks the text as no key for translation, so names such as "Price" reach the project,
// the record and the markers as written.
PMString FieldPopulationText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// "Price: " then a field holding "12.50" between its markers, then " EUR".
class TBFieldPopulationTest : public ModelHostTest {
protected:
    TBFieldPopulationTest() : ModelHostTest("population") {}

    void SetUp() override
    {
        // A fatal failure inside the base SetUp() ends just that function. The wrapper ends this
        // one too, before a host that did not start is used.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject(FieldPopulationText("Cat")), IID_ITBPROJECT);
        fRecord = new TBRecord(FieldPopulationText("k1"));
        // The fixture holds one reference each to the record and the definition, released in
        // TearDown(). The price field belongs to the record it is added to, so it gets no
        // Release() of its own and must not be used after the record is gone.
        fRecord->AddRef();
        fPrice = new TBField(FieldPopulationText("Price"), FieldPopulationText("12.50"));
        fRecord->AddField(fPrice);
        fDefinition = new TBFieldDefinition;
        fDefinition->AddRef();
        fDefinition->SetName(FieldPopulationText("Price"));
        fDefinition->SetType(ITBFieldDefinition::kAlpha);
        fPrice->SetFieldDefinition(fDefinition);
        // Sets the formatted text directly; the raw content is a separate value, and a test that
        // needs both sets both.
        fPrice->SetFormattedContentAsOK(FieldPopulationText("12.50"));

        DocumentBuilder builder;
        // "Price: " takes 0 to 6, so the markers stand at 7 and 13 and the content at 8 to 12,
        // hence the range 8, 5 in the tests. The literal is split because a \x escape takes in all
        // hex digits that follow and would swallow the "12".
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 300),
                                   "Price: \xEF\xBB\xBF"
                                   "12.50\xEF\xBB\xBF EUR");
        builder.Run(7, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, "Price", "k1", "Cat")});
        builder.Run(13, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, "Price", "k1", "Cat")});
        // Bold covers "12" and not the rest, so a test can see whether a merge kept the characters
        // before the change or wrote them anew.
        builder.Run(8, 2, {TestAttributes::FontStyle(FieldPopulationText("Bold"))});
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        fMarker = MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, "Price", "k1", "Cat");
    }

    void TearDown() override
    {
        // Story and project are let go before the base class tears down; left to the destructor,
        // they would be released after it.
        fStory = InterfacePtr<ITextModel>();
        fRecord->Release();
        fDefinition->Release();
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    struct Outcome {
        int32 fResult;
        bool fChanged;
        bool fRemoveMarkers;
        InDesign::TextRange fRange;
    };

    Outcome Populate(bool update, Populator& populator)
    {
        // Fits the five characters placed in SetUp(); once the content has another length, a test
        // has to build its own range. Both flags below start out true, so a false in the outcome
        // was written by the call.
        InDesign::TextRange range(fStory, 8, 5);
        bool16 changed = kTrue;
        bool16 removeMarkers = kTrue;
        InterfacePtr<ITBTagBoundsAttrData> marker(fMarker, IID_ITBTAGBOUNDSATTRDATA);
        const int32 result = populator.PopulateFieldContent(range, fProject, fRecord, fPrice, marker, update ? 1 : 0,
                                                            changed, nullptr, removeMarkers, nullptr);
        return {result, changed != 0, removeMarkers != 0, range};
    }

    // The face override at `at`, or "" when there is none.
    std::string FaceAt(int32 at) const
    {
        // Looks at the local overrides of one position, so a face that comes from a style is not
        // reported.
        InterfacePtr<IAttributeStrand> runs(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        const auto list = runs->GetLocalOverrides(at);
        InterfacePtr<ITextAttrString> face(
            list ? static_cast<ITextAttrString*>(list->QueryByClassID(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING))
                 : nullptr);
        return face ? face->Get().GetUTF8String() : "";
    }
    // preserveLocal keeps the document's formatting and merges the text without its codes. embed
    // keeps the codes in the story, as anchor characters beside the text. With both false the
    // styler applies the codes and the story holds the bare text.
    void StyledOptions(bool preserveLocal, bool embed)
    {
        ITBTextOptions* options = fDefinition->GetTextOptionsPtr();
        options->SetContentHasStyleTags(kTrue);
        options->SetContentHasHTMLTags(kTrue);
        options->SetPreserveLocalFormattingOnUpdate(preserveLocal ? kTrue : kFalse);
        options->SetEmbedTagsInContent(embed ? kTrue : kFalse);
    }

    std::string Story() const { return PMString(fStory->GetText(0, fStory->TotalLength())).GetUTF8String(); }

    InterfacePtr<ITBProject> fProject;
    TBRecord* fRecord = nullptr;
    TBField* fPrice = nullptr;  // the record's
    TBFieldDefinition* fDefinition = nullptr;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    InterfacePtr<IPMUnknown> fMarker;
};

TEST_F(TBFieldPopulationTest, UnchangedTextIsLeftAloneInUpdateMode)
{
    const std::string before = Story();
    // The step count catches what the text cannot show: writing "12.50" over "12.50" would leave
    // the story equal but add an undo step.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    Populator populator;
    const Outcome outcome = Populate(true, populator);
    EXPECT_EQ(outcome.fResult, 0);
    EXPECT_FALSE(outcome.fChanged);
    EXPECT_FALSE(outcome.fRemoveMarkers);
    EXPECT_EQ(outcome.fRange.Length(), 5);
    EXPECT_EQ(Story(), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps) << "nothing was done";
}

TEST_F(TBFieldPopulationTest, ChangedTextIsMergedAndTheRangeEndsOnTheNewContent)
{
    fPrice->SetFormattedContentAsOK(FieldPopulationText("1,012.75"));
    Populator populator;
    const Outcome update = Populate(true, populator);
    EXPECT_EQ(update.fResult, 0) << "update mode keeps its result";
    EXPECT_TRUE(update.fChanged);
    // "1,012.75" has eight characters, so the range grows from 5 to 8 and the end marker moves
    // from 13 to 16. The call updates the caller's range in place.
    EXPECT_EQ(update.fRange.Start(), 8);
    EXPECT_EQ(update.fRange.Length(), 8);
    EXPECT_EQ(PMString(fStory->GetText(8, 8)).GetUTF8String(), "1,012.75");
    EXPECT_EQ(fStory->GetChar(16), 0xFEFF) << "the end marker follows the new content";

    fPrice->SetFormattedContentAsOK(FieldPopulationText("9"));
    // The content is eight characters long by now, so Populate() with its fixed length of 5 would
    // not cover it.
    InDesign::TextRange range(fStory, 8, 8);
    bool16 changed = kFalse;
    bool16 removeMarkers = kFalse;
    InterfacePtr<ITBTagBoundsAttrData> marker(fMarker, IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_EQ(populator.PopulateFieldContent(range, fProject, fRecord, fPrice, marker, kFalse, changed, nullptr,
                                             removeMarkers, nullptr),
              1)
        << "insert mode reports what it wrote";
    EXPECT_EQ(range.Length(), 1);
}

TEST_F(TBFieldPopulationTest, MergingKeepsTheFormattingOfUnchangedCharacters)
{
    // The expected dump is the old one with the digits exchanged. This works because "12.50" and
    // "12.75" are equally long, so no run moves. The check for "Bold" matters: without formatting
    // in the dump, the comparison would prove nothing about it.
    std::string expected = DocumentDumper::Dump(fDocument);
    ASSERT_NE(expected.find("Bold"), std::string::npos) << expected;
    expected.replace(expected.find("12.50"), 5, "12.75");
    fPrice->SetFormattedContentAsOK(FieldPopulationText("12.75"));
    Populator populator;
    EXPECT_TRUE(Populate(true, populator).fChanged);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), expected) << "\"12\" stays bold, the runs stay where they were";
}

TEST_F(TBFieldPopulationTest, HyperlinkWithAnEmptyLegendEmptiesTheRange)
{
    // An empty legend is still something to write: the five old characters go and the range ends
    // up with length 0. The result is 1 even in update mode, unlike merged text, which gives 0.
    fDefinition->SetType(ITBFieldDefinition::kHyperlink);
    fDefinition->SetHyperlinkLegend(PMString());
    Populator populator;
    const Outcome outcome = Populate(true, populator);
    EXPECT_EQ(outcome.fResult, 1);
    EXPECT_TRUE(outcome.fChanged);
    EXPECT_EQ(outcome.fRange.Length(), 0);
}

TEST_F(TBFieldPopulationTest, StyledContentGoesInThroughTheStylerAndReportsContentInError)
{
    StyledOptions(false, false);
    // The data has twelve characters, five without the codes, and the range counts what stands in
    // the story. Index 8 is the "1" inside the italic code, index 10 the "." right after "</i>".
    fPrice->SetFormattedContentAsOK(FieldPopulationText("<i>13</i>.75"));
    Populator populator;
    const Outcome outcome = Populate(true, populator);
    EXPECT_EQ(outcome.fResult, 1);
    EXPECT_TRUE(outcome.fChanged);
    EXPECT_FALSE(populator.HasError()) << populator.GetErrorMessage().GetUTF8String();
    EXPECT_EQ(outcome.fRange.Length(), 5) << "the range covers the text without its codes";
    EXPECT_EQ(Story(),
              "Price: \xEF\xBB\xBF"
              "13.75\xEF\xBB\xBF EUR\r");
    EXPECT_EQ(FaceAt(8), "Italic");
    EXPECT_NE(FaceAt(10), "Italic") << "the closing code ends the face";

    // Content in error reads empty: the field is emptied and the result says so.
    fPrice->SetErroneous(kTrue);
    // Covers the "13.75" just placed, again five characters. Result 2 tells content in error apart
    // from 1, content written by the styler.
    InDesign::TextRange range(fStory, 8, 5);
    bool16 changed = kFalse;
    bool16 removeMarkers = kFalse;
    InterfacePtr<ITBTagBoundsAttrData> marker(fMarker, IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_EQ(populator.PopulateFieldContent(range, fProject, fRecord, fPrice, marker, kTrue, changed, nullptr,
                                             removeMarkers, nullptr),
              2);
    EXPECT_EQ(range.Length(), 0);
}

TEST_F(TBFieldPopulationTest, PreservedLocalFormattingComparesAndMergesTheTextWithoutItsCodes)
{
    StyledOptions(true, false);
    // The codes are taken out before the comparison: "<i>12.50</i>" reads "12.50", which already
    // stands there. The second round is merged like plain text, hence the result 0 and not the
    // styler's 1.
    fPrice->SetFormattedContentAsOK(FieldPopulationText("<i>12.50</i>"));
    Populator populator;
    const std::string before = Story();
    Outcome outcome = Populate(true, populator);
    EXPECT_EQ(outcome.fResult, 0);
    EXPECT_FALSE(outcome.fChanged) << "the codes do not count as a change";
    EXPECT_EQ(Story(), before);

    fPrice->SetFormattedContentAsOK(FieldPopulationText("<i>12.75</i>"));
    outcome = Populate(true, populator);
    EXPECT_EQ(outcome.fResult, 0);
    EXPECT_TRUE(outcome.fChanged);
    EXPECT_EQ(Story(),
              "Price: \xEF\xBB\xBF"
              "12.75\xEF\xBB\xBF EUR\r");
    EXPECT_EQ(FaceAt(8), "Bold") << "the document's own formatting stays, the codes' is not applied";
}

// A field placed with its style codes kept in the document goes back to the data with them,
// not as the plain text they show.
TEST_F(TBFieldPopulationTest, WritingBackAFieldWithEmbeddedCodesKeepsTheCodes)
{
    StyledOptions(false, true);
    fPrice->SetContent_Raw(FieldPopulationText("<i>12.75</i>"));
    fPrice->SetFormattedContentAsOK(FieldPopulationText("<i>12.75</i>"));
    Populator populator;
    ASSERT_TRUE(Populate(true, populator).fChanged);
    auto* project = dynamic_cast<TBProject*>(fProject.get());
    ASSERT_TRUE(project);
    // The project takes its own references.
    project->AddRecord(fRecord);
    // Comes after AddRecord, so that the index covers the new record.
    project->BuildIndex();
    // The data changed since: the document's content is what goes back.
    fPrice->SetContent_Raw(FieldPopulationText("old"));
    fPrice->SetFormattedContentAsOK(FieldPopulationText("old"));
    {
        // Names the data source the field's markers carry. The write-back processor then walks the
        // story and finds the field through those markers.
        K2Vector<PMString> sources;
        sources.push_back(FieldPopulationText("Cat"));
        const std::unique_ptr<ITBTagProcessor> writeBack(Utils<ITBTagProcessorFactory>()->NewWriteBack(sources));
        TBTextUtils::ProcessTextModel(fStory, writeBack.get(), 0);
    }
    // Searched for its parts and not compared as a whole, because the codes of an HTML field come
    // back as the parser writes them, with more tags than the data had.
    const std::string written = fPrice->GetContent().GetUTF8String();
    EXPECT_NE(written.find("<i>"), std::string::npos) << written;
    EXPECT_NE(written.find("12.75"), std::string::npos) << written;
}

TEST_F(TBFieldPopulationTest, EmbeddedCodesAreComparedWithTheTextTheyWereInsertedAs)
{
    StyledOptions(false, true);
    fPrice->SetFormattedContentAsOK(FieldPopulationText("<i>12.75</i>"));
    Populator populator;
    Outcome first = Populate(true, populator);
    ASSERT_TRUE(first.fChanged);
    ASSERT_EQ(first.fResult, 1);
    const std::string placed = Story();
    // The field is HTML (type 1): its codes are the parser's, the body's tags among them.
    EXPECT_EQ(first.fRange.Length(), 9) << "the range holds the text and the anchors of its kept codes only";

    // The second run takes over the range of the first, nine long: five characters of text and
    // four anchors. Populate() would cut it to five and compare just a part. The flags start true
    // so that a false is known to come from the call.
    bool16 changed = kTrue;
    bool16 removeMarkers = kTrue;
    InterfacePtr<ITBTagBoundsAttrData> marker(fMarker, IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_TRUE(TBTagProcessor::ContentMatches_FormattedField(fProject, fRecord, fDefinition, first.fRange,
                                                              fPrice->GetFormattedContent()));
    EXPECT_EQ(populator.PopulateFieldContent(first.fRange, fProject, fRecord, fPrice, marker, kTrue, changed, nullptr,
                                             removeMarkers, nullptr),
              0);
    EXPECT_FALSE(changed) << "unchanged content with its codes is left alone";
    EXPECT_EQ(Story(), placed);

    EXPECT_FALSE(TBTagProcessor::ContentMatches_FormattedField(fProject, fRecord, fDefinition, first.fRange,
                                                               FieldPopulationText("<b>12.75</b>")))
        << "another code is a change";
}

}  // namespace

// A tabular field computed for a page item (a context without a command) becomes a host table
// in place of its content; the caller then removes the markers.
TEST_F(TBFieldPopulationTest, TabularFieldBecomesAHostTableInPlaceOfItsMarkers)
{
    fDefinition->SetType(ITBFieldDefinition::kTabular);
    fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    fDefinition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    fDefinition->SetTabularRow(FieldPopulationText("\n"));
    fDefinition->SetTabularColumn(FieldPopulationText(","));
    // Cells end at "," and rows at "\n", so this makes two rows of two cells, and the closing "\n"
    // opens no third row. When the table is spelled out below, each cell is followed by "|||".
    fPrice->SetFormattedContentAsOK(FieldPopulationText("S,10\nM,12\n"));

    Populator populator;
    TBFieldContentContext context;
    InDesign::TextRange range(fStory, 8, 5);
    // Both flags start false here, the reverse of Populate(), because both must come back true.
    // The call just reports that the markers can go; taking them out is left to the caller.
    bool16 changed = kFalse;
    bool16 removeMarkers = kFalse;
    InterfacePtr<ITBTagBoundsAttrData> marker(fMarker, IID_ITBTAGBOUNDSATTRDATA);
    EXPECT_EQ(populator.PopulateFieldContent(range, fProject, fRecord, fPrice, marker, kTrue, changed, &context,
                                             removeMarkers, nullptr),
              0)
        << "the table placement keeps its own result";
    EXPECT_FALSE(populator.HasError()) << populator.GetErrorMessage().GetUTF8String();
    EXPECT_TRUE(changed);
    EXPECT_TRUE(removeMarkers);
    ASSERT_EQ(range.Length(), 1) << "the range holds the table's anchor";
    EXPECT_EQ(fStory->GetChar(8), 0x16);
    WideString spelled;
    TBTagProcessor::GetContent_TABLE(fStory, range, spelled);
    EXPECT_EQ(PMString(spelled).GetUTF8String(), "S|||10|||M|||12|||")
        << "the old text went, every cell holds its data";
}

TEST_F(TBFieldPopulationTest, TabularFieldThatCannotBePlacedKeepsItsMarkersAndSaysWhy)
{
    struct Case {
        const char* name;
        int32 insertion;
        int16 source;
    };
    const Case cases[] = {
        {"a table without data", TBTabularFieldOptions::kInsertTable, 99},
        {"rules per row", TBTabularFieldOptions::kInsertRulePerRow, ITBFieldDefinition::kTabularSourceContent},
    };
    // The content between the markers, carried from case to case.
    InDesign::TextRange range(fStory, 8, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fDefinition->SetType(ITBFieldDefinition::kTabular);
        fDefinition->SetTabularSourceType(c.source);
        fDefinition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        fDefinition->SetTabularRow(FieldPopulationText("\n"));
        fDefinition->SetTabularColumn(FieldPopulationText(","));
        // The options are a copy, so the new insertion takes effect only once they are set back.
        TBTabularFieldOptions options = fDefinition->GetTabularFieldOptions();
        options.SetInsertion(c.insertion);
        fDefinition->SetTabularFieldOptions(options);
        fPrice->SetFormattedContentAsOK(FieldPopulationText("S,10\n"));

        Populator populator;
        TBFieldContentContext context;
        bool16 changed = kTrue;
        bool16 removeMarkers = kTrue;
        InterfacePtr<ITBTagBoundsAttrData> marker(fMarker, IID_ITBTAGBOUNDSATTRDATA);
        populator.PopulateFieldContent(range, fProject, fRecord, fPrice, marker, kTrue, changed, &context,
                                       removeMarkers, nullptr);
        EXPECT_FALSE(changed);
        EXPECT_FALSE(removeMarkers) << "the field stays placed, to be updated later";
        EXPECT_TRUE(populator.HasError());
        EXPECT_NE(populator.GetErrorMessage().GetUTF8String().find("Price"), std::string::npos)
            << populator.GetErrorMessage().GetUTF8String();
        EXPECT_EQ(fStory->GetChar(7), 0xFEFF);
        // The place of the end marker is worked out from the returned range, so the check holds
        // even if the content changed its length.
        EXPECT_EQ(fStory->GetChar(8 + range.Length()), 0xFEFF) << "the end marker still closes the field";
    }
}

// HTML rendered as fragments keeps its codes as the parser writes them back: data written
// another way (upper case, an element left open) still shows as the same content.
TEST_F(TBFieldPopulationTest, FragmentHTMLIsComparedInItsCleanedForm)
{
    StyledOptions(false, true);
    fDefinition->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeST);
    fPrice->SetFormattedContentAsOK(FieldPopulationText("<body><i>12.75</i></body>"));
    Populator populator;
    const Outcome placed = Populate(true, populator);
    ASSERT_TRUE(placed.fChanged);

    // The same content as placed, but with an upper-case tag, no closing tag and no body. It can
    // match only if it is parsed and written out again before the comparison. The document is not
    // touched between the checks, so switching the HTML type alone turns the answer from false to
    // true.
    const PMString loose = FieldPopulationText("<I>12.75");

    EXPECT_FALSE(TBTagProcessor::ContentMatches_FormattedField(fProject, fRecord, fDefinition, placed.fRange, loose))
        << "the styler's own codes are compared as written";
    fDefinition->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeEN);
    EXPECT_TRUE(TBTagProcessor::ContentMatches_FormattedField(fProject, fRecord, fDefinition, placed.fRange, loose));
    // Cleaning evens out how codes are spelled, not which codes they are: bold in place of italic
    // is still a change.
    EXPECT_FALSE(TBTagProcessor::ContentMatches_FormattedField(fProject, fRecord, fDefinition, placed.fRange,
                                                               FieldPopulationText("<b>12.75</b>")));
}
