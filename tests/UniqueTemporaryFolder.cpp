// Every test program works in a temporary folder of its own: made when its tests start,
// handed to the program as TMPDIR (which every fixture's temp_directory_path() reads) and
// removed when they end. Fixtures may then name their folders as they like: two runs of the
// same tests at once (two ctest runs in one build tree, a test started by hand beside ctest)
// never share, nor empty, each other's folders.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

class UniqueTemporaryFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string("tz-") + program_invocation_short_name + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr)
            << "no temporary folder of this run's own in " << base << ": " << std::strerror(errno);
        fFolder = pattern;
        fOwner = ::getpid();
        if (const char* previous = std::getenv("TMPDIR")) fPrevious = previous;
        setenv("TMPDIR", fFolder.c_str(), 1);
    }

    void TearDown() override
    {
        // A forked child that leaves through exit() must not take its parent's folder along.
        if (fFolder.empty() || ::getpid() != fOwner) return;
        if (fPrevious) setenv("TMPDIR", fPrevious->c_str(), 1);
        else unsetenv("TMPDIR");
        std::error_code ignored;
        std::filesystem::remove_all(fFolder, ignored);
    }

private:
    std::filesystem::path fFolder;
    pid_t fOwner = 0;
    std::optional<std::string> fPrevious;
};

[[maybe_unused]] ::testing::Environment* const kUniqueTemporaryFolder =
    ::testing::AddGlobalTestEnvironment(new UniqueTemporaryFolder);

}  // namespace
