// The plug-ins and the host declare each ID once in its space: a class two plug-ins declare
// is refused when the second loads (the host then reports it), and an interface number
// given to two interface names would let a query for one answer the other.

#include "objectmodel/PlugInManager.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class TBDeclarationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fSandbox = fs::temp_directory_path() / "tz-declarations-TBDeclarationsTest";
        fs::remove_all(fSandbox);
        fs::create_directories(fSandbox);
    }
    void TearDown() override
    {
        fHost.reset();
        fs::remove_all(fSandbox);
    }

    fs::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};

TEST_F(TBDeclarationsTest, EveryPlugInLoadsWithoutAClassAnotherDeclared)
{
    HeadlessHostOptions options{fSandbox, HeadlessHost::DefaultPlugInLibraries(), {}};
    options.fCompanionLibraries = HeadlessHost::DefaultCompanionLibraries();
    fHost = std::make_unique<HeadlessHost>(options);
    ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
    EXPECT_TRUE(fHost->GetErrors().empty()) << fHost->Summary();

    size_t present = 0;
    for (const auto& libraries : {options.fPlugInLibraries, options.fCompanionLibraries})
        for (const fs::path& library : libraries) present += fs::is_regular_file(library) ? 1 : 0;
    // The model, UI and file provider plug-ins at least, each registered whole.
    ASSERT_GE(present, 3u);
    EXPECT_EQ(PlugInManager::Get().GetLoadedPlugIns().size(), present);
}

// Interface numbers as the ID headers name them: "constexpr PMIID IID_NAME{0x...}".
std::multimap<std::string, std::string> InterfaceNamesByNumber(const fs::path& root)
{
    static const std::regex kDeclaration(R"(constexpr\s+PMIID\s+(IID_[A-Za-z0-9_]+)\s*\{\s*(0x[0-9A-Fa-f]+)\s*\})");
    std::multimap<std::string, std::string> names;
    for (const char* folder : {"host/include", "model/include", "ui/include", "Shared Code"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (auto match = std::sregex_iterator(source.begin(), source.end(), kDeclaration);
                 match != std::sregex_iterator(); ++match) {
                names.emplace(std::to_string(std::stoul((*match)[2].str(), nullptr, 16)),
                              (*match)[1].str() + " (" + entry.path().filename().string() + ")");
            }
        }
    }
    return names;
}

TEST_F(TBDeclarationsTest, NoInterfaceNumberIsGivenToTwoInterfaceNames)
{
    const std::multimap<std::string, std::string> names = InterfaceNamesByNumber(TZ_SOURCE_ROOT);
    // A scan that found nothing would pass for the wrong reason.
    ASSERT_GT(names.size(), 100u) << "scanned " << TZ_SOURCE_ROOT;

    std::string clashes;
    for (auto first = names.begin(); first != names.end();) {
        auto last = names.upper_bound(first->first);
        if (std::next(first) != last) {
            clashes += "\n ";
            for (auto name = first; name != last; ++name) clashes += " " + name->second;
        }
        first = last;
    }
    EXPECT_EQ(clashes, "");
}

}  // namespace
