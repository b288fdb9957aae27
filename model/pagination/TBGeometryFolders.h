#pragma once
// Where a group of a wrapper tree keeps its remembered geometry: one folder per group level
// below the project's asset folder, named after the level's value.

#include "base/K2Vector.h"
#include "base/PMString.h"

class IDFile;
class ITBProject;

namespace TBGeometryFolders {

// The folder name of one group value. Separators are written as codes, as library names
// are, "." and ".." cannot climb, and a value too long for a folder name keeps its start
// and gets a digest of the whole, so that two long values never share a folder.
PMString FolderName(const PMString& value);

// The geometry file of the group whose values, outermost first, are `values` (empty
// values add no level); with `create` the folders are made on the way. False, and `file`
// as it was, when the folder is not there.
bool16 GetGroupGeometryFile(ITBProject* project, const K2Vector<PMString>& values, IDFile& file, bool16 create);

}  // namespace TBGeometryFolders
