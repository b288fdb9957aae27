// What every tag processor shares: the walk defaults, the first-error record, the log
// entries, the key-update warning, layer tests of text and placed-count commands.

#include "ModelHostTest.h"
#include "QuietProcessor.h"

#include "ITBCommands.h"
#include "ITBProject.h"
#include "TBField.h"
#include "TBLogFile.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTagProcessor.h"
#include "../project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocumentLayer.h"
#include "session/IActiveContext.h"
#include "layout/ILayerList.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ISpread.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Overrides only what every processor must supply.
using PlainProcessor = QuietProcessor<TBTagProcessor>;

// Marks the literal as not to be translated, so names, keys and messages reach the code under test
// exactly as written and compare equal to the same literal later.
PMString TagProcessorText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The plain fixture for tests that need the host but no threaded story. The log test writes into
// fSandbox, which is inherited, so it leaves nothing beside the sources.
class TBTagProcessorTest : public ModelHostTest {
protected:
    TBTagProcessorTest() : ModelHostTest("tagproc") {}
};

TEST_F(TBTagProcessorTest, DefaultsWalkTablesAndMarkersAndExcludeNothing)
{
    PlainProcessor processor;
    // Null tables and empty references have to be enough here. A processor that overrides nothing
    // more therefore goes into tables and stops at single markers, while rule sets and formatting
    // rules stay off until a subclass asks for them.
    EXPECT_TRUE(processor.ProcessTable(nullptr));
    EXPECT_TRUE(processor.ShouldProcessIndividualTags(nullptr));
    EXPECT_FALSE(processor.RequiresRuleSetProcessing());
    EXPECT_FALSE(processor.ProcessFormattingRule(UIDRef()));
    EXPECT_EQ(processor.ProcessRuleBox(UIDRef(), nullptr), 0);
    EXPECT_FALSE(processor.HasError());
}

TEST_F(TBTagProcessorTest, OnlyTheFirstErrorCountsWithBothPlaceholdersFilledOnce)
{
    PlainProcessor processor;
    // Name and reason of this first call must both turn up in the message; a placeholder filled
    // twice or left open would lose one of them.
    processor.LogError(TagProcessorText("Size~2"), TagProcessorText("Record not found"));
    processor.LogError(TagProcessorText("Price"), TagProcessorText("Field does not exist"));
    ASSERT_TRUE(processor.HasError());
    const std::string message = processor.GetErrorMessage().GetUTF8String();
    EXPECT_NE(message.find("Size~2"), std::string::npos) << message;
    EXPECT_NE(message.find("Record not found"), std::string::npos) << message;
    // "Price" comes from the second call only, so its absence shows that a later error neither
    // replaces the first nor is appended to it.
    EXPECT_EQ(message.find("Price"), std::string::npos) << message;
}

TEST_F(TBTagProcessorTest, LogEntriesNameTheMarkerAndAreValidXML)
{
    // The value and the text carry angle brackets and an ampersand on purpose: written without
    // escaping they would make the log malformed.
    InterfacePtr<IPMUnknown> data = MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, "Price", "12<3>", "Cat & Co");
    InterfacePtr<ITBTagBoundsAttrData> marker(data, IID_ITBTAGBOUNDSATTRDATA);

    // This processor gets no log file, and both LogTag overloads must cope with that. It stays
    // apart from the logging one below so that its text can be searched for in the written file.
    PlainProcessor silent;
    silent.LogTag(marker.get(), "never written");
    silent.LogTag(marker.get(), 12);

    TBLogFile log(TagProcessorText("Synchronize Report"));
    PlainProcessor processor;
    processor.SetLogFile(&log);
    processor.LogTag(marker.get(), "Merged new content");
    processor.LogTag(marker.get(), 42);
    processor.LogMessage("Started");
    // The cast gives the null a marker type. An entry without a marker has nothing to name, so the
    // call must write nothing, not even its message.
    processor.LogTag(static_cast<ITBTagBoundsAttrData*>(nullptr), "no marker, no entry");

    const std::filesystem::path file = fSandbox / "log.xml";
    ASSERT_TRUE(log.Write(IDFile(file.string()), kFalse, kTrue));
    // xmllint exits with 0 only for well-formed XML, so the test needs that tool on the path. The
    // quotes keep a sandbox path with spaces in one argument.
    ASSERT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0);
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    const std::string xml = text.str();
    // The raw file text is searched, not a parsed tree, which is why the marker's value and text
    // are listed in their escaped form.
    for (const char* expected : {"Merged new content", "Failed on line 42", "Started", "Price", "12&lt;3&gt;",
                                 "Cat &amp; Co", "datasource"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
    EXPECT_EQ(xml.find("no marker"), std::string::npos);
    EXPECT_EQ(xml.find("never written"), std::string::npos);
}

TEST_F(TBTagProcessorTest, KeyUpdateWarningShowsOncePerProcessorAndNeverAfterDontShowAgain)
{
    // Counts the alerts that were really put up; those recorded as not shown are passed over. The
    // record is read from its start each time, so the expected numbers are running totals: 1, then
    // 2, then still 2.
    const auto shown = [] {
        int count = 0;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            if (event.fSource != UserAnswerSource::kNotShown) ++count;
        return count;
    };
    PlainProcessor first;
    first.WarnAboutKeyUpdates();
    // The second call on the same processor must stay silent, which keeps the total at 1.
    first.WarnAboutKeyUpdates();
    EXPECT_EQ(shown(), 1);

    // Must be queued before the second processor warns, because that alert is the one to take the
    // answer. The true stands for the ticked "don't show again".
    HeadlessUser::Get().QueueAlertAnswer(1, true);
    PlainProcessor second;
    second.WarnAboutKeyUpdates();
    EXPECT_EQ(shown(), 2);
    // A fresh processor has not warned yet, so only the remembered choice of the user can keep
    // this alert away.
    PlainProcessor third;
    third.WarnAboutKeyUpdates();
    EXPECT_EQ(shown(), 2) << "the user chose not to see it again";
}

// A story threaded through two small frames, the second moved to a layer of its own, with
// more text than both frames hold.
class TBTagProcessorLayerTest : public TBTagProcessorTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base only leaves the base's own SetUp, so it has to be passed
        // on here or the set-up would go on without a host.
        ASSERT_NO_FATAL_FAILURE(TBTagProcessorTest::SetUp());
        std::string text;
        // Makes 200 times 5, or 1000 characters, far more than two frames of 128 by 38 points can
        // show.
        for (int i = 0; i < 200; ++i) text += "word ";
        DocumentBuilder builder;
        builder.Pages(2).TextFrame(0, PMRect(72, 72, 200, 110), text.c_str()).ThreadedFrame(1, PMRect(72, 72, 200, 110));
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        IDataBase* db = fDocument.GetDataBase();

        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        InterfacePtr<ICommand> newLayer(LayerCommandUtils::CreateNewLayerCmd(fDocument, TagProcessorText("Upper")));
        ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
        // The command's item list names the new layer only once the command has been processed.
        fUpper = newLayer->GetItemList()->GetRef(0);
        InterfacePtr<IFrameList> frames(fStory->QueryFrameList());
        // The frame list hands out the text column, not the page item around it. What has to move
        // to the other layer is the column's parent in the hierarchy.
        InterfacePtr<IHierarchy> column(db, frames->GetNthFrameUID(1), IID_IHIERARCHY);
        const UIDRef second(db, column->GetParentUID());
        InterfacePtr<IHierarchy> hierarchy(second, IID_IHIERARCHY);
        InterfacePtr<ISpread> spread(db, hierarchy->GetSpreadUID(), IID_ISPREAD);
        // A document layer has its own spread layer on each spread. The frame must hang under the
        // one of the spread it already stands on, hence the way through its spread.
        const UIDRef target(db, spread->GetSpreadLayerUID(fUpper.GetUID()));
        InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss));
        InterfacePtr<IHierarchyCmdData> where(add, IID_IHIERARCHYCMDDATA);
        where->Set(target);
        add->SetItemList(UIDList(second));
        ASSERT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
        // The layer is locked last, so that the frame is still moved onto an unlocked one.
        InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(UIDList(fUpper), kTrue));
        ASSERT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
        CmdUtils::EndCommandSequence(sequence);

        InterfacePtr<IFrameListCompanion> parcels(fStory, IID_IFRAMELISTCOMPANION);
        int32 start = 0;
        // Frame indexes start at 0, so 1 is the second frame, the one on the locked layer. The
        // range is read after the move, from the text as it is composed then.
        parcels->GetFrameTextRange(1, &start, &fSecondSpan);
        fSecondStart = start;
        // Leaves room for the ranges the tests use: 0 to 5 must lie wholly in the first frame, and
        // three characters before the second frame must still belong to the first.
        ASSERT_GT(fSecondStart, 10);
        // The last ten characters must lie in no frame, so that a range starting five before the
        // end is certain to be overset.
        ASSERT_LT(fSecondStart + fSecondSpan, fStory->TotalLength() - 10) << "the story must overset";
    }

    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    // The locked layer "Upper" that holds the second frame; the first frame stays on the layer the
    // document began with.
    UIDRef fUpper;
    // The second frame shows the characters from fSecondStart up to, but not including,
    // fSecondStart + fSecondSpan.
    int32 fSecondStart = 0;
    int32 fSecondSpan = 0;
};

TEST_F(TBTagProcessorLayerTest, RangesAreJudgedByTheLastParcelTheyTouch)
{
    PlainProcessor processor;
    EXPECT_FALSE(processor.IsOnLockedLayer(fStory, 0, 5)) << "first frame only";
    EXPECT_TRUE(processor.IsOnUnlockedVisibleLayer(fStory, 0, 5));
    // Six characters from three before the border: three in the first, unlocked frame and three in
    // the second. The second is the last one touched, so the answer is locked.
    EXPECT_TRUE(processor.IsOnLockedLayer(fStory, fSecondStart - 3, 6)) << "across both frames";
    EXPECT_TRUE(processor.IsOnLockedLayer(fStory, fStory->TotalLength() - 5, 3)) << "overset: the last parcel";
    EXPECT_TRUE(processor.IsOnVisibleLayer(fStory, fStory->TotalLength() - 5, 3));

    const auto infos = processor.GetLayerInfo(fStory, fSecondStart - 3, 6);
    // The range touches two layers but gives one record, that of the last parcel. The size is
    // asserted before the element is read.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].fLayerName, TagProcessorText("Upper"));
    EXPECT_TRUE(infos[0].fIsLocked);
    EXPECT_EQ(processor.GetLayerName(fStory, 0, 5), TagProcessorText("Layer 1"));
}

// The active layer is the front document's: the same layer UID in another document is not it.
TEST_F(TBTagProcessorLayerTest, TheCurrentLayerBelongsToTheFrontDocument)
{
    DocumentBuilder builder;
    builder.Pages(2).TextFrame(0, PMRect(72, 72, 200, 110), "front").ThreadedFrame(1, PMRect(72, 72, 200, 110));
    const UIDRef front = builder.Build();
    ASSERT_TRUE(front.GetDataBase());
    // Being in front is decided by the active context, not by which document was built last, so it
    // is set explicitly.
    GetExecutionContextSession()->GetActiveContext()->SetContextDocument(front);
    InterfacePtr<ITextModel> frontStory(builder.GetStory(0), IID_ITEXTMODEL);
    PlainProcessor processor;
    const auto frontInfo = processor.GetLayerInfo(frontStory, 0, 3);
    const auto backInfo = processor.GetLayerInfo(fStory, 0, 3);
    ASSERT_EQ(frontInfo.size(), 1u);
    ASSERT_EQ(backInfo.size(), 1u);
    // A layer is identified by database and UID together. This makes sure the current layer is
    // taken from the front document before the flags below are trusted.
    ASSERT_EQ(processor.GetCurrentLayer().GetDataBase(), front.GetDataBase());
    EXPECT_TRUE(frontInfo[0].fIsCurrentLayer);
    EXPECT_FALSE(backInfo[0].fIsCurrentLayer) << "a layer of the document behind";
}

TEST_F(TBTagProcessorLayerTest, PageItemsWithoutSpreadLayerGiveTheDefaultRecord)
{
    PlainProcessor processor;
    // The document's own reference stands in for an item that hangs under no spread layer.
    const TBTagProcessor::TBTagProcessorLayerInfo info = processor.GetLayerInfo(fDocument);
    EXPECT_TRUE(info.fLayerName.IsEmpty());
    EXPECT_FALSE(info.fIsLocked);
    EXPECT_FALSE(info.fIsCurrentLayer);
    // Although the default record says "not locked", an item without a layer must not pass as
    // being on an unlocked, visible one.
    EXPECT_FALSE(processor.IsOnUnlockedVisibleLayer(fDocument));
}

TEST_F(TBTagProcessorTest, OnlyTheFrontDocumentsOwnLayerIsCurrent)
{
    DocumentBuilder first;
    first.Pages(1).TextFrame(0, PMRect(72, 72, 200, 110), "here");
    DocumentBuilder second;
    second.Pages(1).TextFrame(0, PMRect(72, 72, 200, 110), "elsewhere");
    const UIDRef front = first.Build();
    const UIDRef behind = second.Build();
    ASSERT_TRUE(front.GetDataBase() && behind.GetDataBase());
    GetExecutionContextSession()->GetActiveContext()->SetContextDocument(front);
    InterfacePtr<ILayerList> frontLayers(front, IID_ILAYERLIST);
    InterfacePtr<ILayerList> behindLayers(behind, IID_ILAYERLIST);
    // The precondition that gives the test its point: with different UIDs, a comparison that
    // ignored the database would pass as well.
    ASSERT_EQ(frontLayers->GetActiveLayerUID(), behindLayers->GetActiveLayerUID()) << "the same UID in both";

    PlainProcessor processor;
    EXPECT_TRUE(processor.GetLayerInfo(first.GetFrame(0)).fIsCurrentLayer);
    EXPECT_FALSE(processor.GetLayerInfo(second.GetFrame(0)).fIsCurrentLayer) << "a chapter behind the front one";
}

TEST_F(TBTagProcessorTest, PlacedCountCommandsResolveNamesAndUndo)
{
    InterfacePtr<ITBProject> project(OpenTestProject(TagProcessorText("Cat")), IID_ITBPROJECT);
    ASSERT_TRUE(project);
    auto* record = new TBRecord(TagProcessorText("k1"));
    auto* price = new TBField(TagProcessorText("Price"), TagProcessorText("10"));
    record->AddField(price);
    // AddRecord is called on the concrete class, so the interface pointer is cast down first.
    dynamic_cast<TBProject*>(project.get())->AddRecord(record);
    IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();

    // A key and then a data source that do not exist: each call must report false and leave the
    // count at 0.
    EXPECT_FALSE(TBTagProcessor::IncrementPlacedCountViaCommand(db, TagProcessorText("Cat"), TagProcessorText("k9"), TagProcessorText("Price"), nullptr));
    EXPECT_FALSE(TBTagProcessor::IncrementPlacedCountViaCommand(db, TagProcessorText("Dog"), TagProcessorText("k1"), TagProcessorText("Price"), nullptr));
    EXPECT_EQ(price->GetPlacedCount(), 0);

    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // Data source and field names are found whatever their case: "cat" finds "Cat" and "price"
    // finds "Price". The key is given exactly as the record has it.
    EXPECT_TRUE(TBTagProcessor::IncrementPlacedCountViaCommand(db, TagProcessorText("cat"), TagProcessorText("k1"), TagProcessorText("price"), nullptr));
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(price->GetPlacedCount(), 1);
    // The count is changed by a command on the workspace database, so one undo there takes it from
    // 1 back to 0.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(price->GetPlacedCount(), 0);

    // Without a data source no command is built, and nothing is left for the enclosing sequence.
    TBTagProcessor::DecrementPlacedCountViaCommand(db, nullptr, record, price, nullptr);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

}  // namespace
