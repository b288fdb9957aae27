#pragma once
// The tag report of a whole book: one log whose entries name their chapter. It saves no
// chapter: those it had to open are closed unsaved.

#include "TBIterateBookContent.h"

class TBDocumentReportTagProcessor;

class TBReportForBook : public TBIterateBookContent {
public:
    // The processor is the caller's and outlives the run.
    TBReportForBook(IBook* book, TBDocumentReportTagProcessor* processor);
    bool16 ProcessDocument(const UIDRef& document) override;

private:
    TBDocumentReportTagProcessor* fProcessor;
};
