// The hyperlink destination service on the utility boss: forwards to TBHyperlinkUtils.

#include "ITBHyperlinkUtils.h"

#include "TBHyperlinkUtils.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

// Keeps no data of its own: the chapters opened by one call reach the next only through the
// caller's list, so the same list must be passed throughout.
class TBHyperlinkUtilsInterface : public CPMUnknown<ITBHyperlinkUtils> {
public:
    explicit TBHyperlinkUtilsInterface(IPMUnknown* boss) : CPMUnknown<ITBHyperlinkUtils>(boss) {}

    UIDRef CreateHyperlinkDestination(IDocument* document, const PMString& url, K2Vector<IDFileUIDRefPair>& documents,
                                      PMString* message) const override
    {
        return TBHyperlinkUtils::CreateHyperlinkDestination(document, url, documents, message);
    }
    // Despite its name this returns a plain reference value, not an interface pointer the caller
    // has to release.
    UIDRef QueryDestinationInDocument(IDataBase* db, const UIDRef& destination, const PMString& name) const override
    {
        return TBHyperlinkUtils::DestinationInDocument(db, destination, name);
    }
    void ScheduleSaveAndCloseDocumentsInBook(const K2Vector<IDFileUIDRefPair>& documents) const override
    {
        TBHyperlinkUtils::ScheduleSaveAndCloseDocumentsInBook(documents);
    }
};

// Ties the class to the implementation ID under which the object model creates it.
REGISTER_IMPLEMENTATION(TBHyperlinkUtilsInterface, kTBHyperlinkUtilsImpl)
