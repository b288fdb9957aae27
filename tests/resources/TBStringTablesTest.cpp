// Every string key the plug-ins' sources use has an English text in the string tables the
// plug-ins register: a key without one would reach a person as the key itself (an undo
// step, an alert, a progress title). The keys are gathered from the sources when the test
// runs, so a key added anywhere is checked without a list to keep.

#include "base/PMString.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folders whose code goes into the plug-ins.
constexpr const char* kPlugInSourceFolders[] = {"model", "ui", "Shared Code", "resources"};

bool IsSource(const fs::path& file)
{
    const std::string extension = file.extension().string();
    return extension == ".cpp" || extension == ".h";
}

// Keys of the plug-ins' own key space and of the companion pagination module's, which the
// model plug-in uses too.
std::set<std::string> KeysUsedIn(const fs::path& root)
{
    static const std::regex kKey("0x(53500|92100)k[A-Za-z0-9_]+");
    std::set<std::string> keys;
    for (const char* folder : kPlugInSourceFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (auto match = std::sregex_iterator(source.begin(), source.end(), kKey); match != std::sregex_iterator();
                 ++match)
                keys.insert(match->str());
        }
    }
    return keys;
}

class TBStringTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fSourceRoot = TZ_SOURCE_ROOT;
        fSandbox = fs::temp_directory_path() / "tz-strings-TBStringTablesTest";
        fs::remove_all(fSandbox);
        fs::create_directories(fSandbox);
        fHost =
            std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, HeadlessHost::DefaultPlugInLibraries(), {}});
        ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
    }
    void TearDown() override
    {
        fHost.reset();
        fs::remove_all(fSandbox);
    }

    fs::path fSourceRoot;
    fs::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};

TEST_F(TBStringTablesTest, EveryKeyThePlugInsUseHasAnEnglishText)
{
    const std::set<std::string> keys = KeysUsedIn(fSourceRoot);
    // A scan that found nothing would pass for the wrong reason.
    ASSERT_TRUE(keys.count("0x53500kTBUpdateDocumentMenuNameKey")) << "scanned " << fSourceRoot;
    ASSERT_TRUE(keys.count("0x53500kTBCommandNotAvailableKey"));

    std::string missing;
    for (const std::string& key : keys) {
        PMString text(key.c_str());
        text.Translate();
        if (text.GetUTF8String() == key || text.IsEmpty()) missing += "\n  " + key;
    }
    EXPECT_TRUE(missing.empty()) << "keys without an English text:" << missing;
}

}  // namespace
