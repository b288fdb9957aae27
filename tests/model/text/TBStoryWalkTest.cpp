// The story walk: owned items before fields, fields from the end of the range, nested fields
// not on their own, and processors that rewrite the field they are handed.

#include "FieldStoryBuilder.h"
#include "ModelHostTest.h"

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "TBStoryMarkerMap.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IHierarchy.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/ObjectModel.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <map>
#include <string>
#include <vector>

namespace {

class Recorder : public TBTagProcessor {
public:
    explicit Recorder(std::map<UID, std::string> names) : fNames(std::move(names)) {}

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData*, bool16) override
    {
        const std::string name = startMarker->GetFieldName().GetUTF8String();
        fEvents.push_back("tag " + name + " " + std::to_string(start) + "+" + std::to_string(length));
        if (fRewrite)
            TBTextUtils::FieldSensitiveMerge(story, start + 1, length - 2, nullptr, PMString(("new " + name).c_str()),
                                             kFalse);
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData*) override
    {
        fEvents.push_back("adorned frame " + Name(frame.GetUID()));
        return kTrue;
    }
    bool16 ProcessUnadornedFrame(const UIDRef& frame) override
    {
        fEvents.push_back("frame " + Name(frame.GetUID()));
        return kTrue;
    }
    void PreProcessStory(const UIDRef& story) override { fEvents.push_back("story " + Name(story.GetUID())); }
    void PreProcessStoryRange(const UIDRef&, int32 start, int32 length) override
    {
        fEvents.push_back("range " + std::to_string(start) + "+" + std::to_string(length));
    }

    std::vector<std::string> fEvents;
    bool fRewrite = false;

private:
    std::string Name(UID uid) const
    {
        const auto found = fNames.find(uid);
        return found != fNames.end() ? found->second : "?";
    }
    std::map<UID, std::string> fNames;
};

class TBStoryWalkTest : public ModelHostTest {
protected:
    void Build(DocumentBuilder& builder, int32 stories)
    {
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        for (int32 i = 0; i < stories; ++i) {
            fNames[builder.GetStory(i).GetUID()] = "S" + std::to_string(i);
            fNames[builder.GetFrame(i).GetUID()] = "F" + std::to_string(i);
            fStories.push_back(builder.GetStory(i));
            fFrames.push_back(builder.GetFrame(i));
        }
    }

    UIDRef fDocument;
    std::vector<UIDRef> fStories;
    std::vector<UIDRef> fFrames;
    std::map<UID, std::string> fNames;
};

TEST_F(TBStoryWalkTest, OwnedItemsComeFirstThenFieldsFromTheEndWithoutTheNestedOnes)
{
    DocumentBuilder builder;
    AddStory(builder, u"x[f1 [f2] ] y\uFFFC", {"f1", "f2"}, 36);
    AddStory(builder, u"[inner]", {"inner"}, 200);
    ASSERT_NO_FATAL_FAILURE(Build(builder, 2));
    ASSERT_NO_FATAL_FAILURE(Anchor(fStories[0], fFrames[1], 13));

    Recorder recorder(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &recorder, TBTextUtils::eAllButTablesInsideFields);
    const std::vector<std::string> expected{"story S0", "range 0+14",  "frame F1", "story S1",
                                            "range 0+7", "tag inner 0+7", "tag f1 1+10"};
    EXPECT_EQ(recorder.fEvents, expected);

    Recorder fieldsOnly(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &fieldsOnly, TBTextUtils::eNone);
    EXPECT_EQ(fieldsOnly.fEvents, (std::vector<std::string>{"story S0", "range 0+14", "tag f1 1+10"}));
}

TEST_F(TBStoryWalkTest, AProcessorRewritingItsFieldDoesNotDisturbTheVisitsStillToCome)
{
    DocumentBuilder builder;
    AddStory(builder, u"a[f1] b[f2] c[f3]", {"f1", "f2", "f3"}, 36);
    ASSERT_NO_FATAL_FAILURE(Build(builder, 1));

    Recorder recorder(fNames);
    recorder.fRewrite = true;
    TBTextUtils::ProcessTextModel(fStories[0], &recorder, TBTextUtils::eNone);
    EXPECT_EQ(recorder.fEvents,
              (std::vector<std::string>{"story S0", "range 0+17", "tag f3 13+4", "tag f2 7+4", "tag f1 1+4"}));
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
    EXPECT_EQ(DocumentDumper::EscapeText(story->GetText(0, story->TotalLength())),
              "a<FEFF>new f1<FEFF> b<FEFF>new f2<FEFF> c<FEFF>new f3<FEFF><000D>");
}

TEST_F(TBStoryWalkTest, CleanUpRemovesOrphansFlattensNestedFieldsAndKeepsKernedCharacters)
{
    DocumentBuilder builder;
    AddStory(builder, u"a<b [out [in] x] c>d *e", {"out", "in"}, 36);
    AddStory(builder, u"k<K", {}, 200);
    builder.Run(2, 1, {TestAttributes::PairKern(PMReal(-50))});
    AddStory(builder, u"n<N", {}, 300);
    builder.Run(2, 1, {TestAttributes::PairKern(PMReal(kNoPairKern))});
    ASSERT_NO_FATAL_FAILURE(Build(builder, 3));

    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
    ASSERT_TRUE(TBTextUtils::CleanUpTags(fStories[0]));
    EXPECT_EQ(DocumentDumper::EscapeText(story->GetText(0, story->TotalLength())),
              "ab <FEFF>out in x<FEFF> cd ze<000D>");
    Recorder recorder(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &recorder, TBTextUtils::eNone);
    EXPECT_EQ(recorder.fEvents, (std::vector<std::string>{"story S0", "range 0+19", "tag out 3+10"}));
    EXPECT_FALSE(InterfacePtr<ITBTagBoundsAttrData>(TBTextUtils::QueryBoundsData(story, 17))) << "the stray attribute is gone, the z stays";

    // Before a kerned character the marker stays as plain text; "no kerning" kerns nothing.
    InterfacePtr<ITextModel> kerned(fStories[1], IID_ITEXTMODEL);
    const int32 length = kerned->TotalLength();
    ASSERT_TRUE(TBTextUtils::CleanUpTags(fStories[1]));
    EXPECT_EQ(kerned->TotalLength(), length);
    EXPECT_FALSE(InterfacePtr<ITBTagBoundsAttrData>(TBTextUtils::QueryBoundsData(kerned, 1)))
        << DocumentDumper::DumpStory(fStories[1]);
    InterfacePtr<ITextModel> plain(fStories[2], IID_ITEXTMODEL);
    ASSERT_TRUE(TBTextUtils::CleanUpTags(fStories[2]));
    EXPECT_EQ(DocumentDumper::EscapeText(plain->GetText(0, plain->TotalLength())), "nN<000D>");
}

// Text typed beside a marker in older documents carries the marker's attribute, so one run
// holds the marker character and the text: "a[xy]bc[d]" with "[xy", "]b" and "c[" as single
// runs. The searches find the marker character wherever it stands in its run, and the clean-up
// takes the attribute off the text.
TEST_F(TBStoryWalkTest, AMarkerIsFoundInsideARunItsAttributeSpreadOver)
{
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 300, 136),
                      WideString(std::u16string(u"a") + kMarker + u"xy" + kMarker + u"bc" + kMarker + u"d" + kMarker));
    builder.Run(1, 3, {Marker(ITBTagBoundsAttrData::eFieldStart, "f1")});
    builder.Run(4, 2, {Marker(ITBTagBoundsAttrData::eFieldEnd, "f1")});
    builder.Run(6, 2, {Marker(ITBTagBoundsAttrData::eFieldStart, "f2")});
    builder.Run(9, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "f2")});
    ASSERT_NO_FATAL_FAILURE(Build(builder, 1));
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);

    Recorder recorder(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &recorder, TBTextUtils::eNone);
    EXPECT_EQ(recorder.fEvents, (std::vector<std::string>{"story S0", "range 0+10", "tag f2 7+3", "tag f1 1+4"}));
    EXPECT_FALSE(TBTextUtils::RangeContainsTags(story, RangeData(6, 7))) << "the typed c is no marker";
    EXPECT_TRUE(TBTextUtils::RangeContainsTags(story, RangeData(6, 8)));
    EXPECT_TRUE(TBTextUtils::IsRangeInsideOfTag(story, 2, 2));

    ASSERT_TRUE(TBTextUtils::CleanUpTags(fStories[0]));
    for (int32 at : {2, 3, 5, 6})
        EXPECT_FALSE(InterfacePtr<ITBTagBoundsAttrData>(TBTextUtils::QueryBoundsData(story, at))) << at;
    Recorder after(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &after, TBTextUtils::eNone);
    EXPECT_EQ(after.fEvents, recorder.fEvents);
}

// Long stretches between markers: plain runs longer than the characters read before their run
// is looked up, a zero-width character that is no marker among them, and a marker whose
// attribute spread over more typed text than that, its character at the far end of the run.
TEST_F(TBStoryWalkTest, MarkersAreFoundAcrossLongRunsAndAtTheFarEndOfALongSpreadRun)
{
    const auto repeat = [](char16_t c, size_t n) { return std::u16string(n, c); };
    const std::u16string text = repeat(u'a', 70) + kMarker + repeat(u'b', 40) + kMarker + repeat(u'c', 10) + kMarker +
                                repeat(u'd', 10) + kMarker + repeat(u'e', 45) + repeat(u'x', 5) + kMarker +
                                repeat(u'f', 35);
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 300, 136), WideString(text));
    builder.Run(70, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "f1")});
    builder.Run(111, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "f1")});
    builder.Run(133, 46, {Marker(ITBTagBoundsAttrData::eFieldStart, "f2")});
    builder.Run(184, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "f2")});
    ASSERT_NO_FATAL_FAILURE(Build(builder, 1));
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);

    Recorder recorder(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &recorder, TBTextUtils::eNone);
    EXPECT_EQ(recorder.fEvents,
              (std::vector<std::string>{"story S0", "range 0+220", "tag f2 133+52", "tag f1 70+42"}));

    struct Search {
        int32 fFrom;
        int32 fLimit;
        TBTextUtils::eWalkDirection fDirection;
        int32 fAt;  // -1: none found
        int32 fRunCount;
    };
    const int32 last = story->TotalLength() - 1;
    for (const Search& search : {Search{0, last, TBTextUtils::eForwards, 70, 1},
                                 Search{112, last, TBTextUtils::eForwards, 133, 46},
                                 Search{134, last, TBTextUtils::eForwards, 184, 1},
                                 Search{134, 180, TBTextUtils::eForwards, -1, 0},
                                 Search{last, 0, TBTextUtils::eBackwards, 184, 1},
                                 Search{183, 0, TBTextUtils::eBackwards, 133, 46},
                                 Search{132, 0, TBTextUtils::eBackwards, 111, 1},
                                 Search{132, 112, TBTextUtils::eBackwards, -1, 0},
                                 Search{69, 0, TBTextUtils::eBackwards, -1, 0}}) {
        int32 at = -1;
        int32 count = 0;
        ITBTagBoundsAttrData* found = nullptr;
        const bool16 hit = TBTextUtils::WalkFindMarker(nullptr, story, search.fFrom, search.fLimit, search.fDirection,
                                                       at, count, found, kTrue);
        InterfacePtr<ITBTagBoundsAttrData> marker(found);
        EXPECT_EQ(hit ? at : -1, search.fAt) << search.fFrom << " to " << search.fLimit;
        if (hit) {
            EXPECT_EQ(count, search.fRunCount) << search.fFrom;
        }
        EXPECT_EQ(bool(marker), bool(hit)) << search.fFrom;
    }
}

// The map of a story's markers gathered once answers as the walk does for every range:
// nested fields, neighbours, a marker's attribute spread over typed text, and a zero-width
// character that is no marker.
TEST_F(TBStoryWalkTest, TheStorysMarkerMapAnswersAsTheWalkForEveryRange)
{
    DocumentBuilder builder;
    AddStory(builder, u"x[f1 [f2] ] y[f3][f4] z", {"f1", "f2", "f3", "f4"}, 36);
    builder.TextFrame(0, PMRect(36, 200, 300, 300),
                      WideString(std::u16string(u"a") + kMarker + u"xy" + kMarker + u"bc" + kMarker + u"d" + kMarker +
                                 u"e" + kMarker + u"f"));
    builder.Run(1, 3, {Marker(ITBTagBoundsAttrData::eFieldStart, "g1")});
    builder.Run(4, 2, {Marker(ITBTagBoundsAttrData::eFieldEnd, "g1")});
    builder.Run(6, 2, {Marker(ITBTagBoundsAttrData::eFieldStart, "g2")});
    builder.Run(9, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "g2")});
    ASSERT_NO_FATAL_FAILURE(Build(builder, 2));
    int32 inside = 0;
    for (const UIDRef& ref : fStories) {
        InterfacePtr<ITextModel> story(ref, IID_ITEXTMODEL);
        ASSERT_TRUE(story);
        const TBStoryMarkerMap map(story);
        const int32 total = story->TotalLength();
        for (int32 start = -1; start <= total; ++start)
            for (int32 length = 0; start + length <= total + 1; ++length) {
                const bool walked = TBTextUtils::IsRangeInsideOfTag(story, start, length);
                EXPECT_EQ(map.IsRangeInsideOfTag(start, length), walked) << start << "+" << length;
                inside += walked ? 1 : 0;
            }
    }
    EXPECT_GT(inside, 4) << "ranges inside fields were asked about";
}

}  // namespace
