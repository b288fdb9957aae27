// The placed writes of a large file's columns when the machine gives out: a copy that cannot be
// made and a file that refuses bytes each fail the writer's lane, and nothing waits for ever.
// The program replaces the global allocation functions (ScarceMemory).

#include "TBStreamBlocks.h"

#include "../commandlang/ScarceMemory.h"
#include "base/FileStream.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <system_error>
#include <thread>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

class TBPlacedFileWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        fFolder = std::filesystem::temp_directory_path() / ("tz-placed-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }

    // A file opened for the placed writes, as a save opens its snapshot.
    InterfacePtr<FileStream> Opened(const std::filesystem::path& path)
    {
        InterfacePtr<FileStream> file(FileStream::OpenForWrite(path, false));
        EXPECT_TRUE(file && file->BeginPlacedWrites());
        return file;
    }
    std::string Read(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path fFolder;
};

// A buffer whose copy cannot be made fails its column at once: its Finish says so instead of
// waiting for a buffer that never went; a column beside it is written whole.
TEST_F(TBPlacedFileWriterTest, AColumnWhoseBufferCannotBeCopiedFailsAndDoesNotWait)
{
    const std::filesystem::path path = fFolder / "columns";
    InterfacePtr<FileStream> file = Opened(path);
    ASSERT_TRUE(file);
    TBPlacedFileWriter placing(*file);
    const std::string kept(70000, 'k');
    {
        TBPlacedBlockWriter starved(placing, 0, kFalse);
        TBPlacedBlockWriter fed(placing, 100000, kFalse);
        starved.Writer().Bytes(reinterpret_cast<const uint8*>(std::string(40000, 's').data()), 40000);
        fed.Writer().Bytes(reinterpret_cast<const uint8*>(kept.data()), kept.size());
        ASSERT_TRUE(fed.Finish(static_cast<int64>(kept.size())));
        {
            const ScarceMemory scarce(1024);
            EXPECT_FALSE(starved.Finish(40000));
            EXPECT_GE(scarce.Refused(), 1u);
        }
    }
    file->EndPlacedWrites(100000 + static_cast<int64>(kept.size()));
    file->Close();
    EXPECT_EQ(Read(path).substr(100000), kept);

    // The same at the lane itself: the refused copy fails the lane, and so does every later write.
    InterfacePtr<FileStream> again = Opened(fFolder / "lane");
    ASSERT_TRUE(again);
    TBPlacedFileWriter writer(*again);
    TBPlacedFileWriter::Lane lane;
    const std::vector<uint8> bytes(4096, 7);
    {
        const ScarceMemory scarce(1024);
        EXPECT_FALSE(writer.Write(lane, 0, bytes.data(), bytes.size()));
    }
    EXPECT_FALSE(writer.Drain(lane));
    EXPECT_FALSE(writer.Write(lane, 0, bytes.data(), bytes.size()));
    EXPECT_FALSE(writer.Drain(lane));
}

// Runs lent to the file (a column's texts as they lie) go there without a copy between the
// writer's own bytes, each at its place; a lent run the file refuses fails its column, and its
// Finish does not wait.
TEST_F(TBPlacedFileWriterTest, LentRunsLandAtTheirPlacesAndARefusedOneFailsItsColumn)
{
    const std::filesystem::path path = fFolder / "lent";
    std::string lent(100000, 'l');
    for (size_t i = 0; i < lent.size(); ++i) lent[i] = static_cast<char>('a' + i % 23);
    const auto* run = reinterpret_cast<const uint8*>(lent.data());
    std::string expected;
    {
        InterfacePtr<FileStream> file = Opened(path);
        ASSERT_TRUE(file);
        TBPlacedFileWriter placing(*file);
        TBPlacedBlockWriter column(placing, 10, kFalse);
        TBStreamBlockWriter& writer = column.Writer();
        writer.Int32(7);
        writer.Lent(run, 70000);
        writer.Lent(run + 3, 5);  // short: copied
        writer.Lent(run + 70000, 30000);
        writer.Bytes(run, 90000);
        expected = std::string("\0\0\0\7", 4) + lent.substr(0, 70000) + lent.substr(3, 5) + lent.substr(70000) +
                   lent.substr(0, 90000);
        EXPECT_TRUE(column.Finish(static_cast<int64>(expected.size())));
        file->EndPlacedWrites(10 + static_cast<int64>(expected.size()));
        file->Close();
    }
    EXPECT_EQ(Read(path).substr(10), expected);

    InterfacePtr<FileStream> full(FileStream::OpenForWrite("/dev/full", false));
    ASSERT_TRUE(full && full->BeginPlacedWrites());
    TBPlacedFileWriter refusing(*full);
    TBPlacedBlockWriter column(refusing, 0, kFalse);
    column.Writer().Lent(run, 70000);
    column.Writer().Lent(run, 70000);
    EXPECT_FALSE(column.Finish(140000));
}

// Threads are made until the process's address space has room for no other stack: the
// writer made then has no thread of its own. Answers false where even the first could be made
// without end (no limit could be set).
struct HeldThreads {
    ~HeldThreads()
    {
        release.set_value();
        for (std::thread& thread : threads) thread.join();
    }
    std::promise<void> release;
    std::vector<std::thread> threads;
};
bool NoThreadToBeHad(HeldThreads& held)
{
    long kb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) kb = std::stol(line.substr(7));
    const rlimit limit{static_cast<rlim_t>(kb + 4096) * 1024, static_cast<rlim_t>(kb + 4096) * 1024};
    if (kb == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) return false;
    std::shared_future<void> released = held.release.get_future().share();
    for (int i = 0; i < 10000; ++i) {
        try {
            held.threads.emplace_back([released] { released.wait(); });
        } catch (const std::system_error&) {
            return true;
        }
    }
    return false;
}

// Each write made on the caller's thread, one the file refuses fails the lane as the writing
// thread's would, and so does every later one; a file that takes them holds every byte.
int WriteWithoutTheWritingThread(const std::filesystem::path& folder)
{
    InterfacePtr<FileStream> full(FileStream::OpenForWrite("/dev/full", false));
    const std::filesystem::path path = folder / "alone";
    InterfacePtr<FileStream> file(FileStream::OpenForWrite(path, false));
    if (!full || !full->BeginPlacedWrites() || !file || !file->BeginPlacedWrites()) return 2;
    HeldThreads held;
    if (!NoThreadToBeHad(held)) return 3;
    TBPlacedFileWriter refusing(*full);
    TBPlacedFileWriter taking(*file);
    const std::vector<uint8> bytes(4096, 7);
    TBPlacedFileWriter::Lane lane;
    // With a thread, the first write is only handed on and answers true.
    if (refusing.Write(lane, 0, bytes.data(), bytes.size())) return 4;
    if (refusing.Drain(lane)) return 5;
    if (refusing.Write(lane, 0, bytes.data(), bytes.size())) return 6;
    TBPlacedFileWriter::Lane good;
    if (!taking.Write(good, 4096, bytes.data(), bytes.size()) || !taking.Write(good, 0, bytes.data(), bytes.size()) ||
        !taking.Drain(good))
        return 7;
    file->EndPlacedWrites(8192);
    file->Close();
    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return written == std::string(8192, '\7') ? 0 : 8;
}

// Without a thread of its own (none to be had), a writer's refused write fails its lane. Run in
// a process of its own, which takes every thread it can.
TEST_F(TBPlacedFileWriterTest, AWriteRefusedWithoutTheWritingThreadFailsTheLane)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::_Exit(WriteWithoutTheWritingThread(fFolder)), testing::ExitedWithCode(0), "");
}

}  // namespace
