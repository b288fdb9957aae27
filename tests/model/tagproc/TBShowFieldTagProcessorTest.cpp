// The placed occurrences of a record's field selected one after another, and an overset
// one shown by its story's last frame.

#include "../selection/SelectionSuiteFixture.h"

#include "TBShowFieldTagProcessor.h"

namespace {

using TBShowFieldTagProcessorTest = TBSelectionSuiteTest;

// Where the current text selection starts, or -1 without one.
int32 SelectedStart(ITBSelectionSuite* suite)
{
    PMString text;
    InDesign::TextRange range;
    if (!suite) return -1;
    suite->GetSelectedText(text, &range);
    return range.GetModel() ? range.GetRange().Start() : -1;
}

// From the first occurrence selected, each call selects the next one further on in the
// text, and after the last the first again; another record's field is passed over.
TEST_F(TBShowFieldTagProcessorTest, OccurrencesAreSelectedOneAfterAnother)
{
    BuildDocument(u"A:  B:  C:  D: ");
    Place(fStory, 15, "TB-100", "Name");
    Place(fStory, 11, "TB-200", "Name");
    Place(fStory, 7, "TB-100", "Name");
    Place(fStory, 3, "TB-100", "Name");
    ASSERT_EQ(Shown(fStory), "A: |Lamp| B: |Lamp| C: |Cushion| D: |Lamp|");
    const int32 first = 4, second = 14, third = 37;

    TBShowFieldTagProcessor processor(PMString("products"), PMString("TB-100"), PMString("NAME"), PMString(), 0);
    processor.SetCollectMatches();
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    EXPECT_FALSE(processor.ShownTag()) << "collecting selects nothing";
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, first, 4));
    std::vector<int32> visited;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(processor.SelectNextOrPrevious());
        visited.push_back(SelectedStart(Suite()));
    }
    EXPECT_EQ(visited, (std::vector<int32>{second, third, first}));
}

// An occurrence no frame shows selects the last frame of its story at once, even while
// collecting, and ends the search.
TEST_F(TBShowFieldTagProcessorTest, AnOversetOccurrenceSelectsTheStorysLastFrame)
{
    DocumentBuilder builder;
    fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 60, 50), "Long text that runs out ").Build();
    fStory = builder.GetStory(0);
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    Place(fStory, story->TotalLength() - 1, "TB-100", "Name");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, 0));

    TBShowFieldTagProcessor processor(PMString("Products"), PMString("TB-100"), PMString("Name"), PMString(), 0);
    processor.SetCollectMatches();
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    EXPECT_TRUE(processor.ShownTag());
    ASSERT_TRUE(Suite());
    UIDList frames;
    fSuite->GetSelectedFrames(frames);
    ASSERT_EQ(frames.Length(), 1);
    EXPECT_EQ(frames.GetRef(0), builder.GetFrame(0));
    EXPECT_FALSE(processor.SelectNextOrPrevious()) << "nothing was collected";
}

}  // namespace
