// Reading and writing a stream a block at a time: the bytes are the stream's own, in either
// byte order; the stream goes on where the reader stopped; a cut stream or a count that
// reaches past its end reads as the stream's end and takes no memory for the count.

#include "TBStreamBlocks.h"
#include "TBTextArena.h"

#include "base/MemoryStream.h"
#include "base/PMString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// i * -65537 wrapped to 32 bits: a wide value of either sign in every byte; past 32,767 the
// product does not fit an int32.
int32 Wide(int32 i)
{
    return static_cast<int32>(static_cast<uint32>(i) * static_cast<uint32>(-65537));
}

const std::u16string kWide = u"Caf\u00e9 \u4e2d\xd83d\xde00";

// Texts as a value store keeps them, narrow or wide.
class TBArenaTexts {
public:
    TBTextArena::Text Of(const std::u16string& units) { return fArena.Get(fArena.Add(units)); }

private:
    TBTextArena fArena;
};

// The values as the stream's own transfers write them.
std::vector<uint8> WrittenByTheStream(bool swapped, const std::u16string& longText)
{
    MemoryStream stream;
    stream.SetSwapping(swapped ? kTrue : kFalse);
    uchar byte = 0xA5;
    int16 small = -2;
    int32 count = 123456789;
    double real = -1.5e300;
    stream.XferByte(byte);
    stream.XferInt16(small);
    stream.XferInt32(count);
    stream.XferReal(real);
    PMString wide(kWide);
    wide.ReadWrite(&stream);
    PMString longOne(longText);
    longOne.ReadWrite(&stream);
    PMString empty;
    empty.ReadWrite(&stream);
    return stream.GetBytes();
}

TEST(TBStreamBlocksTest, WritesTheStreamsOwnBytesAndReadsThemBackInEitherByteOrder)
{
    // Longer than one block, so that texts and values straddle the reader's fills.
    const std::u16string longText(300000, u'x');
    TBTextArena arena;
    const TBTextArena::Text storedWide = arena.Get(arena.Add(kWide));
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "big-endian");
        const std::vector<uint8> expected = WrittenByTheStream(swapped, longText);
        MemoryStream out;
        out.SetSwapping(swapped ? kTrue : kFalse);
        {
            TBStreamBlockWriter writer(&out);
            writer.Byte(0xA5);
            writer.Int16(-2);
            writer.Int32(123456789);
            writer.Real(-1.5e300);
            writer.Text(storedWide);
            writer.Text(std::u16string_view(longText));
            writer.Text(arena.Get(TBTextArena::kEmpty));
        }
        EXPECT_EQ(out.GetBytes(), expected);

        MemoryStream in(expected);
        in.SetSwapping(swapped ? kTrue : kFalse);
        TBStreamBlockReader reader(&in);
        std::u16string units;
        EXPECT_EQ(reader.Byte(), 0xA5);
        EXPECT_EQ(reader.Int16(), -2);
        EXPECT_EQ(reader.Int32(), 123456789);
        EXPECT_EQ(reader.Real(), -1.5e300);
        reader.Text(units);
        EXPECT_EQ(units, kWide);
        reader.Text(units);
        EXPECT_EQ(units, longText);
        reader.Text(units);
        EXPECT_TRUE(units.empty());
        EXPECT_TRUE(reader.Good());
        EXPECT_EQ(reader.Remaining(), 0);
    }
}

TEST(TBStreamBlocksTest, StoredTextsOfEveryWidthAndLengthAreWrittenAsTheStreamWritesThem)
{
    // Narrow texts with units above 127 among them, wide ones, one longer than the writer's
    // buffer, and enough of them after a value of odd length that many lie across its end.
    const std::u16string texts[] = {
        u"",           u"x",  u"Caf\u00e9 \u00ff\u0080",        kWide,
        u"SKU-123456", u"\t", std::u16string(70000, u'\u00e9'), std::u16string(40000, u'\u4e2d')};
    TBTextArena arena;
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "big-endian");
        MemoryStream expected;
        MemoryStream out;
        expected.SetSwapping(swapped ? kTrue : kFalse);
        out.SetSwapping(swapped ? kTrue : kFalse);
        uchar odd = 7;
        expected.XferByte(odd);
        {
            TBStreamBlockWriter writer(&out);
            writer.Byte(odd);
            for (int32 round = 0; round < 3000; ++round) {
                const std::u16string& units = texts[round % std::size(texts)];
                PMString text(units);
                text.ReadWrite(&expected);
                writer.Text(arena.Get(arena.Add(units)));
                int32 number = round * 65537;
                expected.XferInt32(number);
                writer.Int32(number);
            }
        }
        EXPECT_EQ(out.GetBytes(), expected.GetBytes());
    }
}

// Integers and numbers read a run at a time are those the stream wrote one by one, in either byte order,
// across the reader's fills; a run that reaches past the end gives zeros from there and leaves
// the reader short.
TEST(TBStreamBlocksTest, RunsOfIntegersAndNumbersReadAsTheStreamWroteThem)
{
    constexpr int32 kCount = 200000;
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "big-endian");
        MemoryStream out;
        out.SetSwapping(swapped ? kTrue : kFalse);
        uchar odd = 7;
        out.XferByte(odd);
        for (int32 i = 0; i < kCount; ++i) {
            int32 wide = Wide(i);
            out.XferInt32(wide);
        }
        for (int32 i = 0; i < kCount; ++i) {
            int16 narrow = static_cast<int16>(i * 7 - 30000);
            out.XferInt16(narrow);
        }
        for (int32 i = 0; i < kCount; ++i) {
            double real = i * -1.25e-3;
            out.XferReal(real);
        }
        const std::vector<uint8> bytes = out.GetBytes();

        MemoryStream in(bytes);
        in.SetSwapping(swapped ? kTrue : kFalse);
        TBStreamBlockReader reader(&in);
        EXPECT_EQ(reader.Byte(), 7);
        std::vector<int32> wide(kCount);
        std::vector<int16> narrow(kCount);
        reader.Integers(wide.data(), wide.size());
        reader.Integers(narrow.data(), narrow.size());
        std::vector<double> reals(kCount);
        reader.Reals(reals.data(), reals.size());
        EXPECT_TRUE(reader.Good());
        EXPECT_EQ(reader.Remaining(), 0);
        for (int32 i = 0; i < kCount; ++i) {
            ASSERT_EQ(wide[static_cast<size_t>(i)], Wide(i)) << i;
            ASSERT_EQ(narrow[static_cast<size_t>(i)], static_cast<int16>(i * 7 - 30000)) << i;
            ASSERT_EQ(reals[static_cast<size_t>(i)], i * -1.25e-3) << i;
        }

        // Cut inside the last value: the values before it, then zeros.
        MemoryStream cut(std::vector<uint8>(bytes.begin(), bytes.begin() + 1 + 4 * 10 + 2));
        cut.SetSwapping(swapped ? kTrue : kFalse);
        TBStreamBlockReader shortReader(&cut);
        shortReader.Byte();
        std::vector<int32> some(12, -1);
        shortReader.Integers(some.data(), some.size());
        EXPECT_FALSE(shortReader.Good());
        for (int32 i = 0; i < 10; ++i) EXPECT_EQ(some[static_cast<size_t>(i)], Wide(i));
        EXPECT_EQ(some[10], 0);
        EXPECT_EQ(some[11], 0);
    }
}

TEST(TBStreamBlocksTest, TheStreamGoesOnWhereTheReaderStopped)
{
    MemoryStream out;
    for (int32 i = 0; i < 1000; ++i) out.XferInt32(i);
    MemoryStream in(out.GetBytes());
    {
        TBStreamBlockReader reader(&in);
        EXPECT_EQ(reader.Int32(), 0);
        reader.Skip(4 * 9);
        EXPECT_EQ(reader.Int32(), 10);
        reader.Detach();
        int32 next = -1;
        in.XferInt32(next);
        EXPECT_EQ(next, 11);
        // After the stream's own read the reader starts where the stream stands.
        EXPECT_EQ(reader.Int32(), 12);
        reader.Skip(4 * 900);  // past what it had read ahead
        EXPECT_EQ(reader.Int32(), 913);
        // Moved back, it reads from there, and on to where it was.
        ASSERT_TRUE(reader.MoveTo(4 * 5));
        EXPECT_EQ(reader.Position(), 4 * 5);
        EXPECT_EQ(reader.Int32(), 5);
        reader.Skip(4 * 907);
        EXPECT_EQ(reader.Int32(), 913);
    }
    // Destroyed, it gives back what it read ahead.
    EXPECT_EQ(in.GetPosition(), 4 * 914);
    EXPECT_EQ(in.GetStreamState(), IPMStream::kStreamStateGood);
}

TEST(TBStreamBlocksTest, ATextIsMatchedWhereItLiesAndAMismatchLeavesTheReaderWhereItWas)
{
    TBArenaTexts texts;
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "big-endian");
        MemoryStream out;
        out.SetSwapping(swapped ? kTrue : kFalse);
        for (const std::u16string& units : {std::u16string(u"Oak lamp"), kWide, std::u16string(u"Oak")}) {
            PMString text(units);
            text.ReadWrite(&out);
        }
        MemoryStream in(out.GetBytes());
        in.SetSwapping(swapped ? kTrue : kFalse);
        TBStreamBlockReader reader(&in);
        std::u16string units;
        // A longer text, another unit, a text past the stream's end: nothing is taken.
        EXPECT_FALSE(reader.TextMatches(texts.Of(u"Oak lamps")));
        EXPECT_FALSE(reader.TextMatches(texts.Of(u"Oak lamq")));
        EXPECT_TRUE(reader.TextMatches(texts.Of(u"Oak lamp")));
        EXPECT_FALSE(reader.TextMatches(texts.Of(u"Caf\u00e9 \u4e2d\xd83d\xde01")));
        EXPECT_TRUE(reader.TextMatches(texts.Of(kWide)));
        EXPECT_FALSE(reader.TextMatches(texts.Of(std::u16string(400, u'x'))));
        EXPECT_TRUE(reader.Good());
        reader.Text(units);
        EXPECT_EQ(units, u"Oak");
        EXPECT_TRUE(reader.Good());
        EXPECT_EQ(reader.Remaining(), 0);
    }
}

// Texts read into an arena: narrow, wide, empty, with a negative count, and longer than the
// read-ahead, in either byte order, each the text the units read, and the reader after it.
TEST(TBStreamBlocksTest, ATextReadIntoAnArenaIsTheTextItsUnitsAre)
{
    const std::vector<std::u16string> texts = {u"Oak lamp", kWide, u"", std::u16string(300000, u'y'), u"\u00ff\u0100",
                                               u"x"};
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "big-endian");
        MemoryStream out;
        out.SetSwapping(swapped ? kTrue : kFalse);
        for (const std::u16string& units : texts) {
            PMString text(units);
            text.ReadWrite(&out);
        }
        int32 negative = -5;
        out.XferInt32(negative);
        int32 marker = 77;
        out.XferInt32(marker);
        MemoryStream in(out.GetBytes());
        in.SetSwapping(swapped ? kTrue : kFalse);
        TBStreamBlockReader reader(&in);
        TBTextArena arena;
        std::u16string room;
        for (const std::u16string& units : texts) {
            const TBTextArena::Ref ref = reader.Text(arena, room);
            EXPECT_EQ(arena.Get(ref).Units(), units);
            // One byte a unit where every unit allows it, as for a text added as units.
            EXPECT_EQ(arena.Get(ref).IsWide(),
                      std::any_of(units.begin(), units.end(), [](char16_t unit) { return unit > 0xFF; }));
        }
        EXPECT_EQ(reader.Text(arena, room), TBTextArena::kEmpty);
        EXPECT_EQ(reader.Int32(), marker);
        EXPECT_TRUE(reader.Good());
    }
    // Cut inside its units: the empty text, and the reader short.
    MemoryStream cut(std::vector<uint8>{0, 0, 0, 3, 0, 'a', 0});
    TBStreamBlockReader reader(&cut);
    TBTextArena arena;
    std::u16string room;
    EXPECT_EQ(reader.Text(arena, room), TBTextArena::kEmpty);
    EXPECT_FALSE(reader.Good());
}

// Texts in the arena's form read in a row are the texts read one by one: short and narrow (many,
// across the reader's fills and the arena's chunks), wide, empty, of a longer prefix and longer
// than the read-ahead; the reader stands after them. A stream cut among them leaves the reader
// short and the texts after the cut empty; passed over in a row, they leave the reader as read.
TEST(TBStreamBlocksTest, ArenaTextsReadInARowAreTheTextsReadOneByOne)
{
    std::vector<std::u16string> texts;
    for (int32 i = 0; i < 30000; ++i) {
        const std::string digits = "value " + std::to_string(i % 977);
        std::u16string units(digits.begin(), digits.end());
        if (i % 101 == 0) units.clear();
        if (i % 211 == 0) units += u"\u4e2d";
        if (i % 307 == 0) units += std::u16string(90, u'z');
        if (i == 15000) units = std::u16string(300000, u'y');
        texts.push_back(units);
    }
    MemoryStream out;
    {
        TBStreamBlockWriter writer(&out);
        for (const std::u16string& units : texts) writer.ArenaText(std::u16string_view(units));
        writer.Int32(77);
    }
    const std::vector<uint8> bytes = out.GetBytes();
    const auto readInARow = [&](std::vector<uint8> stream, TBTextArena& arena, std::vector<TBTextArena::Ref>& refs,
                                bool& good) {
        MemoryStream in(stream);
        TBStreamBlockReader reader(&in);
        refs.assign(texts.size(), 1);
        reader.ArenaTexts(arena, refs.data(), refs.size());
        good = reader.Good();
        return good ? reader.Int32() : -1;
    };
    TBTextArena arena;
    std::vector<TBTextArena::Ref> refs;
    bool good = false;
    EXPECT_EQ(readInARow(bytes, arena, refs, good), 77);
    ASSERT_TRUE(good);
    MemoryStream in(bytes);
    TBStreamBlockReader reader(&in);
    TBTextArena oneByOne;
    for (size_t i = 0; i < texts.size(); ++i) {
        const TBTextArena::Text text = oneByOne.Get(reader.ArenaText(oneByOne));
        ASSERT_EQ(arena.Get(refs[i]).Units(), texts[i]) << i;
        EXPECT_EQ(arena.Get(refs[i]).IsWide(), text.IsWide()) << i;
        EXPECT_EQ(refs[i] == TBTextArena::kEmpty, texts[i].empty()) << i;
    }
    EXPECT_EQ(arena.LargestTextBytes(), oneByOne.LargestTextBytes());

    std::vector<uint8> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3));
    TBTextArena cutArena;
    EXPECT_EQ(readInARow(cut, cutArena, refs, good), -1);
    EXPECT_FALSE(good);
    EXPECT_EQ(refs.back(), TBTextArena::kEmpty);
    EXPECT_EQ(cutArena.Get(refs[1]).Units(), texts[1]) << "the texts before the cut read";

    // Passed over in a row, the same texts leave the reader where reading them does.
    MemoryStream whole(bytes);
    TBStreamBlockReader passing(&whole);
    passing.SkipArenaTexts(texts.size());
    EXPECT_TRUE(passing.Good());
    EXPECT_EQ(passing.Int32(), 77);
    MemoryStream cutShort(cut);
    TBStreamBlockReader passingCut(&cutShort);
    passingCut.SkipArenaTexts(texts.size());
    EXPECT_FALSE(passingCut.Good());
}

// A column's texts read with their length told beforehand are the same texts, whatever the
// length told; told right, their chunks hold them with little room left over, where the chunks
// doubling from the smallest leave up to half the last one empty.
TEST(TBStreamBlocksTest, ArenaTextsReadWithTheirLengthToldAreTheSameInNoMoreRoomThanTheyNeed)
{
    std::vector<std::u16string> texts;
    for (int32 i = 0; i < 120000; ++i) {
        const std::string digits = "product name " + std::to_string(i);
        std::u16string units(digits.begin(), digits.end());
        if (i % 97 == 0) units.clear();
        if (i % 389 == 0) units += u"\u4e2d";
        texts.push_back(units);
    }
    MemoryStream out;
    {
        TBStreamBlockWriter writer(&out);
        for (const std::u16string& units : texts) writer.ArenaText(std::u16string_view(units));
        writer.Int32(77);
    }
    const std::vector<uint8> bytes = out.GetBytes();
    const uint64 forms = bytes.size() - 4;
    ASSERT_GT(forms, uint64{2} << 20) << "the texts take more than one largest chunk";
    const auto read = [&](uint64 told) {
        auto arena = std::make_unique<TBTextArena>();
        MemoryStream in(bytes);
        TBStreamBlockReader reader(&in);
        std::vector<TBTextArena::Ref> refs(texts.size(), 1);
        // As a stored column's texts are read: each as it lies, none looked for as a repeat.
        arena->SkipRepeats();
        arena->ExpectArenaForms(told);
        reader.ArenaTexts(*arena, refs.data(), refs.size());
        arena->ExpectArenaForms(0);
        EXPECT_TRUE(reader.Good()) << told;
        EXPECT_EQ(reader.Int32(), 77) << told;
        size_t differing = 0;
        for (size_t i = 0; i < texts.size(); ++i) differing += arena->Get(refs[i]).Units() != texts[i];
        EXPECT_EQ(differing, 0u) << told;
        return arena->CapacityBytes();
    };
    const size_t doubling = read(0);
    for (const uint64 told : {forms / 2, forms * 2, uint64{1}}) read(told);
    const size_t told = read(forms);
    EXPECT_LE(told, forms + 8192);
    EXPECT_LT(told, doubling);
}

// Stored texts against streamed ones that differ in one byte of one unit, narrow and wide,
// short and longer than a vector of units, in either byte order.
TEST(TBStreamBlocksTest, ATextDifferingInAnyByteOfAnyUnitIsNoMatch)
{
    const std::u16string longNarrow = u"Oak lamp with a linen shade, 40 cm, natural " + std::u16string(40, u'x');
    const std::u16string longWide = longNarrow + u"\u4e2d";
    struct Case {
        std::u16string fStored;
        std::u16string fStreamed;
    };
    std::vector<Case> cases = {
        {u"Oak", u"Oa\u016b"},  // the high byte only
        {u"Oak", u"Oal"},
        {u"\u4e2dk", u"\u4e2e" u"k"},  // the low byte of a wide unit
        {u"\u4e2dk", u"\u4f2d" u"k"},  // its high byte
    };
    for (size_t at : {size_t{0}, size_t{17}, longNarrow.size() - 1}) {
        std::u16string streamed = longNarrow;
        streamed[at] = static_cast<char16_t>(streamed[at] + 0x100);
        cases.push_back({longNarrow, streamed});
        streamed = longWide;
        streamed[at] = static_cast<char16_t>(streamed[at] + 1);
        cases.push_back({longWide, streamed});
    }
    TBArenaTexts texts;
    for (bool swapped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(swapped ? "swapped " : "big-endian ") + PMString(c.fStreamed).GetUTF8String());
            MemoryStream out;
            out.SetSwapping(swapped ? kTrue : kFalse);
            for (const std::u16string* units : {&c.fStreamed, &c.fStored}) {
                PMString text(*units);
                text.ReadWrite(&out);
            }
            MemoryStream in(out.GetBytes());
            in.SetSwapping(swapped ? kTrue : kFalse);
            TBStreamBlockReader reader(&in);
            EXPECT_FALSE(reader.TextMatches(texts.Of(c.fStored)));
            reader.SkipText();
            EXPECT_TRUE(reader.TextMatches(texts.Of(c.fStored)));
        }
    }
}

TEST(TBStreamBlocksTest, ACutStreamOrACountPastItsEndReadsAsItsEnd)
{
    struct Case {
        const char* fWhat;
        std::vector<uint8> fBytes;
    };
    const std::vector<Case> cases = {
        // A text whose count claims 2 GB of a ten-byte stream: nothing is sized by it.
        {"count past the end", {0x7F, 0xFF, 0xFF, 0xFF, 0, 'a', 0, 'b', 0, 'c'}},
        {"text cut in its units", {0, 0, 0, 3, 0, 'a', 0}},
        {"count cut", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        MemoryStream in(c.fBytes);
        std::u16string units = u"left over";
        {
            TBStreamBlockReader reader(&in);
            reader.Text(units);
            EXPECT_FALSE(reader.Good());
            EXPECT_TRUE(units.empty());
            EXPECT_EQ(reader.Int32(), 0);  // and zeros from then on
        }
        EXPECT_EQ(in.GetStreamState(), IPMStream::kStreamStateEOF);
    }
}

// A snapshot's column of no records asks for its flags into an empty vector: no buffer at all.
TEST(TBStreamBlocksTest, NoBytesAskedReadNothingAndLeaveTheReaderGood)
{
    MemoryStream out;
    {
        TBStreamBlockWriter writer(&out);
        writer.Int32(7);
    }
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "at the end" : "before a value");
        MemoryStream in(out.GetBytes());
        TBStreamBlockReader reader(&in);
        if (atEnd) {
            EXPECT_EQ(reader.Int32(), 7);
        }
        std::vector<uint8> none;
        reader.Bytes(none.data(), none.size());
        EXPECT_TRUE(reader.Good());
        EXPECT_EQ(reader.Position(), atEnd ? 4 : 0);
        if (!atEnd) {
            EXPECT_EQ(reader.Int32(), 7);
        }
    }
}

}  // namespace
