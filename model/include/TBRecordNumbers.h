#pragma once
// A field's number, its formatted content and whether that is empty, read where its record
// keeps them. A stored record's cell is read in its value store without making the field's
// object, which a pass over every record (a view's sort) would otherwise make for each.

#include "base/BaseTypes.h"

#include <cstddef>
#include <string>

class ITBField;
class ITBRecord;
class TBValueStore;

namespace TBRecordNumbers {

// What GetFieldByIndex(index)->GetContentAsReal() answers; 0 without such a field.
double ContentAsReal(const ITBRecord* record, int32 index);
// Whether GetFieldByIndex(index)->GetFormattedContent() is empty; true without such a field.
bool FormattedContentIsEmpty(const ITBRecord* record, int32 index);

// Where a record keeps field `index`: row fRow of the value store fStore, or, with a nil
// store, a field object (or no such field). A pass over many scattered records finds every
// record's cell first and reads the numbers after, so that a number's load never waits on
// its record's (see TBRowOrder).
struct Cell {
    const TBValueStore* fStore = nullptr;
    uint32 fRow = 0;
};
Cell CellOf(const ITBRecord* record, int32 index);
// ContentAsReal and FormattedContentIsEmpty of a record whose field `index` is `cell`
// (CellOf(record, index)); only a cell without a store reads the record.
double ContentAsReal(const ITBRecord* record, const Cell& cell, int32 index);
bool FormattedContentIsEmpty(const ITBRecord* record, const Cell& cell, int32 index);
// Appends what GetFieldByIndex(index)->GetFormattedContent() answers (nothing without such a
// field); a cell's text is copied from its store, and no field object is made for it.
void AppendFormattedContent(const ITBRecord* record, const Cell& cell, int32 index, std::u16string& units);
// A text where its record keeps it: a store keeps a text of units below U+0100 a byte a unit.
// It stays put while the record is not changed.
struct Units {
    const void* fData = nullptr;
    uint32 fLength = 0;
    bool fWide = true;  // two bytes a unit
};
// What AppendFormattedContent appends for a cell of a store (`cell.fStore` set), where the store
// keeps it: a pass that only compares the texts reads them without a copy.
Units StoredFormattedContent(const Cell& cell, int32 index);
// Ask for the memory that CellOf and ContentAsReal will read, without waiting for it: a
// pass over many records calls them some records ahead. PrefetchCellOf asks for what CellOf
// reads beyond the record itself (whether the field has an object, in the record's list of
// them) and reads the record: it comes between PrefetchRecord and CellOf.
void PrefetchRecord(const ITBRecord* record);
void PrefetchCellOf(const ITBRecord* record, int32 index);
// Asks for the object of field `index` when the record holds one already (its entry in the
// list, which PrefetchCellOf asked for, is read); makes none.
void PrefetchFieldObject(const ITBRecord* record, int32 index);
void PrefetchNumber(const Cell& cell, int32 index);

// A pass over many scattered records goes a block of this many at a time (see FindFields).
inline constexpr size_t kBlockRecords = 256;
// Where each of the `count` records from `records` keeps field `index` (`cells[i]`) and its
// object (`fields[i]`; nil for a cell of a store or a record without the field), as CellOf and
// GetFieldByIndex answer; no object is made. Each step's memory (the records, their lists of
// fields, the field objects and, with `withTexts`, their formatted texts) is asked for over
// the whole block before the step after it reads it: every step then keeps as many misses
// under way as the processor allows, and a block of kBlockRecords keeps all of it in the
// cache and its pages' translations at hand for the caller's pass over the same records.
void FindFields(ITBRecord* const* records, size_t count, int32 index, bool withTexts, Cell* cells,
                const ITBField** fields);

}  // namespace TBRecordNumbers
