// A table replaced by the content of a formatting rule and filled from tabular data: the
// rule's table takes the data and the population settings; a rule that is missing or holds
// no table leaves the old table as it was.

#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"
#include "RecordedRule.h"
#include "RuleSnippet.h"
#include "RulesMgrDouble.h"

#include "../project/TBTestProjects.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBRuleData.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "TBError.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTableUtils.h"
#include "TBTabularData.h"
#include "TBTextUtils.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace {

using ICell = ITBTabularData::ICell;

// Marks the text as not to be translated, so names and cell texts reach the model just as the test
// spells them.
PMString TablePopulationDataRuleText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Gives each test a project with one record "P1" and its field "Sizes", a document with two text
// frames, three rows of tabular data and the population settings for that field. The tests then
// put a table into the first frame and have it replaced.
class TBTablePopulationDataRuleTest : public ModelHostTest {
protected:
    TBTablePopulationDataRuleTest() : ModelHostTest("tabrule") {}

    // MakeContentsRule marks its frame through this double and so needs its plug-in.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void SetUp() override
    {
        // A fatal failure inside the base SetUp only returns from that function. Without this
        // wrapper the code below would go on without a working host.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject(TablePopulationDataRuleText("Shop")), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        // The field is handed to the record and the record to the project. The fixture keeps plain
        // pointers to both and releases neither in TearDown.
        fRecord = new TBRecord(TablePopulationDataRuleText("P1"));
        fSizes = new TBField(TablePopulationDataRuleText("Sizes"), TablePopulationDataRuleText(""));
        fRecord->AddField(fSizes);
        dynamic_cast<TBProject*>(fProject.get())->AddRecord(fRecord);

        DocumentBuilder builder;
        // "Before" fills the indexes 0 to 5, so index 6, where OldTable puts its table, lies right
        // before the blank of " after". Changing this text moves that place.
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 300), "Before after")
                        .TextFrame(0, PMRect(36, 520, 576, 700), "No table here")
                        .Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        fPlainFrame = builder.GetFrame(1);

        fData = new TBTabularData;
        // The fixture's own reference, given back in TearDown.
        fData->AddRef();
        fData->SetProject(fProject.get());
        fData->SetRecord(fRecord);
        fData->SetField(fSizes);
        // Three rows of two columns, the first a header. The tests below count on this shape and
        // on "12" at row 2, column 1.
        const std::vector<std::vector<const char*>> rows{{"Size", "Price"}, {"S", "10"}, {"M", "12"}};
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                // The data starts without cells, so the cell asked for has to be made by this
                // call.
                ICell* cell = fData->GetCell(static_cast<int32>(r), static_cast<int32>(c), ICell::kDynamic);
                cell->SetData(TablePopulationDataRuleText(rows[r][c]));
                if (r == 0) cell->AddState(ITBTabularData::kCellHeader);
            }
        // Comes after the loop so that it finds all six cells filled.
        fData->InitializeCellInternals(fProject.get(), fRecord, 0);

        // The cast is unchecked: the interface ID and the type must name the same interface.
        fPopulation = InterfacePtr<ITBTablePopulationData>(
            static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        // The last test looks for the field name and the update strategy set here on the table
        // that replaced the old one. The test of the recreated table changes the strategy first.
        fPopulation->SetType(ITBTablePopulationData::kTabularField);
        fPopulation->GetTabularFieldSettings().fFieldName = TablePopulationDataRuleText("Sizes");
        fPopulation->GetTabularFieldSettings().fUpdateStrategy = ITBTablePopulationData::kPopulateFromFormattingRule;
        fPopulation->GetTabularFieldSettings().fUseDesignHeader = kFalse;
    }

    // Runs even when SetUp stopped early, hence the check of fData. The fixture's interfaces are
    // given up before the base class takes the host down, since they belong to objects living in
    // it.
    void TearDown() override
    {
        if (fData) fData->Release();
        fPopulation.reset();
        fStory.reset();
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // A rule whose frame's text the pagination module puts into text; the frame goes.
    void MakeContentsRule(const char* name, const UIDRef& frame)
    {
        {
            // The block closes the command sequence, so the attribute is set before the frame is
            // exported and deleted.
            CmdUtils::SequenceContext sequence;
            PaginationModuleDouble::Of(frame)->SetIndexedAttribute(
                ITBPaginationPageItemAttributes::kPaginateAs, ITBPaginationPageItemAttributes::kPaginateAsContents);
        }
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        // Exported while the frame still exists and after it was marked, so the snippet carries
        // the mark; the frame is deleted next.
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(stream.get(), UIDList(frame)), kSuccess);
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(frame)));
        ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
        const std::vector<uint8>& bytes = stream->GetBytes();

        InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
        ASSERT_TRUE(rules);
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        // The rule's data is changed in a free object, not in the document: copy the current data,
        // put in the snippet, then let the command bring it into the rule. Copying after setting
        // the snippet would overwrite it.
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        InterfacePtr<ITBRuleData> current(rule, IID_ITBRULEDATA);
        data->Copy(current);
        // Built from the byte range and not from a C string, so a zero byte in the snippet does
        // not cut it short.
        SetRuleSnippet(data.get(), std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }

    // A table of one cell holding "old" at index 6 of the story.
    UIDRef OldTable()
    {
        const UIDRef ref = TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(fStory.get()), 6, 1, 1);
        InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
        EXPECT_TRUE(table);
        // A function that returns a value cannot use ASSERT, so the failure is recorded above and
        // the function leaves here before using the table.
        if (!table) return ref;
        int32 start = 0, length = 0;
        EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table.get(), GridAddress(0, 0), start, length));
        // The cell's text lies in the same story as the frame's text, so "old" goes in at the
        // index just found for the cell.
        EXPECT_TRUE(
            TBTextUtils::InsertText(fStory.get(), boost::make_shared<WideString>(WideString(TablePopulationDataRuleText("old"))), start));
        return ref;
    }

    // Gives "?" for a cell that is not there, so a wrong table shape shows up as a failed
    // comparison. The last character of the cell's range ends the cell and is left out. The mark
    // 0xFEFF becomes '|' to make it visible, and other characters are cut to one byte, which is
    // enough for the plain texts used here.
    std::string CellText(ITableModel* table, int32 row, int32 col)
    {
        int32 start = 0, length = 0;
        if (!TBTableUtils::GetCellTextModelStartAndLength(table, GridAddress(row, col), start, length)) return "?";
        const WideString text = fStory->GetText(start, length - 1);
        std::string out;
        for (char16_t c : text.Units()) out += c == 0xFEFF ? '|' : static_cast<char>(c);
        return out;
    }

    InterfacePtr<ITBProject> fProject;
    TBRecord* fRecord = nullptr;
    TBField* fSizes = nullptr;
    UIDRef fDocument;
    // MakeContentsRule deletes the frame given to it, so this reference is of no use after "Plain"
    // has been made.
    UIDRef fPlainFrame;
    InterfacePtr<ITextModel> fStory;
    TBTabularData* fData = nullptr;
    InterfacePtr<ITBTablePopulationData> fPopulation;
};

// Covers two ways to end up without a new table: no rule of the name "Nowhere", and a rule "Plain"
// whose content is only text. Making that rule changes the document, so it comes before the dump
// that serves as the measure.
TEST_F(TBTablePopulationDataRuleTest, AMissingRuleOrOneWithoutATableLeavesTheTable)
{
    MakeContentsRule("Plain", fPlainFrame);
    const UIDRef ref = OldTable();
    const std::string before = DocumentDumper::Dump(fDocument);
    for (const char* rule : {"Nowhere", "Plain"}) {
        {
            // The sequence ends with this block, so the dump below sees the document after
            // everything the refused call did has been closed.
            CmdUtils::SequenceContext sequence;
            InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
            EXPECT_FALSE(fPopulation->ReplaceAndPopulateFR(table.get(), TablePopulationDataRuleText(rule), fData)) << rule;
        }
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << rule;
        // Looked up again from the old reference, which shows that the old table itself is still
        // there and not an equal one made in its place.
        InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
        ASSERT_TRUE(table) << rule;
        EXPECT_EQ(CellText(table.get(), 0, 0), "old") << rule;
    }
}

// A table made anew for its data replaces the old one in one undo step; when no new table can
// be made, the old one stays as it was.
TEST_F(TBTablePopulationDataRuleTest, ARecreatedTableIsOneStepAndTheOldOneStaysWhenNoNewOneIsMade)
{
    fPopulation->GetTabularFieldSettings().fUpdateStrategy = ITBTablePopulationData::kRecreateTable;
    const UIDRef ref = OldTable();
    // Clears the steps that built the document and the old table, so the undo at the end concerns
    // the replacement alone.
    CmdUtils::DiscardHistory(fDocument.GetDataBase());
    const std::string before = DocumentDumper::Dump(fDocument);

    // Has no rows, so no table can be made from it. The refusal must come with the old table still
    // in place.
    TBTabularData* empty = new TBTabularData;
    empty->AddRef();
    {
        InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
        EXPECT_FALSE(fPopulation->ReplaceTableWithNewTabularField(table.get(), empty)) << "no rows, no table";
    }
    empty->Release();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    {
        InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
        ASSERT_TRUE(table) << "the old table went though no new one came";
        EXPECT_EQ(CellText(table.get(), 0, 0), "old");
    }

    {
        InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
        // Called without a sequence around it, so the single undo step expected below has to come
        // from the method itself.
        ASSERT_TRUE(fPopulation->ReplaceTableWithNewTabularField(table.get(), fData));
    }
    // The old table's UID is gone: the table was replaced, not refilled.
    EXPECT_FALSE(fDocument.GetDataBase()->IsValidUID(ref.GetUID()));
    const std::string replaced = DocumentDumper::Dump(fDocument);
    // Three rows and two columns come from the data, and the one header row from the header state
    // set on its first row.
    EXPECT_NE(replaced.find("rows 3 (header 1, footer 0) cols 2"), std::string::npos) << replaced;
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "one undo step brings the old table back";
}

}  // namespace

namespace {

// The host's text copy carries no tables, so a rule's content with a table comes from a
// rules manager that puts the rule's text and table into the story itself: "Sizes: " and
// a table of one row and two columns.
class TableRulesMgr : public RulesMgrDouble {
public:
    explicit TableRulesMgr(IPMUnknown* boss) : RulesMgrDouble(boss) {}
    // Knows the rule "Sizes" only; null for other names stands for a rule that does not exist.
    ITBRuleData* QueryRuleByName(const PMString& name, PMString*, const PMString*) override
    {
        return name.GetUTF8String() == "Sizes" ? RecordedRule::Make("Sizes", 1) : nullptr;
    }
    // Fails on purpose: the rule's content has to arrive through
    // InsertFormattingRuleContentIntoText.
    ErrorCode InsertRule(ITBFieldDefinition*, ITBProject*, ITBRecord*, const PMString&, ITextModel*, int32, int32&,
                         int16, int16, PMString&, int16) override
    {
        return kFailure;
    }
    ErrorCode InsertFormattingRuleContentIntoText(const PMString&, const UIDRef&, ITextModel* story, int32 at,
                                                  int32* inserted) override
    {
        // The length is taken before and after because the table adds characters of its own to the
        // story; the seven of "Sizes: " would be too few.
        const int32 before = story->TotalLength();
        if (!TBTextUtils::InsertText(story, boost::make_shared<WideString>(WideString(TablePopulationDataRuleText("Sizes: "))), at))
            throw TBError(1);
        // "Sizes: " has seven characters, so at + 7 puts the table right behind it. Its single row
        // is fewer than the data's three, so the table has to grow when filled.
        if (!TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(story), at + 7, 1, 2).GetDataBase()) throw TBError(1);
        if (inserted) *inserted = story->TotalLength() - before;
        return kSuccess;
    }
};

// A static inside a function is ready at its first use, even if that happens while other statics
// are still being set up. The reference lets a registration replace the head of the list.
InterfaceFactory*& TableRulesFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTableRulesTestPluginID{0x1916E0};
// Names the implementation in the plug-in's resources and in the definition further down; the two
// must agree for the class to be found.
constexpr ImplementationID kTableRulesMgrImpl{0x1916E1};

// Puts the test's rules manager on the document boss, so asking the document for
// IID_ITBFORMATTINGRULESMGR leads to TableRulesMgr.
const PlugInResources& TableRulesTestResources()
{
    static const PlugInResources resources{kTableRulesTestPluginID,
                                           "table-rules-test",
                                           {},
                                           {{kDocBoss, {{IID_ITBFORMATTINGRULESMGR, kTableRulesMgrImpl}}}},
                                           {},
                                           {}};
    return resources;
}

PlugIn* TableRulesTestPlugIn()
{
    static PlugIn plugIn(&TableRulesTestResources, &TableRulesFactoryList);
    return &plugIn;
}

}  // namespace

// Enters the class under its implementation ID in this plug-in's own factory list, the one its
// PlugIn object is built with.
TZ_DEFINE_IMPLEMENTATION_(TableRulesFactoryList, TableRulesMgr, kTableRulesMgrImpl, nullptr)

namespace {

// Differs from its base only in the added rules manager; the document, the data and the settings
// are the same, and the pagination double is still there.
class TBTablePopulationDataRuleContentTest : public TBTablePopulationDataRuleTest {
protected:
    std::vector<PlugIn*> EarlierPlugIns() const override { return {TableRulesTestPlugIn()}; }
};

TEST_F(TBTablePopulationDataRuleContentTest, TheRulesTableTakesThePlaceOfTheOldOneAndTheData)
{
    const UIDRef ref = OldTable();
    const std::string before = DocumentDumper::Dump(fDocument);
    {
        // Text, table and data all go into one sequence, which is why a single undo at the end can
        // bring everything back.
        CmdUtils::SequenceContext sequence;
        InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
        ASSERT_TRUE(fPopulation->ReplaceAndPopulateFR(table.get(), TablePopulationDataRuleText("Sizes"), fData));
    }

    // The rule's text and its table stand where the old table stood (the cells' texts follow
    // the story's own).
    const WideString text = fStory->GetText(0, fStory->TotalLength());
    // Reduces the story to what can be compared: characters outside ASCII, such as a table's
    // anchor, become '#', and the text is cut at the first return to leave out the cells. The
    // result begins with "BeforeSizes: " and ends with " after".
    std::string shown;
    for (char16_t c : text.Units()) shown += c < 0x80 ? static_cast<char>(c) : '#';
    shown = shown.substr(0, shown.find('\r'));
    // A search from the end limited to position 0 tests for a beginning. No blank stands between
    // the words because the old table stood right behind "Before".
    EXPECT_EQ(shown.rfind("BeforeSizes: ", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 6), " after") << shown;
    UIDRef found;
    ASSERT_TRUE(TBTextUtils::RangeContainsTable(fStory.get(), 0, fStory->TotalLength(), found));
    EXPECT_NE(found.GetUID(), ref.GetUID());
    {
        InterfacePtr<ITableModel> replaced(found, IID_ITABLEMODEL);
        ASSERT_TRUE(replaced);
        // The rule's table had one row; the data made it three.
        EXPECT_EQ(replaced->GetTotalRows().count, 3);
        // The filled text stands between two 0xFEFF marks, which CellText shows as '|'; the plain
        // "old" of the other tests has none.
        EXPECT_EQ(CellText(replaced.get(), 0, 0), "|Size|");
        EXPECT_EQ(CellText(replaced.get(), 2, 1), "|12|");
        // The new table must carry the population settings itself, so they are read back from it
        // and not from fPopulation.
        InterfacePtr<ITBTablePopulationData> stored(
            Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(replaced.get()));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetTabularFieldSettings().fFieldName, TablePopulationDataRuleText("Sizes"));
        EXPECT_EQ(stored->GetTabularFieldSettings().fUpdateStrategy,
                  ITBTablePopulationData::kPopulateFromFormattingRule);
    }
    // Takes back the rule's text along with its table, as the dump covers the whole document.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "one undo step brings the old table back";
}

}  // namespace
