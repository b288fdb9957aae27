#pragma once
// Lays the records of a data source out on copies of a template document: one record per
// page range, several per page in a grid, or one per document. One object serves one request
// of the merged-document facade and is then destroyed.

#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <filesystem>

class ITBProductGroupWrapper;

class TBCreateMergedDocument {
public:
    enum eRecordsPagination : int32 { kSingleItemPerPage = 0, kMultipleItemsPerPage = 1, kSingleItemPerDocument = 2 };

    TBCreateMergedDocument() = default;
    ~TBCreateMergedDocument();
    TBCreateMergedDocument(const TBCreateMergedDocument&) = delete;
    TBCreateMergedDocument& operator=(const TBCreateMergedDocument&) = delete;

    // 0 and 2 fill grids in columns; every other number in rows (1).
    void SetDirectionFromNumber(int32 direction) { fDirection = direction == 0 || direction == 2 ? direction : 1; }
    // 1 and 2 as they are; every other number one record per page range.
    void SetRecordsPaginationFromNumber(int32 mode)
    {
        fRecordsPagination = mode == 1 || mode == 2 ? static_cast<eRecordsPagination>(mode) : kSingleItemPerPage;
    }
    // Takes over the caller's reference, released by Clean; the wrapper held so far goes.
    void SetProductGroupWrapper(ITBProductGroupWrapper* wrapper);
    void Clean();

    bool16 Paginate(UIDRef& templateDocument, const UIDRef& source);
    bool16 ShowPreview(UIDRef& templateDocument, const UIDRef& source, int32 previewPage);
    int32 GetLastPaginatePage(UIDRef& templateDocument, const UIDRef& source);

    // The documents' own file extension: a name holding it is a saved document's.
    static constexpr const char* kDocumentExtension = ".tzdoc";
    // The next free name after `name` for a copy: "Catalogue.tzdoc" gives "Catalogue-1.tzdoc",
    // "Untitled-3" gives "Untitled-4", taking the first number that neither an open document
    // (compared case-blind) nor a file in `folder` has. False, `name` unchanged, when none of
    // the next hundred is free.
    static bool16 GetUniqueDocumentName(PMString& name, const std::filesystem::path& folder);
    // The records of a run: the wrapper's entries when a wrapper is set, else the records of
    // the source's data source; 0 without a data source.
    int32 ObtainRecordListSource(const UIDRef& source) const;

    int32 GetDirection() const { return fDirection; }
    eRecordsPagination GetRecordsPagination() const { return fRecordsPagination; }
    ITBProductGroupWrapper* GetProductGroupWrapper() const { return fWrapper; }

    PMReal fHorizontalGap{0.0};
    PMReal fVerticalGap{0.0};
    int32 fMaxPagesPerDocument = 50;
    bool16 fLimitPagesPerDocument = 0;
    int32 fMaxDocuments = 5;
    bool16 fLimitDocuments = 0;
    int32 fMaxRecordsPerDocument = 50;
    bool16 fLimitRecordsPerDocument = 0;
    bool16 fShowReport = 0;
    bool16 fRemoveEmptyFieldParas = 0;

private:
    // False (and the user told) while the layouts are not part of this build.
    bool16 Unavailable(const UIDRef& templateDocument, const UIDRef& source) const;

    ITBProductGroupWrapper* fWrapper = nullptr;
    int32 fDirection = 1;
    eRecordsPagination fRecordsPagination = kSingleItemPerPage;
};
