// The runs a save's append takes from the rows a stored file holds: runs of the file's rows in
// the list's order, rows written anew between them, and no append where too much changed.

#include "TBStoredChanges.h"

#include "base/IPMStream.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PlanCase {
    const char* fName;
    std::vector<uint64> fPresent;
    bool fPlanned;
    std::vector<TBStoredChanges::Run> fRuns;
    std::vector<int32> fFresh;
};

// The rows 1..40 with `edit` applied.
std::vector<uint64> Rows(const std::function<void(std::vector<uint64>&)>& edit = {})
{
    std::vector<uint64> rows(40);
    std::iota(rows.begin(), rows.end(), uint64{1});
    if (edit) edit(rows);
    return rows;
}

TEST(TBStoredChangesTest, APlanTakesTheFilesRowsInRunsAndWritesTheOthersAnew)
{
    const fs::path file = fs::temp_directory_path() / ("tz-stored-changes-" + std::to_string(::getpid()));
    {
        // Eight bytes of records, then the commit field: the file's length, big-endian.
        std::ofstream out(file, std::ios::binary);
        out << std::string(8, 'r') << std::string(7, '\0') << '\x10';
    }
    constexpr int32 kFresh = TBStoredChanges::kFresh;
    const std::vector<PlanCase> cases{
        {"every row as stored", Rows(), true, {{0, 40}}, {}},
        {"one row changed", Rows([](auto& r) { r[4] = 100; }), true, {{0, 4}, {kFresh, 1}, {5, 35}}, {4}},
        {"one row gone", Rows([](auto& r) { r.erase(r.begin() + 9); }), true, {{0, 9}, {10, 30}}, {}},
        {"one row added",
         Rows([](auto& r) { r.insert(r.begin() + 20, 200); }),
         true,
         {{0, 20}, {kFresh, 1}, {20, 20}},
         {20}},
        {"the first two swapped",
         Rows([](auto& r) { std::swap(r[0], r[1]); }),
         true,
         {{1, 1}, {kFresh, 1}, {2, 38}},
         {1}},
        {"the last row changed", Rows([](auto& r) { r[39] = 400; }), true, {{0, 39}, {kFresh, 1}}, {39}},
        {"more changed than an append pays for",
         Rows([](auto& r) {
             for (size_t i = 0; i < 11; ++i) r[i * 3] = 1000 + i;
         }),
         false,
         {},
         {}},
    };
    for (const PlanCase& c : cases) {
        TBStoredChanges changes;
        changes.Written(file, 8, 16, Rows());
        std::vector<TBStoredChanges::Run> runs;
        std::vector<int32> fresh;
        ASSERT_EQ(changes.Plan(file, c.fPresent, runs, fresh), c.fPlanned) << c.fName;
        if (!c.fPlanned) continue;
        ASSERT_EQ(runs.size(), c.fRuns.size()) << c.fName;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].fFrom, c.fRuns[i].fFrom) << c.fName << ", run " << i;
            EXPECT_EQ(runs[i].fLength, c.fRuns[i].fLength) << c.fName << ", run " << i;
        }
        EXPECT_EQ(fresh, c.fFresh) << c.fName;
    }
    fs::remove(file);
}

// Saves one after another, each planned a few rows at a time and appended: each plans against
// the rows the one before left (pieces of the rows of the whole write and the rows it wrote
// anew, or a list of them once the pieces are many), as a plan of a list of those rows'
// digests does, and a row written anew by one save is found as the file's by the next.
TEST(TBStoredChangesTest, AppendsOneAfterAnotherPlanAgainstTheRowsTheLastOneLeft)
{
    const fs::path file = fs::temp_directory_path() / ("tz-stored-appends-" + std::to_string(::getpid()));
    const fs::path other = fs::temp_directory_path() / ("tz-stored-appends-b-" + std::to_string(::getpid()));
    for (const fs::path& made : {file, other}) {
        std::ofstream out(made, std::ios::binary);
        out << std::string(8, 'r') << std::string(7, '\0') << '\x10';
    }
    const std::vector<std::function<void(std::vector<uint64>&)>> saves{
        // A row changed, one gone, two added.
        [](auto& r) {
            r[4] = 100;
            r.erase(r.begin() + 9);
            r.insert(r.begin() + 20, {200, 201});
        },
        // The row changed before kept and the first added gone; a row changed and one added last.
        [](auto& r) {
            r.erase(std::find(r.begin(), r.end(), 200));
            r[30] = 300;
            r.push_back(400);
        },
        // The rows written anew before moved ahead of the rows around them.
        [](auto& r) {
            std::swap(r[3], r[4]);
            std::swap(r[r.size() - 1], r[r.size() - 3]);
        },
        // More rows moved: held as pieces, the rows would take more than a list of them.
        [](auto& r) {
            std::swap(r[10], r[11]);
            std::swap(r[25], r[26]);
        },
        // Nothing changed.
        [](auto&) {},
    };
    TBStoredChanges changes;
    changes.Written(file, 8, 16, Rows());
    std::vector<uint64> rows = Rows();
    for (size_t save = 0; save < saves.size(); ++save) {
        std::vector<uint64> present = rows;
        saves[save](present);
        // What a plan over a list of the rows the file holds gives.
        TBStoredChanges listed;
        listed.Written(other, 8, 16, rows);
        std::vector<TBStoredChanges::Run> runs;
        std::vector<int32> fresh;
        ASSERT_TRUE(listed.Plan(other, present, runs, fresh)) << save;

        TBStoredChanges::Planner planner(changes, file);
        ASSERT_TRUE(planner.Good()) << save;
        for (size_t at = 0; at < present.size(); at += 3)
            ASSERT_TRUE(planner.Take(present.data() + at, std::min<size_t>(3, present.size() - at))) << save;
        ASSERT_EQ(planner.Runs().size(), runs.size()) << save;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(planner.Runs()[i].fFrom, runs[i].fFrom) << save << ", run " << i;
            EXPECT_EQ(planner.Runs()[i].fLength, runs[i].fLength) << save << ", run " << i;
        }
        EXPECT_EQ(planner.Fresh(), fresh) << save;
        ASSERT_TRUE(changes.Append(
            file, [](IPMStream* block) { uchar byte = 1; block->XferByte(byte); }, planner))
            << save;
        rows = present;
    }
    fs::remove(file);
    fs::remove(other);
}

}  // namespace
