#include "layout/IDocumentCommands.h"

#include "layout/DocumentManager.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class DocumentCommands : public CPMUnknown<IDocumentCommands> {
public:
    explicit DocumentCommands(IPMUnknown* boss) : CPMUnknown<IDocumentCommands>(boss) {}

    ErrorCode New(UIDRef* document, const NewDocumentSettings* settings) override
    {
        return DocumentManager::Get().NewDocument(settings ? *settings : NewDocumentSettings(), document);
    }
    ErrorCode Open(UIDRef* document, const IDFile& file) override
    {
        return DocumentManager::Get().OpenDocument(file, document);
    }
    ErrorCode Save(const UIDRef& document) override { return DocumentManager::Get().SaveDocument(document); }
    ErrorCode SaveAs(const UIDRef& document, const IDFile& file) override
    {
        return DocumentManager::Get().SaveDocumentAs(document, file);
    }
    ErrorCode Close(const UIDRef& document) override { return DocumentManager::Get().CloseDocument(document); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(DocumentCommands, kDocumentCommandsImpl)
