// The value store's texts and cells: every text comes back as it went in, whatever its width
// and however it was delivered, compares and hashes as the host's string does, and stays
// where it is while the store grows.

#include "TBColumnWorkers.h"
#include "TBFieldDefinition.h"
#include "TBRecord.h"
#include "TBRecordBatch.h"
#include "TBRefCountedPtr.h"
#include "TBTextArena.h"
#include "TBValueStore.h"

#include "base/PMString.h"
#include "base/UnicodeUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* fWhat;
    std::u16string fUnits;
};

std::vector<TextCase> StoreTextCases()
{
    return {
        {"empty", u""},
        {"ASCII", u"Oak lamp, 45 x 45 cm"},
        {"Latin-1", u"Caf\u00e9 cr\u00e8me \u00ff"},
        {"beyond Latin-1", u"\u4e2d\u6587 \u20ac"},
        {"surrogate pair", u"mug \xd83d\xde00"},
        {"lone surrogate", u"x\xd800y"},
        {"NUL and controls", std::u16string(u"a\0\x0b\x1f", 4)},
        {"longer than a chunk", std::u16string(3u << 20, u'z') + u"\u0100"},
        // Texts are checked and copied eight units at a time, the rest one by one.
        {"Latin-1 over blocks and a rest", u"\u00e9\u00ff\u0080abcdefghijklmnopq"},
        {"wide at the end of the first block", u"abcdefg\u0100ijklmnop"},
        {"wide in the second block", u"abcdefghij\u4e2dlmnop"},
        {"wide in the rest", u"abcdefghijklmnopq\u20ac"},
    };
}

std::string BigEndianUnits(const std::u16string& units, bool swapped)
{
    std::string bytes;
    for (char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += swapped ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

TEST(TBTextArenaTest, EveryTextComesBackFromEveryFormItCanArriveIn)
{
    TBTextArena arena;
    for (const TextCase& text : StoreTextCases()) {
        SCOPED_TRACE(text.fWhat);
        std::vector<TBTextArena::Ref> refs{arena.Add(text.fUnits)};
        for (bool swapped : {false, true}) {
            const std::string bytes = BigEndianUnits(text.fUnits, swapped);
            refs.push_back(arena.AddStreamUnits(reinterpret_cast<const uint8*>(bytes.data()),
                                                static_cast<uint32>(text.fUnits.size()), swapped));
        }
        // UTF-8 holds no lone surrogate.
        if (std::string(text.fWhat) != "lone surrogate")
            refs.push_back(arena.AddUTF8(UnicodeUtils::UTF16ToUTF8(text.fUnits)));
        for (TBTextArena::Ref ref : refs) {
            const TBTextArena::Text stored = arena.Get(ref);
            EXPECT_EQ(stored.Units(), text.fUnits);
            EXPECT_TRUE(stored.Equals(text.fUnits));
            EXPECT_TRUE(stored.Equals(arena.Get(refs.front())));
            EXPECT_EQ(stored.Hash(), arena.Get(refs.front()).Hash());
            EXPECT_EQ(stored.Hash(), TBTextArena::HashUnits(text.fUnits)) << "as its units hash";
            PMString host("stale");
            stored.AssignTo(host);
            EXPECT_EQ(host.Units(), text.fUnits);
            EXPECT_FALSE(host.IsTranslatable());
        }
    }
}

// A text's hash is that of its units whatever their width in storage, four units a step and
// the rest apart: texts of every length up to a few steps, and the same texts with one unit
// changed anywhere or two swapped, hash apart.
TEST(TBTextArenaHashTest, UnitsHashAsTheirTextWhateverTheirWidthAndApartWhenTheyDiffer)
{
    TBTextArena arena;
    std::vector<size_t> seen;
    for (char16_t high : {u'\0', u'\u4e00'}) {
        // The empty text once.
        for (size_t length = high ? 1 : 0; length <= 13; ++length) {
            std::u16string units;
            for (size_t i = 0; i < length; ++i) units += static_cast<char16_t>(u'a' + i + (i == length / 2 ? high : 0));
            const TBTextArena::Text text = arena.Get(arena.Add(units));
            ASSERT_EQ(text.IsWide(), high != 0 && length > 0);
            EXPECT_EQ(text.Hash(), TBTextArena::HashUnits(units)) << length;
            seen.push_back(text.Hash());
            for (size_t at = 0; at < length; ++at) {
                std::u16string changed = units;
                changed[at] = static_cast<char16_t>(changed[at] ^ 0x100);
                seen.push_back(TBTextArena::HashUnits(changed));
                if (at + 1 < length) {
                    std::u16string swapped = units;
                    std::swap(swapped[at], swapped[at + 1]);
                    seen.push_back(TBTextArena::HashUnits(swapped));
                }
            }
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two texts hashed alike";
}

TEST(TBTextArenaTest, TextsCompareAsTheHostStringAndStayPutWhileTheArenaGrows)
{
    TBTextArena arena;
    std::vector<std::u16string> texts;
    for (const TextCase& text : StoreTextCases()) texts.push_back(text.fUnits);
    texts.insert(texts.end(), {u"Oak", u"Oak lamp", u"oak", u"\u00e9", u"\u0100", u"\u00e9a"});
    std::vector<TBTextArena::Ref> refs;
    for (const std::u16string& text : texts) refs.push_back(arena.Add(text));
    const TBTextArena::Text first = arena.Get(refs[1]);
    const uint8* before = first.Bytes();
    // Thousands of chunks' worth of small texts later, the early ones are where they were.
    for (int i = 0; i < 300000; ++i)
        arena.Add(u"filler text " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
    EXPECT_EQ(arena.Get(refs[1]).Bytes(), before);
    EXPECT_TRUE(first.Equals(texts[1]));
    for (size_t a = 0; a < texts.size(); ++a) {
        for (size_t b = 0; b < texts.size(); ++b) {
            const int32 expected = texts[a] == texts[b] ? 0 : (PMString(texts[a]) < PMString(texts[b]) ? -1 : 1);
            EXPECT_EQ(arena.Get(refs[a]).Compare(arena.Get(refs[b])), expected) << a << " " << b;
        }
    }
}

TEST(TBTextArenaTest, TextsAfterALongTextTakenBackReadBackAsAdded)
{
    // The room of a text longer than the largest chunk, taken back, takes the texts that follow,
    // more of them than a reference's offset reaches within one chunk.
    TBTextArena arena;
    arena.Add(u"first");
    const TBTextArena::Mark mark = arena.GetMark();
    arena.Add(std::u16string(3u << 20, u'x'));
    arena.TakeBack(mark);
    std::vector<std::pair<TBTextArena::Ref, std::u16string>> added;
    for (int i = 0; i < 400000; ++i) {
        std::u16string text = u"text number ";
        for (char c : std::to_string(i)) text.push_back(static_cast<char16_t>(c));
        added.emplace_back(arena.Add(text), text);
    }
    for (const auto& [ref, text] : added) ASSERT_TRUE(arena.Get(ref).Equals(text)) << std::string(text.begin(), text.end());
}

// A file's cell is told ASCII or not and with a control unit or not by the words it is read
// in: every place in texts shorter and longer than a word, the last bytes read twice.
TEST(TBTextArenaTest, AUTF8TextIsToldByEveryByteWhereverItStands)
{
    TBTextArena arena;
    for (const std::string probe : {"\t", "\x1f", " ", "\x7f", "\xc3\xa9", "\xe2\x82\xac"}) {
        for (size_t length = 1; length <= 19; ++length) {
            for (size_t at = 0; at < length; ++at) {
                std::string text(length, 'a');
                text.replace(at, 1, probe);
                bool control = true;
                const TBTextArena::Text added = arena.Get(arena.AddUTF8(text, &control));
                EXPECT_EQ(control, static_cast<unsigned char>(probe[0]) < 0x20) << probe << " at " << at << " of " << length;
                EXPECT_TRUE(added.EqualsUTF8(text));
                EXPECT_EQ(added.Length(), length) << "one unit each";
            }
        }
    }
}

TEST(TBTextArenaTest, AControlUnitIsFoundWhereverItStandsAndOnlyThen)
{
    // Narrow texts are looked at eight bytes at a time: every place in and around a word, the
    // units just below and at U+0020, and Latin-1 units above 0x80, which hold no control;
    // wide texts (filled with U+0101) one unit at a time.
    TBTextArena arena;
    for (const char16_t probe : {u'\0', u'\t', u'\x1f', u' ', u'\x7f', u'\x80', u'\u00e9', u'\u00ff', u'\u0100'}) {
        for (size_t length = 1; length <= 19; ++length) {
            for (size_t at = 0; at < 2 * length; ++at) {
                std::u16string units(length, at < length ? u'\u00e9' : u'\u0101');
                units[at % length] = probe;
                const bool expected = probe < 0x20;
                EXPECT_EQ(arena.Get(arena.Add(units)).HasControlUnit(), expected)
                    << static_cast<int>(probe) << " at " << at << " of " << length;
            }
        }
    }
    EXPECT_FALSE(arena.Get(arena.Add(u"")).HasControlUnit());
}

TEST(TBValueStoreTest, CellsKeepContentFormattedStateNumberAndKeyPerRowAndColumn)
{
    auto* store = new TBValueStore(2);
    store->AddRef();
    const uint32 first = store->AddRow();
    const uint32 second = store->AddRow();
    EXPECT_EQ(store->CountLiveRows(), 2u);
    store->SetContent(first, 0, u"12.5");
    store->SetContent(second, 1, u"Mug");
    store->SetFlags(second, 1, ITBField::kFormattedValid);
    store->SetKey(second, u"K-2");

    // A formatted text equal to the content is kept as the content, another one aside, an
    // empty one not at all; numbers only where they were set.
    store->SetFormattedText(first, 0, u"$12.50");
    store->SetFormattedText(second, 1, u"Mug");
    EXPECT_EQ(store->GetFormattedState(first, 0), TBValueStore::kFormattedAside);
    EXPECT_EQ(store->GetFormattedText(first, 0).Units(), u"$12.50");
    EXPECT_EQ(store->GetFormattedState(second, 1), TBValueStore::kFormattedIsContent);
    EXPECT_EQ(store->GetFormattedText(second, 1).Units(), u"Mug");
    store->SetFormattedText(first, 0, u"");
    EXPECT_EQ(store->GetFormattedState(first, 0), TBValueStore::kFormattedNone);
    EXPECT_TRUE(store->GetFormattedText(first, 0).IsEmpty());
    store->SetReal(first, 0, 12.5);
    EXPECT_EQ(store->GetReal(first, 0), 12.5);
    EXPECT_EQ(store->GetReal(second, 0), 0.0);
    EXPECT_EQ(store->GetReal(first, 1), 0.0);

    // A row added later starts empty in every column, the columns made on the way included.
    const uint32 third = store->AddRow();
    EXPECT_TRUE(store->GetContent(third, 0).IsEmpty());
    EXPECT_EQ(store->GetFormattedState(third, 0), TBValueStore::kFormattedNone);
    EXPECT_EQ(store->GetReal(third, 0), 0.0);
    EXPECT_EQ(store->GetFlags(third, 1), 0);
    EXPECT_TRUE(store->GetKey(third).IsEmpty());

    EXPECT_EQ(store->GetContent(second, 1).Units(), u"Mug");
    EXPECT_EQ(store->GetFlags(second, 1), ITBField::kFormattedValid);
    EXPECT_EQ(store->GetKey(second).Units(), u"K-2");
    EXPECT_FALSE(store->IsHeldByObject(second, 1));
    store->SetHeldByObject(second, 1);
    EXPECT_TRUE(store->IsHeldByObject(second, 1));
    EXPECT_EQ(store->GetFormattedState(second, 1), TBValueStore::kFormattedIsContent);
    store->ReleaseRow(first);
    EXPECT_EQ(store->CountLiveRows(), 2u);
    store->Release();
}

// A column's formatted states are made at its first cell with one: rows read or added in bulk
// take no room for them until then, and every row before and after reads as it should.
TEST(TBValueStoreTest, AColumnsStatesAreMadeAtItsFirstFormattedCellAndEveryRowReadsRight)
{
    auto* store = new TBValueStore(2);
    store->AddRef();
    const uint32 first = store->AddRows(3);
    const auto beside = [&] { return store->CapacityBytes() - store->Texts(0).CapacityBytes(); };
    // Flags are made at the first cell with some, states apart from them.
    store->SetFlags(first + 1, 0, ITBField::kFormattedValid);
    const size_t bare = beside();
    store->SetFormattedState(first, 0, TBValueStore::kFormattedNone, TBTextArena::kEmpty);
    store->SetContent(first + 2, 0, u"Lamp");
    EXPECT_EQ(beside(), bare) << "nothing asked for a state";

    TBValueStore::RowMark mark;
    store->MarkRow(mark);
    const uint32 added = store->AddRow();
    store->SetFormattedText(added, 0, u"Lamp (new)");
    EXPECT_EQ(store->GetFormattedState(added, 0), TBValueStore::kFormattedAside);
    for (uint32 row = first; row < added; ++row) EXPECT_EQ(store->GetFormattedState(row, 0), TBValueStore::kFormattedNone);
    EXPECT_EQ(store->GetFormattedState(added, 1), TBValueStore::kFormattedNone);
    store->ReleaseRow(added);
    ASSERT_TRUE(store->TakeBackRow(mark));
    const uint32 again = store->AddRow();
    EXPECT_EQ(store->GetFormattedState(again, 0), TBValueStore::kFormattedNone) << "the state went with its row";
    store->SetHeldByObject(first, 1);
    EXPECT_TRUE(store->IsHeldByObject(first, 1));
    EXPECT_FALSE(store->IsHeldByObject(first + 1, 1));

    // A cache's formatting taken whole by a column that holds no states keeps the cells' own flags' kind bits.
    store->SetFlags(first + 1, 1, ITBField::kDataField);
    TBValueStore::FormattingColumn taken;
    taken.fState.assign(store->CountRows(), TBValueStore::kFormattedIsContent);
    taken.fFlags.assign(store->CountRows(), ITBField::kFormattedValid | ITBField::kDataField);
    ASSERT_TRUE(store->TakeFormatting(0, taken, ITBField::kDataField));
    EXPECT_EQ(store->GetFormattedState(first + 2, 0), TBValueStore::kFormattedIsContent);
    EXPECT_EQ(store->GetFlags(first + 2, 0), ITBField::kFormattedValid);
    store->Release();
}

// A column's formatted texts that differ from their contents are held by row while they are few
// and in a reference a row once they are many: every cell reads back its own either way, and a
// text aside that goes (the content itself again, a row taken back) goes for that row alone.
TEST(TBValueStoreTest, TextsAsideAreHeldByRowWhileFewAndEveryCellReadsItsOwnEitherWay)
{
    auto* store = new TBValueStore(1);
    store->AddRef();
    constexpr uint32 kRows = 160;
    const uint32 first = store->AddRows(kRows);
    const auto text = [](const char* what, uint32 row) {
        const std::string s = what + std::to_string(row);
        return std::u16string(s.begin(), s.end());
    };
    for (uint32 r = 0; r < kRows; ++r) store->SetContent(first + r, 0, text("c", r));
    const auto beside = [&] { return store->CapacityBytes() - store->Texts(0).CapacityBytes(); };
    const size_t bare = beside();
    std::map<uint32, std::u16string> aside;
    const auto expectEveryRow = [&](const char* when) {
        SCOPED_TRACE(when);
        for (uint32 r = 0; r < kRows; ++r) {
            const auto found = aside.find(r);
            EXPECT_EQ(store->GetFormattedState(first + r, 0),
                      found != aside.end() ? TBValueStore::kFormattedAside : TBValueStore::kFormattedNone);
            EXPECT_EQ(store->GetFormattedText(first + r, 0).Units(), found != aside.end() ? found->second : u"");
        }
    };
    for (const uint32 r : {3u, 77u, 159u}) {
        aside[r] = text("f", r);
        store->SetFormattedText(first + r, 0, aside[r]);
    }
    expectEveryRow("three set aside");
    EXPECT_LT(beside() - bare, kRows * sizeof(TBTextArena::Ref)) << "no reference a row for three";

    store->SetFormattedText(first + 77, 0, text("c", 77));
    EXPECT_EQ(store->GetFormattedState(first + 77, 0), TBValueStore::kFormattedIsContent);
    EXPECT_EQ(store->GetFormattedText(first + 77, 0).Units(), text("c", 77));
    store->SetFormattedState(first + 77, 0, TBValueStore::kFormattedNone, TBTextArena::kEmpty);
    aside.erase(77);
    expectEveryRow("one the content again");

    TBValueStore::RowMark mark;
    store->MarkRow(mark);
    const uint32 added = store->AddRow();
    store->SetFormattedText(added, 0, u"gone");
    store->ReleaseRow(added);
    ASSERT_TRUE(store->TakeBackRow(mark));
    const uint32 again = store->AddRow();
    store->SetFormattedState(again, 0, TBValueStore::kFormattedAside, TBTextArena::kEmpty);
    EXPECT_EQ(store->GetFormattedText(again, 0).Units(), u"") << "the text aside went with its row";
    store->SetFormattedState(again, 0, TBValueStore::kFormattedNone, TBTextArena::kEmpty);

    for (uint32 r = 10; r < 10 + kRows / 8; ++r) {
        aside[r] = text("g", r);
        store->SetFormattedText(first + r, 0, aside[r]);
    }
    expectEveryRow("many set aside");
    store->Release();
}

// A column's numbers: each reads back bit for bit as it was set, whether it is its content read
// as a plain decimal (then not held beside it) or not, and stays when the content changes.
TEST(TBValueStoreTest, NumbersReadBackAsSetAndThoseThatAreTheirContentsTakeNoArray)
{
    struct NumberCase {
        const char16_t* fContent;
        double fNumber;
    };
    // Numbers their contents read, then others: a percentage, a number of another text, a
    // negative zero, a content no decimal, a number of an empty content, a wide text.
    const std::vector<NumberCase> cases = {
        {u"12.50", 12.5},   {u"4006381333931", 4006381333931.0}, {u"-7", -7.0}, {u"0.1", 0.1},
        {u"12345678901234567", 12345678901234567.0},           {u"12.5", 1250.0}, {u"3", 3.5},
        {u"-0", -0.0},      {u"0", -0.0},                        {u"n/a", 9.0}, {u"", 4.0},
        {u"\u0661\u0662", 12.0}, {u"7", 0.0},
    };
    constexpr uint32 kRows = 4096;
    auto* store = new TBValueStore(1);
    store->AddRef();
    store->AddRows(kRows);
    const auto plain = [](uint32 r) { return std::u16string(u"1") + std::u16string(r % 7, u'0') + u".25"; };
    const auto plainNumber = [](uint32 r) { return std::stod("1" + std::string(r % 7, '0') + ".25"); };
    for (uint32 r = 0; r < kRows; ++r) store->SetContent(r, 0, r < cases.size() ? cases[r].fContent : plain(r).c_str());
    const size_t before = store->CapacityBytes();
    for (uint32 r = 0; r < kRows; ++r) store->SetReal(r, 0, r < cases.size() ? cases[r].fNumber : plainNumber(r));
    const auto expectEveryRow = [&](const char* when) {
        SCOPED_TRACE(when);
        for (uint32 r = 0; r < kRows; ++r) {
            const double expected = r < cases.size() ? cases[r].fNumber : plainNumber(r);
            EXPECT_EQ(std::bit_cast<uint64>(store->GetReal(r, 0)), std::bit_cast<uint64>(expected)) << "row " << r;
        }
    };
    expectEveryRow("set");
    EXPECT_LT(store->CapacityBytes() - before, size_t{kRows}) << "less than a byte a number";

    // A content changed keeps its cell's number, and a number set again is read again.
    store->SetContent(0, 0, u"99");
    store->SetContent(200, 0, u"abc");
    expectEveryRow("contents changed");
    store->SetReal(0, 0, 99.0);
    EXPECT_EQ(store->GetReal(0, 0), 99.0);
    store->SetReal(0, 0, 12.5);

    // Rows taken back and added again hold no number.
    TBValueStore::RowMark mark;
    store->MarkRow(mark);
    const uint32 added = store->AddRow();
    store->SetContent(added, 0, u"5");
    store->SetReal(added, 0, 5.0);
    store->ReleaseRow(added);
    ASSERT_TRUE(store->TakeBackRow(mark));
    const uint32 again = store->AddRow();
    store->SetContent(again, 0, u"6");
    EXPECT_EQ(store->GetReal(again, 0), 0.0);
    store->ReleaseRow(again);
    ASSERT_TRUE(store->TakeBackRow(mark));

    // Numbers that are mostly not their contents: the column holds them all in an array.
    for (uint32 r = cases.size(); r < kRows; r += 2) store->SetReal(r, 0, -plainNumber(r));
    for (uint32 r = cases.size(); r < kRows; ++r) {
        const double expected = r % 2 == cases.size() % 2 ? -plainNumber(r) : plainNumber(r);
        ASSERT_EQ(std::bit_cast<uint64>(store->GetReal(r, 0)), std::bit_cast<uint64>(expected)) << "row " << r;
    }
    for (uint32 r = 0; r < cases.size(); ++r)
        EXPECT_EQ(std::bit_cast<uint64>(store->GetReal(r, 0)), std::bit_cast<uint64>(cases[r].fNumber)) << "row " << r;
    store->Release();
}

// A cache's formatting taken whole: each cell takes the cache's state and flags but for the bits
// that stay the cell's own (its kind of field, its object), in every row, eight at a time or not.
TEST(TBValueStoreTest, AColumnTakesACachesFormattingKeepingEachCellsOwnBits)
{
    for (const bool ownStates : {false, true}) {
        SCOPED_TRACE(ownStates ? "the column holds states" : "the column holds none");
        auto* store = new TBValueStore(1);
        store->AddRef();
        constexpr uint32 kRows = 19;
        store->AddRows(kRows);
        for (uint32 row = 0; row < kRows; row += 3) store->SetFlags(row, 0, ITBField::kDataField);
        if (ownStates) store->SetHeldByObject(5, 0);
        TBValueStore::FormattingColumn taken;
        for (uint32 row = 0; row < kRows; ++row) {
            taken.fState.push_back(row % 2 ? TBValueStore::kFormattedIsContent : TBValueStore::kFormattedNone);
            taken.fFlags.push_back(static_cast<ITBField::Flags>(row % 4 ? ITBField::kFormattedValid : ITBField::kComplexField));
        }
        ASSERT_TRUE(store->TakeFormatting(0, taken, ITBField::kDataField));
        for (uint32 row = 0; row < kRows; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(store->GetFormattedState(row, 0),
                      row % 2 ? TBValueStore::kFormattedIsContent : TBValueStore::kFormattedNone);
            const ITBField::Flags own = row % 3 == 0 ? ITBField::kDataField : 0;
            EXPECT_EQ(store->GetFlags(row, 0), (row % 4 ? ITBField::kFormattedValid : ITBField::kComplexField) | own);
            EXPECT_EQ(store->IsHeldByObject(row, 0), ownStates && row == 5);
        }
        store->Release();
    }
}

// A cache's states are told and counted eight at a time and the rest one by one: a byte that is
// no state is refused wherever it stands.
TEST(TBValueStoreTest, ACachesStatesAreCountedAndAByteThatIsNoStateIsRefusedAnywhere)
{
    for (size_t count : {size_t{0}, size_t{5}, size_t{8}, size_t{19}}) {
        std::vector<uint8> states(count);
        size_t expected = 0;
        for (size_t p = 0; p < count; ++p) {
            states[p] = static_cast<uint8>(p % 3);
            if (states[p] == TBValueStore::kFormattedAside) ++expected;
        }
        size_t aside = 0;
        EXPECT_TRUE(TBValueStore::CountFormattedAside(states.data(), count, aside)) << count;
        EXPECT_EQ(aside, expected) << count;
        for (size_t at = 0; at < count; at += 3) {
            for (uint8 wrong : {uint8{3}, uint8{4}, uint8{0x80}, uint8{0xFF}}) {
                std::vector<uint8> damaged = states;
                damaged[at] = wrong;
                size_t ignored = 0;
                EXPECT_FALSE(TBValueStore::CountFormattedAside(damaged.data(), count, ignored))
                    << count << " " << at << " " << int{wrong};
            }
        }
    }
}

// A synchronisation compares a row read and lets it go: its texts leave the store for the next
// row, and the rows before it stay as they were. A row still held is not taken back.
TEST(TBValueStoreTest, ARowTakenBackGivesItsRoomToTheNextAndLeavesTheRowsBefore)
{
    auto* store = new TBValueStore(2);
    store->AddRef();
    const uint32 kept = store->AddRow();
    store->SetContent(kept, 0, u"SKU-1");
    store->SetContent(kept, 1, u"Lamp");
    store->SetKey(kept, u"SKU-1");

    TBValueStore::RowMark mark;
    store->MarkRow(mark);
    const uint32 row = store->AddRow();
    store->SetContent(row, 0, u"SKU-2");
    store->SetContent(row, 1, std::u16string(5000, u'x'));
    store->SetReal(row, 1, 3.0);
    store->SetKey(row, u"SKU-2");
    EXPECT_FALSE(store->TakeBackRow(mark)) << "its record still holds it";
    EXPECT_EQ(store->CountRows(), 2u);
    EXPECT_EQ(store->GetContent(row, 0).Units(), u"SKU-2");

    store->ReleaseRow(row);
    const size_t capacity = store->CapacityBytes();
    EXPECT_TRUE(store->TakeBackRow(mark));
    EXPECT_EQ(store->CountRows(), 1u);
    const uint32 next = store->AddRow();
    EXPECT_EQ(next, row);
    EXPECT_TRUE(store->GetContent(next, 1).IsEmpty());
    EXPECT_EQ(store->GetReal(next, 1), 0.0);
    EXPECT_TRUE(store->GetKey(next).IsEmpty());
    store->SetContent(next, 1, std::u16string(5000, u'y'));
    store->SetKey(next, u"SKU-3");
    EXPECT_EQ(store->CapacityBytes(), capacity) << "the room taken back is used again";
    EXPECT_EQ(store->GetContent(next, 1).Units(), std::u16string(5000, u'y'));
    EXPECT_EQ(store->GetContent(kept, 0).Units(), u"SKU-1");
    EXPECT_EQ(store->GetContent(kept, 1).Units(), u"Lamp");
    EXPECT_EQ(store->GetKey(kept).Units(), u"SKU-1");
    store->Release();
}

// A key of one field is its cell's text where the column holds it: the key stays what it was
// when the content changes, until it is built again, and a row taken back takes its key along.
TEST(TBValueStoreTest, AKeyOfOneCellIsTheCellsTextAndStaysUntilBuiltAgain)
{
    auto* store = new TBValueStore(2);
    store->AddRef();
    const uint32 first = store->AddRowFromUTF8({"Lamp", "TB-1"});
    store->SetKeyToContent(first, 1);
    EXPECT_EQ(store->GetKey(first).Units(), u"TB-1");
    store->SetContent(first, 1, u"TB-\u00e9");
    EXPECT_EQ(store->GetKey(first).Units(), u"TB-1");
    store->SetKeyToContent(first, 1);
    EXPECT_EQ(store->GetKey(first).Units(), u"TB-\u00e9");

    TBValueStore::RowMark mark;
    store->MarkRow(mark);
    const uint32 second = store->AddRowFromUTF8({"Mug", "TB-2"});
    store->SetKeyToContent(second, 0);
    EXPECT_EQ(store->GetKey(second).Units(), u"Mug");
    store->ReleaseRow(second);
    ASSERT_TRUE(store->TakeBackRow(mark));
    const uint32 third = store->AddRow();
    EXPECT_TRUE(store->GetKey(third).IsEmpty());
    store->SetKey(third, u"K-3");
    EXPECT_EQ(store->GetKey(third).Units(), u"K-3");
    EXPECT_EQ(store->GetKey(first).Units(), u"TB-\u00e9");
    store->Release();
}

// The keys of many rows, given in turn from one column as a load gives them or any other way:
// each reads back where it was given and stays when its cell changes (an edit, a room written
// over it), a row never given one has none, and keys from one column in turn take next to no
// memory of their own.
TEST(TBValueStoreTest, ManyRowsKeysReadBackHoweverTheyWereGiven)
{
    constexpr uint32 kRows = 50000;
    std::vector<std::string> texts(2 * kRows);
    std::vector<std::string_view> cells(2 * kRows);
    for (uint32 r = 0; r < kRows; ++r) {
        cells[r] = texts[r] = "SKU-" + std::to_string(r);
        cells[kRows + r] = texts[kRows + r] = "N-" + std::to_string(r);
    }
    struct Way {
        const char* fWhat;
        // The key each row is given: its column, -1 for a text of its own, -2 for none; the
        // rows in turn, or from the last.
        std::function<int32(uint32)> fColumnOf;
        bool fBackwards;
        bool fSmall;
    };
    const std::vector<Way> ways{
        {"every key from one column in turn", [](uint32) { return 0; }, false, true},
        {"one row's key from another column", [](uint32 r) { return r == 25000 ? 1 : 0; }, false, false},
        {"one row's key a text of its own", [](uint32 r) { return r == 40000 ? -1 : 0; }, false, false},
        {"the rows past the first 30000 without a key", [](uint32 r) { return r < 30000 ? 0 : -2; }, false, true},
        {"a row without a key among the others", [](uint32 r) { return r == 10 ? -2 : 0; }, false, false},
        {"the keys given from the last row", [](uint32) { return 0; }, true, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.fWhat);
        auto* store = new TBValueStore(2);
        store->AddRef();
        store->ReserveRows(kRows);
        store->AddRowsFromUTF8(cells.data(), 2, kRows, nullptr);
        const size_t before = store->CapacityBytes();
        for (uint32 i = 0; i < kRows; ++i) {
            const uint32 r = way.fBackwards ? kRows - 1 - i : i;
            const int32 column = way.fColumnOf(r);
            if (column >= 0) store->SetKeyToContent(r, column);
            if (column == -1) store->SetKey(r, u"own");
        }
        if (way.fSmall) {
            EXPECT_LT(store->CapacityBytes() - before, size_t{kRows} / 2);
        }
        // A key stays what it was when its cell changes.
        store->SetContent(3, 0, u"changed");
        TBTextArena::Ref* room = store->ColumnRefsRoom(0, 20);
        room[0] = store->GetContentRef(3, 0);
        store->ColumnRefsWritten(0, 1);
        for (uint32 r = 0; r < kRows; ++r) {
            const int32 column = way.fColumnOf(r);
            ASSERT_EQ(store->HasNoKey(r), column == -2) << "row " << r;
            const std::string expected = column == -1 ? "own" : column == -2 ? "" : texts[size_t{kRows} * column + r];
            ASSERT_TRUE(store->GetKey(r).EqualsUTF8(expected)) << "row " << r;
            ASSERT_EQ(store->KeyIsContent(r, 0), column == 0 && r != 3 && r != 20) << "row " << r;
        }
        store->Release();
    }
}

// A file's rows: a column's repeated texts are stored once, its cells sharing the text's
// reference. Every cell reads back as given, each column holds one text per distinct value,
// a text whose row was taken back is never answered for a later cell (its room is the next
// text's), and a changed cell takes a text of its own.
TEST(TBValueStoreTest, AColumnsRepeatedTextsAreStoredOnceAndEveryCellReadsBackAsGiven)
{
    struct Row {
        std::vector<std::string> fCells;  // narrow repeats, wide and Latin-1 repeats, keys
        bool fTakenBack = false;
    };
    const std::vector<Row> rows{
        {{"red", "caf\xC3\xA9", "TB-1"}},
        {{"green", "\xE4\xB8\xAD\xE6\x96\x87", "TB-2"}},
        {{"red", "", "TB-3"}},
        // Two rows taken back together, then the second's texts again, then other new texts.
        {{"once", "\xE2\x82\xAC once", "TB-4"}, true},
        {{"twice", "\xE2\x82\xAC twice", "TB-5"}, true},
        {{"twice", "\xE2\x82\xAC twice", "TB-5"}},
        {{"stone grey, a colour named over more than a word", "\xE4\xB8\xAD", "TB-6"}},
        // One taken back, then its texts at once.
        {{"once", "\xE2\x82\xAC once", "TB-7"}, true},
        {{"once", "\xE2\x82\xAC once", "TB-7"}},
        {{"another text written over the room", "\xC3\xA9t\xC3\xA9", "TB-8"}},
        {{"", "caf\xC3\xA9", "TB-9"}},
        {{"red", "\xE4\xB8\xAD\xE6\x96\x87", "TB-10"}},
    };
    auto* store = new TBValueStore(3);
    store->AddRef();
    TBValueStore::RowMark mark;
    bool marked = false;
    std::vector<std::pair<uint32, const Row*>> kept;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (row.fTakenBack && !marked) store->MarkRow(mark);
        marked = row.fTakenBack;
        const uint32 added =
            store->AddRowFromUTF8(std::vector<std::string_view>(row.fCells.begin(), row.fCells.end()));
        if (!row.fTakenBack) {
            kept.emplace_back(added, &row);
            continue;
        }
        store->ReleaseRow(added);
        if (r + 1 < rows.size() && rows[r + 1].fTakenBack) continue;
        ASSERT_TRUE(store->TakeBackRow(mark));
        marked = false;
    }
    for (int32 c = 0; c < 3; ++c) {
        std::set<std::string> texts;
        std::set<TBTextArena::Ref> refs;
        for (const auto& [row, given] : kept) {
            const std::string& text = given->fCells[static_cast<size_t>(c)];
            EXPECT_TRUE(store->GetContent(row, c).EqualsUTF8(text)) << "row " << row << " column " << c;
            if (text.empty()) continue;
            texts.insert(text);
            refs.insert(store->GetContentRef(row, c));
        }
        EXPECT_EQ(refs.size(), texts.size()) << "column " << c;
    }

    const uint32 changed = kept.front().first;
    const TBTextArena::Ref shared = store->GetContentRef(changed, 0);
    store->SetContent(changed, 0, u"red");
    EXPECT_NE(store->GetContentRef(changed, 0), shared);
    EXPECT_EQ(store->GetContent(changed, 0).Units(), u"red");
    EXPECT_EQ(store->GetContent(kept[2].first, 0).Units(), u"red");
    store->Release();
}

// Rows made a few at a time on the caller's thread (a synchronisation's changed rows) store
// their texts apart while the batch holds few, and share a repeated text again once it holds
// many: a source changed throughout would otherwise hold each repeat once a row.
TEST(TBValueStoreTest, RowsMadeHereAloneShareTheirRepeatsOnlyOnceTheBatchHoldsMany)
{
    TBRefCountedPtr<TBFieldDefinition> key(new TBFieldDefinition, kTrue);
    TBRefCountedPtr<TBFieldDefinition> wood(new TBFieldDefinition, kTrue);
    key->SetKeyField(kTrue);
    TBRecordBatch batch({key.get(), wood.get()});
    constexpr size_t kRun = 2048;
    constexpr size_t kRuns = 16;
    std::vector<std::string> keys(kRun);
    std::vector<std::string_view> cells(2 * kRun, "Oak");
    std::vector<ITBRecord*> records;
    struct Release {
        std::vector<ITBRecord*>& fRecords;
        ~Release()
        {
            for (ITBRecord* record : fRecords) record->Release();
        }
    } release{records};
    for (size_t run = 0; run < kRuns; ++run) {
        for (size_t r = 0; r < kRun; ++r) {
            keys[r] = "TB-" + std::to_string(run * kRun + r);
            cells[r] = keys[r];
        }
        std::vector<ITBRecord*> made;
        batch.NewRecordsFromUTF8HereAlone(cells.data(), 2, kRun, made);
        ASSERT_EQ(made.size(), kRun);
        for (ITBRecord* record : made) {
            record->AddRef();
            records.push_back(record);
        }
    }
    const TBValueStore* store = static_cast<const TBRecord*>(records.front())->GetStore();
    std::set<TBTextArena::Ref> before, after;
    for (size_t r = 0; r < records.size(); ++r) {
        const auto* record = static_cast<const TBRecord*>(records[r]);
        ASSERT_EQ(record->GetStore(), store);
        EXPECT_TRUE(store->GetContent(record->GetRow(), 1).EqualsUTF8("Oak"));
        EXPECT_TRUE(store->GetKey(record->GetRow()).EqualsUTF8("TB-" + std::to_string(r)));
        (r < (size_t{1} << 14) ? before : after).insert(store->GetContentRef(record->GetRow(), 1));
    }
    EXPECT_EQ(before.size(), size_t{1} << 14) << "each row's text apart";
    EXPECT_EQ(after.size(), 1u) << "the repeat shared";
}

// A column knows its contents have no white space at either end (nor anything beyond ASCII
// there, which may be) and hold an empty text only under the empty reference, from rows read one
// at a time or a run at a time, until a content is set that may not.
TEST(TBValueStoreTest, AColumnKnowsItsContentsArePlainAtTheirEndsUntilOneMayNotBe)
{
    const struct {
        const char* fCell;
        bool fPlain;
    } cells[] = {
        {"oak lamp", true}, {"", true}, {"x", true}, {"~12.5!", true},
        {" oak", false}, {"oak ", false}, {"\toak", false}, {"oak\r", false},
        {"caf\xC3\xA9", false}, {"\xC2\xA0oak", false}, {"\xE4\xB8\xAD", false},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.fCell);
        for (bool run : {false, true}) {
            auto* store = new TBValueStore(2);
            store->AddRef();
            const std::string_view texts[] = {"plain", cell.fCell, "TB-1", "TB-2"};
            if (run) {
                store->AddRowsFromUTF8(texts, 2, 2, nullptr);
            } else {
                store->AddRowFromUTF8({texts[0], texts[2]});
                store->AddRowFromUTF8({texts[1], texts[3]});
            }
            EXPECT_EQ(store->ContentsArePlainAtEnds(0), cell.fPlain) << (run ? "a run" : "a row at a time");
            EXPECT_TRUE(store->ContentsArePlainAtEnds(1));
            EXPECT_EQ(store->ContentIsEmpty(1, 0), std::string_view(cell.fCell).empty());
            store->Release();
        }
    }
    auto* store = new TBValueStore(1);
    store->AddRef();
    store->AddRowFromUTF8({"oak"});
    store->SetContent(0, 0, u"pine");
    store->SetContent(0, 0, u"");
    EXPECT_TRUE(store->ContentsArePlainAtEnds(0));
    store->SetContent(0, 0, u"pine\u00A0");
    EXPECT_FALSE(store->ContentsArePlainAtEnds(0));
    store->Release();
    // A reference may name an empty text of its own.
    store = new TBValueStore(1);
    store->AddRef();
    store->AddRowFromUTF8({"oak"});
    const uint8 form[] = {0x80, 0x00};
    store->SetContentRef(0, 0, store->Texts(0).AddArenaForm(form, sizeof form));
    EXPECT_FALSE(store->ContentsArePlainAtEnds(0));
    EXPECT_TRUE(store->ContentIsEmpty(0, 0));
    store->Release();
}

// A snapshot's column of texts in the arena's own form: the repeats of a column of a few values
// are stored once; a column whose texts are nearly all new stops looking on the way, and every
// text, before, across and after that point, reads back as it lay.
TEST(TBTextArenaTest, TextsInTheArenasFormAreStoredOnceWhereTheyRepeat)
{
    const auto formsOf = [](const std::vector<std::u16string>& texts) {
        std::vector<uint8> forms;
        TBTextArena scratch;
        for (const std::u16string& text : texts) {
            const TBTextArena::Text stored = scratch.Get(scratch.Add(text));
            const uint64 units = stored.Length();
            std::vector<uint8> form(TBTextArena::ArenaFormBytes(units, stored.IsWide()));
            uint8* at = TBTextArena::WriteArenaPrefix(form.data(), units, stored.IsWide());
            std::copy(stored.Bytes(), stored.Bytes() + (form.data() + form.size() - at), at);
            forms.insert(forms.end(), form.begin(), form.end());
        }
        return forms;
    };
    const std::vector<std::u16string> values{u"red", u"", u"stone grey", u"\u4e2d\u6587", u"caf\u00e9", u"oak"};
    std::vector<std::u16string> repeated;
    std::vector<std::u16string> distinct;
    for (int i = 0; i < 20000; ++i) {
        repeated.push_back(values[static_cast<size_t>(i * 7 % 11) % values.size()]);
        std::u16string key = u"TB-";
        for (char c : std::to_string(i)) key.push_back(static_cast<char16_t>(c));
        // A few repeats among the keys, after the looking stopped too.
        distinct.push_back(i % 1000 == 999 ? std::u16string(u"TB-0") : key);
    }
    for (const auto* texts : {&repeated, &distinct}) {
        const std::vector<uint8> forms = formsOf(*texts);
        TBTextArena arena;
        std::vector<TBTextArena::Ref> refs(texts->size());
        size_t used = 0;
        size_t done = 0;
        // In pieces, as a reader's read-ahead hands them over.
        while (done < texts->size()) {
            size_t piece = 0;
            done += arena.AddArenaForms(forms.data() + used, std::min<size_t>(forms.size() - used, 5000),
                                        texts->size() - done, refs.data() + done, piece);
            ASSERT_GT(piece, 0u);
            used += piece;
        }
        EXPECT_EQ(used, forms.size());
        std::set<TBTextArena::Ref> held;
        for (size_t i = 0; i < texts->size(); ++i) {
            ASSERT_EQ(arena.Get(refs[i]).Units(), (*texts)[i]) << i;
            if (refs[i] != TBTextArena::kEmpty) held.insert(refs[i]);
        }
        if (texts == &repeated) {
            EXPECT_EQ(held.size(), values.size() - 1);
        }
    }
}

// A text a fill adds again is the one held, and only an equal one is: short texts, told by their
// bytes alone where they are held for the look-up, among texts that differ in one byte anywhere
// (the first, the seventh and eighth, the last), in a zero byte after the same bytes or in their
// width; the same texts arriving as a stream's units or in the arena's own form find them too.
TEST(TBTextArenaTest, ATextAddedAgainIsTheOneHeldAndOnlyAnEqualOneIs)
{
    std::vector<std::string> texts;
    for (size_t count = 1; count <= 13; ++count) {
        const std::string text = std::string("2024-06-30 oak").substr(0, count);
        texts.push_back(text);
        for (size_t at : {size_t{0}, size_t{6}, size_t{7}, count - 1}) {
            if (at >= count) continue;
            std::string other = text;
            other[at] = static_cast<char>(other[at] ^ 0x01);
            texts.push_back(other);
        }
        texts.push_back(text + std::string(1, '\0'));
        texts.push_back(text.substr(0, count - 1) + "\xC3\xA9");
        texts.push_back(text.substr(0, count - 1) + "\xE4\xB8\xAD");
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());

    TBTextArena arena;
    std::vector<TBTextArena::Ref> refs;
    for (const std::string& text : texts) refs.push_back(arena.AddUTF8(text));
    ASSERT_EQ(std::set<TBTextArena::Ref>(refs.begin(), refs.end()).size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(texts[i]));
        const TBTextArena::Text held = arena.Get(refs[i]);
        ASSERT_TRUE(held.EqualsUTF8(texts[i]));
        EXPECT_EQ(arena.AddUTF8(texts[i]), refs[i]);
        std::vector<TBTextArena::Ref> run(1);
        bool control = false;
        bool plain = true;
        const std::string_view view = texts[i];
        arena.AddUTF8(&view, 1, run.data(), control, plain);
        EXPECT_EQ(run[0], refs[i]);
        const std::u16string units = held.Units();
        const std::string stream = BigEndianUnits(units, false);
        EXPECT_EQ(arena.AddStreamUnits(reinterpret_cast<const uint8*>(stream.data()),
                                       static_cast<uint32>(units.size()), false),
                  refs[i]);
        std::vector<uint8> form(TBTextArena::ArenaFormBytes(held.Length(), held.IsWide()));
        uint8* at = TBTextArena::WriteArenaPrefix(form.data(), held.Length(), held.IsWide());
        std::copy(held.Bytes(), held.Bytes() + (form.data() + form.size() - at), at);
        EXPECT_EQ(arena.AddArenaForm(form.data(), static_cast<uint32>(form.size())), refs[i]);
    }
    EXPECT_TRUE(arena.LooksForRepeats());
}

// A fill's run of texts takes the references the same texts take added one by one, and tells the
// same control units and ends: repeats found from the run itself and from the runs before, wide,
// empty and long texts among them, and the looking stopping within a run (on a narrow text or on
// a wide one's look-up), the rest of the run then stored as it comes.
TEST(TBTextArenaTest, ARunOfTextsTakesTheReferencesTheTextsTakeOneByOne)
{
    const auto key = [](size_t i) { return "A" + std::to_string(i * 7919 % 100003); };
    struct Case {
        const char* fWhat;
        std::vector<std::string> fTexts;
        bool fStops;
    };
    std::vector<Case> cases;
    {
        Case mixed{"repeats among wide, empty, long and unplain texts", {}, false};
        const std::vector<std::string> values{"red", "", "2024-06-30", "2024-06-30 oak and brass", "caf\xC3\xA9",
                                              "\xE4\xB8\xAD", " oak", "tab\there", "stone grey", "r"};
        for (size_t i = 0; i < 9000; ++i) mixed.fTexts.push_back(values[i * 7 % values.size()]);
        cases.push_back(std::move(mixed));
    }
    {
        Case narrow{"the looking stops on a narrow text", {}, true};
        for (size_t i = 0; i < 9000; ++i) narrow.fTexts.push_back(i % 50 == 0 ? std::string("oak") : key(i));
        cases.push_back(std::move(narrow));
    }
    {
        // The window's last text is a wide one: its own look-up stops the looking.
        Case wide{"the looking stops on a wide text", {}, true};
        for (size_t i = 0; i < 4095; ++i) wide.fTexts.push_back(key(i));
        wide.fTexts.push_back("\xE4\xB8\xAD 1");
        for (size_t i = 0; i < 600; ++i) wide.fTexts.push_back(i % 3 ? key(i) : "\xE4\xB8\xAD 2");
        cases.push_back(std::move(wide));
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fWhat);
        TBTextArena byRun;
        TBTextArena oneByOne;
        std::vector<std::string_view> views(test.fTexts.begin(), test.fTexts.end());
        std::vector<TBTextArena::Ref> refs(views.size());
        bool control = false;
        bool plain = true;
        // In runs of a batch's rows, the window's end within one, the last run short.
        for (size_t from = 0; from < views.size(); from += 500) {
            const size_t count = std::min<size_t>(500, views.size() - from);
            byRun.AddUTF8(views.data() + from, count, refs.data() + from, control, plain);
        }
        bool controlOneByOne = false;
        bool plainOneByOne = true;
        for (size_t i = 0; i < views.size(); ++i) {
            bool textControl = false;
            ASSERT_EQ(refs[i], oneByOne.AddUTF8(views[i], &textControl)) << i << " " << test.fTexts[i];
            controlOneByOne = controlOneByOne || textControl;
            const std::string& text = test.fTexts[i];
            const auto printable = [](char c) { return c > ' ' && c < 0x7F; };
            plainOneByOne = plainOneByOne && (text.empty() || (printable(text.front()) && printable(text.back())));
            ASSERT_TRUE(byRun.Get(refs[i]).EqualsUTF8(text)) << i;
        }
        EXPECT_EQ(control, controlOneByOne);
        EXPECT_EQ(plain, plainOneByOne);
        EXPECT_EQ(byRun.LooksForRepeats(), !test.fStops);
        EXPECT_EQ(oneByOne.LooksForRepeats(), !test.fStops);
        EXPECT_EQ(byRun.CapacityBytes(), oneByOne.CapacityBytes());
    }
}

}  // namespace

// The rows' stamps are one mark for all while no row made before the last mark changed (a
// load's rows take no room for them), and each row tells its changes since a mark all the same.
TEST(TBValueStoreTest, RowsTellTheirChangesSinceAMarkWhetherTheirStampsAreMadeOrNot)
{
    auto* store = new TBValueStore(1);
    store->AddRef();
    constexpr uint32 kRows = 40;
    store->AddRows(kRows);
    const uint32 loaded = store->TakeEditMark();
    for (uint32 row = 0; row < kRows; ++row) EXPECT_FALSE(store->RowEditedSince(row, loaded)) << row;
    const size_t bare = store->CapacityBytes();
    store->SetContent(7, 0, u"Lamp");
    store->SetFlags(9, 0, ITBField::kFormattedValid);
    EXPECT_LT(store->CapacityBytes(), bare + 4 * kRows) << "rows changed at one mark take a bit each, not stamps";
    for (uint32 row = 0; row < kRows; ++row) EXPECT_EQ(store->RowEditedSince(row, loaded), row == 7 || row == 9) << row;
    // Rows made since bear the present mark; the rows before stay as they were.
    const uint32 added = store->AddRow();
    store->AddRows(3);
    const uint32 second = store->TakeEditMark();
    store->SetContent(added + 1, 0, u"Mug");
    for (uint32 row = 0; row < store->CountRows(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(store->RowEditedSince(row, second), row == added + 1);
        EXPECT_EQ(store->RowEditedSince(row, loaded), row == 7 || row == 9 || row >= added);
    }
    store->Release();

    // A change at a later mark than the rows' bits makes every row's stamp, theirs kept.
    store = new TBValueStore(1);
    store->AddRef();
    store->AddRows(kRows);
    const uint32 first = store->TakeEditMark();
    store->SetContent(3, 0, u"Vase");
    const uint32 next = store->TakeEditMark();
    store->SetFormattedText(5, 0, u"Bowl");
    for (uint32 row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(store->RowEditedSince(row, first), row == 3 || row == 5);
        EXPECT_EQ(store->RowEditedSince(row, next), row == 5);
    }
    store->Release();
}

// A reopened snapshot's cells are read where they stay: a column whose flags all come out alike,
// the rows before included, goes back to one flag byte, one whose flags differ keeps a byte a
// row, and every cell reads back as written either way.
TEST(TBValueStoreTest, CellsWrittenInPlaceKeepOneFlagByteWhereEveryCellHoldsTheSame)
{
    constexpr uint32 kRows = 100;
    struct Case {
        const char* fWhat;
        uint32 fBefore;           // rows the column held before
        ITBField::Flags fEarlier;  // their flags
        uint32 fApart;            // the written row whose flags differ, kRows for none
        bool fOneByte;
    };
    const std::vector<Case> cases{
        {"a whole column alike", 0, 0, kRows, true},
        {"a whole column with one cell apart", 0, 0, 37, false},
        {"rows added alike the rows before", 10, ITBField::kFormattedValid, kRows, true},
        {"rows added unlike the rows before", 10, ITBField::kDataField, kRows, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fWhat);
        auto* store = new TBValueStore(2);
        store->AddRef();
        if (test.fBefore) {
            store->AddRows(test.fBefore);
            const std::vector<ITBField::Flags> flags(test.fBefore, test.fEarlier);
            const std::vector<TBTextArena::Ref> refs(test.fBefore, TBTextArena::kEmpty);
            store->SetColumnCells(1, 0, flags.data(), refs.data(), test.fBefore);
        }
        const uint32 first = store->AddRows(kRows);
        const TBValueStore::ColumnRoom room = store->ColumnCellsRoom(1, first);
        const size_t withRoom = store->CapacityBytes();
        for (uint32 i = 0; i < kRows; ++i) {
            room.fFlags[i] = i == test.fApart ? ITBField::kErroneous : ITBField::kFormattedValid;
            room.fRefs[i] = TBTextArena::kEmpty;
        }
        store->ColumnCellsWritten(1, first, kRows);
        EXPECT_EQ(store->CapacityBytes() + first + kRows <= withRoom, test.fOneByte) << "the flags' array went";
        for (uint32 row = 0; row < store->CountRows(); ++row) {
            const ITBField::Flags expected = row < first               ? test.fEarlier
                                             : row - first == test.fApart ? ITBField::kErroneous
                                                                          : ITBField::kFormattedValid;
            ASSERT_EQ(store->GetFlags(row, 1), expected) << row;
            ASSERT_EQ(store->GetFlags(row, 0), 0) << row;
        }
        EXPECT_EQ(store->AnyCellFlagged(1, ITBField::kErroneous), test.fApart < kRows);
        store->Release();
    }
}

// The end of a fill gives the room of the last chunk no text took back to the system: every text
// before reads back, and texts added after it, into that room, read back as added.
TEST(TBTextArenaTest, TextsBeforeAndAfterTheEndOfAFillReadBackAsAdded)
{
    TBTextArena arena;
    std::vector<std::pair<TBTextArena::Ref, std::string>> added;
    const auto add = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const std::string text = "text " + std::to_string(added.size()) + std::string(added.size() % 97, 'x');
            added.emplace_back(arena.AddUTF8(text), text);
        }
    };
    // Past the chunks mapped on their own, the last one part filled.
    add(12000);
    ASSERT_GE(arena.CapacityBytes(), size_t{512} << 10);
    // Given back while the fill goes on (its last rows to come): a text added again and the
    // new ones land in the room given back.
    arena.GiveBackUnusedPages();
    const std::string again = added.back().second;
    added.emplace_back(arena.AddUTF8(again), again);
    add(2000);
    arena.ForgetRepeats();
    add(3000);
    arena.ForgetRepeats();
    arena.ForgetRepeats();
    add(10);
    for (const auto& [ref, text] : added) ASSERT_TRUE(arena.Get(ref).EqualsUTF8(text)) << text;
}

// Rows added a run at a time, on threads or not, give the texts, references and what the columns
// know that the same rows added one at a time give, in a column that keeps looking for repeated
// texts and in columns that stop, where the texts are then read once as they are copied: wide ones,
// controls, texts at a chunk's end and one larger than a chunk among them.
TEST(TBValueStoreTest, RowsAddedARunAtATimeGiveTheReferencesOfRowsAddedOneAtATime)
{
    constexpr uint32 kRows = 9000;
    constexpr size_t kColumns = 4;
    std::vector<std::array<std::string, kColumns>> rows(kRows);
    for (uint32 r = 0; r < kRows; ++r) {
        const std::string n = std::to_string(r);
        rows[r][0] = "TB-" + n;
        std::string text = "item " + n;
        switch (r % 7) {
        case 1: text += " caf\xC3\xA9"; break;                    // Latin-1
        case 2: text = "\xE4\xB8\xAD" + text; break;              // wide in the first word
        case 3: text += std::string(r % 23, 'x') + "\xE2\x82\xAC"; break;  // wide at the end
        case 4: text = n.substr(0, 1 + r % 3); break;             // one to three bytes
        case 5: text += std::string(3000 + r % 5, 'y'); break;    // fills the chunks
        default: break;
        }
        if (r == 4321) text = std::string(3u << 20, 'z');         // a chunk of its own
        rows[r][1] = text;
        rows[r][2] = r % 11 == 0 ? "" : "colour " + std::to_string(r % 13);
        rows[r][3] = "note " + n + (r == 8500 ? "\tend" : "") + (r == 8700 ? " " : "");
    }
    const auto rowByRow = [&] {
        auto* store = new TBValueStore(kColumns);
        store->AddRef();
        for (const auto& row : rows) store->AddRowFromUTF8({row[0], row[1], row[2], row[3]});
        return store;
    };
    const auto inRuns = [&](TBColumnWorkers* workers) {
        auto* store = new TBValueStore(kColumns);
        store->AddRef();
        for (uint32 first = 0; first < kRows; first += 1000) {
            const uint32 count = std::min<uint32>(1000, kRows - first);
            std::vector<std::string_view> cells(kColumns * count);
            for (size_t c = 0; c < kColumns; ++c)
                for (uint32 r = 0; r < count; ++r) cells[c * count + r] = rows[first + r][c];
            EXPECT_EQ(store->AddRowsFromUTF8(cells.data(), kColumns, count, workers), first);
        }
        return store;
    };
    TBValueStore* const expected = rowByRow();
    TBColumnWorkers workers(3);
    for (TBColumnWorkers* onThreads : {static_cast<TBColumnWorkers*>(nullptr), &workers}) {
        SCOPED_TRACE(onThreads ? "on threads" : "on one thread");
        TBValueStore* const store = inRuns(onThreads);
        ASSERT_EQ(store->CountRows(), kRows);
        for (int32 c = 0; c < static_cast<int32>(kColumns); ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(store->MayHoldControlUnits(c), c == 3);
            EXPECT_EQ(store->MayHoldControlUnits(c), expected->MayHoldControlUnits(c));
            EXPECT_EQ(store->ContentsArePlainAtEnds(c), expected->ContentsArePlainAtEnds(c));
            EXPECT_EQ(store->ContentsArePlainAtEnds(c), c != 1 && c != 3);
            EXPECT_EQ(store->Texts(c).CapacityBytes(), expected->Texts(c).CapacityBytes());
            EXPECT_EQ(store->Texts(c).LargestTextBytes(), expected->Texts(c).LargestTextBytes());
            for (uint32 r = 0; r < kRows; ++r) {
                ASSERT_EQ(store->GetContentRef(r, c), expected->GetContentRef(r, c)) << "row " << r;
                ASSERT_TRUE(store->GetContent(r, c).EqualsUTF8(rows[r][static_cast<size_t>(c)])) << "row " << r;
            }
        }
        store->Release();
    }
    // The keys stop looking for repeats at once, the colours never do.
    EXPECT_FALSE(expected->Texts(0).LooksForRepeats());
    EXPECT_TRUE(expected->Texts(2).LooksForRepeats());
    expected->Release();
}

// A file's column of short new texts holds about two bytes a cell beside its texts; a cell set
// to a text added later (an edit: far from its block's) and set back by its reference (an undo)
// reads back exactly, as does every other cell.
TEST(TBValueStoreTest, AFileColumnsReferencesTakeTwoBytesACellAndAnEditAndItsUndoReadBackExactly)
{
    constexpr uint32 kRows = 20000;
    std::vector<std::string> texts(kRows);
    std::vector<std::string_view> cells(kRows);
    for (uint32 r = 0; r < kRows; ++r) cells[r] = texts[r] = r % 50 == 0 ? "" : "SKU-" + std::to_string(r);
    auto* store = new TBValueStore(1);
    store->AddRef();
    store->ReserveRows(kRows);
    const size_t empty = store->CapacityBytes();
    for (uint32 first = 0; first < kRows; first += 1100)
        store->AddRowsFromUTF8(cells.data() + first, 1, std::min<uint32>(1100, kRows - first), nullptr);
    store->ForgetRepeats();
    // Beside the texts, the column's references and the keys' take about two bytes a row each.
    EXPECT_LT(store->CapacityBytes() - store->Texts(0).CapacityBytes() - empty, size_t{kRows} * 9 / 2);

    const uint32 edited = 12345;
    const TBTextArena::Ref was = store->GetContentRef(edited, 0);
    store->SetContent(edited, 0, u"a text of its own, far after the others");
    EXPECT_TRUE(store->GetContent(edited, 0).Equals(u"a text of its own, far after the others"));
    store->SetContentRef(edited, 0, was);
    for (uint32 r = 0; r < kRows; ++r) ASSERT_TRUE(store->GetContent(r, 0).EqualsUTF8(texts[r])) << "row " << r;
    EXPECT_EQ(store->GetContentRef(edited, 0), was);
    store->Release();
}
