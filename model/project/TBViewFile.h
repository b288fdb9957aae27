#pragma once
// Saved views: the file form of a data source view's columns, sort, grouping, current
// filter, status filters and saved filters. Panels are packaged in it, and saved panel
// files opened with the host's Open are read from it.
//
// The file is the XML declaration of 55 bytes, the root "tabrova" and one element per
// section: "datasource" (the name of the view's data source), "fields", "sort", "group",
// "currentfilter", "advancedfilter" and "filters". Readers find sections by name; a
// section a file lacks leaves the view's own as it is.

#include "base/BaseTypes.h"

class IDFile;
class PMString;
class UIDRef;

class TBViewFile {
public:
    TBViewFile() = delete;

    // The sections by bit: "fields" 0x1, "sort" 0x2, "group" 0x4, "currentfilter" 0x8,
    // "advancedfilter" 0x10, "filters" 0x20; "datasource" is always written. Other bits
    // select nothing.
    static constexpr int32 kAllViewSections = 0x3F;

    // Writes the view's sections of `flags` to `file` as plain XML; the file is replaced only
    // once the new one is complete. 0, or the error code with its message in `errorText`.
    static ErrorCode Save(const UIDRef& view, const IDFile& file, PMString& errorText, int32 flags = kAllViewSections);
    // Applies the sections of `file` to the view, fits them to its project's field
    // definitions and restarts the panel. A file in the encrypted form is opened with the
    // project's configuration key. 0, or the error code with its message in `errorText`
    // (0x53518 for a missing file, 0x53528 for one that does not parse); sections applied
    // before a failure stay applied.
    static ErrorCode Load(const UIDRef& view, const IDFile& file, PMString& errorText, bool16 redraw);
};
