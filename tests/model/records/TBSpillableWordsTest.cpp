// Words moved out of memory read back as they were, and stay in memory where no file can take
// them or they are few; the file left behind has no name.

#include "TBSpillableWords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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
