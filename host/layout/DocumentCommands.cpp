#include "layout/IDocumentCommands.h"

#include "layout/DocumentManager.h"

#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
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
    ErrorCode Open(UIDRef* document, const IDFile& file, int32, int32 openFlags) override
    {
        if (openFlags & kOpenCopy) return DocumentManager::Get().OpenDocumentAsCopy(file, document);
        return DocumentManager::Get().OpenDocument(file, document);
    }
    ErrorCode Save(const UIDRef& document) override { return DocumentManager::Get().SaveDocument(document); }
    ErrorCode SaveAs(const UIDRef& document, const IDFile& file) override
    {
        return DocumentManager::Get().SaveDocumentAs(document, file);
    }
    ErrorCode Close(const UIDRef& document) override { return DocumentManager::Get().CloseDocument(document); }

    ICommand* CreateSaveCommand(const UIDRef& document, int32 uiFlags) override
    {
        return Make(kSaveDocCmdBoss, UIDList(document), uiFlags);
    }
    ICommand* CreateSaveAsCommand() override { return Make(kSaveAsDocCmdBoss, UIDList(), K2::kSuppressUI); }
    ICommand* CreateCloseCommand(const UIDRef& document, int32 uiFlags) override
    {
        ICommand* command = Make(kCloseDocCmdBoss, UIDList(), uiFlags);
        if (InterfacePtr<IUIDData> data(command, IID_IUIDDATA); data) data->Set(document);
        return command;
    }
    ICommand* CreateOpenCommand(const IDFile& file) override
    {
        ICommand* command = Make(kOpenDocCmdBoss, UIDList(), K2::kSuppressUI);
        if (InterfacePtr<IFileData> data(command, IID_IFILEDATA); data) data->Set(file);
        return command;
    }

private:
    static ICommand* Make(ClassID cls, const UIDList& items, int32 uiFlags)
    {
        ICommand* command = CmdUtils::CreateCommand(cls, items);
        if (InterfacePtr<IIntData> flags(command, IID_IUIFLAGDATA); flags) flags->Set(uiFlags);
        return command;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(DocumentCommands, kDocumentCommandsImpl)
