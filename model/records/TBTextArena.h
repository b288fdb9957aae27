#pragma once
// Texts kept back to back in large chunks, each reached through a 32-bit reference: the
// values of a column of a value store (see TBValueStore.h). A text is stored once and never
// changed; setting a cell to another text adds the new one and leaves the old bytes until
// the arena goes.
//
// A text whose UTF-16 code units all lie below 256 takes one byte per unit, any other two
// (the units as they are, surrogates included); a short length prefix says which. A
// reference is the chunk's number (11 bits) and the offset in it (21 bits): chunks grow from
// 4 KB to 2 MB, a longer text gets a chunk of its own, and an arena holds at most 2048
// chunks (4 GB), beyond which Add throws std::length_error. The 2 MB chunks are large blocks
// (TBLargeBlockAllocator.h), each one huge page.
//
// Repeated texts: a text that a bulk fill adds (AddUTF8, AddStreamUnits, AddArenaForm and
// AddArenaForms: a file's rows, a snapshot, a formatted-content cache) and that such a fill
// already added to the arena is not stored again: the reference of the one there is answered,
// so that a column of a few distinct values takes the room of those values. The texts are
// told by a dictionary of what those adds stored, hashed by their bytes as they lie (a short
// one, as most repeated cells are, held there whole, so that its look-up reads no text); it holds
// no text a take-back gave back (TakeBack forgets them first), and it goes with
// ForgetRepeats, at the end of a fill. An arena whose first texts are nearly all new (keys,
// names) stops looking for the rest of the fill. Add, the way a changed cell takes its text,
// always stores a text of its own.

#include "base/BaseTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PMString;

class TBTextArena {
public:
    using Ref = uint32;
    // Every arena answers this reference with the empty text.
    static constexpr Ref kEmpty = 0;

    // A stored text, valid while its arena lives (adding texts does not move it).
    class Text {
    public:
        Text() = default;
        Text(const uint8* bytes, uint32 length, bool wide) : fBytes(bytes), fLength(length), fWide(wide) {}

        uint32 Length() const { return fLength; }
        bool IsEmpty() const { return fLength == 0; }
        bool IsWide() const { return fWide; }
        // The code unit at `index` (< Length()).
        char16_t At(uint32 index) const;
        const uint8* Bytes() const { return fBytes; }

        // Replaces the units of `text` (its translatable flag is cleared, as for every content).
        void AssignTo(PMString& text) const;
        void AppendTo(std::u16string& units) const;
        std::u16string Units() const;
        bool Equals(const Text& other) const;
        bool Equals(std::u16string_view units) const;
        // The same as Equals of the units AddUTF8 makes of `utf8` (valid UTF-8), without them.
        bool EqualsUTF8(std::string_view utf8) const;
        // As PMString's operator<: code unit by code unit, a prefix first.
        int32 Compare(const Text& other) const;
        // The same for equal units whatever their width.
        size_t Hash() const;
        bool IsAllWhiteSpace() const;
        // Holds a unit below U+0020 (a control character, as cleansing removes them).
        bool HasControlUnit() const;

    private:
        const uint8* fBytes = nullptr;
        uint32 fLength = 0;
        bool fWide = false;
    };

    // The hash Text::Hash answers for the same units.
    static size_t HashUnits(std::u16string_view units);

    TBTextArena();
    TBTextArena(TBTextArena&&) noexcept;
    TBTextArena& operator=(TBTextArena&&) noexcept;
    ~TBTextArena();
    TBTextArena(const TBTextArena&) = delete;
    TBTextArena& operator=(const TBTextArena&) = delete;

    // A reference is the chunk's number and the offset in it.
    static constexpr uint32 kRefOffsetBits = 21;

    Ref Add(std::u16string_view units);
    // Valid UTF-8 (as a checked reader delivers it); code points beyond the BMP become
    // surrogate pairs, as PMString makes them. `control`, when given, is set when the text
    // holds a unit below U+0020. This and the adds below answer a repeated text's reference.
    Ref AddUTF8(std::string_view utf8, bool* control = nullptr);
    // The same in two steps, so that the look-ups of a row's cells for repeated texts overlap
    // instead of each waiting for its table in turn: LookAtUTF8 reads the text and asks for the
    // memory its look-up will read, AddUTF8 with what it answered then adds the same text as
    // the call above would. Texts added in between (a column's next rows looked at ahead) are
    // found as well, and a look made before the looking for repeats stopped is taken as made
    // after.
    struct UTF8Look {
        bool fNarrow = true;    // all ASCII
        bool fControl = false;  // a unit below U+0020
        bool fHashed = false;   // looked for as a repeat, by fHash
        uint32 fHash = 0;
    };
    UTF8Look LookAtUTF8(std::string_view utf8) const;
    // Then, once that memory may be there, asks for the text the look-up will compare first.
    void PrefetchRepeatText(const UTF8Look& look) const;
    Ref AddUTF8(std::string_view utf8, const UTF8Look& look);
    // False once the adds above store every text they are given (ForgetRepeats starts looking
    // again).
    bool LooksForRepeats() const { return !fRepeatsStopped; }
    // The same as AddUTF8 of each of `count` texts in turn, their references to `refs`: the
    // look-ups of the texts that follow overlap, and once LooksForRepeats is false each text
    // is read once as it is copied where it is narrow. `control` is set (never cleared) as
    // AddUTF8 sets it, `plainAtEnds` cleared when a text is neither empty nor begins and ends
    // with printable ASCII.
    void AddUTF8(const std::string_view* utf8, size_t count, Ref* refs, bool& control, bool& plainAtEnds);
    // One byte per unit as given, the units below 256.
    Ref AddNarrow(std::string_view latin1);
    // Two bytes per unit in the byte order of a stream: big-endian unless `swapped`. The
    // narrow form is chosen when every unit allows it.
    Ref AddStreamUnits(const uint8* bytes, uint32 units, bool swapped);
    // A text in the arena's own form as a file keeps it: the length prefix above, then the
    // units, one byte each or two in little-endian order. `form` is `bytes` long, prefix and
    // units, as the caller has checked.
    Ref AddArenaForm(const uint8* form, uint32 bytes);
    // The same for texts of that form lying back to back at `forms` (`available` bytes), up to
    // `count` of them, as long as each lies whole within them:
    // their references go to `refs`, and the texts that follow each other in a chunk are copied
    // there at once. Answers how many were added and, in `used`, the bytes they took.
    size_t AddArenaForms(const uint8* forms, size_t available, size_t count, Ref* refs, size_t& used);
    // The bytes of such forms about to come through AddArenaForms (a stored column's texts, whose
    // length the file tells), 0 for unknown: the chunks they open are then made of the largest
    // size while so much is to come, rather than doubling from the smallest in pages faulted in
    // one by one, and the last no larger than the rest needs.
    void ExpectArenaForms(uint64 bytes) { fFormsToCome = bytes; }
    // The bytes of that form for `units` units (two bytes each when `wide`).
    static uint64 ArenaFormBytes(uint64 units, bool wide);
    // Writes the form's prefix at `at`; answers where the units go.
    static uint8* WriteArenaPrefix(uint8* at, uint64 units, bool wide);

    Text Get(Ref ref) const
    {
        const uint8* at = fChunks[ref >> kRefOffsetBits].get() + (ref & ((1u << kRefOffsetBits) - 1));
        // The length prefix: seven bits a byte, the high bit on every byte but the last.
        uint64 prefix = 0;
        for (uint32 shift = 0; shift < 35; shift += 7) {
            const uint8 byte = *at++;
            prefix |= uint64{byte & 0x7Fu} << shift;
            if (!(byte & 0x80)) break;
        }
        return Text(at, static_cast<uint32>(prefix >> 1), (prefix & 1) != 0);
    }

    // Where the text of `ref` lies in the arena's own form, its length prefix first.
    const uint8* FormAt(Ref ref) const
    {
        return fChunks[ref >> kRefOffsetBits].get() + (ref & ((1u << kRefOffsetBits) - 1));
    }

    // Asks for the memory of the text of `ref`, without waiting for it.
    void Prefetch(Ref ref) const { __builtin_prefetch(FormAt(ref)); }

    // Bytes taken by the chunks, for the measurements of the store's layout.
    size_t CapacityBytes() const { return fCapacity; }
    // No text ever added took more bytes than this, prefix and units: a bound on the units of
    // every text, without reading them.
    uint32 LargestTextBytes() const { return fLargest; }

    // Where the next text goes. TakeBack(mark) gives the room of every text added since back
    // to the texts that follow; their references must no longer be read. A chunk opened since
    // stays (with its room free), so that texts taken back one by one at a chunk's end do not
    // allocate and free a chunk each.
    struct Mark {
        size_t fChunks = 0;
        uint32 fUsed = 0;
    };
    Mark GetMark() const { return {fChunks.size(), fUsed}; }
    void TakeBack(const Mark& mark)
    {
        if (fRepeats) ForgetRepeatsSince(mark);
        fUsed = fChunks.size() == mark.fChunks ? mark.fUsed : 0;
    }
    // The fill is over: the dictionary of repeated texts goes (a later fill starts another), and
    // the room of the last chunk no text took yet goes back to the system until one does.
    void ForgetRepeats();
    // The rest of the fill names its repeated texts itself (TBColumnTexts.h): until
    // ForgetRepeats, the adds above store every text they are given.
    void SkipRepeats();
    // The pages of the last chunk past its last text go back to the system; a later text there
    // faults in fresh ones.
    void GiveBackUnusedPages();

private:
    UTF8Look Look(std::string_view utf8) const;
    Ref AddLooked(std::string_view utf8, const UTF8Look& look);
    // AddUTF8 of a text while LooksForRepeats is false, read once as it is copied where it is
    // narrow; and of `count` of them.
    Ref AddUTF8Unshared(std::string_view utf8, bool& control);
    void AddUnshared(const std::string_view* utf8, size_t count, Ref* refs, bool& control, bool& plain);
    // The same while LooksForRepeats, each text looked for among those held: answers how many
    // were added before the looking stopped (`count` where it did not).
    size_t AddLooking(const std::string_view* utf8, size_t count, Ref* refs, bool& control, bool& plain);
    // Room for `bytes` more; answers where they go and their reference.
    uint8* Reserve(uint32 bytes, Ref& ref);
    Ref AddWide(std::u16string_view units);
    Ref WriteStreamUnits(const uint8* bytes, uint32 units, bool swapped);
    // `written`, the text reserved last, or the same text held already, its room given back.
    Ref Shared(Ref written);
    // The text held already of `count` bytes as they would lie (one a unit unless `wide`), or
    // kEmpty: then KeepRepeat takes the reference of the text added for them. `hash` is what
    // RepeatHashOf answers for them, the memory of its look-up asked for by PrefetchRepeat.
    Ref FindRepeat(const uint8* bytes, size_t count, bool wide);
    Ref FindRepeat(uint32 hash, const uint8* bytes, size_t count, bool wide);
    static uint32 RepeatHashOf(const uint8* bytes, size_t count, bool wide);
    void PrefetchRepeat(uint32 hash) const;
    void KeepRepeat(Ref added);
    [[gnu::cold, gnu::noinline]] void StopLookingForRepeats();
    // A text of the arena's form (its prefix `prefixBytes` long), or the same one held already.
    Ref AddArenaFormShared(const uint8* form, uint32 bytes, uint32 prefixBytes, bool wide);
    Ref AddArenaFormShared(uint32 hash, const uint8* form, uint32 bytes, uint32 prefixBytes, bool wide);
    void ForgetRepeatsSince(const Mark& mark);

    class Repeats;
    std::unique_ptr<Repeats> fRepeats;
    bool fRepeatsStopped = false;

    struct FreeChunk {
        size_t fBytes = 0;
        void operator()(uint8* chunk) const;
    };
    std::vector<std::unique_ptr<uint8[], FreeChunk>> fChunks;
    void NewChunk(size_t bytes);
    uint32 fUsed = 0;  // bytes used in the last chunk
    uint32 fSize = 0;  // size of the last chunk
    size_t fCapacity = 0;
    uint32 fLargest = 0;  // the most bytes one text took
    uint64 fFormsToCome = 0;  // ExpectArenaForms, less what AddArenaForms took since
};
