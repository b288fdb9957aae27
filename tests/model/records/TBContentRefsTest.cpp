// A column's content references: every cell reads back exactly what was written, however the
// rows came (one at a time, in runs, made empty and filled in place) and whatever was written
// over them later, and a column whose texts lie close together, or that repeats a few thousand
// texts wherever they lie, holds about two bytes a cell.

#include "TBContentRefs.h"
#include "TBTextArena.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using ContentRef = TBContentRefs::Ref;

// A reference into chunk `chunk` at `offset`, as the arena makes them.
ContentRef RefAt(uint32 chunk, uint32 offset)
{
    return chunk << 21 | offset;
}

struct RefsColumn {
    const char* fWhat;
    std::vector<ContentRef> fRefs;
    bool fNarrow;  // about two bytes a cell
};

std::vector<RefsColumn> RefsColumns()
{
    std::mt19937 random(7);
    std::vector<RefsColumn> columns;
    // New texts in turn, 9 bytes each, over the ends of 2 MiB chunks.
    {
        std::vector<ContentRef> refs;
        ContentRef ref = RefAt(11, 0);
        for (uint32 row = 0; row < 600000; ++row) {
            refs.push_back(ref);
            ref += 9;
            if ((ref & ((1u << 21) - 1)) > (1u << 21) - 9) ref = ((ref >> 21) + 1) << 21;
        }
        columns.push_back({"texts in turn over chunk ends", refs, true});
    }
    // A few repeated texts, some cells empty.
    {
        std::vector<ContentRef> refs;
        for (uint32 row = 0; row < 5000; ++row)
            refs.push_back(row % 13 == 0 ? TBTextArena::kEmpty : RefAt(0, 1 + random() % 700));
        columns.push_back({"repeats and empty cells", refs, true});
    }
    // A few thousand texts over several chunks, repeated in any order (dates, colours), some
    // cells empty.
    {
        std::vector<ContentRef> texts;
        for (uint32 chunk = 0; chunk < 6; ++chunk)
            for (uint32 offset = 0; offset < 500; ++offset) texts.push_back(RefAt(chunk, 11 * offset));
        std::vector<ContentRef> refs;
        for (uint32 row = 0; row < 120000; ++row)
            refs.push_back(row % 17 == 0 ? TBTextArena::kEmpty : texts[random() % texts.size()]);
        columns.push_back({"a few thousand repeated texts over several chunks", refs, true});
    }
    // Texts far apart in every block.
    {
        std::vector<ContentRef> refs;
        for (uint32 row = 0; row < 5000; ++row) refs.push_back(static_cast<ContentRef>(random()));
        columns.push_back({"texts far apart", refs, false});
    }
    // The widest a narrow block holds, and one past it in every other block (two texts, which
    // those blocks keep as codes); the references that read as no base or as codes.
    {
        std::vector<ContentRef> refs;
        for (uint32 row = 0; row < 8192; ++row) {
            const uint32 block = row / TBContentRefs::kBlockRows;
            const ContentRef base = RefAt(block + 1, 5);
            refs.push_back(row % 2 ? base : base + 0xFFFE + (block % 2));
        }
        refs.push_back(0xFFFFFFFEu);
        refs.push_back(0xFFFFFFFFu);
        refs.push_back(0xFFFFFFFFu);
        columns.push_back({"the edges of a block's span", refs, true});
    }
    return columns;
}

void ExpectRefsReadBack(const TBContentRefs& column, const std::vector<ContentRef>& refs)
{
    ASSERT_EQ(column.Count(), refs.size());
    for (uint32 row = 0; row < refs.size(); ++row) ASSERT_EQ(column.Get(row), refs[row]) << "row " << row;
}

}  // namespace

TEST(TBContentRefsTest, EveryCellReadsBackWhatWasWrittenHoweverTheRowsCame)
{
    struct Way {
        const char* fWhat;
        std::function<void(TBContentRefs&, const std::vector<ContentRef>&)> fFill;
    };
    const std::vector<Way> ways{
        {"a row at a time",
         [](TBContentRefs& c, const std::vector<ContentRef>& refs) {
             for (ContentRef ref : refs) c.Add(ref);
         }},
        {"in runs of a batch's rows, reserved first",
         [](TBContentRefs& c, const std::vector<ContentRef>& refs) {
             c.Reserve(static_cast<uint32>(refs.size()));
             for (size_t from = 0; from < refs.size(); from += 1100)
                 c.Add(refs.data() + from, static_cast<uint32>(std::min<size_t>(1100, refs.size() - from)));
         }},
        {"made empty, then filled in a room",
         [](TBContentRefs& c, const std::vector<ContentRef>& refs) {
             c.AddEmpty(static_cast<uint32>(refs.size()));
             ContentRef* room = c.Room(0);
             std::copy(refs.begin(), refs.end(), room);
             c.RoomWritten(static_cast<uint32>(refs.size()));
         }},
        {"a few rows first, then made empty and written from the middle of a block",
         [](TBContentRefs& c, const std::vector<ContentRef>& refs) {
             c.Add(refs.data(), 300);
             c.AddEmpty(static_cast<uint32>(refs.size() - 300));
             c.Write(300, refs.data() + 300, static_cast<uint32>(refs.size() - 300));
         }},
    };
    for (const RefsColumn& column : RefsColumns()) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(column.fWhat) + ", " + way.fWhat);
            TBContentRefs refs;
            way.fFill(refs, column.fRefs);
            refs.GiveBackUnused();
            ExpectRefsReadBack(refs, column.fRefs);
            const double perCell = static_cast<double>(refs.CapacityBytes()) / static_cast<double>(column.fRefs.size());
            if (column.fNarrow)
                EXPECT_LT(perCell, 2.5);
            else
                EXPECT_GE(perCell, 2.5);
            EXPECT_EQ(refs.AnyEmpty(),
                      std::find(column.fRefs.begin(), column.fRefs.end(), TBTextArena::kEmpty) != column.fRefs.end());
            // Edits after the fill: another cell's text, a text far from every other, an empty cell.
            std::vector<ContentRef> edited = column.fRefs;
            for (uint32 row = 0; row < edited.size(); row += 97) {
                const ContentRef ref = row % 3 == 0   ? edited[(size_t{row} * 7919) % edited.size()]
                                       : row % 3 == 1 ? RefAt(2000, row % 1000)
                                                      : TBTextArena::kEmpty;
                refs.Set(row, ref);
                edited[row] = ref;
            }
            ExpectRefsReadBack(refs, edited);
        }
    }
}

// An edit a narrow block cannot hold turns that block wide and no other; written back as it was
// (an undo), every cell still reads exactly, and a reference within the block's span but below
// its base keeps the block narrow.
TEST(TBContentRefsTest, AnEditTurnsOnlyItsBlockWideAndEveryCellReadsBackThroughUndo)
{
    constexpr uint32 kRows = 4 * TBContentRefs::kBlockRows;
    std::vector<ContentRef> model;
    for (uint32 row = 0; row < kRows; ++row) model.push_back(RefAt(3, 1000 + 10 * row));
    TBContentRefs refs;
    refs.AddEmpty(kRows);
    std::copy(model.begin(), model.end(), refs.Room(0));
    refs.RoomWritten(kRows);

    struct Edit {
        const char* fWhat;
        uint32 fRow;
        ContentRef fRef;
        bool fGrows;
    };
    const std::vector<Edit> edits{
        {"a text below the block's base, within its span", 1500, RefAt(3, 900), false},
        {"an empty cell", 1501, TBTextArena::kEmpty, false},
        {"a text of another chunk", 2500, RefAt(40, 7), true},
        {"a second text in the block gone wide", 2501, RefAt(41, 9), false},
        {"the first cell of the last block, far below", 3 * TBContentRefs::kBlockRows, 1, true},
    };
    size_t before = refs.CapacityBytes();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.fWhat);
        const ContentRef was = model[edit.fRow];
        refs.Set(edit.fRow, edit.fRef);
        model[edit.fRow] = edit.fRef;
        ExpectRefsReadBack(refs, model);
        refs.GiveBackUnused();
        EXPECT_EQ(refs.CapacityBytes() > before, edit.fGrows);
        before = refs.CapacityBytes();
        // Undone, then done again.
        refs.Set(edit.fRow, was);
        model[edit.fRow] = was;
        ExpectRefsReadBack(refs, model);
        refs.Set(edit.fRow, edit.fRef);
        model[edit.fRow] = edit.fRef;
    }
    ExpectRefsReadBack(refs, model);
}

// Rows taken back (a filtered row, a delivery cut short) leave the rows before as they were, and
// rows added after read as added, whatever form the last block had.
TEST(TBContentRefsTest, RowsTakenBackLeaveTheRowsBeforeAndGiveTheirPlaceToTheNext)
{
    for (const bool wideTail : {false, true}) {
        SCOPED_TRACE(wideTail ? "the last block wide" : "the last block narrow");
        std::vector<ContentRef> model;
        TBContentRefs refs;
        for (uint32 row = 0; row < 2500; ++row) {
            model.push_back(wideTail && row > 2100 ? RefAt(row, 0) : RefAt(2, 4 * row));
            refs.Add(model.back());
        }
        for (const uint32 kept : {2400u, 2048u, 1000u}) {
            refs.Truncate(kept);
            model.resize(kept);
            ExpectRefsReadBack(refs, model);
            for (uint32 row = 0; row < 300; ++row) {
                model.push_back(RefAt(5, 8 * row));
                refs.Add(model.back());
            }
            ExpectRefsReadBack(refs, model);
        }
        // A room written in part over rows already written: the rest keep what they held.
        ContentRef* room = refs.Room(700);
        for (uint32 row = 0; row < 100; ++row) room[row] = model[700 + row] = RefAt(9, row);
        refs.RoomWritten(100);
        ExpectRefsReadBack(refs, model);
    }
}
