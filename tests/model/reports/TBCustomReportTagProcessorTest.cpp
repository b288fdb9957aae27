// The links of a document as custom reports and scripts get them: one record per field
// marker pair and per tagged frame with where it shows and what it shows, narrowed to the
// selection on demand, and written as a log or as UTF-8 text.

#include "LinkedDocument.h"

#include "ITBXMLNode.h"
#include "TBCustomReportTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBLogFile.h"
#include "TBTextUtils.h"

#include "base/IDFile.h"
#include "selection/ISelectionUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Utf8(const PMString& text)
{
    return text.GetUTF8String();
}

// page | spread | key | content | notes | text start, tag length | overset, out of date
std::string Describe(const TBCustomReportAttribute* link)
{
    if (!link) return "<null>";
    return Utf8(link->GetPageNumber()) + "|" + Utf8(link->GetSpread()) + "|" + Utf8(link->GetKey()) + "|" +
           Utf8(link->GetContent()) + "|" + Utf8(link->GetNotes()) + "|" +
           (link->IsText() ? std::to_string(link->GetTextStart()) + "," + std::to_string(link->GetTagLength())
                           : std::string("frame")) +
           "|" + std::to_string(link->IsOverset()) + std::to_string(link->IsOutOfDate());
}

class TBCustomReportTagProcessorTest : public LinkedDocumentFixture {
protected:
    TBCustomReportTagProcessorTest() : LinkedDocumentFixture("customreport") {}

    void Walk(TBCustomReportTagProcessor& processor) const
    {
        TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    }
    static std::vector<std::string> Links(const TBCustomReportTagProcessor& processor)
    {
        std::vector<std::string> links;
        for (int32 i = 0; i < processor.GetAttributeCount(); ++i) links.push_back(Describe(processor.GetAttribute(i)));
        std::sort(links.begin(), links.end());
        return links;
    }
};

TEST_F(TBCustomReportTagProcessorTest, EveryPairAndTaggedFrameIsOneLinkWithItsPlaceContentAndState)
{
    ASSERT_NO_FATAL_FAILURE(BuildLinkedDocument());
    Record(0)->GetFieldByName(Text("Name"))->SetDocState(ITBField::kDocStateContentDiffers);
    TBCustomReportTagProcessor processor(fDocument);
    Walk(processor);
    const std::string omega = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1, it's";
    EXPECT_EQ(Links(processor), (std::vector<std::string>{
                                    "1|1|A1|Lamp|Lamp|0,6|01",
                                    "1|1|A1|||frame|01",
                                    "1|1|B2|" + omega + "|Desk|" + std::to_string(fOmega) + ",13|00",
                                    "OM|1|C3|Oak||" + std::to_string(fOak) + ",5|10",
                                    "|2|B2|||frame|00",
                                }));
    for (int32 i = 0; i < processor.GetAttributeCount(); ++i) {
        const TBCustomReportAttribute* link = processor.GetAttribute(i);
        if (!link->IsText()) {
            EXPECT_EQ(link->GetStory(), UIDRef::gNull);
            continue;
        }
        EXPECT_EQ(link->GetFrame(), fSpline) << "a text link names its story's first frame";
        EXPECT_EQ(link->GetStory(), ::GetUIDRef(fStory));
        EXPECT_EQ(link->GetTextLength(), fStory->TotalLength());
    }
    EXPECT_EQ(processor.GetAttribute(processor.GetAttributeCount()), nullptr);
}

TEST_F(TBCustomReportTagProcessorTest, EachPairOfAThreadedStoryIsOnThePageOfTheFrameShowingIt)
{
    // Three pairs, each pushed to the next frame by a frame break: page 1, page 2, overset.
    Pair("A1", u"Lamp");
    fUnits += u"\u001D";
    Pair("B2", u"Desk");
    fUnits += u"\u001D";
    Pair("C3", u"Oak");
    DocumentBuilder builder;
    builder.Pages(2)
        .TextFrame(0, PMRect(36, 36, 576, 756), WideString(std::u16string_view(fUnits)))
        .ThreadedFrame(1, PMRect(36, 36, 576, 756));
    for (const auto& [at, marker] : fMarkers) builder.Run(at, 1, {marker});
    fDocument = builder.Build();
    ASSERT_NE(fDocument, UIDRef::gNull);
    TBCustomReportTagProcessor processor(fDocument);
    Walk(processor);
    std::vector<std::string> places;
    for (int32 i = 0; i < processor.GetAttributeCount(); ++i)
        places.push_back(Utf8(processor.GetAttribute(i)->GetPageNumber()) + " " +
                         std::to_string(processor.GetAttribute(i)->IsOverset()));
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::string>{"1 0", "2 0", "OM 1"}));
}

TEST_F(TBCustomReportTagProcessorTest, TheSelectionKeepsWhollySelectedLinksAndTheFramesAnchoredInThem)
{
    ASSERT_NO_FATAL_FAILURE(BuildLinkedDocument());
    Utils<ISelectionUtils> selections;
    {
        // From the first pair's start to the middle of the second: the first pair only.
        TBCustomReportTagProcessor processor(fDocument);
        Walk(processor);
        ASSERT_TRUE(selections->SelectText(::GetUIDRef(fStory), fLamp, fOmega + 3 - fLamp));
        EXPECT_TRUE(processor.FilterContentToSelectedOnly());
        EXPECT_EQ(Links(processor), (std::vector<std::string>{"1|1|A1|Lamp|Lamp|0,6|00"}));
    }
    {
        // The second pair whole and the anchor after it.
        TBCustomReportTagProcessor processor(fDocument);
        Walk(processor);
        ASSERT_TRUE(selections->SelectText(::GetUIDRef(fStory), fOmega, fAnchorAt + 1 - fOmega));
        EXPECT_TRUE(processor.FilterContentToSelectedOnly());
        const std::vector<std::string> links = Links(processor);
        ASSERT_EQ(links.size(), 2u) << ::testing::PrintToString(links);
        EXPECT_EQ(links[0], "1|1|A1|||frame|00");
        EXPECT_EQ(links[1].substr(0, 5), "1|1|B");
    }
    {
        // The text frame selected: every link of its story and the frame anchored in it.
        TBCustomReportTagProcessor processor(fDocument);
        Walk(processor);
        ASSERT_TRUE(selections->SelectItems(UIDList(fSpline)));
        EXPECT_TRUE(processor.FilterContentToSelectedOnly());
        EXPECT_EQ(processor.GetAttributeCount(), 4) << ::testing::PrintToString(Links(processor));
    }
    {
        TBCustomReportTagProcessor processor(fDocument);
        Walk(processor);
        ASSERT_TRUE(selections->SelectItems(UIDList(fPasteboard)));
        EXPECT_TRUE(processor.FilterContentToSelectedOnly());
        EXPECT_EQ(Links(processor), (std::vector<std::string>{"|2|B2|||frame|00"}));
    }
}

TEST_F(TBCustomReportTagProcessorTest, ValuesAreQuotedWhenTheyHoldBreaksCommasOrQuotesAndWrittenAsUtf8)
{
    const struct {
        const char* fIn;
        const char* fOut;
    } cases[] = {{"plain", "plain"},
                 {"it's", "\"it's\""},
                 {"a, b", "\"a, b\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"two\nlines", "\"two\nlines\""},
                 {"cr\rhere", "\"cr\rhere\""},
                 {"", ""}};
    for (const auto& c : cases) {
        PMString out;
        TBCustomReportTagProcessor::QuoteUpString(Text(c.fIn), out);
        EXPECT_EQ(Utf8(out), c.fOut) << c.fIn;
    }

    const std::filesystem::path file = fSandbox / "links.txt";
    {
        TBCustomReportTagProcessor processor(UIDRef::gNull);
        processor.WriteString("nothing attached", 0);
        ASSERT_TRUE(processor.SetOutputFile(IDFile(file)));
        processor.WriteString(Text("\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1, it's"), 1);
        processor.WriteString(", ", 0);
        processor.WriteString("bare", 1);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "\"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1, it's\", bare");
}

TEST_F(TBCustomReportTagProcessorTest, TheLogHasAnEntryPerLinkWithTheFieldsMarks)
{
    ASSERT_NO_FATAL_FAILURE(BuildLinkedDocument());
    Record(0)->GetFieldByName(Text("Name"))->SetPlacedCount(2);
    TBLogFile log(Text("Links"));
    TBCustomReportTagProcessor processor(fDocument);
    processor.BuildOutputFile();
    EXPECT_EQ(log.GetRootElement() ? log.GetRootElement()->NoOfChildren() : 0, 0) << "nothing without a log";
    processor.SetReportLog(&log);
    processor.SetReportDocumentName(1);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    processor.BuildOutputFile();
    ITBXMLNode* entries = log.GetRootElement()->GetNthChild(0);
    ASSERT_TRUE(entries);
    // The three pairs and the frame anchored in the story.
    ASSERT_EQ(entries->NoOfChildren(), 4);
    ITBXMLNode* first = entries->GetNthChild(0);
    std::vector<std::string> keys;
    for (int32 i = 0; i < first->NoOfChildren(); ++i) {
        PMString key;
        first->GetNthChild(i)->GetAttributeValueByName(Text("key"), key);
        keys.push_back(Utf8(key));
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Page Number", "Datasource", "Key", "Field", "Content", "Notes", "Document"}));
    PMString placed;
    EXPECT_TRUE(first->GetNthChild(4)->GetAttributeValueByName(Text("placecount"), placed));
    EXPECT_EQ(Utf8(placed), "2");
    for (int32 i = 0; i < entries->NoOfChildren(); ++i) {
        PMString key;
        entries->GetNthChild(i)->GetNthChild(2)->GetAttributeValueByName(Text("value"), key);
        if (Utf8(key) != "C3") continue;
        EXPECT_FALSE(entries->GetNthChild(i)->GetNthChild(4)->GetAttributeValueByName(Text("placecount"), placed))
            << "C3 is not in the data source";
    }
}

}  // namespace
