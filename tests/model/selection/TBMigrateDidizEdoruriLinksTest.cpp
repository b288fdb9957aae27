// Taking over the other vendor's catalogue links: bracketed text links become field marker
// pairs, record runs record markers with their rule, linked frames tagged frames; the user
// is asked once, "No" changes nothing, and only the active layer is worked on unless all are.

#include "WWCatalogFixture.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBProjectUtils.h"
#include "ITBRuleData.h"
#include "TBError.h"
#include "TBMigrateDidizEdoruriLinks.h"

#include "layout/ILayerList.h"
#include "layout/LayerCommandUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "session/IActiveContext.h"
#include "text/IAttributeStrand.h"

#include <regex>
#include <stdexcept>

namespace {

// Builds small documents that carry foreign links, runs the migration over them and compares
// markers, frame tags or whole document dumps. A test normally builds its text, puts links on
// character ranges or frames, queues the answer to the question and then calls Migrate; the answer
// has to be queued first because the question comes up during that call. Links are applied and
// markers read back by character index, so changing a sample text shifts the expected positions.
// Dumps taken before a run are the reference for undo, refusal and failure.
class TBMigrateDidizEdoruriLinksTest : public TBWWCatalogTest {
protected:
    void TearDown() override
    {
        // The context document belongs to the session, not to the test. It is reset before the
        // base class tears down, so that no reference to this test's document reaches the next
        // test, where it would also decide which layer counts as active.
        GetExecutionContextSession()->GetActiveContext()->SetContextDocument(UIDRef());
        TBWWCatalogTest::TearDown();
    }

    void Migrate(int16 allLayers = 1)
    {
        // Drops alerts recorded while the document was built, so Alerts() afterwards holds just
        // what this run showed. Passing 1 for allLayers works on every layer, 0 on the active one.
        HeadlessUser::Get().ClearRecord();
        TBMigrateDidizEdoruriLinks().MigrateLinks(fDocument, PMString("Products"), allLayers);
    }

    static bool HasForeign(const UIDRef& storyRef, ClassID cls, int32 at)
    {
        // The Query calls hand over a counted reference; each InterfacePtr takes it and releases
        // it on return, including the temporary that is merely compared with null.
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        return InterfacePtr<IPMUnknown>(strand->QueryAttributeByClass(at, 1, cls, IID_IBOSS)) != nullptr;
    }

    // "project type key field" of the marker at `position`, or "none".
    static std::string FieldMarkerAt(const UIDRef& story, int32 position)
    {
        InterfacePtr<ITBTagBoundsAttrData> marker(
            TBTextUtils::QueryBoundsData(InterfacePtr<ITextModel>(story, IID_ITEXTMODEL), position));
        if (!marker) return "none";
        // MarkerAt supplies type, key and field. In the expected strings type 2 is the start
        // marker and 3 the end marker, as in "Products 2 TB-100 Name" at 0 and "Products 3 TB-100
        // Name" at 5.
        return marker->GetProjectName().GetUTF8String() + " " + MarkerAt(story, position);
    }

    // "project key field" of the frame's tag, or "untagged".
    static std::string FrameTag(const UIDRef& frame)
    {
        InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
        // A frame can have the tag interface and still be untagged, so the type is checked as well
        // as the pointer.
        if (!tag || tag->GetType() == ITBPageItemData::kUntagged) return "untagged";
        return tag->GetProjectName().GetUTF8String() + " " + tag->GetUniqueIdentifier().GetUTF8String() + " " +
               tag->GetFieldName().GetUTF8String();
    }

    static void LinkFrame(const UIDRef& frame, const WWLinkData& link)
    {
        InterfacePtr<IWWCatalogLinkData> data(frame, IID_IWWCATALOGLINKDATA);
        // A fatal assertion leaves this helper but not the calling test, which goes on with an
        // unlinked frame.
        ASSERT_TRUE(data);
        // SetDefinition writes straight to the frame's data without a command of its own; the
        // surrounding sequence makes it a proper document change.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        data->SetDefinition(link);
        CmdUtils::EndCommandSequence(sequence);
    }

    UID AddLayer(const char* name)
    {
        InterfacePtr<ICommand> added(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString(name)));
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(CmdUtils::ProcessCommand(added), kSuccess);
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        // Relies on the new layer being the last in the list.
        return layers->GetNthLayerUID(layers->GetLayerCount() - 1);
    }

    UIDRef Page() const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0));
    }

    // Three text links: two bracketed by zero-width characters, one followed by "!".
    void BuildLinkedText()
    {
        // Positions: 0 bracket, 1-4 Lamp, 5 bracket, 7 bracket, 8-11 the price, 12 bracket, 14
        // bracket, 15-20 Kettle, 21 "!", 23-27 Plain. A link covers its opening bracket and the
        // text, but not the closing one: the first has length 5, covers 0 to 4, and its closing
        // bracket at 5 is the character just after it.
        BuildDocument(u"\uFEFFLamp\uFEFF \u200B9.00\u200B \uFEFFKettle! Plain");
        ApplyLink(fStory, 0, 5, Link(u"TB-100", u"Name"));
        ApplyLink(fStory, 7, 5, Link(u"TB-100", u"Price"));
        ApplyLink(fStory, 14, 7, Link(u"TB-300", u"Name"));
        ApplyLink(fStory, 23, 5, Link(u"", u"Name"));  // neither key nor key cell
    }
};

TEST_F(TBMigrateDidizEdoruriLinksTest, ADocumentWithoutForeignLinksIsWalkedWithoutAQuestionOrAChange)
{
    BuildDocument(u"Lamp 9.00");
    const std::string before = DocumentDumper::Dump(fDocument);
    Migrate();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // No answer is queued, and a question would show up here as a recorded alert.
    EXPECT_EQ(Alerts(), std::vector<std::string>());
}

TEST_F(TBMigrateDidizEdoruriLinksTest, YesMarksBracketedLinksAsFieldsKeepsTheOthersAndUndoesAsOneStep)
{
    BuildLinkedText();
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().QueueAlertAnswer(1);
    Migrate();
    EXPECT_EQ(Alerts().size(), 1u) << "asked once for all links";

    struct Case {
        int32 at;
        const char* marker;
        bool link;
    };
    // Converted links put their markers on the existing bracket characters, so no text is inserted
    // and the original indexes still hold. Index 2 lies inside Lamp, where neither marker nor
    // foreign link may remain. The link at 14 has an opening bracket but is followed by "!" at 21,
    // and 24 lies in the link without a key.
    for (const Case& c :
         {Case{0, "Products 2 TB-100 Name", false}, Case{2, "none", false}, Case{5, "Products 3 TB-100 Name", false},
          Case{7, "Products 2 TB-100 Price", false}, Case{12, "Products 3 TB-100 Price", false},
          // A run with no place for markers keeps its link rather than losing it.
          Case{14, "none", true}, Case{16, "none", true}, Case{21, "none", false}, Case{24, "none", true}}) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(FieldMarkerAt(fStory, c.at), c.marker);
        EXPECT_EQ(HasForeign(fStory, kWWCatalogTextLinkAttrBoss, c.at), c.link);
    }
    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// Both markers or neither: a link whose end marker cannot be set keeps its link and gets no
// start marker, and the walk goes on.
TEST_F(TBMigrateDidizEdoruriLinksTest, ALinkWhoseMarkersCannotBeSetKeepsItsLink)
{
    // The links are applied before the failing command is armed, so the count of 2 covers the
    // migration's own applies alone.
    BuildLinkedText();
    HeadlessUser::Get().QueueAlertAnswer(1);
    {
        // The walk goes backward: the second apply is the price's end marker.
        FailingCommand failing(kApplyTextAttrCmdBoss, 2);
        Migrate();
    }
    // The start marker at 7 must be gone too, although only the end marker's command failed.
    EXPECT_EQ(FieldMarkerAt(fStory, 7), "none");
    EXPECT_EQ(FieldMarkerAt(fStory, 12), "none");
    EXPECT_TRUE(HasForeign(fStory, kWWCatalogTextLinkAttrBoss, 8));
    EXPECT_EQ(FieldMarkerAt(fStory, 0), "Products 2 TB-100 Name");
    // A failed command sets the global error code, and commands do not run while it is set. It has
    // to be cleared for the walk to reach the name link at 0 and for the caller to see success.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBMigrateDidizEdoruriLinksTest, ALinkWithoutAKeyInATableCellTakesTheKeyOfItsKeyCell)
{
    BuildDocument(u"Lamp");
    const UIDRef table = TableUtils::CreateTable(fStory, 2, 1);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    // The key cell's text ends in a space, while the expected key is "TB-200": the cell text is
    // trimmed before it is used as a key.
    Fill(model, {{"TB-200 "},
                 {"\xEF\xBB\xBF"
                  "x"
                  "\xEF\xBB\xBF"}});
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(1, 0), model, start, length));
    WWLinkData link = Link(u"", u"Name");
    // The link sits in the second row and has no key of its own; key cell 1 leads to the first
    // row's cell.
    link.fKeyCell = 1;
    // Length 2 covers the opening bracket and "x", so the end marker belongs at start + 2.
    ApplyLink(fStory, start, 2, link);
    HeadlessUser::Get().QueueAlertAnswer(1);
    Migrate();
    EXPECT_EQ(FieldMarkerAt(fStory, start), "Products 2 TB-200 Name");
    EXPECT_EQ(FieldMarkerAt(fStory, start + 2), "Products 3 TB-200 Name");
}

TEST_F(TBMigrateDidizEdoruriLinksTest, NoLeavesTheDocumentAsItWasAndShowsNothingMore)
{
    BuildLinkedText();
    WWRecordAttrData record{W(u"TB-100"), W(u"R")};
    // Range 0 to 12 spans both bracketed links, so text links, a record run and a linked frame are
    // all present when the user declines.
    ApplyRecord(fStory, 0, 13, record);
    LinkFrame(fTextFrame, Link(u"TB-200", u"Name"));
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().QueueAlertAnswer(2);
    Migrate();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Alerts().size(), 1u) << "the question, and no error after it";
}

TEST_F(TBMigrateDidizEdoruriLinksTest, RecordRunsGetRecordMarkersAndTheirRuleIsReusedOrMade)
{
    BuildDocument(u"Lamp 9.00 Kettle Ghost");
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    PMString error;
    // Rule "R" exists before the run, which makes reuse distinguishable from creation.
    InterfacePtr<ITBRuleData> existing(rules->QueryNewRule(W(u"R"), error));
    ASSERT_TRUE(existing) << error.GetUTF8String();
    ApplyRecord(fStory, 0, 9, WWRecordAttrData{W(u"TB-100"), W(u"R")});
    ApplyRecord(fStory, 10, 6, WWRecordAttrData{W(u"TB-300"), W(u"New")});
    // A record the data source lacks: no end marker without a start, the run keeps its link.
    ApplyRecord(fStory, 17, 5, WWRecordAttrData{W(u"TB-999"), W(u"R")});
    HeadlessUser::Get().QueueAlertAnswer(1);
    Migrate();

    EXPECT_EQ(Shown(fStory), "|Lamp 9.00| |Kettle| Ghost");
    const std::string story = DocumentDumper::DumpStory(fStory);
    // Record markers are inserted characters, unlike field markers, so later text moves. The first
    // run of 9 gets its start at 0 and its end at 10; Kettle moves from 10 to 13, with markers at
    // 12 and 19.
    for (const char* expected : {R"(run 0 1: .*record start.* rule "R")", R"(run 10 1: .*record end)",
                                 R"(run 12 1: .*record start.* rule "New")", R"(run 19 1: .*record end)"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(std::regex_search(story, std::regex(expected))) << story;
    }
    EXPECT_FALSE(HasForeign(fStory, kWWCatalogRecordAttrBoss, 1));
    // Four inserted markers move Ghost from 17 to 21, so 22 is inside its run.
    EXPECT_TRUE(HasForeign(fStory, kWWCatalogRecordAttrBoss, 22));
    K2Vector<WideString> names;
    rules->P_GetRulesList(names);
    // "R" appears once although a run used it, and "New" was added for the second run.
    EXPECT_EQ(names, (K2Vector<WideString>{W(u"R"), W(u"New")}));
}

TEST_F(TBMigrateDidizEdoruriLinksTest, OnlyTheActiveLayersStoriesAndItemsUnlessThereIsNone)
{
    // Index 7 is the object replacement character that the anchored frame is attached to further
    // down.
    BuildDocument(u"\uFEFFLamp\uFEFF \uFFFC");
    ApplyLink(fStory, 0, 5, Link(u"TB-100", u"Name"));
    ApplyLink(fCellStory, 0, 5, Link(u"TB-100", u"Price"));  // "Cells": no markers, kept
    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    const UID first = layers->GetNthLayerUID(0);
    const UID notes = AddLayer("Notes");
    const auto layerParent = [&](UID layer) { return PageItemUtils::GetPageItemParent(Page(), layer); };
    // The second story also shows in a frame on "Notes": it is not on the active layer.
    InterfacePtr<ITextModel> second(fCellStory, IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> edit(fCellStory, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> bracket(edit->InsertCmd(0, boost::make_shared<WideString>(W(u"\uFEFFK\uFEFF"))));
    ASSERT_EQ(CmdUtils::ProcessCommand(bracket), kSuccess);
    // Covers the opening bracket and "K" of the inserted text. This link could be converted, so
    // when it stays untouched the layer is the reason, not a lack of brackets.
    ApplyLink(fCellStory, 0, 2, Link(u"TB-200", u"Name"));
    ASSERT_TRUE(PageItemUtils::CreateSplineItem(layerParent(notes), PMRect(36, 520, 300, 600), fCellStory.GetUID())
                    .GetDataBase());

    const UIDRef onFirst = FrameUtils::CreateSpline(layerParent(first), PMRect(320, 520, 400, 600));
    const UIDRef onNotes = FrameUtils::CreateSpline(layerParent(notes), PMRect(420, 520, 500, 600));
    const UIDRef keyless = FrameUtils::CreateSpline(layerParent(first), PMRect(320, 620, 400, 700));
    // Created as an ordinary item on the first layer, then moved into the story's text by the
    // anchoring command.
    const UIDRef anchored = FrameUtils::CreateSpline(layerParent(first), PMRect(420, 620, 500, 700));
    LinkFrame(onFirst, Link(u"TB-200", u"Name"));
    LinkFrame(onNotes, Link(u"TB-300", u"Name"));
    WWLinkData cellOnly = Link(u"", u"Price");
    cellOnly.fKeyCell = 0;
    LinkFrame(keyless, cellOnly);
    LinkFrame(anchored, Link(u"TB-300", u"Price"));
    {
        InterfacePtr<ICommand> anchor(CmdUtils::CreateCommand(kChangeILGCmdBoss));
        InterfacePtr<IRangeData>(anchor, IID_IRANGEDATA)->Set(7, 7, 0);
        InterfacePtr<IUIDData>(anchor, IID_IUIDDATA)->Set(anchored);
        anchor->SetItemList(UIDList(fStory));
        ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);
    }
    // The active layer is looked up through the context document, so this must be set for the run
    // with 0 to be limited to one layer.
    GetExecutionContextSession()->GetActiveContext()->SetContextDocument(fDocument);
    InterfacePtr<ICommand> activate(LayerCommandUtils::CreateSetActiveLayerCmd(UIDRef(fDocument.GetDataBase(), first)));
    ASSERT_EQ(CmdUtils::ProcessCommand(activate), kSuccess);

    HeadlessUser::Get().QueueAlertAnswer(1);
    Migrate(0);
    EXPECT_EQ(FieldMarkerAt(fStory, 0), "Products 2 TB-100 Name");
    EXPECT_EQ(FieldMarkerAt(fCellStory, 0), "none") << "a story also on another layer";
    EXPECT_EQ(FrameTag(onFirst), "Products TB-200 Name");
    EXPECT_EQ(FrameTag(onNotes), "untagged");
    EXPECT_EQ(FrameTag(keyless), "untagged") << "a link without a key names nothing to tag";
    EXPECT_EQ(FrameTag(anchored), "Products TB-300 Price") << "anchored in a frame's text";
    InterfacePtr<IWWCatalogLinkData> kept(onFirst, IID_IWWCATALOGLINKDATA);
    EXPECT_TRUE(kept && kept->IsValid()) << "a frame keeps the foreign link";

    // No active layer in the context: every layer is worked on.
    GetExecutionContextSession()->GetActiveContext()->SetContextDocument(UIDRef());
    // The links skipped by the first run are still there, so the second run asks again and needs
    // its own answer.
    HeadlessUser::Get().QueueAlertAnswer(1);
    Migrate(0);
    EXPECT_EQ(FieldMarkerAt(fCellStory, 0), "Products 2 TB-200 Name");
    EXPECT_EQ(FrameTag(onNotes), "Products TB-300 Name");
}

// A fault the run does not foresee takes back what it converted and reaches the caller.
TEST_F(TBMigrateDidizEdoruriLinksTest, AnUnforeseenFaultUndoesTheRunsConversions)
{
    class FailingInFrames : public TBMigrateDidizEdoruriLinks {
    public:
        // Throws a plain runtime_error, while the caller is expected to receive a TBError:
        // MigrateLinks has to translate the exception as well as undo its work.
        void ProcessHierarchy(IHierarchy*, const PMString&) override { throw std::runtime_error("broken"); }
    };
    BuildLinkedText();
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_THROW(FailingInFrames().MigrateLinks(fDocument, PMString("Products"), 1), TBError);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBMigrateDidizEdoruriLinksTest, AdoptFieldsTakesTheLinksOverInItsOneUndoStep)
{
    BuildLinkedText();
    LinkFrame(fTextFrame, Link(u"TB-200", u"Name"));
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().QueueAlertAnswer(1);
    InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS)
        ->AdoptFields(fDocument, kFalse, kTrue, kFalse, kFalse, nullptr);
    EXPECT_EQ(FieldMarkerAt(fStory, 7), "Products 2 TB-100 Price");
    EXPECT_EQ(FrameTag(fTextFrame), "Products TB-200 Name");
    // The one step carries the name of the adoption, not of the migration, so the conversions are
    // part of the outer step and a single Undo restores text and frame together.
    EXPECT_EQ(StepName(), "0x53500kTBAdoptFieldsCmdName");
    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

}  // namespace
