#pragma once
// The customer's table pickup by character styles: in every row of every table of a document
// the article number in the style "ART-NR. UNIVERS" and its price in "Preis ART. UNIVERS",
// and a second article number "DD/D1" with its price "Preis DD/D1", each price marked up as
// the field "Standardprice" or "Dprice" of the record keyed by its article number. It tags
// existing records only.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

class IDocument;
class ITableModel;
class ITBProject;
class ITextModel;

class TBLumivarTablePickup {
public:
    // One run of one character style inside one table row.
    struct TBStyleAndRange {
        PMString fStyleName;
        ITextModel* fTextModel = nullptr;  // the table's text, not counted
        int32 fStart = 0;
        int32 fLength = 0;
    };

    TBLumivarTablePickup() = default;
    virtual ~TBLumivarTablePickup();
    TBLumivarTablePickup(const TBLumivarTablePickup&) = delete;
    TBLumivarTablePickup& operator=(const TBLumivarTablePickup&) = delete;

    // Every table of the document's stories, the last story first.
    void Pickup(const UIDRef& document, ITBProject* project);
    virtual bool16 PickupTable(IDocument* document, ITableModel* table);
    void PickupTableRow(IDocument* document, ITableModel* table, int32 row);
    // Appends the style runs of the row: cells in the table's order, runs from each cell's first
    // character, its closing character left out.
    static void GetStyleAndRange(ITableModel* table, int32 row, K2Vector<TBStyleAndRange>& runs);
    // Of the runs in [first, last) of that style the longest, the first of equal ones; nil
    // when none.
    static const TBStyleAndRange* FindByName(const PMString& styleName, const TBStyleAndRange* first,
                                             const TBStyleAndRange* last);

    // Pickups asked for in this process.
    static int32 GetPickupCount();

protected:
    // Holds a reference to the project (let go of the one held before).
    void SetProject(ITBProject* project);
    ITBProject* fProject = nullptr;
};
