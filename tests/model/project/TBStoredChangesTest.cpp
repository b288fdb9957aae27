// The runs a save's append takes from the rows a stored file holds: runs of the file's rows in
// the list's order, rows written anew between them, and no append where too much changed.

#include "TBStoredChanges.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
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

}  // namespace
