/*
 * Checks memory streams by the exact bytes they write and the values they read back. A table pairs
 * one transfer function per type with the bytes expected in each byte order, and a single test
 * runs that function first on a writer and then on a reader built from the writer's bytes. The
 * other tests cover input that runs out, a header patched after its body, and the mapping of
 * object references while reading.
 */
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes = std::vector<uint8>;

struct XferCase {
    const char* name;
    std::function<void(IPMStream*)> xfer;  // writes its value, or reads and checks it
    Bytes bigEndian;
    Bytes swapped;
};

std::vector<XferCase> Cases()
{
    // Makes one function for both directions. Writing starts from the expected value and reading
    // from a value-initialized one, so on a read the comparison shows what the stream delivered,
    // and on a write that the value was left alone.
    auto check = [](auto expected, auto xfer) {
        return [expected, xfer](IPMStream* s) {
            auto value = s->IsWriting() ? expected : decltype(expected){};
            xfer(s, value);
            EXPECT_EQ(value, expected);
        };
    };
    // The int64 bytes follow from two's complement: inverting 01 02 .. 07 08 gives FE FD .. F8 F7,
    // and adding one turns the last byte into F8, hence the pair of F8s. Likewise -2 in 16 bits is
    // FF FE.
    return {
        {"byte", check(uchar{0xAB}, [](IPMStream* s, uchar& v) { s->XferByte(v); }), {0xAB}, {0xAB}},
        {"bool16", check(bool16{kTrue}, [](IPMStream* s, bool16& v) { s->XferBool(v); }), {0, 1}, {1, 0}},
        {"bool", check(true, [](IPMStream* s, bool& v) { s->XferBool(v); }), {1}, {1}},
        {"int16", check(int16{-2}, [](IPMStream* s, int16& v) { s->XferInt16(v); }), {0xFF, 0xFE}, {0xFE, 0xFF}},
        {"int32", check(int32{0x01020304}, [](IPMStream* s, int32& v) { s->XferInt32(v); }), {1, 2, 3, 4}, {4, 3, 2, 1}},
        {"int64", check(int64{-0x0102030405060708}, [](IPMStream* s, int64& v) { s->XferInt64(v); }),
         {0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xF8}, {0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE}},
        {"real", check(1.5, [](IPMStream* s, double& v) { s->XferReal(v); }), {0x3F, 0xF8, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"uint32", check(uint32{0xDEADBEEF}, [](IPMStream* s, uint32& v) { s->XferUInt32(v); }),
         {0xDE, 0xAD, 0xBE, 0xEF}, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"reference", check(UID(7), [](IPMStream* s, UID& v) { s->XferReference(v); }), {0, 0, 0, 7}, {7, 0, 0, 0}},
    };
}

TEST(MemoryStreamTest, FixedWidthsInEitherByteOrderRoundTrip)
{
    for (const XferCase& c : Cases()) {
        for (bool swap : {false, true}) {
            InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
            out->SetSwapping(swap);
            c.xfer(out);
            EXPECT_EQ(out->GetBytes(), swap ? c.swapped : c.bigEndian) << c.name << (swap ? " swapped" : "");

            InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
            // The reader needs the writer's setting: 4 3 2 1 read without swapping would come out
            // as 0x04030201.
            in->SetSwapping(swap);
            EXPECT_TRUE(in->IsReading());
            c.xfer(in);
            // Reading exactly up to the last byte still leaves the state good; only asking for
            // more ends the stream.
            EXPECT_EQ(in->GetStreamState(), IPMStream::kStreamStateGood) << c.name;
        }
    }
}

TEST(MemoryStreamTest, ReadingPastTheEndGivesZerosAndEndOfStream)
{
    const uint8 raw[] = {0x12, 0x34, 0x56};
    InterfacePtr<MemoryStream> in(StreamUtil::CreatePointerStreamRead(raw, sizeof raw));
    int16 head = 0;
    in->XferInt16(head);
    EXPECT_EQ(head, 0x1234);

    // Starts at -1 so that the zero can only come from the stream.
    int32 partial = -1;
    in->XferInt32(partial);  // one byte left: the whole value reads as zero
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(in->GetStreamState(), IPMStream::kStreamStateEOF);

    uint8 buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(in->XferBytes(buffer, 4), 0);
    EXPECT_EQ(buffer[0] + buffer[3], 0);

    // Seeking back clears the end of stream; XferBytes answers what was really there.
    EXPECT_EQ(in->Seek(-1, IPMStream::kSeekFromEnd), 2);
    EXPECT_EQ(in->GetStreamState(), IPMStream::kStreamStateGood);
    EXPECT_EQ(in->XferBytes(buffer, 4), 1);
    EXPECT_EQ(buffer[0], 0x56);
    EXPECT_EQ(buffer[1], 0);
    // A seek beyond the end stops at the size, 3 bytes here.
    EXPECT_EQ(in->Seek(100, IPMStream::kSeekFromStart), 3);
}

TEST(MemoryStreamTest, WritersPatchEarlierBytesAfterSeekingBack)
{
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    int32 length = 0;
    // Reserves four bytes for a length that is known only after the body is written.
    out->XferInt32(length);
    uint8 body[] = {'a', 'b', 'c'};
    out->XferBytes(body, 3);
    length = 3;
    EXPECT_EQ(out->Seek(0, IPMStream::kSeekFromStart), 0);
    out->XferInt32(length);
    // Overwriting moved the position to 4 but did not cut off the body: the end is still 4 + 3 =
    // 7.
    EXPECT_EQ(out->Seek(0, IPMStream::kSeekFromEnd), 7);
    EXPECT_EQ(out->GetBytes(), (Bytes{0, 0, 0, 3, 'a', 'b', 'c'}));

    // A failed stream takes no more bytes.
    out->SetStreamState(IPMStream::kStreamStateFailure);
    EXPECT_EQ(out->XferBytes(body, 3), 0);
    EXPECT_EQ(out->GetBytes().size(), 7u);
}

TEST(MemoryStreamTest, ReferencesAreMappedOnReadWhenAMapIsSet)
{
    struct PlusHundred : IPMStream::ReferenceMap {
        UID Map(UID from) const override { return UID(from.Get() + 100); }
    } map;
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    out->SetReferenceMap(&map);  // writing never maps
    UID a(5), none = kInvalidUID;
    out->XferReference(a);
    out->XferReference(none);
    EXPECT_EQ(a, UID(5));

    InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
    in->SetReferenceMap(&map);
    // Starts at a valid UID, so the invalid one below must have been read.
    UID readA, readNone(9);
    in->XferReference(readA);
    in->XferReference(readNone);
    EXPECT_EQ(readA, UID(105));
    EXPECT_EQ(readNone, kInvalidUID);  // no reference stays no reference
}

}  // namespace
