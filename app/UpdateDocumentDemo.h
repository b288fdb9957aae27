#pragma once
// The end of the main road on the example's catalogue: a catalogue placed before the
// synchronise is brought up to date from the data as one undo step, undone and redone;
// then a price edited in the document is written back to its record, after which a
// second update finds nothing to change.

#include "CatalogueProject.h"

#include "base/UID.h"

#include <iosfwd>

// `placed`: the records as they were placed, before the synchronise. False (with the
// reason printed) when a step fails.
bool ShowDocumentUpdate(const CatalogueLines& placed, std::ostream& out);

// The placed catalogue of before the synchronise: only TB-200's price is updated, by its key,
// as one undo step with its statistics; then every field marker is removed in one step, the
// count shown, and undone.
bool ShowTagToolbox(const CatalogueLines& placed, std::ostream& out);
