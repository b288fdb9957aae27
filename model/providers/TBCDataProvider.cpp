/*
 * Leaves the caller's option list as it came, entries included.
 */
#include "TBCDataProvider.h"

TBCDataProvider::TBCDataProvider(IPMUnknown* boss) : CPMUnknown<ITBDataProvider>(boss) {}

void TBCDataProvider::GetAvailableOptions(K2Vector<Option>&) {}
