// Protection of the stored passwords: the per-installation key file in the user's
// preferences folder and the sealed form of each secret.

#include "TBPasswordProtection.h"

#include "base/FileUtils.h"
#include "base/PMString.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/pidfd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kRaceFolderVariable = "TZ_PASSWORD_RACE_FOLDER";
constexpr const char* kRaceStartVariable = "TZ_PASSWORD_RACE_START";
constexpr const char* kRaceReportVariable = "TZ_PASSWORD_RACE_REPORT";
constexpr const char* kRaceCheckVariable = "TZ_PASSWORD_RACE_CHECK";

// Blocks until every writer of the pipe end `descriptor` has closed it.
void AwaitClose(int descriptor)
{
    char byte = 0;
    while (read(descriptor, &byte, 1) != 0) {
    }
}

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

// Run only as a child of the next test: says it is ready, waits for the start, seals a value
// of its own, says so and, once the parent has heard every child, exits 0 when the value
// still opens.
TEST(PasswordProtectionRace, DISABLED_Child)
{
    const char* folder = std::getenv(kRaceFolderVariable);
    const char* start = std::getenv(kRaceStartVariable);
    const char* report = std::getenv(kRaceReportVariable);
    const char* check = std::getenv(kRaceCheckVariable);
    if (!folder || !start || !report || !check) GTEST_SKIP();
    FileUtils::SetSandboxRoot(folder);
    const char ready = 'r';
    if (write(std::atoi(report), &ready, 1) != 1) std::_Exit(2);
    AwaitClose(std::atoi(start));
    const PMString clear(("secret of " + std::to_string(getpid())).c_str());
    const PMString sealed = TBPasswordProtection::Protect(clear);
    const char done = 's';
    if (write(std::atoi(report), &done, 1) != 1) std::_Exit(2);
    AwaitClose(std::atoi(check));
    std::_Exit(TBPasswordProtection::Unprotect(sealed) == clear ? 0 : 1);
}

TEST_F(PasswordProtectionTest, ProcessesMakingTheKeyAtOnceAgreeOnOne)
{
    constexpr int kChildren = 8;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove_all(fFolder / "Preferences");
        // Children inherit the reading ends of "start" and "check" and the writing end of
        // "report"; the parent keeps only the other ends, so closing one releases every
        // waiting child at once.
        int start[2], report[2], check[2];
        ASSERT_EQ(pipe2(start, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(check, O_CLOEXEC), 0);
        for (int inherited : {start[0], report[1], check[0]}) ASSERT_EQ(fcntl(inherited, F_SETFD, 0), 0);

        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
        environment.push_back(std::string(kRaceFolderVariable) + "=" + fFolder.string());
        environment.push_back(std::string(kRaceStartVariable) + "=" + std::to_string(start[0]));
        environment.push_back(std::string(kRaceReportVariable) + "=" + std::to_string(report[1]));
        environment.push_back(std::string(kRaceCheckVariable) + "=" + std::to_string(check[0]));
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
        for (int inherited : {start[0], report[1], check[0]}) close(inherited);

        // Bytes from the children: `count` of them, fewer when a child ended first (its
        // fellows would otherwise wait for it for ever).
        std::vector<pollfd> watched{{report[0], POLLIN, 0}};
        for (pid_t child : children) {
            const int descriptor = pidfd_open(child, 0);
            ASSERT_GE(descriptor, 0);
            watched.push_back({descriptor, POLLIN, 0});
        }
        const auto hear = [&](int count) {
            int heard = 0;
            while (heard < count && poll(watched.data(), watched.size(), -1) > 0) {
                char byte = 0;
                if (watched[0].revents & POLLIN) {
                    if (read(report[0], &byte, 1) != 1) break;
                    ++heard;
                    continue;
                }
                if (watched[0].revents) break;
                if (std::any_of(watched.begin() + 1, watched.end(), [](const pollfd& p) { return p.revents != 0; }))
                    break;
            }
            return heard;
        };
        // Every child waits at the start before any seals; every child has sealed before any checks.
        const int ready = hear(kChildren);
        close(start[1]);
        const int sealed = hear(kChildren);
        close(check[1]);
        close(report[0]);
        for (size_t i = 1; i < watched.size(); ++i) close(watched[i].fd);
        EXPECT_EQ(ready, kChildren) << "round " << round;
        EXPECT_EQ(sealed, kChildren) << "round " << round;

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
