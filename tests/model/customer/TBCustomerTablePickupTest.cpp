// The customer table pickups: prices of a document's tables tagged by the character styles of
// their cells under the article numbers beside them, and header rows read into the record
// the cell-selection pickup found.

#include "../pickup/PickupFixture.h"

#include "ITBCellSelectionPickup.h"
#include "ITBCustomerTablePickup.h"
#include "ITBField.h"
#include "ITBPreferenceManager.h"
#include "ITBTextUtils.h"
#include "TBLumivarTablePickup.h"

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "text/IStyleInfo.h"
#include "text/StyleUtils.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One cell: its text and the character style over all of it (none when empty).
struct StyledCell {
    std::u16string fText;
    // The default points to an empty string and not to null, so AddTable can read its first
    // character to see whether a style is wanted.
    const char16_t* fStyle = u"";
};

// Builds styled tables in story 0, runs a pickup over them and draws the cells with their markers,
// so one string shows what was tagged and under which record and field. AddTable and Cells share
// the cell lookup of TBTextUtils and ask for a cell's position at the moment they need it, since
// inserted text and markers move the cells behind them.
class TBCustomerTablePickupTest : public PickupFixture {
protected:
    // A table at the end of story 0, each cell's text in its style.
    UIDRef AddTable(const std::vector<std::vector<StyledCell>>& rows, int32 headerRows = 0)
    {
        ITextModel* text = Story();
        IDataBase* db = fDocument.GetDataBase();
        // The first row sets the column count, so rows must not be empty and no row may be shorter
        // than the first.
        const int32 cols = static_cast<int32>(rows[0].size());
        // One less than the thread's span puts the table in front of the story's final character.
        const UIDRef table = TableAnchorUtils::CreateAnchoredTable(fStories[0], text->GetPrimaryStoryThreadSpan() - 1,
                                                                   static_cast<int32>(rows.size()), cols);
        EXPECT_NE(table, UIDRef::gNull);
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        // The header rows are counted among the rows given: with 1, the first row of the list
        // becomes the header and the rest stay body rows.
        if (headerRows > 0) model->SetSectionRows(headerRows, 0);
        Utils<ITBTextUtils> utils;
        // Filling from the last cell to the first keeps inserted text from moving the cells still
        // to be filled.
        for (int32 r = static_cast<int32>(rows.size()) - 1; r >= 0; --r)
            for (int32 c = cols - 1; c >= 0; --c) {
                const StyledCell& cell = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                int32 start = 0, length = 0;
                EXPECT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model, start, length));
                TBTextUtils::InsertText(text, PMString(cell.fText), start);
                if (*cell.fStyle) {
                    const PMString style{std::u16string(cell.fStyle)};
                    // Insertion into the set succeeds the first time a name is seen, so a style
                    // used by several cells, as "DD/D1" is in three rows of the price table, is
                    // created once.
                    if (fStyles.insert(style.GetUTF8String()).second) {
                        EXPECT_TRUE(StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, style).IsValid());
                    }
                    // The style covers the length of the inserted text; the length read above was
                    // taken while the cell was still without it.
                    EXPECT_TRUE(utils->ApplyCharacterStyle(text, WideString(std::u16string(cell.fStyle)), start,
                                                           static_cast<int32>(cell.fText.size())));
                }
            }
        return table;
    }
    // Draws the table row by row, with " | " between cells and " / " between rows. A cell whose
    // position is not found adds nothing but its separator.
    std::string Cells(const UIDRef& table)
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(model));
        std::string out;
        for (int32 r = 0; r < model->GetTotalRows().count; ++r) {
            if (r > 0) out += " / ";
            for (int32 c = 0; c < model->GetTotalCols().count; ++c) {
                if (c > 0) out += " | ";
                int32 start = 0, length = 0;
                if (TBTextUtils::GetTableCellStartLength(GridAddress(r, c), model, start, length))
                    out += Marked(story, start, start + length - 1);
            }
        }
        return out;
    }
    // Names of the styles this fixture has created. Tables added later in the same test reuse
    // them.
    std::set<std::string> fStyles;
};

// Names of character styles, by which the pickup tells the cells apart: kArticle and kSecond mark
// article numbers, kPrice and kSecondPrice the prices that belong to them.
constexpr const char16_t* kArticle = u"ART-NR. UNIVERS";
constexpr const char16_t* kPrice = u"Preis ART. UNIVERS";
constexpr const char16_t* kSecond = u"DD/D1";
constexpr const char16_t* kSecondPrice = u"Preis DD/D1";

TEST_F(TBCustomerTablePickupTest, PricesAreTaggedUnderTheArticlesOfTheirRow)
{
    Define({{"Key", true}, {"Standardprice"}, {"Dprice"}}, {{"AB12"}, {"AB12B"}, {".."}});
    ASSERT_NO_FATAL_FAILURE(Build({u"Prices\r"}));
    // Row one shows that " ab12" finds AB12 despite its blank and lower case, and that "..B" is
    // completed from it to AB12B. In row two the price of the first article is empty, and 5,00
    // stays untagged too.
    const UIDRef table = AddTable({
        {{u" ab12", kArticle}, {u"9,95", kPrice}, {u"..B", kSecond}, {u"5,00", kSecondPrice}},
        {{u"ab12", kArticle}, {u"", u""}, {u"..B", kSecond}, {u"5,00", kSecondPrice}},
        {{u"ab12", kArticle}, {u"1,00", kPrice}, {u"..", kSecond}, {u"2,00", kSecondPrice}},
        {{u"ab12", kArticle}, {u"1,00", kPrice}, {u"12,00", kPrice}, {u"", u""}},
        {{u"ab12", kArticle}, {u"3,00", kPrice}, {u"4,00", kPrice}, {u"", u""}},
    });
    Utils<ITBTextUtils> text;
    // The counter is shared by the whole process, so it is compared with its value before the run
    // and not with a fixed number.
    const int32 before = TBLumivarTablePickup::GetPickupCount();
    EXPECT_TRUE(text->DoLumivarTablePickup(fDocument, fProject));
    EXPECT_EQ(TBLumivarTablePickup::GetPickupCount(), before + 1);
    // Markers are drawn as record, dot, field, so the "..." in row three is the key ".." and the
    // dot. In row four the later 12,00 is chosen over 1,00, in row five the earlier 3,00 over
    // 4,00: neither position nor the higher amount decides by itself.
    EXPECT_EQ(Cells(table),
              " ab12 | <AB12.Standardprice>9,95</> | ..B | <AB12B.Dprice>5,00</>"
              " / ab12 |  | ..B | 5,00"
              " / ab12 | <AB12.Standardprice>1,00</> | .. | <...Dprice>2,00</>"
              " / ab12 | 1,00 | <AB12.Standardprice>12,00</> | "
              " / ab12 | <AB12.Standardprice>3,00</> | 4,00 | ");
    // Rows one, three, four and five each place the field once; row two has no first price.
    EXPECT_EQ(Record("AB12")->GetFieldByName(PMString("Standardprice"))->GetPlacedCount(), 4);

    EXPECT_TRUE(text->DoLumivarTablePickup(fDocument, fProject));
    EXPECT_EQ(Record("AB12")->GetFieldByName(PMString("Standardprice"))->GetPlacedCount(), 4)
        << "a price inside its markers stays as it is";
}

TEST_F(TBCustomerTablePickupTest, HeaderRowsFillTheFoundRecordsFields)
{
    // Both text fields start as "old", so the contents checked below can only come from the header
    // cells.
    Define({{"Key", true}, {"GREEN TEXT"}, {"BLACK TEXT"}}, {{"A1", "old", "old"}});
    ASSERT_NO_FATAL_FAILURE(Build({u"Header\r"}));
    const UIDRef table = AddTable(
        {{{u"\uFEFF Green lamp", u"GREEN product"}, {u"Copy\uFEFF text", u"Table Copy"}}, {{u"A1", u""}, {u"", u""}}},
        1);
    Utils<ITBCustomerTablePickup> pickup;
    ASSERT_TRUE(pickup);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    pickup->PickupTableHeader(fProject, model, Record("A1"));
    // The leading U+FEFF and the blank after it are no part of the content.
    EXPECT_EQ(Content("A1", "GREEN TEXT"), "Green lamp");
    EXPECT_EQ(Content("A1", "BLACK TEXT"), "Copy text") << "every U+FEFF left out";
    EXPECT_TRUE(Record("A1")->GetFieldByName(PMString("GREEN TEXT"))->UpdatedByUser());
    // The bytes EF BB BF are U+FEFF in UTF-8. The story keeps the character, before the first
    // cell's marker and inside the second's markers, although the field contents are without it.
    // The body row stays untagged, as the header pickup does not deal with it.
    EXPECT_EQ(Cells(table),
              "\xEF\xBB\xBF <A1.GREEN TEXT>Green lamp</> | <A1.BLACK TEXT>Copy\xEF\xBB\xBF text</> / A1 | ");
}

// With "Marlowfen" the cell pickup reads the header into the record its key cell names; the
// header's markers move the key cell's text on, and the pickup finds it again, so the key
// and the cells beside it are marked where their text now is.
TEST_F(TBCustomerTablePickupTest, TheCellPickupFindsItsFieldAgainAfterTheHeader)
{
    // The record's price is 1.00 while the cell reads 9.99, which shows below that marking the
    // cell leaves its text as it is.
    Define({{"Key", true}, {"Price"}, {"GREEN TEXT"}, {"BLACK TEXT"}}, {{"A1", "1.00", "old", "old"}});
    ASSERT_NO_FATAL_FAILURE(Build({u"Header\r"}));
    const UIDRef table = AddTable(
        {{{u"\uFEFF Green lamp", u"GREEN product"}, {u"Copy", u"Table Copy"}}, {{u"A1", u""}, {u"9.99", u""}}}, 1);
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(PMString("CustomerVariant"), PMString("Marlowfen"), PMString("Tabrova"), kFalse);
    InterfacePtr<ITBCellSelectionPickup> pickup(
        static_cast<ITBCellSelectionPickup*>(CreateObject(kTBCellSelectionPickupBoss, IID_ITBCELLSELECTIONPICKUP)));
    ASSERT_TRUE(pickup);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    // The area covers row 1 with both columns, so the header row lies outside the selection and is
    // read because of the variant setting. Of the selected cells, the first is tagged as Key and
    // the second as Price.
    pickup->Pickup(PMString("Key"), PMString("*,Price"), kFalse, PMString(), PMString(), model, GridArea(1, 0, 2, 2),
                   fProject, ITBUpdateSuite::kAffectRows, kFalse, nullptr, kFalse);
    // The setting belongs to the session and not to this document, so it is emptied again once the
    // pickup has run.
    settings->SetKeyValue(PMString("CustomerVariant"), PMString(""), PMString("Tabrova"), kFalse);

    EXPECT_EQ(Cells(table),
              "\xEF\xBB\xBF <A1.GREEN TEXT>Green lamp</> | <A1.BLACK TEXT>Copy</>"
              " / <A1.Key>A1</> | <A1.Price>9.99</>");
    EXPECT_EQ(Content("A1", "GREEN TEXT"), "Green lamp");
    EXPECT_EQ(Content("A1", "BLACK TEXT"), "Copy");
    // One placement each shows that finding the cells again after the header does not mark them a
    // second time.
    EXPECT_EQ(Record("A1")->GetFieldByName(PMString("Key"))->GetPlacedCount(), 1);
    EXPECT_EQ(Record("A1")->GetFieldByName(PMString("Price"))->GetPlacedCount(), 1);
}

}  // namespace
