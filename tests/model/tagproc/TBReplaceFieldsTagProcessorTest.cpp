// Fields re-pointed where another record holds the new field, in tables of a tabular field,
// and in specifier frames that showed content.

#include "TrackedSelectionFixture.h"

#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "TBFrameProcessorManager.h"
#include "TBGraphicUtils.h"
#include "TBProxyRecord.h"
#include "TBReplaceFieldsTagProcessor.h"

#include "tables/ITableFrame.h"
#include "tables/TableAnchorUtils.h"

namespace {

using TBReplaceFieldsTagProcessorTest = TBTrackedSelectionTest;

// Replaces fields by name in text markers, in the population data of tables and in specifier
// frames, then reads the document back. Names builds the two lists a processor takes; they are
// parallel, so the name at one index is replaced by the name at the same index of the other list.
// Text and tables are reached by a walk over the stories, frames by the frame manager. Markers and
// frames raise the replaced count, tables do not.
K2Vector<PMString> Names(std::initializer_list<const char*> names)
{
    K2Vector<PMString> list;
    for (const char* name : names) list.push_back(PMString(name));
    return list;
}

// A row that shows its own Name and TB-200's Price: the new markers name TB-200, whose
// count they take, and the row's Name gives its count back.
TEST_F(TBReplaceFieldsTagProcessorTest, ANewFieldOfASiblingRecordIsNamedByThatRecord)
{
    auto* row = new TBProxyRecord();
    row->SetUniqueIdentifier(PMString("TB-400"));
    auto* name = new TBField(PMString("Name"), PMString("Stand"));
    name->SetFieldDefinition(Field("TB-100", "Name")->GetFieldDefinition());
    row->AddField(name);
    // The row has no price of its own; it shows the field that belongs to TB-200, and so the new
    // markers have to carry that record's key.
    row->AddProxyField(Record("TB-200"), Field("TB-200", "Price"));
    fProject->AddRecord(row);
    row->CreateRegularFieldsFormattedContent();
    BuildDocument(u"A: ");
    Place(fStory, 3, "TB-400", "Name");
    ASSERT_EQ(Shown(fStory), "A: |Stand|");
    // Starting from one makes the zero at the end mean that the count was given back.
    ASSERT_EQ(Field("TB-400", "Name")->GetPlacedCount(), 1);

    TBReplaceFieldsTagProcessor processor(fProject, Names({"Name"}), Names({"Price"}), 0);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    EXPECT_EQ(processor.GetReplacedCount(), 1);
    EXPECT_EQ(Shown(fStory), "A: |26.00|");
    EXPECT_EQ(MarkerAt(fStory, 3), "2 TB-200 Price");
    // The start marker stays at 3, the five characters of "26.00" take 4 to 8, and the end marker
    // is at 9.
    EXPECT_EQ(MarkerAt(fStory, 9), "3 TB-200 Price");
    EXPECT_EQ(Field("TB-200", "Price")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-400", "Name")->GetPlacedCount(), 0);
}

// A tabular field's table of the project names the first matching pair's field, letter
// case aside; one of another data source keeps its field.
TEST_F(TBReplaceFieldsTagProcessorTest, ATabularFieldsTableNamesTheReplacement)
{
    BuildDocument(u"Sizes:  Other: ");
    const auto table = [this](int32 at, const char* dataSource) {
        const UIDRef made = TableAnchorUtils::CreateAnchoredTable(fStory, at, 2, 2);
        InterfacePtr<ITableModel> model(made, IID_ITABLEMODEL);
        // The created object may be the table's frame and not its model, in which case the model
        // is asked from the frame.
        if (!model) model = InterfacePtr<ITableModel>(InterfacePtr<ITableFrame>(made, IID_ITABLEFRAME)->QueryModel());
        InterfacePtr<ITBTablePopulationData> population(
            static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        population->SetType(ITBTablePopulationData::kTabularField);
        population->GetTabularFieldSettings().fDataSource = PMString(dataSource);
        // Lower case here against "Sizes" in the processor's list; the data source "products"
        // differs from the project's name in the same way.
        population->GetTabularFieldSettings().fFieldName = PMString("sizes");
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        EXPECT_TRUE(population->Assign(model));
        CmdUtils::EndCommandSequence(sequence);
        return model;
    };
    // The table further back is made first, so that index 7 still points behind "Sizes: " when the
    // second one is inserted.
    InterfacePtr<ITableModel> other = table(15, "Elsewhere");
    InterfacePtr<ITableModel> sizes = table(7, "products");
    const auto fieldOf = [](ITableModel* model) {
        InterfacePtr<ITBTablePopulationData> stored(Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(model));
        // "none" stands for a table without population data, so a lost assignment fails the
        // comparison and is not read as a null pointer.
        return stored ? stored->GetTabularFieldSettings().fFieldName.GetUTF8String() : std::string("none");
    };

    // The pairs form a chain on purpose: "sizes" becomes "Widths" by the first pair and must stop
    // there. Applying the second pair to that result would give "Heights".
    TBReplaceFieldsTagProcessor processor(fProject, Names({"Sizes", "Widths"}), Names({"Widths", "Heights"}), 0);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    EXPECT_EQ(fieldOf(sizes), "Widths");
    EXPECT_EQ(fieldOf(other), "sizes");
    EXPECT_EQ(processor.GetReplacedCount(), 0) << "tables are not counted";
}

// A specifier frame that showed a picture loses it with its old field's name.
TEST_F(TBReplaceFieldsTagProcessorTest, ASpecifierFrameLosesItsPictureWhenRetagged)
{
    AddImageField("TB-100", "lamp.png");
    BuildDocument(u"A: ");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(36, 520, 136, 620));
    ASSERT_EQ(TBGraphicUtils::ImportGraphic(frame, PMString((fSandbox / "Images/lamp.png").string().c_str()), 0,
                                            nullptr),
              1);
    Utils<ITBCommands> commands;
    // Tagged with a field name and no record key, which makes it a specifier frame, as the type
    // checked at the end confirms.
    InterfacePtr<ICommand> tag(commands->QueryTBSetPageItemDataCmd(frame, PMString("Image"), PMString()));
    ASSERT_EQ(commands->ProcessCommand(tag), kSuccess);
    UIDRef content;
    // Makes sure there is a picture to lose; without it the check after the walk would hold for an
    // empty frame as well.
    ASSERT_TRUE(TBGraphicUtils::GetContentUIDRef(frame, content));

    TBReplaceFieldsTagProcessor processor(fProject, Names({"Image"}), Names({"Name"}), 0);
    TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
    EXPECT_EQ(processor.GetReplacedCount(), 1);
    EXPECT_FALSE(TBGraphicUtils::GetContentUIDRef(frame, content));
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    // The frame keeps its kind and changes its field name alone.
    EXPECT_EQ(data->GetType(), ITBPageItemData::kFieldSpecifierFrame);
    EXPECT_EQ(data->GetFieldName().GetUTF8String(), "Name");
}

}  // namespace
