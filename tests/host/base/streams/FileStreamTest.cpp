#include "base/FileStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8>;

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fFolder = fs::temp_directory_path() / ("tz-filestream-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }

    static Bytes Contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(IPMStream* stream, Bytes bytes) { stream->XferBytes(bytes.data(), static_cast<int32>(bytes.size())); }

    fs::path fFolder;
};

TEST_F(FileStreamTest, WrittenFileReadsBack)
{
    const fs::path file = fFolder / "data.bin";
    {
        InterfacePtr<IPMStream> out(StreamUtil::CreateFileStreamWrite(file));
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->IsWriting());
        int32 value = 0x0A0B0C0D;
        out->XferInt32(value);
        out->Seek(0, IPMStream::kSeekFromStart);  // patch the first byte before it reaches the file
        uchar first = 0x7F;
        out->XferByte(first);
        out->Close();
        EXPECT_EQ(out->GetStreamState(), IPMStream::kStreamStateGood);
    }
    EXPECT_EQ(Contents(file), (Bytes{0x7F, 0x0B, 0x0C, 0x0D}));

    InterfacePtr<IPMStream> in(StreamUtil::CreateFileStreamRead(file));
    ASSERT_TRUE(in);
    int32 value = 0;
    in->XferInt32(value);
    EXPECT_EQ(value, 0x7F0B0C0D);
    in->XferInt32(value);
    EXPECT_EQ(in->GetStreamState(), IPMStream::kStreamStateEOF);
}

// A file larger than what the stream holds back: patches land in bytes already passed on
// to the file as well as in those still held, and the end stays where the writes reached.
TEST_F(FileStreamTest, PatchesReachBytesAlreadyWritten)
{
    const fs::path file = fFolder / "large.bin";
    Bytes expected(300000);
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<uint8>(i * 7);
    {
        InterfacePtr<IPMStream> out(StreamUtil::CreateFileStreamWrite(file));
        ASSERT_TRUE(out);
        Write(out, Bytes(expected.begin(), expected.end() - 10));
        EXPECT_EQ(out->Seek(5, IPMStream::kSeekFromStart), 5);
        Write(out, {1, 2, 3});
        EXPECT_EQ(out->GetPosition(), 8);
        EXPECT_EQ(out->Seek(-4, IPMStream::kSeekFromEnd), static_cast<int64>(expected.size()) - 14);
        Write(out, {4});
        EXPECT_EQ(out->Seek(0, IPMStream::kSeekFromEnd), static_cast<int64>(expected.size()) - 10);
        Write(out, Bytes(expected.end() - 10, expected.end()));
        out->Close();
        EXPECT_EQ(out->GetStreamState(), IPMStream::kStreamStateGood);
    }
    expected[5] = 1;
    expected[6] = 2;
    expected[7] = 3;
    expected[expected.size() - 14] = 4;
    EXPECT_EQ(Contents(file), expected);
}

// Writes smaller and larger than what the stream holds back, one after the other and after
// seeks back, give the file the bytes a memory stream holds after the same writes.
TEST_F(FileStreamTest, WritesOfAnySizeGiveTheBytesOfAMemoryStream)
{
    const fs::path file = fFolder / "blocks.bin";
    InterfacePtr<IPMStream> out(StreamUtil::CreateFileStreamWrite(file));
    InterfacePtr<MemoryStream> memory(StreamUtil::CreateMemoryStreamWrite());
    ASSERT_TRUE(out);
    struct Step {
        int64 fSeek;  // from the start, or -1 to go on where the last write ended
        size_t fBytes;
    };
    uint8 next = 1;
    for (const Step step : {Step{-1, 3}, Step{-1, 65536}, Step{-1, 200000}, Step{-1, 65535}, Step{-1, 1},
                            Step{10, 70000}, Step{-1, 5}, Step{65530, 131072}, Step{-1, 65536}, Step{1, 2}}) {
        Bytes bytes(step.fBytes);
        for (uint8& byte : bytes) byte = next++;
        for (IPMStream* stream : {out.get(), static_cast<IPMStream*>(memory.get())}) {
            if (step.fSeek >= 0) {
                EXPECT_EQ(stream->Seek(step.fSeek, IPMStream::kSeekFromStart), step.fSeek);
            }
            Write(stream, bytes);
        }
        EXPECT_EQ(out->GetPosition(), memory->GetPosition());
    }
    out->Close();
    EXPECT_EQ(out->GetStreamState(), IPMStream::kStreamStateGood);
    EXPECT_EQ(Contents(file), memory->GetBytes());
}

// Reading a buffer at a time answers what reading the whole file does, across the buffer's
// ends and after seeks in either direction.
TEST_F(FileStreamTest, BufferedReadingAnswersAsReadingWhole)
{
    const fs::path file = fFolder / "large.bin";
    Bytes bytes(200003);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8>(i * 13 + i / 256);
    {
        InterfacePtr<IPMStream> out(StreamUtil::CreateFileStreamWrite(file));
        Write(out, bytes);
    }
    InterfacePtr<IPMStream> whole(FileStream::OpenForRead(file));
    InterfacePtr<IPMStream> buffered(FileStream::OpenForBufferedRead(file));
    ASSERT_TRUE(whole && buffered);
    const struct {
        int64 fSeek;
        IPMStream::SeekFrom fFrom;
        int32 fRead;
    } steps[] = {
        {0, IPMStream::kSeekFromCurrent, 70000}, {-69990, IPMStream::kSeekFromCurrent, 20},
        {131070, IPMStream::kSeekFromStart, 9}, {-3, IPMStream::kSeekFromEnd, 8},
        // A read of more than the buffer that starts in it, and goes on past it.
        {1000, IPMStream::kSeekFromStart, 10},  {0, IPMStream::kSeekFromCurrent, 150000},
        {5, IPMStream::kSeekFromStart, 200001},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(buffered->Seek(step.fSeek, step.fFrom), whole->Seek(step.fSeek, step.fFrom));
        Bytes expected(static_cast<size_t>(step.fRead)), got(static_cast<size_t>(step.fRead));
        whole->XferBytes(expected.data(), step.fRead);
        buffered->XferBytes(got.data(), step.fRead);
        EXPECT_EQ(got, expected) << step.fSeek;
        EXPECT_EQ(buffered->GetPosition(), whole->GetPosition()) << step.fSeek;
        EXPECT_EQ(buffered->GetStreamState(), whole->GetStreamState()) << step.fSeek;
    }
    EXPECT_EQ(buffered->GetStreamState(), IPMStream::kStreamStateEOF);
    EXPECT_EQ(FileStream::OpenForBufferedRead(fFolder / "missing"), nullptr);
    EXPECT_EQ(FileStream::OpenForBufferedRead(fFolder), nullptr);
}

TEST_F(FileStreamTest, AppendingKeepsWhatTheFileHeld)
{
    const fs::path file = fFolder / "log.bin";
    for (uint8 round : {1, 2}) {
        InterfacePtr<IPMStream> out(StreamUtil::CreateFileStreamWrite(file, true));
        ASSERT_TRUE(out);
        Write(out, {round, round});
        out->Flush();
        Write(out, {9});
        // The destructor closes, and so writes the rest.
    }
    EXPECT_EQ(Contents(file), (Bytes{1, 1, 9, 2, 2, 9}));
}

TEST_F(FileStreamTest, FilesThatCannotBeOpenedGiveNoStream)
{
    EXPECT_EQ(StreamUtil::CreateFileStreamRead(fFolder / "missing"), nullptr);
    EXPECT_EQ(StreamUtil::CreateFileStreamRead(fFolder), nullptr);
    EXPECT_EQ(StreamUtil::CreateFileStreamWrite(fFolder / "no-such-folder" / "x"), nullptr);
}

TEST_F(FileStreamTest, WriteFailureShowsInTheStateAfterClose)
{
    // A file-size limit makes the write fail part-way, as a full disk would; as root a
    // read-only folder would not stop the write. A write smaller than what the stream holds
    // back fails when the stream passes it on, a larger one as it is written.
    for (const size_t size : {size_t{4096}, size_t{200000}}) {
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

        InterfacePtr<IPMStream> out(StreamUtil::CreateFileStreamWrite(fFolder / "big.bin"));
        ASSERT_TRUE(out);
        Write(out, Bytes(size, 0x55));
        out->Close();
        const IPMStream::StreamState state = out->GetStreamState();

        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(state, IPMStream::kStreamStateFailure) << size;
    }
}

}  // namespace
