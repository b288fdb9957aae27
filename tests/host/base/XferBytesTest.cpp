/*
 * Checks a growable byte buffer by itself and then as the store behind typed streams. The first
 * tests fix its rules for short reads, seeks outside the data, gaps and truncation. The last one
 * writes values through one stream and reads them through another over the same buffer, which the
 * caller owns and which outlives the writer.
 */
#include "base/IPMStream.h"
#include "base/MemoryXferBytes.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8>;

TEST(MemoryXferBytesTest, ReadsStopAtTheEndWhereverTheyStart)
{
    MemoryXferBytes buffer;
    uint8 five[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(buffer.Write(five, 5), 5u);

    uint8 out[8] = {};
    buffer.Seek(0, IXferBytes::kSeekFromStart);
    EXPECT_EQ(buffer.Read(out, 8), 5u);
    EXPECT_EQ(buffer.GetStreamState(), IXferBytes::kStreamStateEOF);

    EXPECT_EQ(buffer.Seek(100, IXferBytes::kSeekFromStart), 100u);  // past the end, state cleared
    EXPECT_EQ(buffer.GetStreamState(), IXferBytes::kStreamStateGood);
    EXPECT_EQ(buffer.Read(out, 1), 0u);
    EXPECT_EQ(buffer.GetStreamState(), IXferBytes::kStreamStateEOF);

    // Seeks count from the position even when it lies past the end: 100 - 50 is 50, though only 5
    // bytes exist.
    EXPECT_EQ(buffer.Seek(-50, IXferBytes::kSeekFromCurrent), 50u);
    // 5 - 500 would be negative, so the position stops at 0.
    EXPECT_EQ(buffer.Seek(-500, IXferBytes::kSeekFromEnd), 0u);
}

TEST(MemoryXferBytesTest, WritesPastTheEndFillTheGapAndTheEndCanBeCut)
{
    MemoryXferBytes buffer;
    uint8 two[] = {7, 8};
    // Seeking alone adds no bytes; the write at position 3 fills bytes 0 to 2 with zeros.
    buffer.Seek(3, IXferBytes::kSeekFromStart);
    EXPECT_EQ(buffer.Write(two, 2), 2u);
    EXPECT_EQ(buffer.GetBytes(), (Bytes{0, 0, 0, 7, 8}));
    EXPECT_EQ(buffer.Write(nullptr, 2), 0u);
    EXPECT_EQ(buffer.Write(two, 0), 0u);

    buffer.Seek(1, IXferBytes::kSeekFromStart);
    // The data is cut at the current position, 1, which leaves one byte.
    buffer.SetEndOfStream();
    EXPECT_EQ(buffer.GetBytes(), (Bytes{0}));
}

TEST(XferBytesStreamTest, TypedValuesRoundTripThroughACallersBuffer)
{
    MemoryXferBytes buffer;
    {
        InterfacePtr<IPMStream> out(StreamUtil::CreateMemoryStreamWrite(&buffer));
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->IsWriting());
        int32 i = -2;
        int16 s = 0x1234;
        double r = 2.5;
        uint8 raw[3] = {'a', 'b', 'c'};
        out->XferInt32(i);
        out->XferInt16(s);
        out->XferReal(r);
        EXPECT_EQ(out->XferBytes(raw, 3), 3);
        // 4 + 2 + 8 + 3 bytes have been written.
        EXPECT_EQ(out->GetPosition(), 17);
    }
    // Integers are stored high byte first: -2 is FF FF FF FE.
    EXPECT_EQ(Bytes(buffer.GetBytes().begin(), buffer.GetBytes().begin() + 6),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFE, 0x12, 0x34}));

    // The reader uses the same buffer, so it is taken back to the start first.
    buffer.Seek(0, IXferBytes::kSeekFromStart);
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(&buffer));
    int32 i = 0;
    int16 s = 0;
    double r = 0;
    // The nines show that the two bytes beyond the data are overwritten with zeros.
    uint8 raw[5] = {9, 9, 9, 9, 9};
    in->XferInt32(i);
    in->XferInt16(s);
    in->XferReal(r);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(r, 2.5);
    EXPECT_EQ(in->XferBytes(raw, 5), 3);  // short: the rest is zeros and the state says so
    EXPECT_EQ(Bytes(raw, raw + 5), (Bytes{'a', 'b', 'c', 0, 0}));
    EXPECT_EQ(in->GetStreamState(), IPMStream::kStreamStateEOF);
    // Seeking also clears the end-of-stream state, as it does on the buffer itself.
    EXPECT_EQ(in->Seek(0, IPMStream::kSeekFromEnd), 17);
    EXPECT_EQ(in->GetStreamState(), IPMStream::kStreamStateGood);

    EXPECT_EQ(StreamUtil::CreateMemoryStreamWrite(static_cast<IXferBytes*>(nullptr)), nullptr);
}

}  // namespace
