#pragma once
// Turns tagged content back into plain content: the text between two field markers stays,
// the marker characters go (each pair in an abortable sequence of its own, with its placed
// count), tagged frames lose their tag data. Tags on locked layers are left and noted. With
// a wrapper only the wrapper's field markers and frames go; field specifiers stay. A
// whole-document removal also clears the system's attributes of every table cell it walks.

#include "TBFilteredUpdateTagProcessor.h"

class ITBProductGroupWrapper;

class TBRemoveFieldMarkersTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    enum eRemoveFieldMarkersContext : int32 {
        kWholeDocumentOrItems = 0,
        kSelection = 1,
        kWrapper = 2,
        kTextRange = 3,
    };
    enum eDocumentOrBook : int32 { kDocument = 0, kBook = 1 };

    TBRemoveFieldMarkersTagProcessor(eRemoveFieldMarkersContext context, eDocumentOrBook documentOrBook);
    TBRemoveFieldMarkersTagProcessor(ITBProductGroupWrapper* wrapper, eDocumentOrBook documentOrBook);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    // Cells' text is still walked.
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    // Stray and unmatched markers go before the pairs are walked.
    void PreProcessStory(const UIDRef& story) override;
    void PreProcessStoryRange(const UIDRef& story, int32 start, int32 length) override;

    // Tells the user how many tags were removed, and whether some were on locked layers.
    void ShowResults() const;
    // The text ShowResults shows.
    PMString GetResultText() const;

    int32 GetRemovedCount() const { return fRemovedCount; }
    bool16 GetLockedLayerSeen() const { return fLockedLayerSeen; }

private:
    // Deletes the end marker, then the start marker; false when either stays.
    static bool16 DeleteMarkerPair(ITextModel* story, int32 start, int32 length);

    int32 fRemovedCount = 0;
    int16 fLockedLayerSeen = kFalse;
    eRemoveFieldMarkersContext fContext;
    eDocumentOrBook fDocumentOrBook;
};
