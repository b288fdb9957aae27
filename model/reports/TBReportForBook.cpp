/*
 * Runs the two walks of a document report, stories and then frames, over a chapter of a book, with
 * one processor gathering from all chapters.
 */
#include "TBReportForBook.h"

#include "ITBProjectManager.h"
#include "TBDocumentReportTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

TBReportForBook::TBReportForBook(IBook* book, TBDocumentReportTagProcessor* processor)
    : TBIterateBookContent(book), fProcessor(processor)
{
}

bool16 TBReportForBook::ProcessDocument(const UIDRef& document)
{
    // The processor is shared by the whole run, so it must be given this chapter before either
    // walk starts; otherwise it would still be set to the previous one.
    fProcessor->SetDocument(document);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return kFalse;
    manager->RefreshProductPlacedStatuses(document);
    if (!document.GetDataBase()) return kFalse;
    TBTextUtils::ProcessAllDocumentStories(document, fProcessor);
    TBFrameProcessorManager(document).ProcessFrames(fProcessor);
    // A report changes no chapter: the ones it opened close unsaved, as they were.
    return kFalse;
}
