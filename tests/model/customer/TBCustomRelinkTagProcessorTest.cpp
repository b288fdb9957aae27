// The custom relink's three passes over a real document: links listed, worked out by a Lua
// script without touching the document, then applied with their placed counts.

#include "CustomRelinkFixture.h"

#include "FailingCommand.h"

#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTabularData.h"
#include "TBCustomRelinkTagProcessor.h"
#include "TBFrameProcessorManager.h"

#include "tables/ITableFrame.h"
#include "tables/TableAnchorUtils.h"

namespace {

class TBCustomRelinkTagProcessorTest : public TBCustomRelinkTest {
protected:
    // One pass over the document, frames first; the processor's list comes back.
    Links Run(TBCustomRelinkTagProcessor::eMode mode, Links links, const char* script, PMString* error = nullptr)
    {
        TBCustomRelinkTagProcessor processor(fProject, mode, links, PMString(script), 0);
        TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
        if (error) *error = processor.GetError();
        return processor.GetLinks();
    }

    // Sizes of TB-100: rows S and M (their first columns the record IDs), columns by number.
    void AddSizes(const char* name = "Sizes")
    {
        ITBRecord* record = Record("TB-100");
        auto* sizes = new TBField(PMString(name), PMString("S,10\nM,12\n"));
        record->AddField(sizes);
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        definition->SetType(ITBFieldDefinition::kTabular);
        definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        definition->SetTabularRow(PMString("\n"));
        definition->SetTabularColumn(PMString(","));
        definition->SetTabularFieldID(ITBTabularData::kColumnNumber);
        definition->SetTabularRecordID(ITBTabularData::kFirstColumnContent);
        InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST)->Append(definition);
        sizes->SetFieldDefinition(definition);
        sizes->SetFormattedContentAsOK(PMString("S,10\nM,12\n"));
    }
};

// Collect lists every valid marker and frame once (frames first, stories from the end); a
// locked story's markers and a field specifier frame get no link. The old references all resolve: state 7.
TEST_F(TBCustomRelinkTagProcessorTest, CollectListsEachMarkerAndFrameOutsideLockedStories)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    Place(fCellStory, 0, "TB-200", "Price");
    LockStory(fCellStory);
    // A frame that names a field alone has no record to link.
    const UIDRef specifier = TaggedFrame("TB-200", "Name");
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands->QueryTBSetPageItemDataCmd(specifier, PMString("Name"), PMString()));
    ASSERT_EQ(commands->ProcessCommand(retag), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    const Links links = Run(TBCustomRelinkTagProcessor::eCollectingLinkInformation, Links(), "");
    EXPECT_EQ(Describe(links), (std::vector<std::string>{
                                   "Products/TB-300/Name -> // (7/0)",
                                   "Products/TB-100/Price -> // (7/0)",
                                   "Products/TB-200/Name -> // (7/0)",
                                   "Products/TB-100/Name -> // (7/0)",
                               }));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// The dry run works out each new link and changes nothing; apply then re-points what
// changed. A reference that does not resolve is still written, without a count; unchanged
// links and their counts stay; a cell ID set for a link without cells is dropped.
TEST_F(TBCustomRelinkTagProcessorTest, DryRunWorksOutTheLinksAndApplyRepointsWhatChanged)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    const char* script =
        "if key == 'TB-100' or key == 'TB-300' then key = 'K9' end\n"
        "if fieldname == 'Price' then datasource = 'Nowhere' end\n"
        "recordID = 'R1'\n";
    const std::string before = DocumentDumper::Dump(fDocument);
    PMString error;
    Links links = Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), script, &error);
    EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8String();
    EXPECT_EQ(Describe(links), (std::vector<std::string>{
                                   "Products/TB-300/Name -> Products/K9/Name (7/7)",
                                   "Products/TB-100/Price -> Nowhere/K9/Price (7/0)",
                                   "Products/TB-200/Name -> Products/TB-200/Name (7/7)",
                                   "Products/TB-100/Name -> Products/K9/Name (7/7)",
                               }));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "a dry run changes nothing";

    Run(TBCustomRelinkTagProcessor::eApplyLinkChanges, links, script);
    EXPECT_EQ(NamesAt(fStory, 3), "Products/K9/Name");
    EXPECT_EQ(NamesAt(fStory, 8), "Products/K9/Name") << "the end marker too";
    EXPECT_EQ(NamesAt(fStory, 13), "Products/TB-200/Name");
    EXPECT_EQ(NamesAt(fStory, 26), "Nowhere/K9/Price");
    EXPECT_EQ(FrameNames(fFrame), "Products/K9/Name");
    const std::pair<const char*, int32> counts[] = {{"TB-100/Name", 0}, {"TB-100/Price", 0}, {"TB-200/Name", 1},
                                                    {"TB-300/Name", 0}, {"K9/Name", 2},      {"K9/Price", 0}};
    for (const auto& [names, count] : counts) {
        const std::string text(names);
        const std::string key = text.substr(0, text.find('/')), field = text.substr(text.find('/') + 1);
        EXPECT_EQ(Field(key.c_str(), field.c_str())->GetPlacedCount(), count) << names;
    }
}

// A marker whose rewrite fails part-way keeps its pair and its count as they were; the
// walk goes on with the next marker.
TEST_F(TBCustomRelinkTagProcessorTest, AMarkerWhoseRewriteFailsStaysWhole)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    const char* script = "if key == 'TB-100' then key = 'K9' end";
    Links links = Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), script);
    {
        // The walk meets C first: its end marker's rewrite is refused.
        FailingCommand failing(kApplyTextAttrCmdBoss, 2);
        Run(TBCustomRelinkTagProcessor::eApplyLinkChanges, links, script);
    }
    EXPECT_EQ(NamesAt(fStory, 26), "Products/TB-100/Price");
    EXPECT_EQ(NamesAt(fStory, 31), "Products/TB-100/Price");
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("K9", "Price")->GetPlacedCount(), 0);
    EXPECT_EQ(NamesAt(fStory, 3), "Products/K9/Name");
    EXPECT_EQ(Field("K9", "Name")->GetPlacedCount(), 1);
}

// A script failing on some links marks those alone, keeps the last message and leaves the
// others to be applied; an empty script changes no link; duplicates each get a record and
// the first is found.
TEST_F(TBCustomRelinkTagProcessorTest, AFailingScriptMarksItsLinksAndTheOthersApply)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    const char* script =
        "if key == 'TB-200' or fieldname == 'Price' then error('cannot relink ' .. key .. ' ' .. fieldname) end\n"
        "key = 'K9'\n";
    PMString error;
    Links links = Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), script, &error);
    EXPECT_NE(error.GetUTF8String().find("cannot relink TB-200 Name"), std::string::npos) << error.GetUTF8String();
    ASSERT_EQ(links.Length(), 4);
    EXPECT_NE(links.GetAt(1)->GetScriptError().GetUTF8String().find("cannot relink TB-100 Price"), std::string::npos);
    EXPECT_EQ(Describe(links)[2], "Products/TB-200/Name -> // (7/0) !");
    Run(TBCustomRelinkTagProcessor::eApplyLinkChanges, links, script);
    EXPECT_EQ(NamesAt(fStory, 3), "Products/K9/Name");
    EXPECT_EQ(NamesAt(fStory, 13), "Products/TB-200/Name");
    EXPECT_EQ(NamesAt(fStory, 26), "Products/TB-100/Price");
    EXPECT_EQ(FrameNames(fFrame), "Products/K9/Name");

    const Links unchanged = Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), "");
    for (const TBCustomRelinkTagData* link : unchanged) EXPECT_TRUE(link->IsUnchanged());

    TBCustomRelinkTagProcessor lookups(fProject, TBCustomRelinkTagProcessor::eCollectingLinkInformation, links,
                                       PMString(), 0);
    TBCustomRelinkTagData* first =
        lookups.AddNewLink(PMString("Products"), PMString("TB-200"), PMString("Name"), PMString(), PMString());
    EXPECT_EQ(lookups.FindLink(PMString("Products"), PMString("TB-200"), PMString("Name"), PMString(), PMString()),
              links.GetAt(2))
        << "the first of two equal links";
    EXPECT_NE(first, links.GetAt(2));
    EXPECT_EQ(lookups.FindLink(PMString("products"), PMString("TB-200"), PMString("Name"), PMString(), PMString()),
              nullptr)
        << "names compare exactly";
}

// The state names what of a reference exists; the cell bits need both IDs and the field's
// tabular data.
TEST_F(TBCustomRelinkTagProcessorTest, TheStateNamesWhatOfTheReferenceExists)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    AddSizes();
    struct Case {
        const char* source;
        const char* key;
        const char* field;
        const char* recordID;
        const char* fieldID;
        int32 state;
    };
    const Case cases[] = {
        {"Products", "TB-100", "Sizes", "M", "1", 0x1F}, {"Products", "TB-100", "Sizes", "X", "1", 0x17},
        {"Products", "TB-100", "Sizes", "M", "9", 0x0F}, {"Products", "TB-100", "Sizes", "M", "", 0x07},
        {"Products", "TB-100", "Name", "M", "1", 0x07},  {"Products", "TB-999", "Sizes", "M", "1", 0x01},
        {"Products", "TB-100", "Colour", "", "", 0x03},  {"Nowhere", "TB-100", "Sizes", "M", "1", 0x00},
    };
    Links links;
    TBCustomRelinkTagProcessor processor(fProject, TBCustomRelinkTagProcessor::eCollectingLinkInformation, links,
                                         PMString(), 0);
    for (const Case& c : cases) {
        const TBCustomRelinkTagData* link = processor.AddNewLink(PMString(c.source), PMString(c.key), PMString(c.field),
                                                                 PMString(c.recordID), PMString(c.fieldID));
        EXPECT_EQ(link->GetState(), c.state) << c.key << "/" << c.field << "[" << c.recordID << "," << c.fieldID << "]";
    }
}

// A marker of a tabular cell keeps its cell IDs through the script and is re-pointed to the
// cell the script names.
TEST_F(TBCustomRelinkTagProcessorTest, ACellMarkerMovesToTheCellTheScriptNames)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    AddSizes();
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    Utils<ITBTextMarkers> markers;
    for (const auto& [at, type] :
         {std::pair{3, ITBTagBoundsAttrData::eFieldStart}, {8, ITBTagBoundsAttrData::eFieldEnd}})
        ASSERT_TRUE(markers->ApplyCharAttribute(story, at, type, PMString("Products"), PMString("TB-100"),
                                                PMString("Sizes"), 0, 1));
    PMString command;
    ASSERT_TRUE(markers->SetTabularFieldIDs(story, 3, PMString("M"), PMString("1"), command));

    const char* script = "if fieldname == 'Sizes' then recordID = 'S' end";
    Links links = Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), script);
    ASSERT_EQ(links.Length(), 4);
    EXPECT_EQ(Describe(links)[3], "Products/TB-100/Sizes[M,1] -> Products/TB-100/Sizes[S,1] (31/31)");
    Run(TBCustomRelinkTagProcessor::eApplyLinkChanges, links, script);
    PMString recordID, fieldID;
    ASSERT_TRUE(markers->GetTabularFieldIDs(story, 3, recordID, fieldID, command));
    EXPECT_EQ(recordID.GetUTF8String() + "," + fieldID.GetUTF8String(), "S,1");
    EXPECT_EQ(NamesAt(fStory, 3), "Products/TB-100/Sizes");
}

// In a table filled from a tabular field, the keyword "droskel" links a marker of one of its
// named fields to the field's cell at the marker's row and column; a script that moves a
// cell marker to another record takes the table's population data along.
TEST_F(TBCustomRelinkTagProcessorTest, ACellMarkerInATableFollowsItsCellAndTakesTheTableAlong)
{
    AddSizes("Table1_NL");
    BuildDocument(u"Sizes: ");
    const UIDRef made = TableAnchorUtils::CreateAnchoredTable(fStory, 7, 2, 2);
    InterfacePtr<ITableModel> table(made, IID_ITABLEMODEL);
    if (!table) table = InterfacePtr<ITableModel>(InterfacePtr<ITableFrame>(made, IID_ITABLEFRAME)->QueryModel());
    ASSERT_TRUE(table);
    InterfacePtr<ITBTablePopulationData> population(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    population->SetType(ITBTablePopulationData::kTabularField);
    ITBTablePopulationData::TabularFieldSettings& settings = population->GetTabularFieldSettings();
    settings.fDataSource = PMString("Products");
    settings.fRecord = PMString("TB-100");
    settings.fFieldName = PMString("Table1_NL");
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_TRUE(population->Assign(table));
    CmdUtils::EndCommandSequence(sequence);

    // A marker pair of the field in the cell at row 1, column 1, naming the cell [S,0].
    InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(table));
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(1, 1), table, start, length));
    Utils<ITBTextMarkers> markers;
    ASSERT_TRUE(markers->InsertStartEndFieldMarkerPair(cells, start, fProject, Record("TB-100"),
                                                       Field("TB-100", "Table1_NL"), 0));
    PMString command;
    ASSERT_TRUE(markers->SetTabularFieldIDs(cells, start, PMString("S"), PMString("0"), command));

    Links links = Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), "droskel");
    ASSERT_EQ(links.Length(), 1);
    EXPECT_EQ(Describe(links)[0], "Products/TB-100/Table1_NL[S,0] -> Products/TB-100/Table1_NL[M,1] (31/31)");
    Run(TBCustomRelinkTagProcessor::eApplyLinkChanges, links, "droskel");
    PMString recordID, fieldID;
    ASSERT_TRUE(markers->GetTabularFieldIDs(cells, start, recordID, fieldID, command));
    EXPECT_EQ(recordID.GetUTF8String() + "," + fieldID.GetUTF8String(), "M,1");
    InterfacePtr<ITBTablePopulationData> kept(Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(table));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetTabularFieldSettings().fRecord.GetUTF8String(), "TB-100") << "the names stayed";

    const char* script = "key = 'K9'";
    Run(TBCustomRelinkTagProcessor::eApplyLinkChanges,
        Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), script), script);
    InterfacePtr<ITBTablePopulationData> moved(Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(table));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->GetTabularFieldSettings().fRecord.GetUTF8String(), "K9");
    EXPECT_EQ(moved->GetTabularFieldSettings().fDataSource.GetUTF8String(), "Products");
    EXPECT_EQ(NamesAt(cells->GetUIDRef(), start), "Products/K9/Table1_NL");
}

// Collect shows no progress; the dry run and apply show a bar whose text moves every 100th
// marker, against the total the caller gave.
TEST_F(TBCustomRelinkTagProcessorTest, ProgressIsShownEveryHundredthItemOutsideCollect)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, 3));
    const auto texts = [&](TBCustomRelinkTagProcessor::eMode mode, int32 total) {
        HeadlessUser::Get().ClearRecord();
        {
            Links links;
            TBCustomRelinkTagProcessor processor(fProject, mode, links, PMString(""), total);
            for (int32 i = 0; i < 250; ++i) processor.ProcessTag(story, 3, 6, marker.get(), nullptr, kFalse);
        }
        std::vector<std::string> shown;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kProgress))
            if (event.fAction == "text") shown.push_back(event.fText.GetUTF8String());
        return std::pair{HeadlessUser::Get().GetRecord(UserEventKind::kProgress).size(), shown};
    };
    EXPECT_EQ(texts(TBCustomRelinkTagProcessor::eCollectingLinkInformation, 250).first, 0u);
    EXPECT_EQ(texts(TBCustomRelinkTagProcessor::eDryRunLinkChanges, 0).second,
              (std::vector<std::string>{"Relinking 100 of 0", "Relinking 200 of 0"}));
    EXPECT_EQ(texts(TBCustomRelinkTagProcessor::eApplyLinkChanges, 250).second,
              (std::vector<std::string>{"Relinking 100 of 250", "Relinking 200 of 250"}));
}

// The keyword "droskel" is the table-cell rule, not a script: frames and markers of other
// fields get no link. With anything after it, it is Lua again.
TEST_F(TBCustomRelinkTagProcessorTest, TheTableCellKeywordIsNoScriptUnlessItIsExact)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    PMString error;
    EXPECT_EQ(Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), "droskel", &error).Length(), 0);
    EXPECT_TRUE(error.IsEmpty());
    const Links asLua = Run(TBCustomRelinkTagProcessor::eDryRunLinkChanges, Links(), "droskel\n", &error);
    EXPECT_EQ(asLua.Length(), 4);
    EXPECT_FALSE(error.IsEmpty()) << "a lone name is no Lua statement";
}

}  // namespace
