// Placed content of one data source adopted to another: markers and frames re-pointed
// with their counts, missing records made on the user's word, layers and failures.

#include "TrackedSelectionFixture.h"

#include "DialogsDouble.h"
#include "ITBCommands.h"
#include "ITBRecordList.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "PlacedCountRecount.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBAdoptFieldsTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBPreferences.h"

#include "layout/ILayerList.h"
#include "tables/ITableFrame.h"
#include "tables/TableAnchorUtils.h"
#include "session/IActiveContext.h"
#include "layout/LayerCommandUtils.h"

namespace {

class TBAdoptFieldsTagProcessorTest : public TBTrackedSelectionTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {DialogsDouble::GetPlugIn()}; }

    // "Catalogue-2": TB-100 and TB-200 of { Key, Name, Price }, keyed by Key; no Category.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBTrackedSelectionTest::SetUp());
        DialogsDouble::gAnswer = 2;
        DialogsDouble::gAsked = 0;
        InterfacePtr<ITBProject> project(OpenTestProject(PMString("Catalogue-2")), IID_ITBPROJECT);
        fTarget = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fTarget);
        InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : {"Key", "Name", "Price"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            definition->SetKeyField(std::string(name) == "Key" ? kTrue : kFalse);
            list->Append(definition);
        }
        for (const auto& [key, name] : {std::pair{"TB-100", "Lamp two"}, {"TB-200", "Cushion two"}}) {
            auto* record = new TBRecord(PMString(key));
            for (const auto& [field, content] : {std::pair{"Key", key}, {"Name", name}, {"Price", "1.00"}}) {
                auto* made = new TBField(PMString(field), PMString(content));
                made->SetFieldDefinition(list->GetByIndex(static_cast<uint32>(list->GetIndexByName(PMString(field)))));
                record->AddField(made);
            }
            fTarget->AddRecord(record);
            record->CreateRegularFieldsFormattedContent();
        }
        fTarget->BuildIndex();
    }

    ITBRecord* Target(const char* key) const { return fTarget->FindRecord(PMString(key)); }
    int32 TargetCount(const char* key, const char* field) const
    {
        return Target(key) ? Target(key)->GetFieldByName(PMString(field))->GetPlacedCount() : -1;
    }

    // One run over the document as the adopt step makes it; the processor ends inside the
    // step, as the step's own does.
    void Adopt(int16 skip, int16 allLayers, int16 ask, int16 create, const UIDRef& frame = UIDRef())
    {
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBAdoptFieldsCmdName"));
        {
            TBAdoptFieldsTagProcessor processor(fTarget, skip, allLayers);
            processor.SetCreateMissingRecords(ask, create);
            TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
            if (frame.GetDataBase()) TBFrameProcessorManager(frame).ProcessFrames(&processor);
        }
        sequence.SetState(kSuccess);
    }

    std::string ProjectAt(int32 position) const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, position));
        return marker ? marker->GetProjectName().GetUTF8String() : "none";
    }

    TBProject* fTarget = nullptr;
};

// Text and frame name the target afterwards, their counts moved from one data source to
// the other; a field the target lacks goes with its old name; one undo gives all back.
TEST_F(TBAdoptFieldsTagProcessorTest, MarkersAndFramesNameTheTargetAndTheirCountsMove)
{
    BuildDocument(u"A:  B:  C: ");
    Place(fStory, 11, "TB-200", "Category");
    Place(fStory, 7, "TB-200", "Price");
    Place(fStory, 3, "TB-100", "Name");
    const UIDRef frame = TaggedFrame("TB-100", "Name");
    ASSERT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 2);
    const std::string before = DocumentDumper::Dump(fDocument);

    Adopt(0, 1, 0, 0, frame);
    EXPECT_EQ(MarkerAt(fStory, 3), "2 TB-100 Name");
    for (const int32 at : {3, 8, 13, 24}) EXPECT_EQ(ProjectAt(at), "Catalogue-2") << at;
    EXPECT_EQ(Shown(fStory), "A: |Lamp| B: |26.00| C: |Textiles|") << "the text is not refilled";
    InterfacePtr<ITBPageItemData> frameTag(frame, IID_ITBPAGEITEMDATA);
    EXPECT_EQ(frameTag->GetProjectName().GetUTF8String(), "Catalogue-2");
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-200", "Price")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-200", "Category")->GetPlacedCount(), 0) << "lowered though the target lacks the field";
    EXPECT_EQ(TargetCount("TB-100", "Name"), 2);
    EXPECT_EQ(TargetCount("TB-200", "Price"), 1);
    EXPECT_EQ(StepName(), "0x53500kTBAdoptFieldsCmdName");

    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 2);
    EXPECT_EQ(TargetCount("TB-100", "Name"), 0);

    // Skipping unmatched fields leaves the Category marker where it was.
    Adopt(1, 1, 1, 0);
    EXPECT_EQ(ProjectAt(24), "Products");
    EXPECT_EQ(ProjectAt(13), "Catalogue-2");
    EXPECT_EQ(DialogsDouble::gAsked, 0);
}

// Ten markers of one key the target lacks ask once; the answer decides whether one record
// is made and with which status; the markers are re-pointed in every case.
TEST_F(TBAdoptFieldsTagProcessorTest, MissingRecordsAreAskedForOnceAndMadeOnce)
{
    struct Case {
        int32 answer;
        const char* key;
        int32 status;  // -1: no record made
    };
    AddProduct("TB-400", "Stool");
    AddProduct("TB-500", "Bench");
    for (const Case& c : {Case{1, "TB-300", ITBRecord::kDeleted}, Case{3, "TB-400", ITBRecord::kInserted},
                          Case{2, "TB-500", -1}}) {
        SCOPED_TRACE(c.key);
        BuildDocument(u"0 1 2 3 4 5 6 7 8 9");
        for (int32 at = 18; at >= 0; at -= 2) Place(fStory, at, c.key, "Name");
        DialogsDouble::gAnswer = c.answer;
        DialogsDouble::gAsked = 0;
        const int32 records = InterfacePtr<ITBRecordList>(fTarget, IID_ITBRECORDLIST)->Length();
        Adopt(0, 1, 1, 0);
        EXPECT_EQ(DialogsDouble::gAsked, 1);
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        int32 repointed = 0;
        for (int32 at = 0; at < story->TotalLength(); ++at) repointed += ProjectAt(at) == "Catalogue-2" ? 1 : 0;
        EXPECT_EQ(repointed, 20);
        ITBRecord* made = Target(c.key);
        if (c.status < 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(InterfacePtr<ITBRecordList>(fTarget, IID_ITBRECORDLIST)->Length(), records + 1);
        EXPECT_EQ(made->GetSynchroniseStatus(), c.status);
        EXPECT_EQ(made->GetFieldByName(PMString("Name"))->GetContent().GetUTF8String(),
                  Field(c.key, "Name")->GetContent().GetUTF8String());
        EXPECT_EQ(made->GetFieldByName(PMString("Key"))->GetContent().GetUTF8String(), c.key);
    }
}

// A record made on the user's word counts the markers and frames that name it from then
// on, as a recount of the document does.
TEST_F(TBAdoptFieldsTagProcessorTest, AMadeRecordCountsTheFieldsThatNameIt)
{
    BuildDocument(u"A:  B: ");
    Place(fStory, 7, "TB-300", "Name");
    Place(fStory, 3, "TB-300", "Name");
    const UIDRef frame = TaggedFrame("TB-300", "Name");
    ASSERT_EQ(Field("TB-300", "Name")->GetPlacedCount(), 3);
    DialogsDouble::gAnswer = 3;
    Adopt(0, 1, 1, 0, frame);
    ASSERT_NE(Target("TB-300"), nullptr);
    EXPECT_EQ(TargetCount("TB-300", "Name"), 3);
    EXPECT_EQ(Field("TB-300", "Name")->GetPlacedCount(), 0);
    EXPECT_EQ(placedcounts::RecountDifferences(fDocument), "");
}

// Without all layers only what the active layer shows is adopted.
TEST_F(TBAdoptFieldsTagProcessorTest, OnlyTheActiveLayerUnlessAllLayers)
{
    BuildDocument(u"A: ");
    Place(fStory, 3, "TB-100", "Name");
    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    const UID first = layers->GetNthLayerUID(0);
    InterfacePtr<ICommand> added(LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Notes")));
    ASSERT_EQ(CmdUtils::ProcessCommand(added), kSuccess);
    const UID notes = layers->GetNthLayerUID(1);
    ASSERT_TRUE(notes.IsValid());
    const auto activate = [&](UID layer) {
        InterfacePtr<ICommand> active(LayerCommandUtils::CreateSetActiveLayerCmd(UIDRef(fDocument.GetDataBase(), layer)));
        ASSERT_EQ(CmdUtils::ProcessCommand(active), kSuccess);
    };
    // The document in front, as the user has it when adopting.
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    context->SetContextDocument(fDocument);
    activate(notes);
    Adopt(0, 0, 0, 0);
    EXPECT_EQ(ProjectAt(3), "Products");
    Adopt(0, 1, 0, 0);
    EXPECT_EQ(ProjectAt(3), "Catalogue-2");
    Undo();
    activate(first);
    Adopt(0, 0, 0, 0);
    EXPECT_EQ(ProjectAt(3), "Catalogue-2");
    context->SetContextDocument(UIDRef());
}

// A table of a tabular field names the target afterwards, whatever layer it is on.
TEST_F(TBAdoptFieldsTagProcessorTest, ATabularFieldsTableNamesTheTarget)
{
    BuildDocument(u"Sizes: ");
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    const UIDRef made = TableAnchorUtils::CreateAnchoredTable(fStory, 7, 2, 2);
    InterfacePtr<ITableModel> table(made, IID_ITABLEMODEL);
    if (!table) table = InterfacePtr<ITableModel>(InterfacePtr<ITableFrame>(made, IID_ITABLEFRAME)->QueryModel());
    ASSERT_TRUE(table);
    InterfacePtr<ITBTablePopulationData> population(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    population->SetType(ITBTablePopulationData::kTabularField);
    population->GetTabularFieldSettings().fDataSource = PMString("Products");
    population->GetTabularFieldSettings().fFieldName = PMString("Sizes");
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_TRUE(population->Assign(table));
    CmdUtils::EndCommandSequence(sequence);
    Adopt(0, 0, 0, 0);  // the active layer is not asked for: tables are adopted on every layer
    InterfacePtr<ITBTablePopulationData> stored(Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(table));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetTabularFieldSettings().fDataSource.GetUTF8String(), "Catalogue-2");
}

// A locked story is neither adopted nor cleaned: its stray marker stays until it opens.
TEST_F(TBAdoptFieldsTagProcessorTest, ALockedStoryIsLeftAsItIs)
{
    BuildDocument(u"A: x");
    Place(fStory, 3, "TB-100", "Name");
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, 9, ITBTagBoundsAttrData::eFieldStart,
                                                            PMString("Products"), PMString("TB-200"),
                                                            PMString("Name"), 0, 1));
    ASSERT_NO_FATAL_FAILURE(LockStory(fStory));
    const std::string locked = DocumentDumper::Dump(fDocument);
    Adopt(0, 1, 0, 0);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), locked);
    ASSERT_NO_FATAL_FAILURE(LockStory(fStory, kFalse));
    Adopt(0, 1, 0, 0);
    EXPECT_EQ(ProjectAt(3), "Catalogue-2");
    EXPECT_EQ(MarkerAt(fStory, 9), "none") << "the stray start marker is cleaned away";
}

// A pair whose count cannot be raised stays as it was, counts included; the next goes.
TEST_F(TBAdoptFieldsTagProcessorTest, AFailingTagIsUndoneAlone)
{
    BuildDocument(u"A:  B: ");
    Place(fStory, 7, "TB-200", "Name");
    Place(fStory, 3, "TB-100", "Name");
    {
        // The walk meets the later pair first.
        FailingCommand failing(kTBIncrementPlacedCountCmdBoss, 1);
        Adopt(0, 1, 0, 0);
    }
    EXPECT_EQ(ProjectAt(3), "Catalogue-2");
    EXPECT_EQ(ProjectAt(13), "Products");
    EXPECT_EQ(Field("TB-200", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(TargetCount("TB-200", "Name"), 0);
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 0);
    EXPECT_EQ(TargetCount("TB-100", "Name"), 1);
}

}  // namespace
