#pragma once
// The data of the copy-cells command (kCopyCellsCmdBoss): an area of a source table is copied
// cell by cell onto the cells of a target table from a destination address on.

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ICopyCellsCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOPYCELLSCMDDATA;

    // What a copy takes along; kCopyEverything (the value callers pass as 31) takes all.
    enum eCopyOptions : int32 {
        kCopyContent = 0x1,     // text with its formatting and anchored items, or the graphic cell's page item; labels under keys
        kCopyAttributes = 0x2,  // fill, strokes, insets, rotation, label, vertical justification
        kCopyCellStyle = 0x4,
        kCopyEverything = 0x1F,
    };

    virtual void Set(const UIDRef& sourceTable, const GridArea& sourceArea, const UIDRef& targetTable,
                     const GridAddress& destination, int32 options) = 0;
    virtual UIDRef GetSourceTable() const = 0;
    virtual GridArea GetSourceArea() const = 0;
    virtual UIDRef GetTargetTable() const = 0;
    virtual GridAddress GetDestination() const = 0;
    virtual int32 GetOptions() const = 0;
};
