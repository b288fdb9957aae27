// The customer's product pages read into records: paragraphs by style, the columns the
// "fields" paragraph names, the master code and the order of each code row.

#include "PickupFixture.h"

#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "text/IStyleInfo.h"
#include "text/StyleUtils.h"

namespace {

class TBBrightwickPickupTest : public PickupFixture {};

// Title and Body paragraphs, a "fields" paragraph Code, Size, Price and rows A1 and A2 give
// two records with every field, the master code A1 and the orders 1 and 2; the paragraphs
// are marked once, as fields of A1, and each row's cells as its record's fields.
TEST_F(TBBrightwickPickupTest, AProductPageBecomesRecords)
{
    Define({{"Code", true}, {"Price"}}, {});
    ASSERT_NO_FATAL_FAILURE(Build({u"Lamp\rA bright lamp.\rCode\tSize\tPrice\r\r"}));
    IDataBase* db = fDocument.GetDataBase();
    Utils<ITBTextUtils> text;
    const std::pair<const char16_t*, int32> paragraphs[] = {
        {u"Title", 0}, {u"Body", 5}, {u"fields", 20}, {u"Table", 36}};
    for (const auto& [style, at] : paragraphs) {
        ASSERT_TRUE(StyleUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, PMString(style)).IsValid());
        ASSERT_EQ(text->ApplyParagraphStyle(Story(), at, WideString(std::u16string(style)), kFalse, kFalse, kFalse),
                  kSuccess);
    }
    const UIDRef tableRef = TableAnchorUtils::CreateAnchoredTable(fStories[0], 36, 2, 3);
    InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
    const char16_t* const cells[2][3] = {{u"A1", u"S", u"9.99"}, {u"A2", u"M", u"12.00"}};
    for (int32 r = 1; r >= 0; --r)
        for (int32 c = 2; c >= 0; --c) {
            int32 start = 0;
            int32 length = 0;
            ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(r, c), table, start, length));
            TBTextUtils::InsertText(Story(), PMString(cells[r][c]), start);
        }

    text->DoBrightwickPickup(fDocument, fProject);
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {"A1", {"Lamp", "A bright lamp.", "S", "9.99", "A1", "1"}},
        {"A2", {"Lamp", "A bright lamp.", "M", "12.00", "A1", "2"}}};
    for (const auto& [key, values] : expected) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(Record(key));
        const char* const names[] = {"Title", "Body", "Size", "Price", "master code", "order"};
        for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(Content(key, names[i]), values[i]) << names[i];
    }
    EXPECT_EQ(Marked(), "<A1.Title>Lamp</>^p<A1.Body>A bright lamp.</>^pCode^tSize^tPrice^p\x16^p");
    int32 start = 0;
    int32 length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(1, 2), table, start, length));
    EXPECT_EQ(Marked(Story(), start, start + length - 1), "<A2.Price>12.00</>");
    EXPECT_TRUE(Alerts().empty()) << Alerts()[0];
}

}  // namespace
