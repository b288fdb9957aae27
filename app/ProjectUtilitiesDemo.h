#pragma once
// The data source's own update roads, on the example's catalogue: a changed price placed in
// a document is updated through the project utilities' whole-document update; two placed
// names are edited in the document and taken back into the data, which is saved; after the
// data source is closed and opened again, both names come from Snapshot.dat. On the way, a
// frame is tagged and read through its "TBpi" script property and a field marker through
// "TBtg".

#include <iosfwd>

// False (with the reason printed) when a step fails. The catalogue is left as it was found.
bool ShowProjectUtilities(std::ostream& out);
