// How template tables finish: ranges merged across their rows and, as the merge type and the
// usage context allow, down their columns; rows and whole tables deleted.

#include "TemplateTableFixture.h"

#include "TBTableCellOptions.h"

#include "commands/ErrorUtils.h"
#include "tables/ITableSpans.h"

#include <gtest/gtest.h>

namespace {

using ProductStyleTableMergeA = ITBPaginationPageItemAttributes;

class TBProductStyleTableMergeTest : public TemplateTableFixture {
protected:
    TBProductStyleTableMergeTest() : TemplateTableFixture("productstyletablemerge") {}

    // Two rows whose first cells say "A" and ask to merge down, then a row whose two cells
    // say "B" and ask to merge across.
    void MergeableTable()
    {
        ASSERT_NO_FATAL_FAILURE(BuildTable({{"A", "x"}, {"A", "y"}, {"B", "B"}}));
        Utils<ITBTableAttributeUtils> options;
        for (int32 r = 0; r < 2; ++r)
            ASSERT_EQ(options->SetVertMergeOption(Table(), GridAddress(r, 0), TBTableCellOptions::eIfContentMatches),
                      kSuccess);
        for (int32 c = 0; c < 2; ++c)
            ASSERT_EQ(options->SetHorizMergeOption(Table(), GridAddress(2, c), TBTableCellOptions::eIfContentMatches),
                      kSuccess);
        History()->DiscardHistory(fDocument);
    }
    GridArea AreaOf(const GridAddress& cell) const
    {
        InterfacePtr<ITableSpans> spans(Table(), IID_ITABLESPANS);
        return spans->GetCellArea(cell);
    }
};

TEST_F(TBProductStyleTableMergeTest, ARowIsMergedAcrossOnlyAndLongerRangesDownAsTheMergeTypeAllows)
{
    // merge type, usage context, attributes flow or not (nil: none), merged down
    const struct {
        int32 fMergeType;
        int32 fContext;
        const char* fFitting;
        bool fDown;
    } cases[] = {
        {0, 0, nullptr, true},
        {1, 0, nullptr, false},
        {1, 2, nullptr, false},
        {1, 2, "", true},
        {1, 2, ProductStyleTableMergeA::kFittingPageFlow, false},
    };
    for (const auto& row : cases) {
        ASSERT_NO_FATAL_FAILURE(MergeableTable());
        if (row.fFitting) SetKeyed(fFrames[0], ProductStyleTableMergeA::kFittingKey, row.fFitting);
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(fFrames[0], IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        TBProductStyle* style = Style(Product(0), row.fContext, row.fMergeType);
        CmdUtils::SequenceContext sequence;
        RowRange last(2, 1);
        style->MergeCells(Table(), last, row.fFitting ? attributes.get() : nullptr);
        EXPECT_EQ(AreaOf(GridAddress(2, 0)), GridArea(2, 0, 3, 2)) << "across, whatever the type";
        RowRange all(0, 3);
        style->MergeCells(Table(), all, row.fFitting ? attributes.get() : nullptr);
        EXPECT_EQ(AreaOf(GridAddress(1, 0)).Top(), row.fDown ? 0 : 1) << row.fMergeType << " " << row.fContext;
        EXPECT_EQ(all, RowRange(0, 3));
    }
}

TEST_F(TBProductStyleTableMergeTest, RowsAndTablesAreDeletedAndAFailedDeletionSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(BuildTable({{"a"}, {"b"}, {"c"}}));
    TBProductStyle* style = Style(Product(0));
    {
        CmdUtils::SequenceContext sequence;
        EXPECT_EQ(style->DeleteTableRows(Table(), RowRange(1, 1)), kSuccess);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "c"}));
        // A table keeps at least one row: the host refuses, and its error is not left standing.
        EXPECT_NE(style->DeleteTableRows(Table(), RowRange(0, 2)), kSuccess);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "c"}));
        style->DeleteTable(Table().get());
    }
    EXPECT_FALSE(TableExists());
    EXPECT_EQ(Drawn(0), "Items: ");
}

}  // namespace
