// The growable memory buffer behind in-memory XML and HTTP bodies.

#include "TBGrowMemoryXferBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using GrowMemoryXferBytesBytes = std::vector<uint8>;

uint32 WriteBytes(TBGrowMemoryXferBytes& buffer, size_t count, uint8 value = 0x5A)
{
    GrowMemoryXferBytesBytes bytes(count, value);
    return buffer.Write(bytes.data(), static_cast<uint32>(count));
}

TEST(TBGrowMemoryXferBytesTest, GrowsByItsStepBeyondWhatAWriteNeeds)
{
    struct Case {
        int32 growSize;
        uint64 step;
    };
    for (const Case c :
         {Case{TBGrowMemoryXferBytes::eGrowSmall, 102400}, Case{TBGrowMemoryXferBytes::eGrowMedium, 512000},
          Case{TBGrowMemoryXferBytes::eGrowLarge, 1024000}, Case{7, 102400}}) {
        SCOPED_TRACE(c.growSize);
        TBGrowMemoryXferBytes buffer(c.growSize);
        EXPECT_EQ(buffer.GetCapacity(), c.step);
        EXPECT_EQ(buffer.GetEnd(), 0u);
        EXPECT_EQ(buffer.GetPosition(), 0u);
        EXPECT_EQ(WriteBytes(buffer, c.step - 1), c.step - 1);
        EXPECT_EQ(buffer.GetCapacity(), c.step);  // end stays below the capacity
        EXPECT_EQ(WriteBytes(buffer, 1), 1u);
        EXPECT_EQ(buffer.GetCapacity(), c.step + 1 + c.step);
        EXPECT_EQ(buffer.GetBufferPtr()[buffer.GetEnd()], 0);  // new memory is zeros
    }
}

TEST(TBGrowMemoryXferBytesTest, WritesInTheMiddleEndTheContent)
{
    TBGrowMemoryXferBytes buffer;
    WriteBytes(buffer, 10);
    buffer.Seek(2, IXferBytes::kSeekFromStart);
    WriteBytes(buffer, 3);
    EXPECT_EQ(buffer.GetEnd(), 5u);
    EXPECT_EQ(buffer.GetPosition(), 5u);
    EXPECT_EQ(WriteBytes(buffer, 0), 0u);
    EXPECT_EQ(buffer.GetEnd(), 5u);

    buffer.Seek(3, IXferBytes::kSeekFromStart);
    buffer.SetEndOfStream();
    buffer.Seek(0, IXferBytes::kSeekFromStart);
    uint8 out[8] = {};
    EXPECT_EQ(buffer.Read(out, 8), 3u);
}

TEST(TBGrowMemoryXferBytesTest, ShortReadsSetTheStateUntilTheNextSeek)
{
    TBGrowMemoryXferBytes buffer;
    uint8 source[5] = {1, 2, 3, 4, 5};
    buffer.Write(source, 5);
    buffer.Seek(0, IXferBytes::kSeekFromStart);
    uint8 out[8] = {};
    EXPECT_EQ(buffer.Read(out, 8), 5u);
    EXPECT_EQ(GrowMemoryXferBytesBytes(out, out + 5), GrowMemoryXferBytesBytes(source, source + 5));
    EXPECT_EQ(buffer.GetStreamState(), IXferBytes::kStreamStateEOF);
    buffer.Seek(0, IXferBytes::kSeekFromStart);
    EXPECT_EQ(buffer.GetStreamState(), IXferBytes::kStreamStateGood);
    EXPECT_EQ(buffer.Read(nullptr, 3), 0u);
    EXPECT_EQ(buffer.GetPosition(), 0u);
}

TEST(TBGrowMemoryXferBytesTest, ReadingAfterASeekPastTheEndCopiesNothing)
{
    TBGrowMemoryXferBytes buffer;
    WriteBytes(buffer, 10);
    for (int64 offset : {11, 5000, 200000}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(buffer.Seek(offset, IXferBytes::kSeekFromStart), static_cast<uint64>(offset));
        uint8 out[4] = {9, 9, 9, 9};
        EXPECT_EQ(buffer.Read(out, 4), 0u);
        EXPECT_EQ(GrowMemoryXferBytesBytes(out, out + 4), (GrowMemoryXferBytesBytes{9, 9, 9, 9}));
        EXPECT_EQ(buffer.GetStreamState(), IXferBytes::kStreamStateEOF);
        EXPECT_EQ(buffer.GetPosition(), static_cast<uint64>(offset));
    }
    EXPECT_EQ(buffer.Seek(-100, IXferBytes::kSeekFromEnd), 0u);  // never before the start

    // A write past the end fills the gap with zeros, even where longer content was cut off.
    buffer.Seek(2, IXferBytes::kSeekFromStart);
    buffer.SetEndOfStream();
    buffer.Seek(6, IXferBytes::kSeekFromStart);
    WriteBytes(buffer, 1, 0x77);
    EXPECT_EQ(GrowMemoryXferBytesBytes(buffer.GetBufferPtr(), buffer.GetBufferPtr() + 7), (GrowMemoryXferBytesBytes{0x5A, 0x5A, 0, 0, 0, 0, 0x77}));
}

TEST(TBGrowMemoryXferBytesTest, AssignAdoptsAndCopyDuplicates)
{
    TBGrowMemoryXferBytes buffer(TBGrowMemoryXferBytes::eGrowLarge);
    auto* adopted = new uint8[100];
    for (int i = 0; i < 100; ++i) adopted[i] = static_cast<uint8>(i);
    buffer.Assign(adopted, 100);
    EXPECT_EQ(buffer.GetEnd(), 100u);
    EXPECT_EQ(buffer.GetCapacity(), 100u);
    EXPECT_EQ(buffer.GetGrowSize(), 102400);
    uint8 out[100] = {};
    EXPECT_EQ(buffer.Read(out, 100), 100u);
    EXPECT_EQ(std::memcmp(out, adopted, 100), 0);

    TBGrowMemoryXferBytes copy;
    copy.Copy(buffer);
    EXPECT_EQ(copy.GetEnd(), 100u);
    EXPECT_NE(copy.GetBufferPtr(), buffer.GetBufferPtr());
    EXPECT_EQ(std::memcmp(copy.GetBufferPtr(), buffer.GetBufferPtr(), 100), 0);

    TBGrowMemoryXferBytes empty;
    empty.Assign(nullptr, 0);
    TBGrowMemoryXferBytes copyOfEmpty;
    copyOfEmpty.Copy(empty);
    EXPECT_EQ(copyOfEmpty.GetBufferPtr(), nullptr);
    EXPECT_EQ(WriteBytes(copyOfEmpty, 4), 0u);
}

}  // namespace
