// The other vendor's catalogue links in text walked as tags: equal neighbouring runs make
// one tag, the walk goes backward, table cells' text comes before the primary thread and
// no tag crosses from one thread into another.

#include "WWCatalogFixture.h"

#include "FieldIterator.h"
#include "RecordIterator.h"

#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "text/ITextAttrRealNumber.h"

namespace {

class AttributeIteratorTest : public TBWWCatalogTest {
protected:
    // "start+length key field [row,col]" of each tag, in walk order.
    static std::vector<std::string> Tags(FieldIterator& walk)
    {
        std::vector<std::string> tags;
        for (; !walk.IsDone(); walk.Next()) {
            const DataTag* tag = walk.GetDataTag();
            std::string text = std::to_string(tag->fStart) + "+" + std::to_string(tag->fLength) + " " +
                               PMString(tag->fLinkData.fKey).GetUTF8String() + " " +
                               PMString(tag->fLinkData.fFieldName).GetUTF8String();
            if (tag->fCell.Row() >= 0)
                text += " [" + std::to_string(tag->fCell.Row()) + "," + std::to_string(tag->fCell.Col()) + "]";
            tags.push_back(text);
        }
        return tags;
    }
    InterfacePtr<ITextModel> Story() const { return InterfacePtr<ITextModel>(fStory, IID_ITEXTMODEL); }
};

TEST_F(AttributeIteratorTest, EqualNeighbouringRunsMakeOneTagAndTheWalkGoesBackward)
{
    BuildDocument(u"Lamp 9.00 Kettle");
    {
        FieldIterator none(Story(), AttributeIterator::kBackward);
        EXPECT_TRUE(none.IsDone()) << "a story without the attribute";
    }
    ApplyLink(fStory, 0, 4, Link(u"K1", u"Name"));
    ApplyLink(fStory, 4, 5, Link(u"K1", u"Price"));
    ApplyLink(fStory, 10, 6, Link(u"K2", u"Name"));
    // A style change splits the price's run: still one tag.
    InterfacePtr<ITextModelCmds> edit(fStory, IID_ITEXTMODELCMDS);
    auto size = boost::make_shared<AttributeBossList>();
    InterfacePtr<ITextAttrRealNumber> points(static_cast<ITextAttrRealNumber*>(
        Utils<ITextAttributeUtils>()->CreateTextAttribute(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    ASSERT_TRUE(points);
    points->Set(30.0);
    size->ApplyAttribute(points.get());
    InterfacePtr<ICommand> apply(edit->ApplyCmd(6, 1, size, kCharAttrStrandBoss));
    ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);

    FieldIterator walk(Story(), AttributeIterator::kBackward);
    EXPECT_EQ(Tags(walk), (std::vector<std::string>{"10+6 K2 Name", "4+5 K1 Price", "0+4 K1 Name"}));
    EXPECT_TRUE(walk.GetDataTag()->fLinkData == WWLinkData()) << "after the last tag";

    ApplyRecord(fStory, 0, 9, WWRecordAttrData{W(u"K1"), W(u"R")});
    RecordIterator records(Story(), AttributeIterator::kBackward);
    ASSERT_FALSE(records.IsDone());
    const RecordDataTag* record = records.GetRecordDataTag();
    EXPECT_EQ(record->fStart, 0);
    EXPECT_EQ(record->fLength, 9);
    EXPECT_TRUE(record->fRecordData == (WWRecordAttrData{W(u"K1"), W(u"R")}));
    records.Next();
    EXPECT_TRUE(records.IsDone());
}

TEST_F(AttributeIteratorTest, TableCellsComeFirstAndNoTagCrossesACell)
{
    BuildDocument(u"Lamp");
    ApplyLink(fStory, 0, 4, Link(u"K1", u"Name"));
    const UIDRef table = TableUtils::CreateTable(fStory, 1, 2);
    ASSERT_TRUE(table.GetDataBase());
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    Fill(model, {{"9.00", "Lights"}});
    int32 first = 0, second = 0, length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(0, 0), model, first, length));
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(0, 1), model, second, length));
    // One link over both cells' text: each cell's thread holds a tag of its own.
    InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(model));
    ASSERT_EQ(cells->GetUIDRef(), fStory);
    ApplyLink(fStory, first, 4, Link(u"K1", u"Price"));
    ApplyLink(fStory, first + 4, 1, Link(u"K1", u"Price"));  // the cell's terminator
    ApplyLink(fStory, second, 6, Link(u"K1", u"Price"));

    FieldIterator walk(Story(), AttributeIterator::kBackward);
    const std::string at = std::to_string(first);
    EXPECT_EQ(Tags(walk), (std::vector<std::string>{std::to_string(second) + "+6 K1 Price [0,1]",
                                                     at + "+5 K1 Price [0,0]", "0+4 K1 Name"}));

    // A range in the first cell's text reports the tag begun before it with its true start.
    FieldIterator range(Story(), first + 2, first + 3, AttributeIterator::kBackward, 1);
    EXPECT_EQ(Tags(range), (std::vector<std::string>{at + "+5 K1 Price [0,0]"}));
}

}  // namespace
