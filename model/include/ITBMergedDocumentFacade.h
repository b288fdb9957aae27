#pragma once
// The one entry point of the user-interface plug-in to merged documents, on the utility
// boss: the settings a document keeps, whether a document holds tagged content, its page
// count, preview, pagination and the data report of finished documents. Stateless. The slots
// keep their order: the user-interface plug-in calls through this table.

#include "ITBMergedDocumentData.h"
#include "TBID.h"
#include "base/K2Vector.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;

class ITBMergedDocumentFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBMERGEDDOCUMENTFACADE;

    // Stores the settings in the document through the merged-document settings command; its
    // error code, 1 when the command or its data cannot be had. Without settings the command
    // carries the defaults.
    virtual ErrorCode SetDocumentDataCmd(UIDRef document, ITBMergedDocumentData::MergedDocument* settings) = 0;
    // The document holds a field marker or a tagged frame; false for a reference that is no
    // document.
    virtual bool16 DocumentContainsTabrovaTags(UIDRef document) = 0;
    // The merged-document data report of the documents.
    virtual void ShowReport(K2Vector<UIDRef> documents) = 0;
    // The three below take over the caller's reference to `wrapper` and release it before
    // they return, but for missing settings: then they answer 0 and leave the wrapper alone.
    virtual bool16 Paginate(UIDRef& templateDocument, const UIDRef& source, ITBProductGroupWrapper* wrapper,
                            ITBMergedDocumentData::MergedDocument* settings) = 0;
    virtual bool16 ShowPreview(UIDRef& templateDocument, const UIDRef& source, ITBProductGroupWrapper* wrapper,
                               int32 previewPage, ITBMergedDocumentData::MergedDocument* settings) = 0;
    virtual int32 GetLastPaginatePage(UIDRef& templateDocument, const UIDRef& source, ITBProductGroupWrapper* wrapper,
                                      ITBMergedDocumentData::MergedDocument* settings) = 0;
    // The document's page count; 0 without a page list.
    virtual int32 GetNumberOfPages(UIDRef& document) = 0;
};
