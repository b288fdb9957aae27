// Which formatting rules an update re-applies: each stand-alone rule once, rules placed in
// text from the end of their story, an enclosed rule never beside the rule around it; the
// rule services are a recording double that knows where the test put its rules.

#include "ModelHostTest.h"
#include "RuleSnippet.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBPageItemData.h"
#include "ITBRuleData.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRulePersistData.h"
#include "ITBRuleSetFacade.h"
#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBLogFile.h"
#include "TBRulePersistData.h"
#include "TBTextUtils.h"
#include "TBUpdateSuite.h"
#include "text/MarkerData.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

PMString FindRulesToUpdateTagProcessorText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Rules placed in text are [start, end) ranges of the test's story, the innermost holding a
// range answering; a stand-alone rule is a frame whose story, or whose child, it claims.
class RecordingRulesFinder : public TBFindRulesToUpdateTagProcessor {
public:
    using TBFindRulesToUpdateTagProcessor::TBFindRulesToUpdateTagProcessor;

    // Tests may list these in any order, nested or side by side, since the lookup picks by width
    // and not by position in the list.
    std::vector<std::pair<int32, int32>> fTextRules;
    std::map<UID, UIDRef> fStoryRules;  // story -> rule frame
    std::map<UID, UIDRef> fItemRules;   // page item -> rule frame
    std::vector<std::string> fUpdates;

protected:
    // On entry start and length describe a marker; on success they are overwritten with the range
    // of the rule around it. With rules [50, 150) and [60, 80), a marker at 65 of length 4 ends at
    // 69, fits both, and comes back as 60 and 20. A marker at 100 fits only the outer one and
    // comes back as 50 and 100. Without a match both values stay untouched and the result is null.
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
        // The caller receives a reference of its own, as the Query prefix promises by convention,
        // so one has to be added before the story is returned.
        story->AddRef();
        return story;
    }
    // Page items are never found inside a text rule in this double, so a frame can reach a rule
    // only through FindRuleSpline.
    ITextModel* QueryRuleTextRange(const UIDRef&, int32&, int32&) override { return nullptr; }
    // Answers for a whole story: the fields in it share one entry, which is how two markers can
    // lead to the same rule frame.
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
    // Records the size of the list and its first UID in place of doing the update. Reading
    // frames[0] requires a list that is not empty.
    ErrorCode UpdatePageItemIfNecessary(UIDList& frames, PMString&, TBUpdateDocumentStats*) override
    {
        fUpdates.push_back("frame " + std::to_string(frames.Length()) + ":" + std::to_string(frames[0].Get()));
        return kSuccess;
    }
    // The entries keep the order of the calls, so a test can check the sequence of updates as well
    // as their ranges.
    ErrorCode UpdateRuleSetForTextRange(ITextModel*, int32 start, int32 length, TBUpdateDocumentStats*) override
    {
        fUpdates.push_back("text " + std::to_string(start) + "+" + std::to_string(length));
        return kSuccess;
    }
};

class TBFindRulesToUpdateTagProcessorTest : public ModelHostTest {
protected:
    TBFindRulesToUpdateTagProcessorTest() : ModelHostTest("findrules") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        // The story has 400 characters, enough for the highest rule range used with it, which ends
        // at 310.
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
        // One marker object serves as both start and end. The range comes from the arguments
        // alone, so the story's text needs no real markers.
        InterfacePtr<IPMUnknown> data = MakeMarkerData(type, FindRulesToUpdateTagProcessorText("Price"), FindRulesToUpdateTagProcessorText("k1"), FindRulesToUpdateTagProcessorText(project));
        InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
        processor.ProcessTag(fStory, start, length, marker, marker, kTrue);
    }

    // Writes each range as start+length in stored order. It does not sort, because the order in
    // which rules were first met is part of what the tests check.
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
    RecordingRulesFinder finder(FindRulesToUpdateTagProcessorText("Cat"), FindRulesToUpdateTagProcessorText("Price"), nullptr);
    // Both routes are pointed at the same rule frame: the story for the text markers, and the
    // child image frame for the tagged page item.
    finder.fStoryRules[fStory->GetUIDRef().GetUID()] = fFrame;
    const UIDRef imageFrame = FrameUtils::CreateSpline(fFrame, PMRect(0, 0, 10, 10));
    finder.fItemRules[imageFrame.GetUID()] = fFrame;
    Marker(finder, 5, 4);
    Marker(finder, 20, 4);
    InterfacePtr<ITBPageItemData> tag(imageFrame, IID_ITBPAGEITEMDATA);
    tag->SetProjectName(FindRulesToUpdateTagProcessorText("Cat"));
    tag->SetUniqueIdentifier(FindRulesToUpdateTagProcessorText("k1"));
    tag->SetFieldName(FindRulesToUpdateTagProcessorText("Price"));
    tag->SetType(ITBPageItemData::kFieldFrame);
    finder.ProcessAdornedFrame(imageFrame, tag);
    // The tag is passed a second time as a specifier frame. Together with the two markers that
    // makes four ways to the rule, yet the frame list must hold one entry.
    tag->SetType(ITBPageItemData::kFieldSpecifierFrame);
    finder.ProcessAdornedFrame(imageFrame, tag);
    ASSERT_EQ(finder.GetRuleFrames().Length(), 1);

    finder.UpdateRules();
    // The 1 is the length of the frame list and the number after the colon is the UID of the rule
    // frame.
    EXPECT_EQ(finder.fUpdates, (std::vector<std::string>{"frame 1:" + std::to_string(fFrame.GetUID().Get())}));
}

TEST_F(TBFindRulesToUpdateTagProcessorTest, RulesInTextAreUpdatedFromTheEndOfTheStory)
{
    RecordingRulesFinder finder(FindRulesToUpdateTagProcessorText("Cat"), FindRulesToUpdateTagProcessorText("Price"), nullptr);
    // The marker at 12 runs to 16, inside [10, 30), and the one at 205 runs to 209, inside [200,
    // 240). The third, 14 to 17, resolves to 10+20 again and must not add a second entry.
    finder.fTextRules = {{10, 30}, {200, 240}};
    Marker(finder, 12, 4);
    Marker(finder, 205, 4);
    Marker(finder, 14, 3);  // a second field of the rule at 10
    EXPECT_EQ(Ranges(finder), (std::vector<std::string>{"10+20", "200+40"}));
    finder.UpdateRules();
    // Ranges are stored as plain text positions. Updating 10+20 first could change the length of
    // the text and shift the rule at 200, while working backwards leaves the earlier positions
    // valid.
    EXPECT_EQ(finder.fUpdates, (std::vector<std::string>{"text 200+40", "text 10+20"}));
}

TEST_F(TBFindRulesToUpdateTagProcessorTest, AnEnclosedRuleIsNeverStoredBesideTheRuleAroundIt)
{
    // The inner rule [60, 80) inside the outer one [50, 150); whichever marker comes first,
    // the outer rule alone is updated, once.
    for (bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst ? "inner first" : "outer first");
        RecordingRulesFinder finder(FindRulesToUpdateTagProcessorText("Cat"), FindRulesToUpdateTagProcessorText("Price"), nullptr);
        finder.fTextRules = {{50, 150}, {60, 80}};
        if (innerFirst) Marker(finder, 65, 4);
        Marker(finder, 100, 4);
        if (!innerFirst) Marker(finder, 65, 4);
        EXPECT_EQ(Ranges(finder), (std::vector<std::string>{"50+100"}));
        finder.UpdateRules();
        EXPECT_EQ(finder.fUpdates, (std::vector<std::string>{"text 50+100"}));
    }
}

// A rule met late that holds several stored ones takes their place, in the order the rules
// were first met; rules inside it met afterwards, and rules beside it, are kept apart.
TEST_F(TBFindRulesToUpdateTagProcessorTest, ARuleAroundSeveralStoredOnesTakesTheirPlace)
{
    RecordingRulesFinder finder(FindRulesToUpdateTagProcessorText("Cat"), FindRulesToUpdateTagProcessorText("Price"), nullptr);
    finder.fTextRules = {{300, 310}, {10, 20}, {30, 40}, {0, 100}, {100, 120}};
    // Marker by marker: 302 stores 300+10, 12 stores 10+20 and 32 stores 30+10. Then 50 finds
    // 0+100, which replaces the two it encloses and takes the earlier one's place. 15 resolves to
    // 10+20 and is dropped, as 0+100 already covers it. 105 adds 100+20, which only touches 0+100
    // because the end is exclusive, and 305 repeats the first rule.
    for (const int32 at : {302, 12, 32, 50, 15, 105, 305}) Marker(finder, at, 2);
    EXPECT_EQ(Ranges(finder), (std::vector<std::string>{"300+10", "0+100", "100+20"}));
    finder.UpdateRules();
    // The update order follows the start positions downwards and not the stored order, where 0+100
    // comes before 100+20.
    EXPECT_EQ(finder.fUpdates, (std::vector<std::string>{"text 300+10", "text 100+20", "text 0+100"}));
}

TEST_F(TBFindRulesToUpdateTagProcessorTest, MarkersOutsideTheRestrictionAddNothingAndAreLogged)
{
    TBLogFile log(FindRulesToUpdateTagProcessorText("Update"));
    RecordingRulesFinder finder(FindRulesToUpdateTagProcessorText("Cat"), FindRulesToUpdateTagProcessorText("Price"), nullptr);
    finder.SetLogFile(&log);
    // This rule covers both markers below, so an empty result can come only from the restriction
    // and not from a failed rule lookup.
    finder.fTextRules = {{0, 100}};
    // The first marker has the right type but the wrong data source; the second has the right data
    // source but is a specifier. Each is refused for a different reason, and the log must name
    // both.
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

TEST_F(TBFindRulesToUpdateTagProcessorTest, AMarkerOutsideEveryRuleAddsNothing)
{
    // Uses the class itself and not the recording double, so the real rule lookup runs against a
    // story without any rule and must come back with nothing.
    TBFindRulesToUpdateTagProcessor finder(FindRulesToUpdateTagProcessorText("Cat"), FindRulesToUpdateTagProcessorText("Price"), nullptr);
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, FindRulesToUpdateTagProcessorText("Price"), FindRulesToUpdateTagProcessorText("k1"),
                                                   FindRulesToUpdateTagProcessorText("Cat"));
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);
    finder.ProcessTag(fStory, 5, 4, marker, marker, kTrue);
    EXPECT_TRUE(finder.GetRuleTextRanges().empty());
    EXPECT_EQ(finder.GetRuleFrames().Length(), 0);
}

}  // namespace

namespace {

// The rule services themselves: rule boxes are frames whose rule data names a rule, rules
// placed in text are records between record markers of a story with a rule set.
class TBRulesPassTest : public ModelHostTest {
protected:
    TBRulesPassTest() : ModelHostTest("rulespass") {}

    // One text frame per pattern: "[" and "]" are the start and end markers of a field of
    // data source "Cat", "(" and ")" record markers, any other character plain text.
    void Build(std::initializer_list<std::string> patterns)
    {
        DocumentBuilder builder;
        builder.Pages(static_cast<int32>(patterns.size()));
        int32 page = 0;
        for (const std::string& pattern : patterns) {
            std::string text;
            // The three bytes are the UTF-8 form of a single character. Each marker therefore
            // takes up one text position, and an index into the pattern is also a position in the
            // story.
            for (const char c : pattern)
                text += std::string("([])").find(c) != std::string::npos ? "\xEF\xBB\xBF" : std::string(1, c);
            // Each pattern gets a page and a frame of its own, so fStories[i] and fFrames[i]
            // belong to pattern i.
            builder.TextFrame(page++, PMRect(36, 36, 500, 700), text.c_str());
            for (size_t at = 0; at < pattern.size(); ++at) {
                InterfacePtr<IPMUnknown> data;
                if (pattern[at] == '[' || pattern[at] == ']') {
                    data = MakeMarkerData(pattern[at] == '[' ? ITBTagBoundsAttrData::eFieldStart
                                                             : ITBTagBoundsAttrData::eFieldEnd,
                                          FindRulesToUpdateTagProcessorText("Price"), FindRulesToUpdateTagProcessorText("k1"), FindRulesToUpdateTagProcessorText("Cat"));
                } else if (pattern[at] == '(' || pattern[at] == ')') {
                    InterfacePtr<ITBRecordMarkerAttrData> marker(static_cast<ITBRecordMarkerAttrData*>(
                        CreateObject(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA)));
                    marker->SetType(pattern[at] == '(' ? ITBRecordMarkerAttrData::eStartMarker
                                                       : ITBRecordMarkerAttrData::eEndMarker);
                    // Record markers are brought to the same base interface as field markers, so
                    // one call below can attach either kind.
                    data = InterfacePtr<IPMUnknown>(marker, IID_ITBRECORDMARKERATTRDATA);
                }
                // Plain characters leave data null and get no attribute run. A marker's run covers
                // exactly its own character.
                if (data) builder.Run(static_cast<int32>(at), 1, {data});
            }
        }
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        for (int32 i = 0; i < page; ++i) {
            fStories.push_back(builder.GetStory(i));
            fFrames.push_back(builder.GetFrame(i));
        }
    }

    // Writes the rule's name straight into the frame's rule data and applies no rule, so the frame
    // counts as a rule box while its text stays as Build made it. The frame index follows the
    // order of the patterns.
    void MakeRuleBox(int32 frame, const char* rule, bool locked)
    {
        InterfacePtr<ITBRulePersistData> data(fFrames[static_cast<size_t>(frame)], IID_ITBRULEPERSISTDATA);
        ASSERT_TRUE(data);
        data->SetRuleName(WideString(rule));
        if (locked) data->Lock();
    }

    // Runs a complete update of data source "Cat" with pagination rules off, so only the rules
    // argument differs between calls. Every call has its own suite, and the message returned is
    // taken from that suite's statistics.
    PMString UpdateMessage(eApplyFormattingRulesPrefs rules)
    {
        TBUpdateSuite suite(fDocument);
        suite.Update(K2Vector<PMString>{FindRulesToUpdateTagProcessorText("Cat")}, kDontApplyPaginationRules, rules, kTrue);
        return suite.GetStatistics().GetDocumentMessage();
    }

    std::string LogText(TBLogFile& log)
    {
        const std::filesystem::path file = fSandbox / "log.xml";
        // A non-fatal check is used because the ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(log.Write(IDFile(file.string()), kFalse, kTrue));
        std::stringstream xml;
        xml << std::ifstream(file).rdbuf();
        return xml.str();
    }

    UIDRef fDocument;
    std::vector<UIDRef> fStories;
    std::vector<UIDRef> fFrames;
};

}  // namespace

TEST_F(TBRulesPassTest, AStandAloneRuleIsAskedOnceForAllItsFieldsAndFailsVisibly)
{
    // Two fields in each of two rule boxes; the locked one is counted once, the other's rule
    // (edited since) cannot be placed again: it is named and keeps its text.
    Build({"ab[1] [2]", "cd[3] [4]"});
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    // Each rule is created first and edited afterwards: a free rule object takes a copy of the
    // stored data, gets a snippet that cannot be placed, and is handed back through the update
    // command. The stored rule is thus changed by command and not directly.
    for (const char* name : {"Shelf label", "Price rule"}) {
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        SetRuleSnippet(data.get(), "not a snippet");
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }
    // The names must equal those created above, as the name is what ties a box to its rule.
    MakeRuleBox(0, "Shelf label", true);
    MakeRuleBox(1, "Price rule", false);

    const std::string message = UpdateMessage(kApplyFormattingRules).GetUTF8String();
    // The count is 1 although the locked box holds two fields, which shows that the box is asked
    // once and not once per field.
    EXPECT_NE(message.find("1 formatting rule is locked and was not updated."), std::string::npos) << message;
    EXPECT_NE(message.find("These formatting rules could not be updated: Price rule"),
              std::string::npos)
        << message;
    InterfacePtr<ITextModel> story(fStories[1], IID_ITEXTMODEL);
    // These two characters stand before the first marker. Finding them unchanged shows that the
    // failed rule did not empty or replace the box.
    EXPECT_EQ(PMString(story->GetText(0, 2)).GetUTF8String(), "cd");

    // A second pass over the same document with rules turned off must not mention them at all,
    // neither the locked one nor the failed one.
    const std::string without = UpdateMessage(kDontApplyFormattingRules).GetUTF8String();
    EXPECT_EQ(without.find("formatting rule"), std::string::npos) << without;
}

TEST_F(TBRulesPassTest, RulesPlacedInTextAreUpdatedFromTheEndOfTheirStory)
{
    std::string pattern(260, 'x');
    auto put = [&](size_t at, char c) { pattern[at] = c; };
    // A rule's range includes both record markers: from 10 through 29 gives 10+20, and from 200
    // through 239 gives 200+40. The field markers lie strictly inside.
    put(10, '('), put(12, '['), put(15, ']'), put(29, ')');
    put(200, '('), put(205, '['), put(208, ']'), put(239, ')');
    put(100, '['), put(103, ']');  // a field in no rule
    Build({pattern});
    // The story needs a rule set of its own before the record markers count as rules, so this
    // comes before the stories are walked.
    InterfacePtr<ITBRuleSetFacade> ruleSet(fStories[0], IID_ITBRULESETFACADE);
    ASSERT_EQ(ruleSet->ProcessSetAppliedRuleSetCmd(WideString("Shelf")), kSuccess);

    TBUpdateDocumentStats stats;
    TBLogFile log(FindRulesToUpdateTagProcessorText("Update"));
    TBFindRulesToUpdateTagProcessor finder(K2Vector<PMString>{FindRulesToUpdateTagProcessorText("Cat")}, &stats);
    finder.SetLogFile(&log);
    // Here the finder is fed by the real walk over the document's stories and not by hand-made
    // calls. The field at 100 is visited too but has no record markers around it, so it adds no
    // range.
    TBTextUtils::ProcessAllDocumentStories(fDocument, &finder);
    std::vector<std::string> ranges;
    for (const auto& range : finder.GetRuleTextRanges())
        ranges.push_back(std::to_string(range.Start()) + "+" + std::to_string(range.Length()));
    // Sorted as text, so this check does not depend on the order of the walk. The order that
    // matters is the one UpdateRules uses, which is read from the log below.
    std::sort(ranges.begin(), ranges.end());
    EXPECT_EQ(ranges, (std::vector<std::string>{"10+20", "200+40"}));

    finder.UpdateRules();
    // No document holds rule sets in this build: each range is tried, from the end, and
    // the rule set is reported missing.
    const std::string xml = LogText(log);
    const size_t last = xml.find("from 200 to 240");
    const size_t first = xml.find("from 10 to 30");
    ASSERT_NE(last, std::string::npos) << xml;
    ASSERT_NE(first, std::string::npos) << xml;
    // The log is written in the order of the attempts, so the smaller offset in the file belongs
    // to the earlier one: the range at 200 has to appear before the range at 10.
    EXPECT_LT(last, first);
    const std::string message = stats.GetDocumentMessage().GetUTF8String();
    EXPECT_NE(message.find("These rule sets do not exist: Shelf"), std::string::npos) << message;
}

TEST_F(TBRulesPassTest, RuleDataStreamsItsUpdateKeyOnlyWhenItHasOne)
{
    Build({"x"});
    InterfacePtr<ITBRulePersistData> data(fFrames[0], IID_ITBRULEPERSISTDATA);
    auto* rule = dynamic_cast<TBRulePersistData*>(data.get());
    ASSERT_TRUE(rule);
    rule->SetRuleName(WideString("Shelf"));
    rule->SetRevisionNo(42);
    rule->Lock();
    // Every call writes into a new stream, so the results can be compared from byte 0 and none
    // contains an earlier record.
    const auto written = [&] {
        MemoryStream out;
        rule->ReadWrite(&out, kTBRulePersistDataImpl);
        return out.GetBytes();
    };
    const std::vector<uint8> withoutKey = written();
    ASSERT_FALSE(withoutKey.empty());
    // Byte 0 holds the version and byte 1 the lock state. The version depends on the content: 1
    // without an update key and 2 once "k7" is set, so a record without a key keeps the shorter
    // form.
    EXPECT_EQ(withoutKey[0], 1) << "version";
    EXPECT_EQ(withoutKey[1], ITBRulePersistData::kRulePersistDataLocked);
    rule->SetUpdateKey(WideString("k7"));
    const std::vector<uint8> withKey = written();
    EXPECT_EQ(withKey[0], 2);

    // Read back into a cleared record: all four parts return.
    rule->Clear();
    // The lock and the key are reset by hand besides the Clear call. Otherwise a value left over
    // from before could pass for one read from the stream.
    rule->Unlock();
    rule->SetUpdateKey(WideString());
    MemoryStream in(withKey);
    // The same method reads and writes, with the stream deciding the direction, so the order of
    // the parts has to agree both ways.
    rule->ReadWrite(&in, kTBRulePersistDataImpl);
    EXPECT_EQ(PMString(rule->GetRuleName()).GetUTF8String(), "Shelf");
    EXPECT_EQ(rule->GetRevisionNo(), 42u);
    EXPECT_TRUE(rule->IsLocked());
    EXPECT_EQ(PMString(rule->GetUpdateKey()).GetUTF8String(), "k7");

    // The call returns the previous setting, which is put back at the end. While it is off,
    // ReadWrite adds no bytes at all, not even the version.
    const bool16 allowed = rule->SetAllowReadWrite(kFalse);
    EXPECT_TRUE(written().empty()) << "a stored rule's items carry no placement data";
    rule->SetAllowReadWrite(allowed);
}
