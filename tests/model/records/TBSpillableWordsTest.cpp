// Words moved out of memory read back as they were, and stay in memory where no file can take
// them or they are few; the file left behind has no name.

#include "TBSpillableWords.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint64> Words(const TBSpillableWords& words)
{
    return std::vector<uint64>(words.data(), words.data() + words.size());
}

// TMPDIR set to `folder` while it lives.
struct TemporaryFolderSetting {
    explicit TemporaryFolderSetting(const std::filesystem::path& folder)
    {
        if (const char* was = std::getenv("TMPDIR")) fWas = was;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting()
    {
        if (fWas.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", fWas.c_str(), 1);
    }
    std::string fWas;
};

}  // namespace

TEST(TBSpillableWordsTest, SpilledWordsReadAsTheyWereAndWordsNoFileTakesStayInMemory)
{
    std::vector<uint64> given(70'000);
    for (size_t i = 0; i < given.size(); ++i) given[i] = i * 0x9E3779B97F4A7C15ull;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tz-spillable-words-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        TemporaryFolderSetting setting(folder);
        TBSpillableWords words(given);
        EXPECT_FALSE(words.Spilled());
        ASSERT_TRUE(words.Spill());
        EXPECT_TRUE(words.Spilled());
        TBSpillableWords moved = std::move(words);
        EXPECT_EQ(Words(moved), given);
        EXPECT_TRUE(words.empty());
        const TBSpillableWords copy = TBSpillableWords::SpilledCopyOf(given.data(), given.size());
        EXPECT_TRUE(copy.Spilled());
        EXPECT_EQ(Words(copy), given);
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the files have no name";
    }
    {
        TBSpillableWords small(std::vector<uint64>(given.begin(), given.begin() + 100));
        EXPECT_FALSE(small.Spill()) << "a small list stays in memory";
        EXPECT_EQ(Words(small), std::vector<uint64>(given.begin(), given.begin() + 100));
    }
    {
        TemporaryFolderSetting setting(folder / "missing");
        TBSpillableWords words(given);
        EXPECT_FALSE(words.Spill());
        EXPECT_FALSE(words.Spilled());
        EXPECT_EQ(Words(words), given);
        EXPECT_FALSE(TBSpillableWords::SpilledCopyOf(given.data(), given.size()).Spilled());
    }
    std::filesystem::remove_all(folder);
}

// Filled a run at a time on threads, in no order, the list reads as its runs wherever they went:
// to its file, to memory where no file is to be had or the list is small, and to both where the
// file stops taking them part way (a limit on a file's size).
TEST(TBSpillableWordsTest, AListFilledARunAtATimeReadsAsItsRunsWhereverTheyWent)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tz-spillable-filling-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    struct Case {
        const char* fName;
        size_t fCount;
        std::filesystem::path fFolder;
        rlim_t fFileLimit;  // 0: none
        bool fSpilled;
    };
    const Case cases[] = {
        {"to its file", 70'001, folder, 0, true},
        {"small", 1'000, folder, 0, false},
        {"no file", 70'001, folder / "missing", 0, false},
        {"the file full part way", 70'001, folder, 200'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        std::vector<uint64> given(c.fCount);
        for (size_t i = 0; i < given.size(); ++i) given[i] = (i + 1) * 0x9E3779B97F4A7C15ull;
        TemporaryFolderSetting setting(c.fFolder);
        rlimit was {};
        ::getrlimit(RLIMIT_FSIZE, &was);
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        if (c.fFileLimit) {
            rlimit limit = was;
            limit.rlim_cur = c.fFileLimit;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        TBSpillableWords::Filling filling(given.size());
        constexpr size_t kRun = 4'096;
        const size_t runs = (given.size() + kRun - 1) / kRun;
        std::vector<std::thread> threads;
        for (size_t t = 0; t < 3; ++t) {
            threads.emplace_back([&, t] {
                // From the last run down, every third; past the first, r wraps above runs.
                for (size_t r = runs - 1 - t; r < runs; r -= 3) {
                    const size_t at = r * kRun;
                    filling.Put(at, given.data() + at, std::min(kRun, given.size() - at));
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        const TBSpillableWords words = filling.Done();
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, signal);
        EXPECT_EQ(words.Spilled(), c.fSpilled);
        EXPECT_EQ(Words(words), given);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the files have no name";
    std::filesystem::remove_all(folder);
}
