// Every index of a story finds the thread holding it, every cell its thread and every grid ID
// its cell, while cell text is typed and deleted, rows and columns come and go, and steps are
// undone and redone: the story and the table find these through what they keep, which each of
// these changes. What the story should hold is kept here on the side, from what each step did.

#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"

#include "TableTestFixture.h"
#include "commands/CmdUtils.h"
#include "testing/TestAttributes.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <random>
#include <string>
#include <vector>

namespace {

struct SideThread {
    UID fOwner;
    GridID fKey = 0;
    std::u16string fText;  // without the terminator
};

using SideStory = std::vector<SideThread>;

class CellThreadLookupTest : public TableTestFixture {
protected:
    int32 StartOf(const SideStory& side, size_t thread) const
    {
        int32 start = 0;
        for (size_t i = 0; i < thread; ++i) start += static_cast<int32>(side[i].fText.size()) + 1;
        return start;
    }

    // The story's answers for every index and every cell against the side's.
    void ExpectStoryIs(const SideStory& side, const std::string& step)
    {
        SCOPED_TRACE(step);
        std::u16string text;
        for (const SideThread& thread : side) text += thread.fText + u'\r';
        ASSERT_EQ(fStory->GetText(0, fStory->TotalLength()).Units(), text);
        for (size_t t = 0; t < side.size(); ++t) {
            const int32 start = StartOf(side, t);
            const int32 span = static_cast<int32>(side[t].fText.size()) + 1;
            if (t > 0) {
                int32 ownedStart = -1;
                EXPECT_EQ(fStory->GetOwnedThreadSpan(side[t].fOwner, side[t].fKey, &ownedStart), span)
                    << "thread " << t;
                EXPECT_EQ(ownedStart, start) << "thread " << t;
                InterfacePtr<ITableModel> table(fDocument.GetDataBase(), side[t].fOwner, IID_ITABLEMODEL);
                ASSERT_TRUE(table);
                EXPECT_EQ(table->GetGridID(table->GetGridAddress(side[t].fKey)), side[t].fKey) << "thread " << t;
            }
            for (int32 at = start; at < start + span; ++at) {
                int32 threadStart = -1;
                int32 key = -1;
                int32 ownerStart = -1;
                EXPECT_EQ(fStory->GetStoryThreadSpan(at, &threadStart), span) << "at " << at;
                EXPECT_EQ(threadStart, start) << "at " << at;
                EXPECT_EQ(fStory->GetThreadOwner(at, &key, &ownerStart), side[t].fOwner) << "at " << at;
                EXPECT_EQ(key, side[t].fKey) << "at " << at;
                EXPECT_EQ(ownerStart, start) << "at " << at;
            }
        }
        int32 outside = 0;
        EXPECT_EQ(fStory->GetThreadOwner(fStory->TotalLength(), nullptr, &outside), kInvalidUID);
        EXPECT_EQ(outside, -1);
    }

    // The cells of `area` as new empty threads, in the order the table commands add them.
    void AddCells(SideStory& side, const UIDRef& table, const GridArea& area)
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        for (const GridAddress& cell : model->GetCellsInArea(area))
            side.push_back(SideThread{table.GetUID(), model->GetGridID(cell), {}});
    }

    void RemoveCells(SideStory& side, const UIDRef& table, const GridArea& area)
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        for (const GridAddress& cell : model->GetCellsInArea(area)) {
            const GridID id = model->GetGridID(cell);
            std::erase_if(
                side, [&](const SideThread& thread) { return thread.fOwner == table.GetUID() && thread.fKey == id; });
        }
    }
};

TEST_F(CellThreadLookupTest, EveryIndexFindsItsThreadThroughEditsStructureChangesUndoAndRedo)
{
    for (const unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](int32 count) { return static_cast<int32>(random() % static_cast<unsigned>(count)); };
        const UIDRef table = TableUtils::CreateTable(fStoryRef, 3, 2);
        ASSERT_NE(table, UIDRef::gNull);
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
        IDataBase* db = fDocument.GetDataBase();

        // Earlier seeds' tables stay in the story, before this one's cells.
        SideStory side;
        side.push_back(SideThread{kInvalidUID, 0, fStory->GetText(0, fStory->GetPrimaryStoryThreadSpan() - 1).Units()});
        for (int32 at = fStory->GetPrimaryStoryThreadSpan(); at < fStory->TotalLength();) {
            int32 key = 0;
            const UID owner = fStory->GetThreadOwner(at, &key);
            const int32 span = fStory->GetStoryThreadSpan(at);
            side.push_back(SideThread{owner, key, fStory->GetText(at, span - 1).Units()});
            at += span;
        }
        ExpectStoryIs(side, "made");
        std::vector<SideStory> undone;
        std::vector<SideStory> redone;

        for (int32 step = 0; step < 60; ++step) {
            const std::string name = "step " + std::to_string(step);
            const int32 action = pick(9);
            const SideStory before = side;
            bool changed = true;
            if (action <= 2) {
                // Typing in a thread, the primary one too.
                const auto thread = static_cast<size_t>(pick(static_cast<int32>(side.size())));
                const int32 offset = pick(static_cast<int32>(side[thread].fText.size()) + 1);
                const std::u16string typed = step % 2 ? u"ab" : u"\r";
                ASSERT_EQ(
                    Run(commands->InsertCmd(StartOf(side, thread) + offset, boost::make_shared<WideString>(typed))),
                    kSuccess)
                    << name;
                side[thread].fText.insert(static_cast<size_t>(offset), typed);
            } else if (action == 3) {
                // Deleting in a cell.
                const auto thread = static_cast<size_t>(1 + pick(static_cast<int32>(side.size()) - 1));
                if (side[thread].fText.empty()) continue;
                const int32 offset = pick(static_cast<int32>(side[thread].fText.size()));
                ASSERT_EQ(Run(commands->DeleteCmd(StartOf(side, thread) + offset, 1)), kSuccess) << name;
                side[thread].fText.erase(static_cast<size_t>(offset), 1);
            } else if (action == 4) {
                const int32 at = pick(model->GetTotalRows().count + 1);
                ASSERT_EQ(Run(TableCommandUtils::CreateInsertRowsCmd(table, at, 1)), kSuccess) << name;
                AddCells(side, table, GridArea(at, 0, at + 1, model->GetTotalCols().count));
            } else if (action == 5 && model->GetTotalRows().count > 1) {
                const int32 at = pick(model->GetTotalRows().count);
                RemoveCells(side, table, GridArea(at, 0, at + 1, model->GetTotalCols().count));
                ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, at, 1)), kSuccess) << name;
            } else if (action == 6) {
                const int32 at = pick(model->GetTotalCols().count + 1);
                ASSERT_EQ(Run(TableCommandUtils::CreateInsertColsCmd(table, at, 1)), kSuccess) << name;
                AddCells(side, table, GridArea(0, at, model->GetTotalRows().count, at + 1));
            } else if (action == 7 && !undone.empty()) {
                ASSERT_EQ(CmdUtils::Undo(db), kSuccess) << name;
                redone.push_back(side);
                side = undone.back();
                undone.pop_back();
                changed = false;
            } else if (action == 8 && !redone.empty()) {
                ASSERT_EQ(CmdUtils::Redo(db), kSuccess) << name;
                undone.push_back(side);
                side = redone.back();
                redone.pop_back();
                changed = false;
            } else {
                continue;
            }
            if (changed) {
                undone.push_back(before);
                redone.clear();
            }
            ExpectStoryIs(side, name);
            if (HasFatalFailure()) return;
        }
    }
}

// A paragraph attribute applied anywhere in a paragraph covers exactly that paragraph, in the
// primary thread and in every cell of two paragraphs (of lengths that differ from the next
// cell's), while rows go (several in one command,
// and one by one) and come back by undo and redo.
TEST_F(CellThreadLookupTest, ParagraphAttributesCoverTheirParagraphsAsRowsGoAndComeBack)
{
    const UIDRef table = TableUtils::CreateTable(fStoryRef, 30, 2);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITextModelCmds> commands(fStoryRef, IID_ITEXTMODELCMDS);
    for (int32 row = 29; row >= 0; --row)
        for (int32 col = 1; col >= 0; --col)
            ASSERT_EQ(Run(commands->InsertCmd(CellStart(table, GridAddress(row, col)),
                                              boost::make_shared<WideString>(WideString(
                                                  std::u16string(static_cast<size_t>(1 + (row + col) % 3), u'a') +
                                                  u"\rbc")))),
                      kSuccess);
    InterfacePtr<IAttributeStrand> paragraphs(
        static_cast<IAttributeStrand*>(fStory->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    ASSERT_TRUE(paragraphs);
    IDataBase* db = fDocument.GetDataBase();
    // Each paragraph, found from the text, takes a size different from the one before it at
    // its last character; the runs then are the paragraphs. Taken back after.
    const auto expectParagraphsHold = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const std::u16string text = fStory->GetText(0, fStory->TotalLength()).Units();
        std::vector<std::pair<int32, int32>> found;
        for (int32 start = 0, at = 0; at < static_cast<int32>(text.size()); ++at)
            if (text[static_cast<size_t>(at)] == u'\r') {
                found.emplace_back(start, at + 1 - start);
                start = at + 1;
            }
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        for (size_t p = 0; p < found.size(); ++p) {
            auto list = boost::make_shared<AttributeBossList>();
            list->ApplyAttribute(TestAttributes::PointSize(8 + static_cast<int>(p % 2)));
            const int32 last = found[p].first + found[p].second - 1;
            ASSERT_EQ(Run(commands->ApplyCmd(last, 1, list, kParaAttrStrandBoss)), kSuccess);
        }
        for (const auto& [start, length] : found) {
            EXPECT_EQ(paragraphs->GetRunStart(start), start);
            EXPECT_EQ(paragraphs->GetRunLength(start), length) << "the paragraph at " << start;
        }
        CmdUtils::EndCommandSequence(sequence);
        ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    };
    expectParagraphsHold("made");
    ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, {RowRange(1, 2), RowRange(5, 1), RowRange(9, 3)})),
              kSuccess);
    expectParagraphsHold("six rows gone in one command");
    for (const int32 row : {20, 15, 3}) ASSERT_EQ(Run(TableCommandUtils::CreateDeleteRowsCmd(table, row, 1)), kSuccess);
    expectParagraphsHold("three more gone one by one");
    // A check's own step, once undone, leaves the steps before it to undo.
    for (int n = 0; n < 4; ++n) ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    for (int n = 0; n < 4; ++n) ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    expectParagraphsHold("all undone and redone");
    for (int n = 0; n < 4; ++n) ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    expectParagraphsHold("all undone");
}

}  // namespace
