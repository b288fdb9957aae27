// Opening, saving and closing documents as commands, and the layout windows that show them.

#include "layout/ILayoutWindowCount.h"
#include "layout/LayoutIDs.h"
#include "layout/LayoutWindows.h"

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

bool IsOpenDocument(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    return db && DBUtils::IsValidDataBase(db) && DocumentManager::Get().IsOpen(db);
}

// The file steps touch no journaled object, so they form no undo step; the history of the
// document they act on is kept. They are aimed at the session workspace: a document they
// close takes its database with it, and nothing may be told or recorded there afterwards.
class DocumentFileCommand : public Command {
public:
    explicit DocumentFileCommand(IPMUnknown* boss) : Command(boss)
    {
        SetUndoability(kAutoUndo);
        SetTarget(kSessionWorkspaceTarget);
    }
};

class OpenDocCmd : public DocumentFileCommand {
public:
    using DocumentFileCommand::DocumentFileCommand;

protected:
    PMString CreateName() override { return FixedName("Open Document"); }
    void Do() override
    {
        InterfacePtr<IFileData> file(this, IID_IFILEDATA);
        UIDRef document;
        if (!file || DocumentManager::Get().OpenDocument(file->Get(), &document) != kSuccess) return Fail();
        SetItemList(UIDList(document));
    }
};

class SaveDocCmd : public DocumentFileCommand {
public:
    using DocumentFileCommand::DocumentFileCommand;

protected:
    PMString CreateName() override { return FixedName("Save Document"); }
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i)
            if (!IsOpenDocument(items.GetRef(i)) || DocumentManager::Get().SaveDocument(items.GetRef(i)) != kSuccess)
                return Fail();
    }
};

class SaveAsDocCmd : public DocumentFileCommand {
public:
    using DocumentFileCommand::DocumentFileCommand;

protected:
    PMString CreateName() override { return FixedName("Save Document As"); }
    void Do() override
    {
        InterfacePtr<IFileData> file(this, IID_IFILEDATA);
        const UIDList& items = GetItemListReference();
        if (!file || file->Get().IsEmpty() || items.Length() != 1 || !IsOpenDocument(items.GetRef(0))) return Fail();
        if (DocumentManager::Get().SaveDocumentAs(items.GetRef(0), file->Get()) != kSuccess) Fail();
    }
};

class CloseDocCmd : public DocumentFileCommand {
public:
    using DocumentFileCommand::DocumentFileCommand;

protected:
    PMString CreateName() override { return FixedName("Close Document"); }
    void Do() override
    {
        // The document travels in IUIDData, not in the item list: the processor asks the
        // item list's database for observers after Do, and closing deletes it.
        InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
        const UIDRef document = data ? data->Get() : UIDRef();
        if (!IsOpenDocument(document)) return Fail();
        if (InterfacePtr<ILayoutWindowCount> windows(document, IID_ILAYOUTWINDOWCOUNT); windows)
            windows->CloseWindows();
        if (DocumentManager::Get().CloseDocument(document) != kSuccess) return Fail();
        data->Set(UIDRef());
    }
};

class LayoutWindowCount : public CPMUnknown<ILayoutWindowCount> {
public:
    explicit LayoutWindowCount(IPMUnknown* boss) : CPMUnknown<ILayoutWindowCount>(boss) {}

    int32 GetCount() const override { return fCount; }
    void OpenWindow() override { ++fCount; }
    void CloseWindows() override { fCount = 0; }

private:
    int32 fCount = 0;
};

std::vector<std::string>& Record()
{
    static std::vector<std::string> record;
    return record;
}

}  // namespace

namespace LayoutWindows {

ErrorCode OpenLayoutWindow(const UIDRef& document)
{
    InterfacePtr<ILayoutWindowCount> windows(document, IID_ILAYOUTWINDOWCOUNT);
    if (!IsOpenDocument(document) || !windows) return kFailure;
    windows->OpenWindow();
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    Record().push_back(doc ? doc->GetName().GetUTF8String() : std::string());
    return kSuccess;
}

int32 CountWindows(const UIDRef& document)
{
    InterfacePtr<ILayoutWindowCount> windows(document, IID_ILAYOUTWINDOWCOUNT);
    return windows ? windows->GetCount() : 0;
}

const std::vector<std::string>& GetOpenedRecord()
{
    return Record();
}

void ClearRecord()
{
    Record().clear();
}

}  // namespace LayoutWindows

REGISTER_HOST_IMPLEMENTATION(OpenDocCmd, kOpenDocCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SaveDocCmd, kSaveDocCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SaveAsDocCmd, kSaveAsDocCmdImpl)
REGISTER_HOST_IMPLEMENTATION(CloseDocCmd, kCloseDocCmdImpl)
REGISTER_HOST_IMPLEMENTATION(LayoutWindowCount, kLayoutWindowCountImpl)
