#pragma once
// A field's number and whether its formatted content is empty, read where its record keeps
// them. A stored record's cell is read in its value store without making the field's
// object, which a pass over every record (a view's sort) would otherwise make for each.

#include "base/BaseTypes.h"

class ITBRecord;

namespace TBRecordNumbers {

// What GetFieldByIndex(index)->GetContentAsReal() answers; 0 without such a field.
double ContentAsReal(const ITBRecord* record, int32 index);
// Whether GetFieldByIndex(index)->GetFormattedContent() is empty; true without such a field.
bool FormattedContentIsEmpty(const ITBRecord* record, int32 index);
// Asks for the memory that ContentAsReal(record, index) will read, without waiting for it: a
// pass over many records calls it some records ahead. The record itself should be in the
// cache already (prefetched earlier still), or this call waits for it.
void PrefetchNumber(const ITBRecord* record, int32 index);

}  // namespace TBRecordNumbers
