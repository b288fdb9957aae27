#pragma once
// Finds fields by name across the records of one pass, which share their field order: the
// position a name was found at is tried first, and only a record whose field there has
// another name is searched field by field. Names compare as ITBRecord::GetFieldByName
// compares them.

#include "base/PMString.h"

#include <string>
#include <unordered_map>

class ITBField;
class ITBRecord;

class TBFieldNameLookup {
public:
    ITBField* Find(const ITBRecord* record, const PMString& name);
    // The position of the field of that name, found without making field objects; -1 for none.
    int32 FindIndex(const ITBRecord* record, const PMString& name);

private:
    struct Position {
        int32 fIndex = -1;
        PMString fFound;  // the name of the field found there
    };
    std::unordered_map<std::u16string, Position> fPositions;
};
