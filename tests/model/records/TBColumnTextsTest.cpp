// A column's texts written with its repeated texts named once read back as the same texts,
// each distinct text stored once where the writer named it; the form depends on the texts
// alone; a damaged column is refused.

#include "TBColumnTexts.h"
#include "TBStreamBlocks.h"
#include "TBTextArena.h"

#include "base/FileStream.h"
#include "base/MemoryStream.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Column {
    const char* fName;
    std::vector<std::u16string> fTexts;
    // Cells of equal texts share the reference of the first (as a file's repeated texts do).
    bool fShared;
    bool fNamed;  // the writer names the texts
    bool fObjects = false;  // some cells are field objects' units
};

// References given one by one and in short runs, as a store's columns give theirs to a large save.
struct RefsInRuns {
    const std::vector<TBTextArena::Ref>& fRefs;
    TBTextArena::Ref operator()(size_t i) const { return fRefs[i]; }
    const TBTextArena::Ref* Run(size_t i, size_t& held) const
    {
        held = std::min<size_t>(7 - i % 7, fRefs.size() - i);
        return fRefs.data() + i;
    }
};

std::vector<uint8> Written(const Column& column)
{
    TBTextArena arena;
    std::vector<TBTextArena::Ref> refs;
    std::map<std::u16string, TBTextArena::Ref> first;
    for (const std::u16string& text : column.fTexts) {
        const auto held = first.find(text);
        if (column.fShared && held != first.end()) {
            refs.push_back(held->second);
            continue;
        }
        refs.push_back(text.empty() ? TBTextArena::kEmpty : arena.Add(text));
        first.emplace(text, refs.back());
    }
    const auto cellOf = [&](size_t i) {
        // Every fifth cell as a field object's units.
        if (column.fObjects && i % 5 == 2) return TBColumnTexts::Cell(std::u16string_view(column.fTexts[i]));
        return TBColumnTexts::Cell(arena.Get(refs[i]));
    };
    MemoryStream out;
    uint64 bytes = 0;
    {
        TBStreamBlockWriter writer(&out);
        bytes = TBColumnTexts::Write(writer, refs.size(), cellOf);
        writer.Int32(0x5A5A5A5A);
    }
    EXPECT_EQ(bytes + 4, out.GetBytes().size());
    // A column's place in a file is told before it is written, and written as planned it is
    // the same bytes.
    TBColumnTexts::Plan plan = TBColumnTexts::Planned(refs.size(), cellOf);
    EXPECT_EQ(plan.Bytes(), bytes);
    MemoryStream planned;
    {
        TBStreamBlockWriter writer(&planned);
        EXPECT_EQ(TBColumnTexts::WritePlanned(writer, plan, refs.size(), cellOf), bytes);
        writer.Int32(0x5A5A5A5A);
    }
    EXPECT_TRUE(planned.GetBytes() == out.GetBytes());
    // Told by their references, one by one or a run at a time, the arena's cells are written the same.
    const auto inArena = [&](auto refOf) {
        TBColumnTexts::Plan byRef = TBColumnTexts::PlannedInArena(arena, refs.size(), refOf);
        EXPECT_EQ(byRef.Bytes(), bytes);
        MemoryStream written;
        {
            TBStreamBlockWriter writer(&written);
            EXPECT_EQ(TBColumnTexts::WritePlannedInArena(writer, byRef, arena, refs.size(), refOf), bytes);
            writer.Int32(0x5A5A5A5A);
        }
        EXPECT_TRUE(written.GetBytes() == out.GetBytes());
    };
    if (!column.fObjects) {
        inArena([&](size_t i) { return refs[i]; });
        inArena(RefsInRuns{refs});
    }
    return out.GetBytes();
}

std::vector<std::u16string> Cycle(size_t count, size_t values, const std::u16string& stem)
{
    std::vector<std::u16string> texts;
    for (size_t i = 0; i < count; ++i) texts.push_back(i % 7 == 3 ? u"" : stem + std::u16string(1, u'a' + i % 26) +
                                                                              std::u16string(i % values / 26, u'z'));
    return texts;
}

std::vector<std::u16string> Distinct(size_t count)
{
    std::vector<std::u16string> texts;
    for (size_t i = 0; i < count; ++i) {
        std::u16string text;
        for (size_t n = i + 1; n > 0; n /= 64) text.push_back(static_cast<char16_t>(u'0' + n % 64));
        texts.push_back(text);
    }
    return texts;
}

TEST(TBColumnTextsTest, AColumnReadsBackAsItsTextsEachDistinctOneStoredOnceWhereNamed)
{
    // More distinct texts than two bytes number, each twice: the numbers take four bytes.
    const std::vector<std::u16string> once = Distinct(70000);
    std::vector<std::u16string> many;
    for (const std::u16string& text : once) many.insert(many.end(), 2, text);
    const std::vector<Column> columns{
        {"repeated", Cycle(10000, 40, u"oak "), true, true},
        {"repeated, texts of their own", Cycle(10000, 40, u"oak "), false, true},
        {"repeated, some as objects' units", Cycle(10000, 40, u"oak "), true, true, true},
        {"wide and narrow", Cycle(5000, 30, u"Caf\u00e9 \u4e2d\xd83d\xde00"), true, true},
        {"distinct", Distinct(9000), true, false},
        {"a few distinct", Distinct(3), true, false},
        {"a few repeated", {u"a", u"a", u"", u"a"}, true, true},
        {"more than two bytes number", many, true, true},
        {"nothing", {}, true, true},
    };
    for (const Column& column : columns) {
        SCOPED_TRACE(column.fName);
        const std::vector<uint8> bytes = Written(column);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], column.fNamed ? 1 : 0) << "the form";
        MemoryStream in(bytes);
        TBStreamBlockReader reader(&in);
        TBTextArena arena;
        std::vector<TBTextArena::Ref> refs(column.fTexts.size());
        ASSERT_TRUE(TBColumnTexts::Read(reader, arena, refs.data(), refs.size()));
        EXPECT_EQ(reader.Int32(), 0x5A5A5A5A) << "the reader stands after the column";
        std::set<std::u16string> distinct;
        std::set<TBTextArena::Ref> stored;
        for (size_t i = 0; i < refs.size(); ++i) {
            ASSERT_EQ(arena.Get(refs[i]).Units(), column.fTexts[i]) << i;
            distinct.insert(column.fTexts[i]);
            stored.insert(refs[i]);
        }
        if (column.fNamed) { EXPECT_EQ(stored.size(), distinct.size()) << "a text of its own for each distinct one"; }
        arena.ForgetRepeats();
    }
    // The form depends on the texts, not on which cells share a reference or what holds them.
    EXPECT_EQ(Written(columns[0]), Written(columns[1]));
    EXPECT_EQ(Written(columns[0]), Written(columns[2]));
}

// A column of texts in turn is each cell's text as the writer gives one, whatever lies where in
// its arena: texts one after the other, out of order, repeated, long, wide, empty, or stored
// with a longer prefix than the writer gives (as a file may hold them).
TEST(TBColumnTextsTest, TextsInTurnAreEachTextAsTheWriterGivesIt)
{
    // The form of narrow `units` with a prefix of `longer` bytes more than it needs.
    const auto form = [](const std::string& units, size_t longer) {
        std::vector<uint8> bytes;
        uint64 prefix = units.size() << 1;
        size_t prefixBytes = longer + 1;
        for (uint64 v = prefix; v >= 0x80; v >>= 7) ++prefixBytes;
        for (size_t k = 0; k + 1 < prefixBytes; ++k, prefix >>= 7) bytes.push_back(static_cast<uint8>(prefix | 0x80));
        bytes.push_back(static_cast<uint8>(prefix));
        bytes.insert(bytes.end(), units.begin(), units.end());
        return bytes;
    };
    struct Case {
        const char* fName;
        std::function<std::vector<TBTextArena::Ref>(TBTextArena&)> fFill;
    };
    const std::vector<Case> cases{
        {"one after the other, repeats and empty texts between",
         [](TBTextArena& arena) {
             std::vector<TBTextArena::Ref> refs;
             for (const std::u16string& text : Distinct(6000)) {
                 refs.push_back(refs.size() % 11 == 5 ? TBTextArena::kEmpty : arena.Add(text));
                 if (refs.size() % 13 == 0) refs.push_back(refs[refs.size() / 2]);
             }
             return refs;
         }},
        {"long and wide, some long enough to go to a file as they lie",
         [](TBTextArena& arena) {
             std::vector<TBTextArena::Ref> refs;
             for (const std::u16string& text : Distinct(5000)) {
                 const size_t n = refs.size();
                 refs.push_back(arena.Add(n % 3 == 0   ? text + std::u16string(70 + n % 200 + (n % 997 == 0 ? 40000 : 0), u'l')
                                          : n % 3 == 1 ? text + u"\u4e2d\xd83d\xde00"
                                                       : text));
             }
             return refs;
         }},
        {"out of order",
         [](TBTextArena& arena) {
             std::vector<TBTextArena::Ref> refs;
             for (const std::u16string& text : Distinct(5000)) refs.push_back(arena.Add(text));
             std::reverse(refs.begin(), refs.end());
             std::swap(refs[10], refs[20]);
             return refs;
         }},
        {"longer prefixes than the writer's",
         [&form](TBTextArena& arena) {
             arena.SkipRepeats();
             std::vector<TBTextArena::Ref> refs;
             for (size_t n = 0; n < 5000; ++n) {
                 const std::string units = "p" + std::to_string(n) + std::string(n % 90, 'q');
                 const std::vector<uint8> bytes = form(units, n % 4 == 0 ? 2 : n % 4 == 1 ? 1 : 0);
                 refs.push_back(arena.AddArenaForm(bytes.data(), static_cast<uint32>(bytes.size())));
             }
             return refs;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        TBTextArena arena;
        const std::vector<TBTextArena::Ref> refs = c.fFill(arena);
        // The bytes a text at a time.
        MemoryStream each;
        {
            TBStreamBlockWriter writer(&each);
            writer.Byte(0);
            for (const TBTextArena::Ref ref : refs) writer.ArenaText(arena.Get(ref));
        }
        const auto cellOf = [&](size_t i) { return TBColumnTexts::Cell(arena.Get(refs[i])); };
        const auto refOf = [&](size_t i) { return refs[i]; };
        MemoryStream written;
        MemoryStream planned;
        {
            TBStreamBlockWriter writer(&written);
            EXPECT_EQ(TBColumnTexts::Write(writer, refs.size(), cellOf), each.GetBytes().size());
            TBStreamBlockWriter placed(&planned);
            TBColumnTexts::Plan plan = TBColumnTexts::PlannedInArena(arena, refs.size(), refOf);
            EXPECT_EQ(plan.Bytes(), each.GetBytes().size());
            EXPECT_EQ(TBColumnTexts::WritePlannedInArena(placed, plan, arena, refs.size(), refOf), plan.Bytes());
        }
        EXPECT_TRUE(written.GetBytes() == each.GetBytes());
        EXPECT_TRUE(planned.GetBytes() == each.GetBytes());
        // Their references taken a run at a time, the same.
        MemoryStream inRuns;
        {
            TBStreamBlockWriter placed(&inRuns);
            const RefsInRuns runs{refs};
            TBColumnTexts::Plan plan = TBColumnTexts::PlannedInArena(arena, refs.size(), runs);
            EXPECT_EQ(plan.Bytes(), each.GetBytes().size());
            EXPECT_EQ(TBColumnTexts::WritePlannedInArena(placed, plan, arena, refs.size(), runs), plan.Bytes());
        }
        EXPECT_TRUE(inRuns.GetBytes() == each.GetBytes());
        // Written at its place in a file, as a large save writes it, where the runs of texts
        // lying one after the other go to the file as they lie in the arena.
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("tz-column-texts-" + std::to_string(::getpid()));
        {
            InterfacePtr<FileStream> file(FileStream::OpenForWrite(path, false));
            ASSERT_TRUE(file && file->BeginPlacedWrites());
            TBPlacedFileWriter placing(*file);
            TBColumnTexts::Plan plan = TBColumnTexts::PlannedInArena(arena, refs.size(), refOf);
            TBPlacedBlockWriter column(placing, 3, kFalse);
            EXPECT_EQ(TBColumnTexts::WritePlannedInArena(column.Writer(), plan, arena, refs.size(), refOf),
                      plan.Bytes());
            EXPECT_TRUE(column.Finish(static_cast<int64>(plan.Bytes())));
            file->EndPlacedWrites(3 + static_cast<int64>(plan.Bytes()));
            file->Close();
        }
        std::ifstream in(path, std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::filesystem::remove(path);
        ASSERT_EQ(file.size(), 3 + each.GetBytes().size());
        EXPECT_TRUE(std::equal(each.GetBytes().begin(), each.GetBytes().end(),
                               reinterpret_cast<const uint8*>(file.data()) + 3));
    }
    // Empty texts of no arena between stored ones, as a cache gives a cell shown as nothing.
    TBTextArena arena;
    std::vector<TBTextArena::Text> texts;
    for (const std::u16string& text : Distinct(5000))
        texts.push_back(texts.size() % 9 == 4 ? TBTextArena::Text() : arena.Get(arena.Add(text)));
    MemoryStream each;
    MemoryStream written;
    {
        TBStreamBlockWriter one(&each);
        one.Byte(0);
        for (const TBTextArena::Text& text : texts) one.ArenaText(text);
        TBStreamBlockWriter writer(&written);
        TBColumnTexts::Write(writer, texts.size(), [&](size_t i) { return TBColumnTexts::Cell(texts[i]); });
    }
    EXPECT_TRUE(written.GetBytes() == each.GetBytes());
}

TEST(TBColumnTextsTest, ADamagedColumnIsRefused)
{
    const std::vector<uint8> named = Written({"named", Cycle(300, 5, u"x"), true, true});
    ASSERT_EQ(named[0], 1);
    const size_t distinct = static_cast<size_t>(named[1]) << 24 | named[2] << 16 | named[3] << 8 | named[4];
    // The texts: "x?" one byte each ("x" and one more unit), then the width and the numbers.
    size_t numbers = 5;
    for (size_t t = 0; t < distinct; ++t) numbers += 1 + named[numbers] / 2;
    ASSERT_EQ(named[numbers], 2);
    ++numbers;
    std::vector<uint8> pastTheTexts = named, otherForm = named, otherWidth = named, countPastTheCells = named;
    pastTheTexts[numbers + 2 * 7] = 0x00;
    pastTheTexts[numbers + 2 * 7 + 1] = static_cast<uint8>(distinct);
    otherForm[0] = 2;
    otherWidth[numbers - 1] = 3;
    countPastTheCells[1] = 0x7F;
    const std::vector<std::pair<const char*, std::vector<uint8>>> damaged{
        {"a number past the texts", pastTheTexts},
        {"another form", otherForm},
        {"another width", otherWidth},
        {"more texts than cells", countPastTheCells},
        {"cut in the numbers", std::vector<uint8>(named.begin(), named.begin() + static_cast<long>(numbers) + 9)},
        {"cut in the texts", std::vector<uint8>(named.begin(), named.begin() + 7)},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        MemoryStream in(bytes);
        TBStreamBlockReader reader(&in);
        TBTextArena arena;
        std::vector<TBTextArena::Ref> refs(300);
        EXPECT_FALSE(TBColumnTexts::Read(reader, arena, refs.data(), refs.size()));
    }
}

}  // namespace
