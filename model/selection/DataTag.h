#pragma once
// A run of the other vendor's text-link attribute with one link record: where it lies
// (a story, or a table cell's text in it) and a copy of the record.

#include "IWWCatalogLinkData.h"

#include "base/GridAddress.h"
#include "base/UID.h"
#include "base/WideString.h"

class DataTag {
public:
    DataTag(const UIDRef& story, int32 start, int32 length, const WWLinkData& linkData, const GridAddress& cell,
            const UIDRef& table, int32 number)
        : fStart(start),
          fLength(length),
          fStory(story),
          fCell(cell),
          fTable(table),
          fTagNumber(number),
          fLinkData(linkData)
    {
    }
    virtual ~DataTag() = default;

    // Whether the tag lies in a table cell's text; a cell found is remembered.
    bool16 IsTagInTable();
    // The key of a link without one of its own: the text of the key cell its record names
    // (trailing spaces removed), or empty.
    WideString GetTableKey();

    int32 fStart;
    int32 fLength;
    UIDRef fStory;
    GridAddress fCell;  // (-1, -1) outside tables
    UIDRef fTable;
    int32 fTagNumber;
    WWLinkData fLinkData;
};
