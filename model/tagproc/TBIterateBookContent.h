#pragma once
// The driver of every book-wide run: walks the chosen chapters of a book under a cancellable
// progress bar, opens the ones that are not open, hands each to ProcessDocument, and saves
// and closes (or only closes) what it opened itself. Chapters open before the run are
// processed in place and never saved or closed by it. A chapter it opened whose processing
// throws is closed unsaved before the error goes on to the caller. Chapters that cannot be
// opened are left out; the run goes on with the others and names them in one alert at its
// end. A chapter whose save fails stays open in a window (see ITBBookUtils).

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

class IBook;

class TBIterateBookContent {
public:
    explicit TBIterateBookContent(IBook* book);
    // Positions in the book's content list, in the order given; empty: every chapter.
    TBIterateBookContent(IBook* book, const K2Vector<int32>& documentIndices);
    virtual ~TBIterateBookContent();
    TBIterateBookContent(const TBIterateBookContent&) = delete;
    TBIterateBookContent& operator=(const TBIterateBookContent&) = delete;

    // Runs the whole operation; kFalse in every outcome.
    virtual bool16 Process();
    // The work on one chapter; kTrue: it changed and must be saved.
    virtual bool16 ProcessDocument(const UIDRef& document);
    // kTrue skips the chapter (neither processed nor saved).
    virtual bool16 IgnoreDocument(const UIDRef& document);

    // The user stopped the last Process before its last chapter.
    bool16 WasCancelled() const { return fCancelled; }
    // The chapters the last Process could not open, by the names the book lists them by.
    const K2Vector<PMString>& GetUnopenedChapters() const { return fUnopened; }

protected:
    IBook* fBook;
    K2Vector<int32> fDocumentIndices;
    // kFalse: the save-and-close and close commands of opened chapters wait for the next
    // idle slice; kTrue: each runs before the next chapter opens.
    bool16 fProcessImmediately = kFalse;

    // The string key of the alert naming the chapters that could not be opened ("~1").
    virtual const char* GetUnopenedChaptersMessageKey() const;

private:
    void ReportUnopenedChapters() const;

    bool16 fCancelled = kFalse;
    K2Vector<PMString> fUnopened;
};
