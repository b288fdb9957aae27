// Which formatting rules an update re-applies: each stand-alone rule once, rules placed in
// text from the end of their story, an enclosed rule never beside the rule around it; the
// rule services are a recording double that knows where the test put its rules.

#include "ModelHostTest.h"

#include "ITBPageItemData.h"
#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBLogFile.h"
#include "text/MarkerData.h"

#include "base/IDFile.h"
#include "objectmodel/Boss.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Rules placed in text are [start, end) ranges of the test's story, the innermost holding a
// range answering; a stand-alone rule is a frame whose story, or whose child, it claims.
class RecordingRulesFinder : public TBFindRulesToUpdateTagProcessor {
public:
    using TBFindRulesToUpdateTagProcessor::TBFindRulesToUpdateTagProcessor;

    std::vector<std::pair<int32, int32>> fTextRules;
    std::map<UID, UIDRef> fStoryRules;  // story -> rule frame
    std::map<UID, UIDRef> fItemRules;   // page item -> rule frame
    std::vector<std::string> fUpdates;

protected:
    ITextModel* QueryRuleTextRange(ITextModel* story, int32& start, int32& length) override
    {
        const std::pair<int32, int32>* inner = nullptr;
        for (const auto& rule : fTextRules)
            if (rule.first <= start && start + length <= rule.second &&
                (!inner || rule.second - rule.first < inner->second - inner->first))
                inner = &rule;
        if (!inner) return nullptr;
        start = inner->first;
        length = inner->second - inner->first;
        story->AddRef();
        return story;
    }
    ITextModel* QueryRuleTextRange(const UIDRef&, int32&, int32&) override { return nullptr; }
    UIDRef GetRuleForTextRange(ITextModel* story) override
    {
        const auto rule = fStoryRules.find(story->GetUIDRef().GetUID());
        return rule == fStoryRules.end() ? UIDRef::gNull : rule->second;
    }
    UIDRef FindRuleSpline(IHierarchy* item) override
    {
        const auto rule = fItemRules.find(::GetUID(item));
        return rule == fItemRules.end() ? UIDRef::gNull : rule->second;
    }
    void UpdatePageItemIfNecessary(UIDList& frames, TBUpdateDocumentStats*) override
    {
        fUpdates.push_back("frame " + std::to_string(frames.Length()) + ":" + std::to_string(frames[0].Get()));
    }
    void UpdateRuleSetForTextRange(ITextModel*, int32 start, int32 length, TBUpdateDocumentStats*) override
    {
        fUpdates.push_back("text " + std::to_string(start) + "+" + std::to_string(length));
    }
};

class TBFindRulesToUpdateTagProcessorTest : public ModelHostTest {
protected:
    TBFindRulesToUpdateTagProcessorTest() : ModelHostTest("findrules") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 500, 700), std::string(400, 'x').c_str());
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        fFrame = builder.GetFrame(0);
    }

    // A field marker pair of `project` over [start, start + length).
    void Marker(TBFindRulesToUpdateTagProcessor& processor, int32 start, int32 length, const char* project = "Cat",
                int16 type = ITBTagBoundsAttrData::eFieldStart)
    {
        InterfacePtr<IPMUnknown> data = MakeMarkerData(type, Text("Price"), Text("k1"), Text(project));
        InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
        processor.ProcessTag(fStory, start, length, marker, marker, kTrue);
    }

    static std::vector<std::string> Ranges(const TBFindRulesToUpdateTagProcessor& processor)
    {
        std::vector<std::string> ranges;
        for (const auto& range : processor.GetRuleTextRanges())
            ranges.push_back(std::to_string(range.Start()) + "+" + std::to_string(range.Length()));
        return ranges;
    }

    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    UIDRef fFrame;
};

TEST_F(TBFindRulesToUpdateTagProcessorTest, AStandAloneRuleIsUpdatedOnceForAllItsFields)
{
    RecordingRulesFinder finder(Text("Cat"), Text("Price"), nullptr);
    finder.fStoryRules[fStory->GetUIDRef().GetUID()] = fFrame;
    const UIDRef imageFrame = FrameUtils::CreateSpline(fFrame, PMRect(0, 0, 10, 10));
    finder.fItemRules[imageFrame.GetUID()] = fFrame;
    Marker(finder, 5, 4);
    Marker(finder, 20, 4);
    InterfacePtr<ITBPageItemData> tag(imageFrame, IID_ITBPAGEITEMDATA);
    tag->SetProjectName(Text("Cat"));
    tag->SetUniqueIdentifier(Text("k1"));
    tag->SetFieldName(Text("Price"));
    tag->SetType(ITBPageItemData::kFieldFrame);
    finder.ProcessAdornedFrame(imageFrame, tag);
    tag->SetType(ITBPageItemData::kFieldSpecifierFrame);
    finder.ProcessAdornedFrame(imageFrame, tag);
    ASSERT_EQ(finder.GetRuleFrames().Length(), 1);

    finder.UpdateRules();
    EXPECT_EQ(finder.fUpdates, (std::vector<std::string>{"frame 1:" + std::to_string(fFrame.GetUID().Get())}));
}

TEST_F(TBFindRulesToUpdateTagProcessorTest, RulesInTextAreUpdatedFromTheEndOfTheStory)
{
    RecordingRulesFinder finder(Text("Cat"), Text("Price"), nullptr);
    finder.fTextRules = {{10, 30}, {200, 240}};
    Marker(finder, 12, 4);
    Marker(finder, 205, 4);
    Marker(finder, 14, 3);  // a second field of the rule at 10
    EXPECT_EQ(Ranges(finder), (std::vector<std::string>{"10+20", "200+40"}));
    finder.UpdateRules();
    EXPECT_EQ(finder.fUpdates, (std::vector<std::string>{"text 200+40", "text 10+20"}));
}

TEST_F(TBFindRulesToUpdateTagProcessorTest, AnEnclosedRuleIsNeverStoredBesideTheRuleAroundIt)
{
    // The inner rule [60, 80) inside the outer one [50, 150); whichever marker comes first,
    // the outer rule alone is updated, once.
    for (bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst ? "inner first" : "outer first");
        RecordingRulesFinder finder(Text("Cat"), Text("Price"), nullptr);
        finder.fTextRules = {{50, 150}, {60, 80}};
        if (innerFirst) Marker(finder, 65, 4);
        Marker(finder, 100, 4);
        if (!innerFirst) Marker(finder, 65, 4);
        EXPECT_EQ(Ranges(finder), (std::vector<std::string>{"50+100"}));
        finder.UpdateRules();
        EXPECT_EQ(finder.fUpdates, (std::vector<std::string>{"text 50+100"}));
    }
}

TEST_F(TBFindRulesToUpdateTagProcessorTest, MarkersOutsideTheRestrictionAddNothingAndAreLogged)
{
    TBLogFile log(Text("Update"));
    RecordingRulesFinder finder(Text("Cat"), Text("Price"), nullptr);
    finder.SetLogFile(&log);
    finder.fTextRules = {{0, 100}};
    Marker(finder, 10, 4, "Dog");
    Marker(finder, 20, 4, "Cat", ITBTagBoundsAttrData::eSpecifierStart);
    EXPECT_TRUE(finder.GetRuleTextRanges().empty());
    finder.UpdateRules();
    EXPECT_TRUE(finder.fUpdates.empty());

    const std::filesystem::path file = fSandbox / "log.xml";
    ASSERT_TRUE(log.Write(IDFile(file.string()), kFalse, kTrue));
    std::stringstream xml;
    xml << std::ifstream(file).rdbuf();
    EXPECT_NE(xml.str().find("Not for this project"), std::string::npos) << xml.str();
    EXPECT_NE(xml.str().find("Not a field marker"), std::string::npos) << xml.str();
}

TEST_F(TBFindRulesToUpdateTagProcessorTest, WithoutTheRuleServicesNothingIsFound)
{
    TBFindRulesToUpdateTagProcessor finder(Text("Cat"), Text("Price"), nullptr);
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, Text("Price"), Text("k1"),
                                                   Text("Cat"));
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
    finder.ProcessTag(fStory, 5, 4, marker, marker, kTrue);
    EXPECT_TRUE(finder.GetRuleTextRanges().empty());
    EXPECT_EQ(finder.GetRuleFrames().Length(), 0);
}

}  // namespace
