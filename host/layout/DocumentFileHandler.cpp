#include "layout/IDocFileHandler.h"
#include "layout/IDocumentUtils.h"

#include "layout/DocumentManager.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// One handler serves every open document: what it does depends on the document asked about.
class DocFileHandler : public CPMUnknown<IDocFileHandler> {
public:
    explicit DocFileHandler(IPMUnknown* boss) : CPMUnknown<IDocFileHandler>(boss) {}

    bool16 CanSaveACopy(const UIDRef& document) const override
    {
        return DocumentManager::Get().IsOpen(document.GetDataBase()) ? kTrue : kFalse;
    }
    void SaveACopy(const UIDRef& document, const IDFile& file, int32) override
    {
        const ErrorCode result = DocumentManager::Get().SaveDocumentCopy(document, file);
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(result);
    }
};

class DocumentUtils : public CPMUnknown<IDocumentUtils> {
public:
    explicit DocumentUtils(IPMUnknown* boss) : CPMUnknown<IDocumentUtils>(boss) {}

    IDocFileHandler* QueryDocFileHandler(const UIDRef& document) const override
    {
        if (!DocumentManager::Get().IsOpen(document.GetDataBase())) return nullptr;
        return InterfacePtr<IDocFileHandler>(this, IID_IDOCFILEHANDLER).forget();
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(DocFileHandler, kDocFileHandlerImpl)
REGISTER_HOST_IMPLEMENTATION(DocumentUtils, kDocumentUtilsImpl)
