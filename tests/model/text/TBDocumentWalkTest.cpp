// The document walks: rule-set stories handed over before any field, story threads of owned
// items, frames offered to formatting rules, text on paths and form fields, and progress.

#include "FieldStoryBuilder.h"
#include "ModelHostTest.h"

#include "ITBRuleSetFacade.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/INewPageItemCmdData.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/FootnoteUtils.h"
#include "text/IDeletedTextData.h"
#include "text/ITextModel.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the walks over documents, stories, frames and ranges with a recorder as their processor,
// and compares the order in which its callbacks arrive. The fixture builds the stories and gives
// each story and frame a short label by its UID, S0 and F0 onwards; the recorder looks the labels
// up in the same map to write its events as plain strings. What the recorder claims to handle is
// set on it before the walk: fRuleSets for rule sets, fRuleFrames for frames a formatting rule
// takes. A second fixture adds owned items to the first story, for walks that go into footnotes,
// anchored frames, paths and form fields.
class WalkRecorder : public TBTagProcessor {
public:
    explicit WalkRecorder(const std::map<UID, std::string>& names) : fNames(names) {}

    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                      bool16) override
    {
        fEvents.push_back("tag " + startMarker->GetFieldName().GetUTF8String());
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    // Adorned and plain frames leave the same event, so the tests do not tell the two apart.
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData*) override { return ProcessUnadornedFrame(frame); }
    // Off unless a test turns it on: with kFalse the document walk hands over no rule set, even
    // where stories have one.
    bool16 RequiresRuleSetProcessing() override { return fRuleSets; }
    bool16 ProcessRuleSetStory(ITextModel* story, RangeData* range) override
    {
        std::string event = "rules " + Name(story->GetUIDRef().GetUID());
        // A range comes only when part of a story is handed over. A whole story gives "rules S2",
        // a part gives "rules S2 0-3".
        if (range) event += " " + std::to_string(range->Start()) + "-" + std::to_string(range->End());
        fEvents.push_back(event);
        return kTrue;
    }
    bool16 ProcessFormattingRule(const UIDRef& frame) override
    {
        // Taking a frame leaves no event of its own. It shows by what is absent afterwards: no
        // frame event and no walk of the frame's story.
        return fRuleFrames.count(frame.GetUID()) ? kTrue : kFalse;
    }
    bool16 ProcessUnadornedFrame(const UIDRef& frame) override
    {
        fEvents.push_back("frame " + Name(frame.GetUID()));
        return kTrue;
    }
    bool16 ProcessFormField(const UIDRef& frame, IFormField*) override
    {
        fEvents.push_back("form " + Name(frame.GetUID()));
        return kTrue;
    }
    void PreProcessStory(const UIDRef& story) override { fEvents.push_back("story " + Name(story.GetUID())); }
    void ProgressCallback(int32 done, int32 total) override
    {
        fProgress.push_back(std::to_string(done) + "/" + std::to_string(total));
    }

    // Picks the field names out of all events, in the order of the visits: "tag inner" gives
    // "inner", without the four characters of the prefix.
    std::vector<std::string> Tags() const
    {
        std::vector<std::string> tags;
        for (const std::string& event : fEvents)
            if (event.rfind("tag ", 0) == 0) tags.push_back(event.substr(4));
        return tags;
    }

    std::vector<std::string> fEvents;
    std::vector<std::string> fProgress;
    bool16 fRuleSets = kFalse;
    std::set<UID> fRuleFrames;

private:
    std::string Name(UID uid) const
    {
        const auto found = fNames.find(uid);
        // An item the fixture never named comes out as "?", so an unexpected visit shows up in the
        // comparison of events.
        return found != fNames.end() ? found->second : "?";
    }
    // A reference to the fixture's map, not a copy: the map has to outlive the recorder, and
    // labels added after the recorder was made are found too.
    const std::map<UID, std::string>& fNames;
};

class TBDocumentWalkTest : public ModelHostTest {
protected:
    // Expects a frame for every story, at the same index in the builder; `stories` is how many of
    // them to label. A failed assertion in here leaves only this method, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Build(DocumentBuilder& builder, int32 stories)
    {
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fDB = fDocument.GetDataBase();
        for (int32 i = 0; i < stories; ++i) {
            fNames[builder.GetStory(i).GetUID()] = "S" + std::to_string(i);
            fNames[builder.GetFrame(i).GetUID()] = "F" + std::to_string(i);
            // Stories and frames stay in step: fFrames[i] is the frame of fStories[i], and both
            // carry the number i in their labels.
            fStories.push_back(builder.GetStory(i));
            fFrames.push_back(builder.GetFrame(i));
        }
    }

    void ApplyRuleSet(int32 story, const char* name)
    {
        // The facade is asked of the story itself, so a rule set belongs to one story and not to
        // the document.
        InterfacePtr<ITBRuleSetFacade> rules(fStories[static_cast<size_t>(story)], IID_ITBRULESETFACADE);
        ASSERT_TRUE(rules);
        ASSERT_EQ(rules->ProcessSetAppliedRuleSetCmd(WideString(name)), kSuccess);
    }

    // A page item beside the first frame, named for the recorder: a graphic frame, or an
    // item of `boss`.
    UIDRef NewItem(const char* name, ClassID boss = kInvalidClass)
    {
        InterfacePtr<IHierarchy> frame(fFrames[0], IID_IHIERARCHY);
        UIDRef item;
        if (boss == kInvalidClass) {
            InterfacePtr<ICommand> make(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
            InterfacePtr<INewPageItemCmdData> data(make, IID_INEWPAGEITEMCMDDATA);
            // The parent is that of the first frame, which puts the new item beside it. Build must
            // therefore have run with at least one story.
            data->Set(UIDRef(fDB, frame->GetParentUID()), PMRect(36, 400, 100, 460));
            EXPECT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
            item = make->GetItemList()->GetRef(0);
        } else {
            // Here the database is changed directly, without a command that would do it, so the
            // changes are bracketed in a sequence. NewUID only makes the object; AddChild gives it
            // its place in the hierarchy.
            ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
            item = UIDRef(fDB, fDB->NewUID(boss));
            InterfacePtr<IHierarchy>(fDB, frame->GetParentUID(), IID_IHIERARCHY)->AddChild(item.GetUID());
            CmdUtils::EndCommandSequence(sequence);
        }
        // Without this label the recorder would write "?" for the item.
        fNames[item.GetUID()] = name;
        return item;
    }

    UIDRef fDocument;
    IDataBase* fDB = nullptr;
    std::vector<UIDRef> fStories;
    std::vector<UIDRef> fFrames;
    std::map<UID, std::string> fNames;
};

TEST_F(TBDocumentWalkTest, RuleSetStoriesGoOverOnceByTheirOutermostStoryBeforeAnyField)
{
    DocumentBuilder builder;
    AddStory(builder, u"[a] x\uFFFC", {"a"}, 36);
    AddStory(builder, u"[inner]", {"inner"}, 150);
    AddStory(builder, u"[b]", {"b"}, 260);
    AddStory(builder, u"[c]", {"c"}, 370);
    ASSERT_NO_FATAL_FAILURE(Build(builder, 4));
    // In "[a] x" the field takes indexes 0 to 2, the space 3 and the x 4, so the placeholder for
    // the anchor is at 5. From here on S1 lies inside S0.
    ASSERT_NO_FATAL_FAILURE(Anchor(fStories[0], fFrames[1], 5));
    ApplyRuleSet(0, "Outer");
    ApplyRuleSet(1, "Inner");
    ApplyRuleSet(2, "Shelf");

    WalkRecorder recorder(fNames);
    recorder.fRuleSets = kTrue;
    TBTextUtils::ProcessAllDocumentStories(fDocument, &recorder);
    // Guards the next check, which reads three events from the start of the list and would run
    // past the end of a shorter one.
    ASSERT_GE(recorder.fEvents.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(recorder.fEvents.begin(), recorder.fEvents.begin() + 3),
              (std::vector<std::string>{"rules S0", "rules S2", "story S0"}))
        << "the anchored story counts by the story holding it";
    // S0 and the S1 anchored in it both have a rule set, yet the pair is handed over once, as S0.
    EXPECT_EQ(std::count(recorder.fEvents.begin(), recorder.fEvents.end(), "rules S0"), 1);
    EXPECT_EQ(recorder.Tags(), (std::vector<std::string>{"a", "inner", "b", "c"}));

    InterfacePtr<ITextModel> inner(fStories[1], IID_ITEXTMODEL);
    // Climbs from S1 to the story that holds it. S3 has no rule set and no story around it, and
    // for it the query gives null.
    InterfacePtr<ITextModel> outermost(TBTextUtils::QueryTopmostRuleSetStory(inner));
    ASSERT_TRUE(outermost);
    EXPECT_EQ(outermost->GetUIDRef(), fStories[0]);
    InterfacePtr<ITextModel> plain(fStories[3], IID_ITEXTMODEL);
    EXPECT_FALSE(InterfacePtr<ITextModel>(TBTextUtils::QueryTopmostRuleSetStory(plain)));

    // The rule sets are still applied to the stories; only the recorder's answer to
    // RequiresRuleSetProcessing differs from the first walk.
    WalkRecorder noRules(fNames);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &noRules);
    EXPECT_EQ(noRules.fEvents.front(), "story S0");
    EXPECT_EQ(std::count_if(noRules.fEvents.begin(), noRules.fEvents.end(),
                            [](const std::string& e) { return e.rfind("rules", 0) == 0; }),
              0);

    // The walk without rules and tables never hands a rule set over; a frame of it does,
    // through its story, and a range with eRuleSets hands over its own part.
    WalkRecorder without(fNames);
    without.fRuleSets = kTrue;
    TBTextUtils::ProcessAllDocumentStories_NoRulesAndTables(fDocument, &without);
    EXPECT_EQ(without.fEvents.front(), "story S0");
    // Leaving out the rules costs no field: the visits are the same and in the same order.
    EXPECT_EQ(without.Tags(), recorder.Tags());
    WalkRecorder frame(fNames);
    frame.fRuleSets = kTrue;
    TBTextUtils::ProcessFrame_NoRulesAndTables(fFrames[2], &frame);
    EXPECT_EQ(frame.fEvents, (std::vector<std::string>{"rules S2", "story S2", "tag b"}));
    // A null processor has to be borne; the call needs only to return.
    TBTextUtils::ProcessFrame_NoRulesAndTables(fFrames[2], nullptr);
    WalkRecorder range(fNames);
    range.fRuleSets = kTrue;
    InterfacePtr<ITextModel> shelf(fStories[2], IID_ITEXTMODEL);
    TBTextUtils::ProcessTextModelRange(shelf, 0, 2, &range, TBTextUtils::eRuleSets);
    // The story is a marker, "b" and a marker, so 0-3 takes in the whole field with its closing
    // marker at index 2. A walk of a range gives no story event.
    EXPECT_EQ(range.fEvents, (std::vector<std::string>{"rules S2 0-3", "tag b"}));
}

TEST_F(TBDocumentWalkTest, ProgressCountsOneUnitPerHundredCharactersAndOnePerStory)
{
    DocumentBuilder builder;
    // Only whole hundreds count: 49, 149 and 249 characters give 0, 1 and 2, and one more for each
    // story makes 1, 2 and 3. The total is 6, and the sums after each story are 1, 3 and 6, with
    // one call at 0 before the first.
    for (int32 length : {49, 149, 249}) builder.TextFrame(0, PMRect(36, 36, 500, 700), std::string(length, 'x').c_str());
    ASSERT_NO_FATAL_FAILURE(Build(builder, 3));
    WalkRecorder recorder(fNames);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &recorder);
    EXPECT_EQ(recorder.fProgress, (std::vector<std::string>{"0/6", "1/6", "3/6", "6/6"}));
}

// S0 holds a footnote with a field, then anchors of a frame (F1, whose story S1 has a field),
// of a path whose text on the path is S2, and of a form field.
class TBOwnedItemWalkTest : public TBDocumentWalkTest {
protected:
    void SetUp() override
    {
        TBDocumentWalkTest::SetUp();
        DocumentBuilder builder;
        // The field is at 0 to 2, the footnote's character at 4 and the three placeholders at 6, 7
        // and 8. The calls below use these indexes, so a change to this string has to be carried
        // over to them.
        AddStory(builder, u"[a] \u0004 \uFFFC\uFFFC\uFFFC", {"a"}, 36);
        AddStory(builder, u"[inner]", {"inner"}, 150);
        AddStory(builder, u"[path]", {"path"}, 260);
        ASSERT_NO_FATAL_FAILURE(Build(builder, 3));

        InterfacePtr<ICommand> footnote(FootnoteUtils::CreateFootnoteCmd(fStories[0], 4));
        ASSERT_EQ(CmdUtils::ProcessCommand(footnote), kSuccess);
        // Kept for the test that marks the footnote as holding deleted text.
        fFootnote = footnote->GetItemList()->GetRef(0);
        InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
        int32 threadStart = -1;
        // The footnote's text is a thread of the same story with its own stretch of indexes. The
        // call gives its length and, through the last argument, its start, which is where the
        // field "note" goes.
        ASSERT_GT(story->GetOwnedThreadSpan(fFootnote.GetUID(), 0, &threadStart), 0);
        ASSERT_TRUE(Utils<ITBTextMarkers>()->InsertStartAndEndFieldMarker(story, threadStart, PMString("DS"),
                                                                           PMString("K1"), PMString("note"), PMString()));

        const UIDRef path = NewItem("P");
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        const UID onPath = fDB->NewUID(kTOPFrameItemBoss);
        // The frame on the path points at S2 and is a child of the path, so a walk that meets the
        // path gets to the text of S2 through it.
        InterfacePtr<IMultiColumnTextFrame>(fDB, onPath, IID_IMULTICOLUMNTEXTFRAME)->SetTextModelUID(fStories[2].GetUID());
        InterfacePtr<IHierarchy>(path, IID_IHIERARCHY)->AddChild(onPath);
        CmdUtils::EndCommandSequence(sequence);
        const UIDRef form = NewItem("M", kMultiStateObjectItemBoss);
        ASSERT_NO_FATAL_FAILURE(Anchor(fStories[0], fFrames[1], 6));
        ASSERT_NO_FATAL_FAILURE(Anchor(fStories[0], path, 7));
        // The anchors stand in the order F1, P, M, and the walk is expected to visit them in that
        // order.
        ASSERT_NO_FATAL_FAILURE(Anchor(fStories[0], form, 8));
    }

    UIDRef fFootnote;
};

// Owned items come before the story's own fields: "a" stands first in the text, at index 0, but
// its event is the last.
TEST_F(TBOwnedItemWalkTest, ThreadsFramesPathsAndFormFieldsInTheirOrder)
{
    WalkRecorder recorder(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &recorder, TBTextUtils::eFrames | TBTextUtils::eFrameText);
    EXPECT_EQ(recorder.fEvents, (std::vector<std::string>{"story S0", "tag note", "frame F1", "story S1", "tag inner",
                                                          "story S2", "tag path", "frame P", "frame M", "form M",
                                                          "tag a"}))
        << "a path's text comes before its frame callback; a form field's after it";

    // A frame a formatting rule takes gets nothing more; its story is not walked through it.
    WalkRecorder rules(fNames);
    // Listing the frame is not enough: the walk offers frames to a formatting rule because
    // eFormattingRules is among its flags.
    rules.fRuleFrames = {fFrames[1].GetUID()};
    TBTextUtils::ProcessTextModel(fStories[0], &rules,
                                  TBTextUtils::eFrames | TBTextUtils::eFrameText | TBTextUtils::eFormattingRules);
    EXPECT_EQ(std::count(rules.fEvents.begin(), rules.fEvents.end(), "frame F1"), 0);
    EXPECT_EQ(std::count(rules.fEvents.begin(), rules.fEvents.end(), "story S1"), 0);
    // The recorder turned M down, so M goes through the usual callbacks though rules are on.
    EXPECT_EQ(std::count(rules.fEvents.begin(), rules.fEvents.end(), "frame M"), 1);
}

TEST_F(TBOwnedItemWalkTest, AThreadHoldingDeletedTextIsSkipped)
{
    WalkRecorder before(fNames);
    // eTables asks for neither frames nor their text, so "inner" and "path" stay out while the
    // footnote's thread is still walked.
    TBTextUtils::ProcessTextModel(fStories[0], &before, TBTextUtils::eTables);
    EXPECT_EQ(before.Tags(), (std::vector<std::string>{"note", "a"})) << "any flag walks the threads of owned items";

    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // The flag is set on the footnote item and not on its text: the field in the thread is
    // unchanged, and the walk passes over the thread as a whole.
    InterfacePtr<IDeletedTextData>(fFootnote, IID_IDELETEDTEXTDATA)->SetHoldsDeletedText(kTrue);
    CmdUtils::EndCommandSequence(sequence);
    WalkRecorder after(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &after, TBTextUtils::eTables);
    EXPECT_EQ(after.Tags(), (std::vector<std::string>{"a"}));

    // Gives the same result as the walk before it for another reason: with eNone the owned items
    // are not entered, whatever their state.
    WalkRecorder fieldsOnly(fNames);
    TBTextUtils::ProcessTextModel(fStories[0], &fieldsOnly, TBTextUtils::eNone);
    EXPECT_EQ(fieldsOnly.Tags(), (std::vector<std::string>{"a"}));
}

}  // namespace
