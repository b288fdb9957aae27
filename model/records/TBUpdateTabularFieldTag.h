#pragma once
// Points the field markers of one table row at the tabular cells of one data row: each
// marker of the tabular field (or of a field a cell's content was linked from) becomes a
// field specifier of the tabular field carrying the cell's record ID and field ID, the
// placed count of what it showed before goes down, and the cell-ID map learns which tabular
// cell the walked table cell now shows. Tagged frames of the tabular field, in graphic cells
// or anchored in cell text, get the row's cell as their command. Used while prototype tables
// are populated. Every other callback keeps the framework's default; it keeps no log, and
// what fails is told by its callbacks' answers.

#include "TBQuietTagProcessor.h"

#include "base/GridAddress.h"
#include "base/PMString.h"

#include <map>
#include <utility>

class TBTabularData;

class TBUpdateTabularFieldTag : public TBQuietTagProcessor {
public:
    // Table cell address to (record ID, field ID) of the tabular cell it shows.
    using CellIDMap = std::map<GridAddress, std::pair<PMString, PMString>>;

    // The address of the table cell being walked: the table walk writes it before it hands
    // each cell to the processor.
    static GridAddress fGridAddress;

    // Neither the data nor the map is owned; both outlive the processor.
    TBUpdateTabularFieldTag(TBTabularData* tabular, int32 dataRow, const PMString& fieldName,
                            const PMString& rowRecordID, CellIDMap* cellIDs);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    // A tagged frame of the tabular field shows the row's tabular cell through its command;
    // frames of other fields stay as they are. 0 when the frame's tag cannot be set.
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* pageItemData) override;


    // The tabular cell a marker of another field stands for: first a cell of this data row
    // linked from that key and field, then a cell of any row linked from that field (with
    // this row's record ID).
    bool16 ResolveActualFieldToTabularField(const PMString& key, const PMString& fieldName, PMString& recordID,
                                            PMString& fieldID);
    // The field ID of cell (0, 0); empty when there is none.
    PMString GetFirstCellsFieldID() const;

private:
    PMString fTabularFieldName;
    PMString fRowRecordID;
    CellIDMap* fCellIDs;
    TBTabularData* fTabular;
    int32 fDataRow;
};
