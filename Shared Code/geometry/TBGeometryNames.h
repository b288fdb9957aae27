#pragma once
// The names under which the asset folder keeps remembered geometry: a folder per group level
// named after the level's value, and a file per record named after its key. The panel's drops
// write them and pagination reads them, so both plug-ins name them here, once.

#include "base/PMString.h"

namespace TBGeometryNames {

// The folder or file name of a value. Separators are written as codes, as library names are
// (":" "[cn]", "\" "[bs]", "/" "[fs]"), a name of dots only cannot climb ("[dt]" each), and a
// value too long for a name keeps its start and gets a digest of the whole, so that two
// values never share a name. An empty value gives an empty name.
PMString Name(const PMString& value);

// What earlier versions named a group level: the long value cut at 128 units, no digest.
// Read where the new name is missing, never written.
PMString EarlierGroupName(const PMString& value);

// What earlier versions named a record's file: each separator written as "-", so that "K/1"
// and "K-1" shared one file. Read only where the new name is missing and no record has
// the key it stands for.
PMString EarlierRecordName(const PMString& key);

}  // namespace TBGeometryNames
