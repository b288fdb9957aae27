// A selection's tags moved to another record by the first key component, and placed
// fields turned back into field specifiers.

#include "TrackedSelectionFixture.h"

#include "ITBCommands.h"
#include "TBAdoptSelectionTagProcessor.h"
#include "TBConvertToFieldSpecifiersTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBPreferences.h"

#include "layout/ILayerList.h"

namespace {

// Walks text and frames with two tag processors, one that moves tags to another record and one
// that turns placed fields into field specifiers, and checks markers, frame tags and placed counts
// afterwards. A test builds the text, places fields, lets a walk or a frame manager drive the
// processor, then reads the result back. Places are filled from the back of the text forwards, so
// that inserted characters do not shift the positions still to come.
class TBAdoptSelectionTagProcessorTest : public TBTrackedSelectionTest {
protected:

    void Walk(ITBTagProcessor* processor) const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        // The whole walk sits in one command sequence, so that a single Undo takes back what the
        // processor did to all the pairs it met.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBTextUtils::ProcessTextModelRange(story, 0, story->TotalLength() - 2, processor, 31);
        CmdUtils::EndCommandSequence(sequence);
    }

    // Re-marks the pair at [start, end] with another key.
    void Rekey(int32 start, int32 end, const char* key, const char* field) const
    {
        // Start and end are both rewritten, so that the two markers of the pair go on naming the
        // same record; the text between them is untouched.
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        for (const auto& [at, type] :
             {std::pair{start, ITBTagBoundsAttrData::eFieldStart}, {end, ITBTagBoundsAttrData::eFieldEnd}})
            ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Products"),
                                                                    PMString(key), PMString(field), 0, 1));
    }

    // Gives the type, then data source/key/field, so that "1 Products/N/Price" is a field frame
    // and "2 //Name" a specifier with no data source and no key.
    static std::string FrameTag(const UIDRef& frame)
    {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        if (!data) return "none";
        return std::to_string(data->GetType()) + " " + data->GetProjectName().GetUTF8String() + "/" +
               data->GetUniqueIdentifier().GetUTF8String() + "/" + data->GetFieldName().GetUTF8String();
    }

};

TEST_F(TBAdoptSelectionTagProcessorTest, KeysAreSplitAtTheFirstSeparator)
{
    TBAdoptSelectionTagProcessor processor(PMString("Products"), PMString("N"));
    struct Case {
        const char* key;
        const char* first;
        const char* rest;
    };
    // The rest keeps its leading separator, so first and rest joined give the key again: "O||B||C"
    // is "O" plus "||B||C". A key with no separator is all first part, and one that starts with it
    // has an empty first part.
    for (const Case& c : {Case{"A", "A", ""}, Case{"O||B||C", "O", "||B||C"}, Case{"||B", "", "||B"}, Case{"", "", ""}}) {
        PMString first, rest;
        processor.SplitKey(PMString(c.key), first, rest);
        EXPECT_EQ(first.GetUTF8String(), c.first) << c.key;
        EXPECT_EQ(rest.GetUTF8String(), c.rest) << c.key;
    }
}

// Key "N||X": a marker "O||B||C" becomes "N||B||C", a frame "O||B" the bare "N"; a locked
// field comes out an ordinary one, a specifier and a locked story stay; counts move from
// records that resolve to records that resolve.
TEST_F(TBAdoptSelectionTagProcessorTest, OnlyTheFirstKeyComponentIsReplaced)
{
    // The one record a new key can resolve to here; no "N" is added, so the tags that end up on
    // "N" raise no count.
    AddProduct("N||B||C", "Variant");
    BuildDocument(u"A:  B:  C: ");
    Place(fStory, 11, "TB-300", "Name");
    Place(fStory, 7, "TB-200", "Name");
    Place(fStory, 3, "TB-100", "Name");
    ASSERT_EQ(Shown(fStory), "A: |Lamp| B: |Cushion| C: |Kettle|");
    // Lamp fills positions 4 to 7, so its markers stand at 3 and 8; Cushion's stand at 13 and 21.
    ASSERT_NO_FATAL_FAILURE(Rekey(3, 8, "O||B||C", "Name"));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    for (const auto& [at, type] : {std::pair{13, ITBTagBoundsAttrData::eLockedFieldStart},
                                   {21, ITBTagBoundsAttrData::eLockedFieldEnd}})
        ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Products"),
                                                                PMString("TB-200"), PMString("Name"), 0, 1));
    ASSERT_TRUE(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, 3, PMString("kept")) == kSuccess);
    const UIDRef frame = TaggedFrame("O||B", "Price");

    // The second component, X, appears in none of the results below: only N is taken from the
    // given key.
    TBAdoptSelectionTagProcessor processor(PMString("Products"), PMString("N||X"));
    Walk(&processor);
    TBFrameProcessorManager(frame).ProcessFrames(&processor);

    EXPECT_EQ(MarkerAt(fStory, 3), "2 N||B||C Name");
    EXPECT_EQ(MarkerAt(fStory, 8), "3 N||B||C Name");
    EXPECT_EQ(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, 3).GetUTF8String(), "kept");
    EXPECT_EQ(MarkerAt(fStory, 13), "2 N Name") << "a locked field becomes a field";
    EXPECT_EQ(FrameTag(frame), "1 Products/N/Price");
    EXPECT_EQ(Field("N||B||C", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-200", "Name")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-300", "Name")->GetPlacedCount(), 0) << "TB-300 went to N, which is no record";
}

TEST_F(TBAdoptSelectionTagProcessorTest, LockedStoriesAndSpecifiersStay)
{
    BuildDocument(u"A:  B: ");
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    ASSERT_TRUE(Utils<ITBTextMarkers>()->InsertFieldSpecifier(Field("TB-100", "Price")->GetFieldDefinition(), story, 7));
    Place(fStory, 3, "TB-100", "Name");
    ASSERT_EQ(Shown(fStory), "A: |Lamp| B: |Price|");
    ASSERT_NO_FATAL_FAILURE(LockStory(fStory));
    TBAdoptSelectionTagProcessor processor(PMString("Products"), PMString("TB-200"));
    Walk(&processor);
    EXPECT_EQ(MarkerAt(fStory, 3), "2 TB-100 Name");
    ASSERT_NO_FATAL_FAILURE(LockStory(fStory, kFalse));
    // The same processor and text, with only the lock gone, now change the key, so it was the lock
    // that held back the first walk.
    Walk(&processor);
    EXPECT_EQ(MarkerAt(fStory, 3), "2 TB-200 Name");
    EXPECT_EQ(MarkerAt(fStory, 13), "4  Price");
    EXPECT_EQ(Field("TB-200", "Name")->GetPlacedCount(), 1);
}

// Price showing "9.00" becomes a specifier reading "Price", its count down by one; an
// empty field becomes the name too; one undo gives the document back.
TEST_F(TBAdoptSelectionTagProcessorTest, FieldsBecomeSpecifiersShowingTheirNames)
{
    BuildDocument(u"A:  B: ");
    Place(fStory, 7, "TB-300", "Price");
    Place(fStory, 3, "TB-100", "Price");
    Field("TB-100", "Price")->SetContent(PMString(""), ITBField::kContentSourceDefault, Record("TB-100"));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    // The value's four characters go, leaving start and end marker side by side at 3 and 4, a pair
    // with nothing between them.
    ASSERT_TRUE(TBTextUtils::DeleteText(story, 4, 4));
    ASSERT_EQ(Shown(fStory), "A: || B: |0|");
    const std::string before = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(Field("TB-300", "Price")->GetPlacedCount(), 1);

    TBConvertToFieldSpecifiersTagProcessor processor;
    Walk(&processor);
    EXPECT_EQ(Shown(fStory), "A: |Price| B: |Price|");
    EXPECT_EQ(MarkerAt(fStory, 3), "4  Price");
    // The name's five characters fill 4 to 8, which moves the end marker from 4 to 9.
    EXPECT_EQ(MarkerAt(fStory, 9), "5  Price");
    // Pairs are counted, not markers: two pairs, four markers.
    EXPECT_EQ(processor.GetConvertedCount(), 2);
    EXPECT_EQ(Field("TB-300", "Price")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 0);
    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Field("TB-300", "Price")->GetPlacedCount(), 1);
}

// A field frame becomes a specifier frame; one whose tag cannot change is left whole and
// is not counted.
TEST_F(TBAdoptSelectionTagProcessorTest, FramesBecomeSpecifierFramesOrStayWhole)
{
    BuildDocument(u"Text");
    const UIDRef frame = TaggedFrame("TB-100", "Name");
    const std::string before = DocumentDumper::Dump(fDocument);
    {
        // The failure lasts for this block only; the same frame converts once it is out of scope.
        FailingCommand failing(kTBSetPageItemDataCmdBoss, 1);
        TBConvertToFieldSpecifiersTagProcessor processor;
        TBFrameProcessorManager(frame).ProcessFrames(&processor);
        EXPECT_EQ(processor.GetConvertedCount(), 0);
    }
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    TBConvertToFieldSpecifiersTagProcessor processor;
    TBFrameProcessorManager(frame).ProcessFrames(&processor);
    EXPECT_EQ(FrameTag(frame), "2 //Name");
    EXPECT_EQ(processor.GetConvertedCount(), 1);
}

}  // namespace
