#pragma once
// A column of texts in a stream with its repeated texts named once: a column whose first cells
// repeat texts (colours, materials, dates) gives its distinct texts, then each cell's number
// among them, so that a reader takes a repeated text by its number instead of hashing it and
// looking it up; any other column (keys, names, prices) gives each cell's text in turn, which a
// reader copies as it lies without looking for repeats. The texts are those of the arena's own
// form (TBStreamBlockWriter::ArenaText).
//
// The form: a byte, 0 for texts in turn, then the texts; or 1 for named texts, then the count
// of distinct texts (int32), those texts, the width of a number (a byte, 2 or 4) and every
// cell's number in turn. What is written depends on the texts alone, not on which cells share
// a stored text or which store holds it.

#include "TBLargeBlockAllocator.h"
#include "TBStreamBlocks.h"
#include "TBTextArena.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TBColumnTexts {
    class Names;

public:
    // A cell's text as its record holds it: a stored text, or the units of a field object.
    struct Cell {
        Cell(const TBTextArena::Text& stored) : fStored(stored), fIsStored(true) {}
        Cell(std::u16string_view units) : fUnits(units), fIsStored(false) {}
        Cell() : fIsStored(false) {}
        TBTextArena::Text fStored;
        std::u16string_view fUnits;
        bool fIsStored;
    };

    // Writes the texts of `count` cells, `cellOf(i)` giving the i-th Cell; answers the bytes
    // written. The cells' texts stay where they are until it returns.
    template <typename CellOf>
    static uint64 Write(TBStreamBlockWriter& writer, size_t count, CellOf cellOf)
    {
        Names names;
        const size_t window = count < kWindow ? count : kWindow;
        std::vector<uint32> numbers(window);
        for (size_t i = 0; i < window; ++i) numbers[i] = names.NumberOf(cellOf(i));
        if (names.Count() * 4 > window * 3) {
            writer.Byte(kInTurn);
            uint64 bytes = 1;
            for (size_t i = 0; i < count; ++i) bytes += WriteText(writer, cellOf(i));
            return bytes;
        }
        // Each cell's number takes two bytes while the texts are few enough for the form's
        // narrow numbers, four only from the first that is not: four throughout held twice the
        // memory beside the records for most columns.
        Numbers numbers16(count);
        Wide numbers32;
        for (size_t i = 0; i < window; ++i) numbers16[i] = static_cast<uint16>(numbers[i]);
        std::vector<uint32>().swap(numbers);
        Ahead(count, window, cellOf, names, [&](size_t i, uint32 number) {
            if (number <= 0xFFFF && numbers32.empty()) {
                numbers16[i] = static_cast<uint16>(number);
                return;
            }
            if (numbers32.empty()) {
                numbers32.assign(numbers16.begin(), numbers16.begin() + static_cast<ptrdiff_t>(i));
                Numbers().swap(numbers16);
                numbers32.resize(count);
            }
            numbers32[i] = number;
        });
        return numbers32.empty() ? WriteNamed(writer, names, numbers16.data(), nullptr, count)
                                 : WriteNamed(writer, names, nullptr, numbers32.data(), count);
    }
    // A column sized before it is written (Planned): the bytes its writing takes and, for named
    // texts, the names met, which the writing (WritePlanned) takes instead of naming every cell
    // again and holding their numbers.
    class Plan {
    public:
        uint64 Bytes() const { return fBytes; }

    private:
        friend class TBColumnTexts;
        uint64 fBytes = 0;
        bool fNamed = false;
        std::unique_ptr<Names> fNames;  // none for a column of many names
    };
    // The plan of `count` cells, as Write would write them: a column's place in a file is known
    // before the columns ahead of it are written.
    template <typename CellOf>
    static Plan Planned(size_t count, CellOf cellOf)
    {
        Plan plan;
        auto names = std::make_unique<Names>();
        const size_t window = count < kWindow ? count : kWindow;
        for (size_t i = 0; i < window; ++i) names->NumberOf(cellOf(i));
        if (names->Count() * 4 > window * 3) {
            plan.fBytes = 1;
            for (size_t i = 0; i < count; ++i) plan.fBytes += SizeOfText(cellOf(i));
            return plan;
        }
        Ahead(count, window, cellOf, *names, [](size_t, uint32) {});
        plan.fNamed = true;
        plan.fBytes = 1 + 4 + 1 + (names->Count() <= 0x10000 ? 2 : 4) * uint64{count};
        for (const Cell& text : names->Texts()) plan.fBytes += SizeOfText(text);
        // The names of a column of many are not held beside the other columns' plans: its
        // writing names its cells again.
        if (names->Count() <= kHeldNames) plan.fNames = std::move(names);
        return plan;
    }
    // Writes the cells `plan` was made of, as Write writes them; answers the bytes written.
    template <typename CellOf>
    static uint64 WritePlanned(TBStreamBlockWriter& writer, Plan& plan, size_t count, CellOf cellOf)
    {
        if (!plan.fNames) return Write(writer, count, cellOf);
        Names& names = *plan.fNames;
        const uint64 bytes = WriteNamedHead(writer, names);
        // Every text is among the names: each cell's number is found, not added.
        if (names.Count() <= 0x10000) {
            Ahead(count, 0, cellOf, names,
                  [&](size_t, uint32 number) { writer.Int16(static_cast<int16>(static_cast<uint16>(number))); });
            return bytes + 2 * uint64{count};
        }
        Ahead(count, 0, cellOf, names, [&](size_t, uint32 number) { writer.Int32(static_cast<int32>(number)); });
        return bytes + 4 * uint64{count};
    }
    // Reads a column of `count` texts into `arena`, their references to `refs`. The arena
    // looks for no repeat of its own (the writer named them): the caller's fill ends with
    // ForgetRepeats. False for a form that is none, a number past the texts or a column cut
    // short; `refs` then holds nothing to be read.
    static bool Read(TBStreamBlockReader& reader, TBTextArena& arena, TBTextArena::Ref* refs, size_t count);
    // Passes over such a column of `count` texts; false where Read would be.
    static bool Skip(TBStreamBlockReader& reader, size_t count);

private:
    static constexpr uint8 kInTurn = 0;
    static constexpr uint8 kNamed = 1;
    // The cells a writer looks at before it chooses the form: as TBTextArena's window, a column
    // whose first cells are nearly all new texts gives its texts in turn.
    static constexpr size_t kWindow = 4096;
    // The most names a plan holds.
    static constexpr size_t kHeldNames = size_t{1} << 16;

    // The distinct texts of a column in the order first met.
    class Names {
    public:
        Names();
        ~Names();
        uint32 NumberOf(const Cell& cell);
        // Asks for the memory NumberOf of `cell` reads first.
        void Prefetch(const Cell& cell) const
        {
            if (!fByPlace) return;
            fByWhere.Prefetch(reinterpret_cast<uintptr_t>(cell.fIsStored ? static_cast<const void*>(cell.fStored.Bytes())
                                                                          : static_cast<const void*>(cell.fUnits.data())) ^
                              (uint64{cell.fIsStored ? cell.fStored.Length() : cell.fUnits.size()} << 48));
        }
        size_t Count() const { return fTexts.size(); }
        const std::vector<Cell>& Texts() const { return fTexts; }

    private:
        // A key is its own hash: a place, or a text's hash.
        struct Slot {
            uint64 fKey = 0;
            uint32 fNumber = ~uint32{0};
        };
        class Table {
        public:
            Table();
            template <typename Same>
            uint32 Find(uint64 key, Same same);
            void Put(uint64 key, uint32 number);
            void Prefetch(uint64 key) const
            {
                __builtin_prefetch(fSlots.data() + static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> fShift));
            }

        private:
            size_t SlotOf(uint64 key) const;
            void Grow();
            std::vector<Slot> fSlots;
            uint32 fShift;
            size_t fCount = 0;
            size_t fFree = 0;
        };
        // Places are looked up while they are fewer than twice the texts: cells of texts of
        // their own (a column formatted again, each cell given its own copy) go by their text.
        bool fByPlace = true;
        size_t fPlaces = 0;
        size_t fLooked = 0;
        Table fByWhere;
        Table fByText;
        std::vector<Cell> fTexts;
        std::string fNarrow;  // room for an object's units taken a byte each
    };
    // Names the cells from `from` to `count` in turn, giving each number to `take(i, number)`: a
    // few cells at a time, the look-up of each asked for before the first of them is named, so
    // that their waits for the memory of the look-ups overlap instead of coming one by one.
    template <typename CellOf, typename Take>
    static void Ahead(size_t count, size_t from, CellOf& cellOf, Names& names, Take take)
    {
        constexpr size_t kAhead = 16;
        Cell cells[kAhead];
        for (size_t at = from; at < count; at += kAhead) {
            const size_t now = count - at < kAhead ? count - at : kAhead;
            for (size_t k = 0; k < now; ++k) {
                cells[k] = cellOf(at + k);
                names.Prefetch(cells[k]);
            }
            for (size_t k = 0; k < now; ++k) take(at + k, names.NumberOf(cells[k]));
        }
    }
    static uint64 SizeOfText(const Cell& cell)
    {
        return cell.fIsStored ? TBStreamBlockWriter::ArenaTextSize(cell.fStored)
                              : TBStreamBlockWriter::ArenaTextSize(cell.fUnits);
    }
    static uint64 WriteText(TBStreamBlockWriter& writer, const Cell& cell)
    {
        return cell.fIsStored ? writer.ArenaText(cell.fStored) : writer.ArenaText(cell.fUnits);
    }
    using Numbers = std::vector<uint16, TBLargeBlockAllocator<uint16>>;
    using Wide = std::vector<uint32, TBLargeBlockAllocator<uint32>>;
    // The form's byte, the names' count, the names and the width of a number; answers their bytes.
    static uint64 WriteNamedHead(TBStreamBlockWriter& writer, const Names& names);
    // The cells' numbers, in two bytes each or (`narrow` nil) in four.
    static uint64 WriteNamed(TBStreamBlockWriter& writer, const Names& names, const uint16* narrow,
                             const uint32* wide, size_t count);
};
