// A view's columns: reordering, visible-column queries and index mappings, the two sort
// orders, and the stream and XML forms.

#include "ViewPartsFixture.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "TBDSVFieldView.h"
#include "TBDSVFieldViewList.h"

#include <string>
#include <vector>

namespace {

class FieldViewListTest : public ViewPartsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ViewPartsFixture::SetUp());
        fColumns = NewPart<ITBDSVFieldViewList>(kTBDSVDirtyFieldViewListCmdBoss);
        ASSERT_TRUE(fColumns);
    }
    void TearDown() override
    {
        fColumns = InterfacePtr<ITBDSVFieldViewList>();
        ViewPartsFixture::TearDown();
    }

    // Columns named by `names`; a leading '-' hides one, a leading '!' forces it invisible.
    void Fill(ITBDSVFieldViewList* list, std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            auto* column = new TBDSVFieldView();
            if (*name == '-') column->SetVisible(kFalse);
            if (*name == '!') column->SetForceInvisible(kTrue);
            column->SetName(PMString(*name == '-' || *name == '!' ? name + 1 : name));
            list->Append(column);
        }
    }

    static std::string Names(const ITBDSVFieldViewList* list)
    {
        std::string names;
        for (const ITBDSVFieldView* column : *list) names += (names.empty() ? "" : " ") + Text(column->GetName());
        return names;
    }

    InterfacePtr<ITBDSVFieldViewList> fColumns;
};

TEST_F(FieldViewListTest, MovePutsAColumnDirectlyAfterItsTarget)
{
    Fill(fColumns, {"A", "B", "C"});
    ITBDSVFieldView* a = fColumns->GetByIndex(0);
    fColumns->Move(a, fColumns->GetByIndex(2));
    EXPECT_EQ(Names(fColumns), "B C A");
    fColumns->Move(fColumns->GetByIndex(2), fColumns->GetByIndex(0));
    EXPECT_EQ(Names(fColumns), "B A C");
    EXPECT_EQ(a->GetRefCount(), 1) << "the list still holds exactly one reference";

    TBDSVFieldView stranger("X");
    stranger.AddRef();
    fColumns->Move(&stranger, a);
    fColumns->Move(a, a);
    EXPECT_EQ(Names(fColumns), "B A C");
}

TEST_F(FieldViewListTest, VisibleQueriesSkipHiddenAndForcedColumns)
{
    Fill(fColumns, {"A", "-B", "!C", "D"});
    for (ITBDSVFieldView* column : *fColumns) column->SetWidth(10);
    EXPECT_EQ(fColumns->CountVisible(), 2);
    EXPECT_EQ(fColumns->TotalWidth(), 20);
    EXPECT_EQ(fColumns->GetNthVisible(1), fColumns->GetByIndex(3));
    EXPECT_EQ(fColumns->GetNthVisible(2), nullptr);
    EXPECT_EQ(fColumns->GetVisibleIndex(fColumns->GetByIndex(2)), -1);
    EXPECT_EQ(fColumns->GetVisibleIndex(fColumns->GetByIndex(3)), 1);
    EXPECT_EQ(fColumns->GetByName("d"), fColumns->GetByIndex(3)) << "names are found in any case";
    K2Vector<ITBDSVFieldView*> visible;
    fColumns->GetVisible(visible);
    EXPECT_EQ(visible.size(), 2u);

    const ITBDSVFieldView* forced = fColumns->GetByIndex(2);
    EXPECT_TRUE(forced->GetVisibleFlag());
    EXPECT_TRUE(WriteXML(fColumns.get(), "fields").find("name=C visible=true") != std::string::npos)
        << "the forced flag is never stored";
}

TEST_F(FieldViewListTest, IndexMappingsStopAtTheFirstUnknown)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    for (const char* name : {"Name", "Price", "Colour", "Size"}) Add(name);
    Fill(fColumns, {"Name", "-Price", "Colour"});

    K2Vector<int32> indexes{0, 2, 1, 3, 0};
    fColumns->MapLogicalToPhysicalIndexes(indexes, fList);
    EXPECT_EQ(std::vector<int32>(indexes.begin(), indexes.end()), (std::vector<int32>{0, 1, -1}))
        << "Size has no column, so the mapping ends there";

    indexes = K2Vector<int32>{1, 0, 2};
    fColumns->MapPhysicalToLogicalIndexes(indexes, fList);
    EXPECT_EQ(std::vector<int32>(indexes.begin(), indexes.end()), (std::vector<int32>{2, 0}));
}

TEST_F(FieldViewListTest, SortOrdersByNameOrByAppearance)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    Add("Price")->SetDrawCommands("b");
    Add("name")->SetDrawCommands("A");
    Fill(fColumns, {"Price", "colour", "name", "Brand"});
    fColumns->Sort();
    EXPECT_EQ(Names(fColumns), "Brand colour name Price");
    fColumns->SortByAppearance(fList);
    EXPECT_EQ(Names(fColumns), "Brand colour name Price") << "no draw commands first, then by key";
}

TEST_F(FieldViewListTest, CompareLooksAtVisibilityAndOptionallyWidth)
{
    TBDSVFieldView narrow("A");
    TBDSVFieldView wide("A");
    wide.SetWidth(300);
    EXPECT_TRUE(narrow.Compare(&wide, kFalse));
    EXPECT_FALSE(narrow.Compare(&wide, kTrue));
    TBDSVFieldView other("a");
    EXPECT_FALSE(narrow.Compare(&other, kFalse)) << "names compare with case";

    auto theirs = NewPart<ITBDSVFieldViewList>(kTBDSVDirtyFieldViewListCmdBoss);
    Fill(fColumns, {"A", "B"});
    Fill(theirs, {"b", "X"});
    EXPECT_TRUE(fColumns->Compare(theirs));
    theirs->GetByIndex(0)->SetForceInvisible(kTrue);
    EXPECT_FALSE(fColumns->Compare(theirs));
}

TEST_F(FieldViewListTest, StreamKeepsColumnsAndHeaderCount)
{
    Fill(fColumns, {"A", "-B"});
    fColumns->GetByIndex(1)->SetWidth(42);
    fColumns->SetHeaderCount(1);
    auto copy = NewPart<ITBDSVFieldViewList>(kTBDSVDirtyFieldViewListCmdBoss);
    Fill(copy, {"Old"});
    StreamInto(static_cast<TBDSVFieldViewList*>(fColumns.get()), static_cast<TBDSVFieldViewList*>(copy.get()),
               kTBDSVFieldViewListImpl);
    EXPECT_EQ(WriteXML(copy.get(), "fields"), WriteXML(fColumns.get(), "fields"));

    // A version-1 list carries no header count: the one held stays.
    MemoryStream old;
    int16 version = 1;
    int32 count = 1;
    old.XferInt16(version);
    old.XferInt32(count);
    TBDSVFieldView("Z").ReadWrite(&old);
    MemoryStream in(old.GetBytes());
    static_cast<TBDSVFieldViewList*>(copy.get())->ReadWrite(&in, kTBDSVFieldViewListImpl);
    EXPECT_EQ(Names(copy), "Z");
    EXPECT_EQ(copy->GetHeaderCount(), 1);
}

TEST_F(FieldViewListTest, XMLWritesEveryColumnAndReadsASaneHeaderCount)
{
    Fill(fColumns, {"Name", "-Price"});
    fColumns->SetHeaderCount(1);
    const std::string written = WriteXML(fColumns.get(), "fields");
    EXPECT_EQ(written,
              "<fields headercount=1><fieldview name=Name visible=true width=100></fieldview>"
              "<fieldview name=Price visible=false width=100></fieldview></fields>");

    const std::string two =
        R"(<fieldview name="A" visible="yes" width="5"/><fieldview name="B" visible="0" width="6"/>)";
    struct Case {
        const char* fHeader;
        int32 fExpected;
    } cases[] = {{"1", 1}, {"2", 0}, {"-1", 0}, {"x", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ReadXML(fColumns.get(), "fields",
                            std::string("<fields headercount=\"") + c.fHeader + "\">" + two + "</fields>"));
        EXPECT_EQ(fColumns->GetHeaderCount(), c.fExpected) << c.fHeader;
    }
    EXPECT_EQ(Names(fColumns), "A B");
    EXPECT_TRUE(fColumns->GetByIndex(0)->GetVisibleFlag());
    EXPECT_EQ(fColumns->GetByIndex(1)->GetWidth(), 6);

    EXPECT_FALSE(ReadXML(fColumns.get(), "fields", "<fields><fieldview name=\"A\" width=\"5\"/></fields>"))
        << "visible is mandatory";
}

}  // namespace
