#pragma once
// A field's number, its formatted content and whether that is empty, read where its record
// keeps them. A stored record's cell is read in its value store without making the field's
// object, which a pass over every record (a view's sort) would otherwise make for each.

#include "base/BaseTypes.h"

#include <string>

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

}  // namespace TBRecordNumbers
