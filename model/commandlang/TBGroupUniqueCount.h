#pragma once
// How many distinct values a field takes over a group: its formatted contents, told apart unit
// by unit (letter case too), the empty ones left out.

#include "TBCommandHandlers.h"

#include "base/PMString.h"

#include <cstddef>

class ITBRecord;

class TBGroupUniqueCount {
public:
    using RecordIterator = ITBRecord* const*;

    TBGroupUniqueCount() = delete;

    // The fields are found as TBGroupRun::Texts finds them, and fail as it fails.
    static size_t Count(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& name);
};
