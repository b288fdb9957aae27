// Protection of the stored passwords: the per-installation key file in the user's
// preferences folder and the sealed form of each secret.

#include "TBPasswordProtection.h"

#include "base/FileUtils.h"
#include "base/PMString.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kRaceFolderVariable = "TZ_PASSWORD_RACE_FOLDER";
constexpr const char* kRaceStartVariable = "TZ_PASSWORD_RACE_START";

class PasswordProtectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder = fs::temp_directory_path() /
                  ("tz-password-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        fPreviousRoot = FileUtils::GetSandboxRoot().GetPath();
        FileUtils::SetSandboxRoot(fFolder);
        TBPasswordProtection::SetKey("");
    }
    void TearDown() override
    {
        FileUtils::SetSandboxRoot(fPreviousRoot);
        fs::remove_all(fFolder);
    }

    fs::path KeyFolder() const { return fFolder / "Preferences" / "Norvane Software"; }

    fs::path fFolder;
    fs::path fPreviousRoot;
};

TEST_F(PasswordProtectionTest, SealedValuesOpenOnlyWithTheirKeyAndUnaltered)
{
    const PMString clear("Pr0xySecret!");
    const PMString sealed = TBPasswordProtection::Protect(clear);
    ASSERT_TRUE(TBPasswordProtection::IsProtected(sealed));
    EXPECT_FALSE(sealed.Contains(clear));
    EXPECT_EQ(TBPasswordProtection::Unprotect(sealed), clear);

    const fs::path keyFile = KeyFolder() / "Tabrova Zodi Password Key";
    ASSERT_TRUE(fs::is_regular_file(keyFile));
    EXPECT_EQ(fs::status(keyFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), fs::directory_iterator()), 1)
        << "nothing else is left beside the key";

    // An altered value is not opened, and never answered as it stands.
    std::u16string units = sealed.Units();
    units.back() = units.back() == u'0' ? u'1' : u'0';
    EXPECT_TRUE(TBPasswordProtection::Unprotect(PMString(units)).IsEmpty());

    TBPasswordProtection::SetKey("another installation");
    EXPECT_TRUE(TBPasswordProtection::Unprotect(sealed).IsEmpty());
}

// Run only as a child of the next test: waits for the start, seals a value of its own and,
// once every child has written, exits 0 when the value still opens.
TEST(PasswordProtectionRace, DISABLED_Child)
{
    const char* folder = std::getenv(kRaceFolderVariable);
    const char* start = std::getenv(kRaceStartVariable);
    if (!folder || !start) GTEST_SKIP();
    FileUtils::SetSandboxRoot(folder);
    char byte = 0;
    while (read(std::atoi(start), &byte, 1) > 0) {
    }
    const PMString clear(("secret of " + std::to_string(getpid())).c_str());
    const PMString sealed = TBPasswordProtection::Protect(clear);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::_Exit(TBPasswordProtection::Unprotect(sealed) == clear ? 0 : 1);
}

TEST_F(PasswordProtectionTest, ProcessesMakingTheKeyAtOnceAgreeOnOne)
{
    constexpr int kChildren = 8;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove_all(fFolder / "Preferences");
        int start[2];
        ASSERT_EQ(pipe2(start, O_CLOEXEC), 0);
        ASSERT_EQ(fcntl(start[0], F_SETFD, 0), 0);  // the children inherit the reading end only

        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
        environment.push_back(std::string(kRaceFolderVariable) + "=" + fFolder.string());
        environment.push_back(std::string(kRaceStartVariable) + "=" + std::to_string(start[0]));
        std::vector<char*> envp;
        for (std::string& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=PasswordProtectionRace.DISABLED_Child";
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};

        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kChildren; ++i) {
            pid_t child = 0;
            ASSERT_EQ(posix_spawn(&child, self.c_str(), &quiet, nullptr, argv, envp.data()), 0);
            children.push_back(child);
        }
        posix_spawn_file_actions_destroy(&quiet);
        close(start[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every child waits at the start
        close(start[1]);

        int lost = 0;
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) != 0) ++lost;
        }
        EXPECT_EQ(lost, 0) << "round " << round << ": secrets sealed with a key that another process replaced";
    }
}

}  // namespace
