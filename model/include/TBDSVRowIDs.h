#pragma once
// IDs of the view's row organiser and quick search. Kept apart from TBID.h for now; they
// belong with the view's other IDs there.

#include "objectmodel/IDs.h"

constexpr PMIID IID_ITBDSVRECORDORGANIZER{0x5354D};  // sorts and groups a view's panel rows, on the view
constexpr PMIID IID_ITBDSVSEARCHRESULTS{0x53592};    // the quick search of a view and its hits, on the view
constexpr ImplementationID kTBDSVRecordOrganizerImpl{0x535ED};  // ITBDSVRecordOrganizer
constexpr ImplementationID kTBDSVSearchResultsImpl{0x535DF};    // ITBDSVSearchResults
