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

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class TBColumnTexts {
    class Names;
    class RefNumbers;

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
        if (names.Count() * 4 > window * 3) return WriteInTurn(writer, count, cellOf);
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
        // A run of the form's bytes as they lie in the arena: texts one after the other.
        struct Piece {
            const uint8* fBytes;
            size_t fCount;
        };
        uint64 fBytes = 0;
        bool fNamed = false;
        // For texts in turn of an arena, where every text lies in the form (FormOf) in fewer
        // pieces than kMostPieces: the pieces, which the writing passes on as they lie, without
        // a look at any cell again (a first load's columns of new texts lie in a few dozen).
        bool fInPieces = false;
        std::vector<Piece> fPieces;
        std::unique_ptr<Names> fNames;  // none for a column of many names
        std::unique_ptr<RefNumbers> fByRef;  // each cell's number by its reference, where made
    };
    // The plan of `count` cells, as Write would write them: a column's place in a file is known
    // before the columns ahead of it are written.
    template <typename CellOf>
    static Plan Planned(size_t count, CellOf cellOf)
    {
        Places<CellOf> places{cellOf};
        return PlannedAt(count, cellOf, places);
    }
    // Writes the cells `plan` was made of, as Write writes them; answers the bytes written.
    template <typename CellOf>
    static uint64 WritePlanned(TBStreamBlockWriter& writer, Plan& plan, size_t count, CellOf cellOf)
    {
        Places<CellOf> places{cellOf};
        return WritePlannedAt(writer, plan, count, cellOf, places);
    }
    // The same for the cells of an arena's texts, cell p's text that of `refOf(p)`: a repeated
    // text is told by its reference, without its text read (cells sharing a reference share the
    // text). The bytes are those of the cells' texts given as Cells.
    template <typename RefOf>
    static Plan PlannedInArena(const TBTextArena& arena, size_t count, RefOf refOf)
    {
        const auto cellOf = [&arena, &refOf](size_t p) { return Cell(arena.Get(refOf(p))); };
        return PlannedAt(count, cellOf, refOf, &arena);
    }
    template <typename RefOf>
    static uint64 WritePlannedInArena(TBStreamBlockWriter& writer, Plan& plan, const TBTextArena& arena, size_t count,
                                      RefOf refOf)
    {
        const auto cellOf = [&arena, &refOf](size_t p) { return Cell(arena.Get(refOf(p))); };
        return WritePlannedAt(writer, plan, count, cellOf, refOf, &arena);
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
        uint32 NumberOf(const Cell& cell) { return NumberAt(PlaceOf(cell), [&cell] { return cell; }); }
        // The number of the cell at `place` (where its text lies: cells of one place hold one
        // text), `cellAt()` giving the cell where the place was not met yet.
        template <typename CellAt>
        uint32 NumberAt(uint64 place, CellAt cellAt)
        {
            if (fByPlace && ++fLooked % kWindow == 0 && fPlaces > 2 * fTexts.size() + kWindow / 4) StopByPlace();
            if (fByPlace) {
                const uint32 number = fByWhere.Find(place, [](uint32) { return true; });
                if (number != kNoNumber) return number;
            }
            const uint32 number = ByText(cellAt());
            if (fByPlace) {
                // The place's own look-up left its free slot as it was.
                fByWhere.Put(place, number);
                ++fPlaces;
            }
            return number;
        }
        // Asks for the memory NumberAt of `place` reads first.
        void Prefetch(uint64 place) const
        {
            if (fByPlace) fByWhere.Prefetch(place);
        }
        static uint64 PlaceOf(const Cell& cell)
        {
            return reinterpret_cast<uintptr_t>(cell.fIsStored ? static_cast<const void*>(cell.fStored.Bytes())
                                                              : static_cast<const void*>(cell.fUnits.data())) ^
                   (uint64{cell.fIsStored ? cell.fStored.Length() : cell.fUnits.size()} << 48);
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
            uint32 Find(uint64 key, Same same)
            {
                const size_t mask = fSlots.size() - 1;
                for (size_t i = SlotOf(key);; i = (i + 1) & mask) {
                    const Slot& slot = fSlots[i];
                    if (slot.fNumber == kNoNumber) {
                        fFree = i;
                        return kNoNumber;
                    }
                    if (slot.fKey == key && same(slot.fNumber)) return slot.fNumber;
                }
            }
            void Put(uint64 key, uint32 number);
            void Prefetch(uint64 key) const { __builtin_prefetch(fSlots.data() + SlotOf(key)); }

        private:
            size_t SlotOf(uint64 key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> fShift); }
            void Grow();
            std::vector<Slot> fSlots;
            uint32 fShift;
            size_t fCount = 0;
            size_t fFree = 0;
        };
        // The number of a cell whose place was not met: its text's, a new one for a text not met.
        uint32 ByText(const Cell& cell);
        [[gnu::cold]] void StopByPlace();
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
    static constexpr uint32 kNoNumber = ~uint32{0};
    // The numbers of an arena's texts by their references: a slot for every byte of the chunks
    // the column's texts lie in, each cell's number found with one read instead of a look-up in
    // a table of places (a column of repeats holds few texts in a small arena).
    class RefNumbers {
    public:
        // The largest arena numbered so (its slots take four times its bytes).
        static constexpr size_t kMostBytes = size_t{1} << 18;

        uint32 Find(TBTextArena::Ref ref) const
        {
            const size_t chunk = ref >> TBTextArena::kRefOffsetBits;
            const size_t at = ref & ((TBTextArena::Ref{1} << TBTextArena::kRefOffsetBits) - 1);
            return chunk < fChunks.size() && at < fChunks[chunk].size() ? fChunks[chunk][at] : kNoNumber;
        }
        void Prefetch(TBTextArena::Ref ref) const
        {
            const size_t chunk = ref >> TBTextArena::kRefOffsetBits;
            if (chunk < fChunks.size())
                __builtin_prefetch(fChunks[chunk].data() + (ref & ((TBTextArena::Ref{1} << TBTextArena::kRefOffsetBits) - 1)));
        }
        void Put(TBTextArena::Ref ref, uint32 number)
        {
            const size_t chunk = ref >> TBTextArena::kRefOffsetBits;
            const size_t at = ref & ((TBTextArena::Ref{1} << TBTextArena::kRefOffsetBits) - 1);
            if (chunk >= fChunks.size()) fChunks.resize(chunk + 1);
            std::vector<uint32>& slots = fChunks[chunk];
            if (at >= slots.size()) slots.resize(std::max(at + 1, 2 * slots.size()), kNoNumber);
            slots[at] = number;
        }

    private:
        std::vector<std::vector<uint32>> fChunks;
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
                names.Prefetch(Names::PlaceOf(cells[k]));
            }
            for (size_t k = 0; k < now; ++k) take(at + k, names.NumberOf(cells[k]));
        }
    }
    // The same where `placeOf(i)` tells each cell's place without its text (an arena's
    // reference): the places of the cells ahead are known at once, and a cell's text is read
    // only where its place was not met.
    template <typename CellOf, typename PlaceOf, typename Take>
    static void AheadAt(size_t count, size_t from, CellOf& cellOf, PlaceOf& placeOf, Names& names, Take take)
    {
        constexpr size_t kAhead = 32;
        uint64 places[kAhead];
        for (size_t at = from; at < count; at += kAhead) {
            const size_t now = count - at < kAhead ? count - at : kAhead;
            for (size_t k = 0; k < now; ++k) {
                places[k] = placeOf(at + k);
                names.Prefetch(places[k]);
            }
            for (size_t k = 0; k < now; ++k)
                take(at + k, names.NumberAt(places[k], [&cellOf, i = at + k] { return cellOf(i); }));
        }
    }
    // Each cell's reference `placeOf(i)` given to `take(i, ref)` in turn, `ahead(ref)` asked of a
    // few cells first so that the waits for the memory their taking reads overlap; the
    // references are read a run at a time where the caller holds them so (`Run`).
    template <typename PlaceOf, typename Ahead, typename Take>
    static void RefsAhead(size_t count, PlaceOf& placeOf, Ahead ahead, Take take)
    {
        constexpr size_t kAhead = 32;
        if constexpr (requires(size_t held) { placeOf.Run(size_t{0}, held); }) {
            for (size_t i = 0; i < count;) {
                size_t held = 0;
                // Lies where it is while the cells of its run are taken, which read no other run.
                const TBTextArena::Ref* refs = placeOf.Run(i, held);
                for (size_t at = 0; at < held; at += kAhead) {
                    const size_t now = held - at < kAhead ? held - at : kAhead;
                    for (size_t k = 0; k < now; ++k) ahead(refs[at + k]);
                    for (size_t k = 0; k < now; ++k) take(i + at + k, refs[at + k]);
                }
                i += held;
            }
        } else {
            TBTextArena::Ref refs[kAhead];
            for (size_t at = 0; at < count; at += kAhead) {
                const size_t now = count - at < kAhead ? count - at : kAhead;
                for (size_t k = 0; k < now; ++k) {
                    refs[k] = placeOf(at + k);
                    ahead(refs[k]);
                }
                for (size_t k = 0; k < now; ++k) take(at + k, refs[k]);
            }
        }
    }
    // The places of cells given as Cells alone: where their texts lie.
    template <typename CellOf>
    struct Places {
        CellOf& fCellOf;
        uint64 operator()(size_t i) const { return Names::PlaceOf(fCellOf(i)); }
    };
    template <typename CellOf, typename PlaceOf>
    static Plan PlannedAt(size_t count, CellOf& cellOf, PlaceOf& placeOf, const TBTextArena* arena = nullptr)
    {
        Plan plan;
        auto names = std::make_unique<Names>();
        const size_t window = count < kWindow ? count : kWindow;
        for (size_t i = 0; i < window; ++i) names->NumberAt(placeOf(i), [&cellOf, i] { return cellOf(i); });
        if (names->Count() * 4 > window * 3) {
            if constexpr (!std::is_same_v<PlaceOf, Places<CellOf>>) {
                if (arena) {
                    PlanInPieces(plan, count, cellOf, placeOf, *arena);
                    return plan;
                }
            }
            plan.fBytes = 1;
            for (size_t i = 0; i < count; ++i) plan.fBytes += SizeOfText(cellOf(i));
            return plan;
        }
        if constexpr (std::is_same_v<PlaceOf, Places<CellOf>>) {
            Ahead(count, window, cellOf, *names, [](size_t, uint32) {});
        } else if (arena && arena->CapacityBytes() <= RefNumbers::kMostBytes) {
            // A reference met before is numbered already; only a new one is named.
            plan.fByRef = std::make_unique<RefNumbers>();
            RefNumbers& byRef = *plan.fByRef;
            RefsAhead(
                count, placeOf, [&byRef](TBTextArena::Ref ref) { byRef.Prefetch(ref); },
                [&](size_t i, TBTextArena::Ref ref) {
                    if (byRef.Find(ref) != kNoNumber) return;
                    byRef.Put(ref, names->NumberAt(ref, [&cellOf, i] { return cellOf(i); }));
                });
        } else {
            AheadAt(count, window, cellOf, placeOf, *names, [](size_t, uint32) {});
        }
        plan.fNamed = true;
        plan.fBytes = 1 + 4 + 1 + (names->Count() <= 0x10000 ? 2 : 4) * uint64{count};
        for (const Cell& text : names->Texts()) plan.fBytes += SizeOfText(text);
        // The names of a column of many are not held beside the other columns' plans: its
        // writing names its cells again.
        if (names->Count() <= kHeldNames) plan.fNames = std::move(names);
        if (!plan.fNames) plan.fByRef.reset();
        return plan;
    }
    template <typename CellOf, typename PlaceOf>
    static uint64 WritePlannedAt(TBStreamBlockWriter& writer, Plan& plan, size_t count, CellOf& cellOf,
                                 PlaceOf& placeOf, const TBTextArena* arena = nullptr)
    {
        // The plan chose the texts in turn: the window is not named again.
        if (plan.fInPieces) {
            writer.Byte(kInTurn);
            for (const Plan::Piece& piece : plan.fPieces) writer.Lent(piece.fBytes, piece.fCount);
            return plan.fBytes;
        }
        if (!plan.fNamed) {
            if constexpr (!std::is_same_v<PlaceOf, Places<CellOf>>) {
                if (arena) {
                    const auto ahead = [&](size_t i) { arena->Prefetch(placeOf(i)); };
                    return WriteInTurn(writer, count, cellOf, ahead);
                }
            }
            return WriteInTurn(writer, count, cellOf);
        }
        if (!plan.fNames) return Write(writer, count, cellOf);
        Names& names = *plan.fNames;
        const uint64 bytes = WriteNamedHead(writer, names);
        // Every text is among the names: each cell's number is found, not added.
        const auto each = [&](auto take) {
            if constexpr (std::is_same_v<PlaceOf, Places<CellOf>>) {
                Ahead(count, 0, cellOf, names, take);
            } else if (const RefNumbers* byRef = plan.fByRef.get()) {
                RefsAhead(
                    count, placeOf, [byRef](TBTextArena::Ref ref) { byRef->Prefetch(ref); },
                    [&](size_t i, TBTextArena::Ref ref) {
                        const uint32 number = byRef->Find(ref);
                        take(i, number != kNoNumber ? number : names.NumberAt(ref, [&cellOf, i] { return cellOf(i); }));
                    });
            } else {
                AheadAt(count, 0, cellOf, placeOf, names, take);
            }
        };
        if (names.Count() <= 0x10000) {
            each([&](size_t, uint32 number) { writer.Int16(static_cast<int16>(static_cast<uint16>(number))); });
            return bytes + 2 * uint64{count};
        }
        each([&](size_t, uint32 number) { writer.Int32(static_cast<int32>(number)); });
        return bytes + 4 * uint64{count};
    }
    // The most pieces a plan keeps (16 bytes each, held beside the other columns' plans until
    // its column is written): a column whose texts lie apart is written a cell at a time.
    static constexpr size_t kMostPieces = 4096;
    // The size of the arena's texts in turn, and the pieces they lie in where they are few. A
    // text's form is told from its first byte where that is its whole prefix (a text shorter
    // than 64 units, the most): such a prefix is the shortest, so the text lies in the form as
    // FormOf finds it, and its size is known without the text made.
    template <typename CellOf, typename PlaceOf>
    static void PlanInPieces(Plan& plan, size_t count, CellOf& cellOf, PlaceOf& placeOf, const TBTextArena& arena)
    {
        // The references a run at a time, where the caller holds them so (`Run`), else copied.
        constexpr size_t kRun = 1024;
        constexpr bool kRuns = requires(size_t held) { placeOf.Run(size_t{0}, held); };
        TBTextArena::Ref copied[kRuns ? 1 : kRun];
        uint64 bytes = 1;
        const uint8* from = nullptr;
        const uint8* to = nullptr;
        // The cells from `sized` on are sized one by one, once the pieces are given up.
        size_t sized = count;
        for (size_t i = 0; i < count && sized == count;) {
            size_t held = 0;
            const TBTextArena::Ref* refs = nullptr;
            if constexpr (kRuns) {
                refs = placeOf.Run(i, held);
            } else {
                held = count - i < kRun ? count - i : kRun;
                for (size_t k = 0; k < held; ++k) copied[k] = placeOf(i + k);
                refs = copied;
            }
            for (size_t k = 0; k < held; ++k) {
                if (k + kTextsAhead < held) arena.Prefetch(refs[k + kTextsAhead]);
                const uint8* form = arena.FormAt(refs[k]);
                size_t size = 0;
                const unsigned first = form[0];
                if (std::endian::native == std::endian::little && first < 0x80) {
                    size = 1 + (static_cast<size_t>(first >> 1) << (first & 1));
                } else if (!(form = FormOf(arena.Get(refs[k]), size))) {
                    sized = i + k;
                    break;
                }
                bytes += size;
                if (form == to) {
                    to += size;
                    continue;
                }
                if (to != from) {
                    plan.fPieces.push_back({from, static_cast<size_t>(to - from)});
                    if (plan.fPieces.size() >= kMostPieces) {
                        sized = i + k + 1;
                        break;
                    }
                }
                from = form;
                to = form + size;
            }
            i += held;
        }
        const bool inPieces = sized == count;
        if (inPieces && to != from) plan.fPieces.push_back({from, static_cast<size_t>(to - from)});
        for (size_t i = sized; i < count; ++i) bytes += SizeOfText(cellOf(i));
        plan.fBytes = bytes;
        plan.fInPieces = inPieces;
        if (!inPieces) std::vector<Plan::Piece>().swap(plan.fPieces);
    }
    // The form's byte and every cell's text in turn. A stored text's bytes are the form's where
    // its prefix is the shortest (TBTextArena's own adds write no other): texts lying one after
    // the other, as a column's new texts do, go to the writer in one piece.
    // `ahead(i)`, where given, asks for the memory of cell i's text, `kTextsAhead` cells before
    // it is read: a column's texts lie apart from its references, each read after its own.
    static constexpr size_t kTextsAhead = 64;
    template <typename CellOf, typename TextAhead = std::nullptr_t>
    static uint64 WriteInTurn(TBStreamBlockWriter& writer, size_t count, CellOf& cellOf, TextAhead ahead = nullptr)
    {
        writer.Byte(kInTurn);
        uint64 bytes = 1;
        const uint8* from = nullptr;
        const uint8* to = nullptr;
        for (size_t i = 0; i < count; ++i) {
            if constexpr (!std::is_same_v<TextAhead, std::nullptr_t>)
                if (count - i > kTextsAhead) ahead(i + kTextsAhead);
            const Cell cell = cellOf(i);
            size_t size = 0;
            const uint8* form = cell.fIsStored ? FormOf(cell.fStored, size) : nullptr;
            if (form) {
                if (form != to) {
                    if (to != from) writer.Bytes(from, static_cast<size_t>(to - from));
                    from = form;
                }
                to = form + size;
                bytes += size;
                continue;
            }
            if (to != from) writer.Bytes(from, static_cast<size_t>(to - from));
            from = to = nullptr;
            bytes += WriteText(writer, cell);
        }
        if (to != from) writer.Bytes(from, static_cast<size_t>(to - from));
        return bytes;
    }
    // Where `text`'s bytes, prefix first, are what TBStreamBlockWriter::ArenaText writes for it,
    // and their `size`; nil for a text whose stored prefix is longer, or whose two-byte units are
    // in another order than the form's.
    static const uint8* FormOf(const TBTextArena::Text& text, size_t& size)
    {
        if constexpr (std::endian::native != std::endian::little) return nullptr;
        const uint32 length = text.Length();
        const uint8* units = text.Bytes();
        // A text of no arena (an empty one made as such) has no prefix before it.
        if (!units) return nullptr;
        if (!text.IsWide() && length < 64) {
            // The common case: a prefix of one byte.
            if (units[-1] != static_cast<uint8>(length << 1)) return nullptr;
            size = 1 + length;
            return units - 1;
        }
        // The shortest prefix, seven bits a byte, the high bit on every byte but the last
        // (TBTextArena::WriteArenaPrefix), compared from its last byte back.
        uint64 prefix = uint64{length} << 1 | (text.IsWide() ? 1 : 0);
        const auto prefixBytes = (static_cast<size_t>(std::bit_width(prefix | 1)) + 6) / 7;
        const uint8* at = units - prefixBytes;
        for (size_t k = 0; k < prefixBytes; ++k, prefix >>= 7)
            if (at[k] != static_cast<uint8>((prefix & 0x7F) | (k + 1 < prefixBytes ? 0x80 : 0))) return nullptr;
        size = prefixBytes + (text.IsWide() ? 2 : 1) * size_t{length};
        return at;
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
