#pragma once
// Finds the markers and tagged frames of one data source, record and field in a document,
// only those in error or carrying a given computed-field command when asked, and selects
// one; asked again, it moves on to the next, from the first again after the last.

#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

class TBShowFieldTagProcessor : public TBTagProcessor {
public:
    TBShowFieldTagProcessor(const PMString& dataSourceName, const PMString& key, const PMString& fieldName,
                            const PMString& commandFilter, int16 showFirstErrorField);

    // Text matches are collected for SelectNextOrPrevious instead of the first being selected.
    void SetCollectMatches() { fCollectMatches = 1; }
    void SetShowFirstErrorField(int16 errorsOnly) { fShowFirstErrorField = errorsOnly; }
    // A tag was selected by the walk itself.
    int16 ShownTag() const { return fShownTag; }
    // Selects the collected text match after the one nearest the present selection (text
    // matches before frame matches); true when one was selected.
    bool16 SelectNextOrPrevious();

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

private:
    struct TextMatch {
        UIDRef fStory;
        int32 fStart;
        int32 fLength;
    };
    bool MatchesCommand(ITextModel* story, int32 start) const;
    static bool SelectFieldText(const TextMatch& match);

    int16 fCollectMatches = 0;
    PMString fDataSourceName;
    PMString fKey;
    PMString fFieldName;
    PMString fCommandFilter;
    int16 fShownTag = 0;
    int16 fShowFirstErrorField;
    // Never cleared: a second walk appends.
    K2Vector<TextMatch> fTextMatches;
    K2Vector<UIDRef> fFrameMatches;
};
