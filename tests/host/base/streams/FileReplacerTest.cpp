// Replacing a file through a temporary beside it: the bytes are never more open to others
// than the file they end up in.

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

class FileReplacerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fFolder = fs::temp_directory_path() / ("tz-replacer-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }

    static std::string Contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static fs::perms Permissions(const fs::path& file) { return fs::status(file).permissions() & fs::perms::all; }

    // Writes `text` through a replacer and answers the widest permissions any file in the
    // folder other than `file` had while the bytes were being written.
    fs::perms Replace(const fs::path& file, const std::string& text, std::optional<fs::perms> newFile)
    {
        FileReplacer replacer = newFile ? FileReplacer(IDFile(file), *newFile) : FileReplacer(IDFile(file));
        IPMStream* stream = replacer.GetStream();
        EXPECT_NE(stream, nullptr);
        if (!stream) return fs::perms::none;
        std::string bytes = text;
        stream->XferBytes(bytes.data(), static_cast<int32>(bytes.size()));
        fs::perms widest = fs::perms::none;
        for (const fs::directory_entry& entry : fs::directory_iterator(fFolder)) {
            if (entry.path() != file) widest |= Permissions(entry.path());
        }
        EXPECT_EQ(replacer.Commit(), kSuccess);
        return widest;
    }

    fs::path fFolder;
};

TEST_F(FileReplacerTest, ANewFileTakesThePermissionsAskedForFromTheFirstByte)
{
    const fs::path file = fFolder / "settings.xml";
    EXPECT_EQ(Replace(file, "secret", kOwnerOnly), kOwnerOnly);
    EXPECT_EQ(Contents(file), "secret");
    EXPECT_EQ(Permissions(file), kOwnerOnly);

    // Once the file is there, its own permissions are the ones kept.
    fs::permissions(file, kOwnerOnly | fs::perms::group_read);
    EXPECT_EQ(Replace(file, "again", kOwnerOnly), kOwnerOnly | fs::perms::group_read);
    EXPECT_EQ(Permissions(file), kOwnerOnly | fs::perms::group_read);
}

TEST_F(FileReplacerTest, AnExistingFileLendsItsPermissionsToTheTemporary)
{
    const fs::path file = fFolder / "private.txt";
    std::ofstream(file) << "old";
    fs::permissions(file, kOwnerOnly);
    EXPECT_EQ(Replace(file, "new", std::nullopt), kOwnerOnly);
    EXPECT_EQ(Contents(file), "new");
    EXPECT_EQ(Permissions(file), kOwnerOnly);

    // A read-only file is still replaced, and stays read-only.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(Replace(file, "newer", std::nullopt), kOwnerOnly) << "the owner writes the temporary";
    EXPECT_EQ(Contents(file), "newer");
    EXPECT_EQ(Permissions(file), fs::perms::owner_read);
}

// Two writers of one file at once (two processes saving it) each fill a temporary of their
// own: the file ends up with one of them whole.
TEST_F(FileReplacerTest, ReplacersOfOneFileAtOnceKeepTheirBytesApart)
{
    const fs::path file = fFolder / "shared.xml";
    FileReplacer first{IDFile(file)};
    FileReplacer second{IDFile(file)};
    ASSERT_TRUE(first.GetStream() && second.GetStream());
    std::string longer = "the longer content of the first writer";
    std::string shorter = "second";
    first.GetStream()->XferBytes(longer.data(), static_cast<int32>(longer.size()));
    second.GetStream()->XferBytes(shorter.data(), static_cast<int32>(shorter.size()));
    EXPECT_EQ(second.Commit(), kSuccess);
    EXPECT_EQ(Contents(file), shorter);
    EXPECT_EQ(first.Commit(), kSuccess);
    EXPECT_EQ(Contents(file), longer);
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 1) << "nothing left beside";
}

}  // namespace
