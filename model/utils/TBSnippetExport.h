#pragma once
// Page items exported as snippet files: to one file the user names, or frame by frame into
// a folder under names made from the page and the record keys placed in each frame. Each
// snippet gets a PNG preview and a small XML file with its size in centimetres (not when
// the snippet itself is named "*.xml": the size file would replace it); a target named
// "*.png" gets the preview alone.
//
// File names: the preview and the size file take the target's name cut at its LAST "."
// (my.shirt.tzsnip gives my.shirt.png and my.shirt.xml), so no other file is overwritten.
// Page names and record keys go through the safe-file-name routine before they become
// part of a file name, so a key holding ":", "/" or ".." stays inside the chosen folder.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMPoint.h"
#include "base/PMString.h"
#include "base/UID.h"

class INXOptions;

class TBSnippetExport {
public:
    // Asks for a file, then exports to it: 0 when the export gave a size, 1 when the user
    // cancelled or the export failed.
    static ErrorCode ExportPageItemsToFile(const UIDList& items, const INXOptions& options);
    // Width and height (points) of the exported items' bounds; (-1, -1) on failure, when
    // files written so far stay on disk.
    static PMPoint ExportPageItemsToFile(const IDFile& file, const UIDList& items, const INXOptions& options);
    // Asks for a folder and exports every frame found under the items into it; 1 always.
    static int32 ExportGroups(const UIDList& items);
    // Exports every frame (spline item) under `item` to "<prefix><page>-<key>.<ext>", once per
    // record key placed in it, or "<prefix><page>-<UID>.<ext>" when it holds none; the page
    // is "??" on the pasteboard. `prefix` is a host folder path ending in ":".
    static void TraverseIHierarchy(const PMString& prefix, const UIDRef& item);
};
