#pragma once
// The formatted texts of one field of a list's records, read side by side while the list is
// sorted (ITBRecordListOrganizer::BlockReader), so that a group command over a large source
// visits each record once for its sort key and its own field together. The texts stay in
// the order they were read; the sort's rearrangement maps a place of the sorted list to its
// text.

#include "ITBField.h"
#include "ITBRecordListOrganizer.h"
#include "TBRecordNumbers.h"
#include "TBScratch.h"

#include "base/BaseTypes.h"

#include <string>
#include <string_view>
#include <vector>

class ITBRecord;
class PMString;
class TBEmbeddedCommandParser;

class TBGroupTexts final : public ITBRecordListOrganizer::BlockReader {
public:
    // The texts of field `index` (a position that TBRecordNumbers::FindFields reads).
    explicit TBGroupTexts(int32 index) : fIndex(index) {}
    TBGroupTexts(const TBGroupTexts&) = delete;
    TBGroupTexts& operator=(const TBGroupTexts&) = delete;

    // The position of field `name` that the texts of `record`'s list are read at (as the
    // parser finds it in its project); -1 where the parser has no project or the record's
    // list of fields cannot be read by position.
    static int32 IndexOf(TBEmbeddedCommandParser& parser, ITBRecord* record, const PMString& name);

    void ReadBlock(ITBRecord* const* first, size_t count) override;

    int32 GetIndex() const { return fIndex; }
    size_t Count() const { return fEnds->size(); }
    // Every record read had the field as a cell or an object other than a place-holder: the
    // texts are then what TBGroupRun::Texts gives.
    bool Complete() const { return fComplete; }
    // The list the texts were read from, as it stands sorted: its record at i is the one
    // read at from[i] (`from` empty: the order stayed). Taken over.
    void SetList(ITBRecord* const* first, std::vector<uint32>& from)
    {
        fList = first;
        fFrom->swap(from);
    }
    // Views of the texts of the list's records [first, end), the empty ones left out unless
    // `withEmpty`; they stay valid while this lives. False, `values` left alone, for records
    // outside the list or texts not Complete.
    bool Views(ITBRecord* const* first, ITBRecord* const* end, bool withEmpty,
               std::vector<std::u16string_view>& values) const;

    // Appends the formatted texts of field `index` of `count` records (at most a block of
    // TBRecordNumbers::kBlockRecords) to `units`, each record's ending at its entry of `ends`.
    // A record whose field is neither a cell nor an object, or is a place-holder, is handed
    // to `other(record, field, units)` (`field` nil for the first) to append what it holds.
    template <class Other>
    static void AppendBlock(ITBRecord* const* first, size_t count, int32 index, std::u16string& units,
                            std::vector<size_t>& ends, Other&& other)
    {
        TBRecordNumbers::Cell cells[TBRecordNumbers::kBlockRecords];
        const ITBField* fields[TBRecordNumbers::kBlockRecords];
        TBRecordNumbers::FindFields(first, count, index, true, cells, fields);
        for (size_t i = 0; i < count; ++i) {
            if (cells[i].fStore)
                TBRecordNumbers::AppendFormattedContent(first[i], cells[i], index, units);
            else if (fields[i] && !fields[i]->IsPlaceHolder())
                units += fields[i]->GetFormattedContent().Units();
            else
                other(first[i], fields[i], units);
            ends.push_back(units.size());
        }
    }

private:
    int32 fIndex;
    bool fComplete = true;
    ITBRecord* const* fList = nullptr;
    // Leased: a large list's texts take megabytes, whose pages would be faulted in anew on
    // every run.
    TBScratch<std::u16string> fUnits;
    TBScratchVector<size_t> fEnds;
    TBScratchVector<uint32> fFrom;
};
