#include "TBFileSpider.h"

#include "base/FileUtils.h"
#include "base/FolderIterator.h"
#include "objectmodel/InterfaceFactory.h"
#include "user/TaskProgressBar.h"

#include <climits>
#include <filesystem>

TBFileSpider::TBFileSpider(IPMUnknown* boss) : CPMUnknown<ITBFileSpider>(boss) {}

TBFileSpider::~TBFileSpider()
{
    if (fUIUtils) fUIUtils->Release();
}

void TBFileSpider::SetupUI(IPMUnknown* uiUtils)
{
    if (uiUtils) uiUtils->AddRef();
    if (fUIUtils) fUIUtils->Release();
    fUIUtils = uiUtils;
}

bool16 TBFileSpider::Scan(const PMString& folder)
{
    fProgressBar = std::make_unique<TaskProgressBar>(PMString("0x53500kTBFileSpiderDialogScanningText"), INT_MAX,
                                                     kFalse, kTrue);
    fCancelled = kFalse;
    IDFile start;
    if (FileUtils::PMStringToIDFile(folder, start)) Visit(start);
    fProgressBar.reset();
    return fCancelled ? kFalse : kTrue;
}

void TBFileSpider::Visit(const IDFile& folder)
{
    if (fCancelled) return;
    fProgressBar->DoTask(PMString(folder.GetPath().string(), PMString::kDontTranslateDuringCall));
    if (fProgressBar->WasCancelled()) {
        fCancelled = kTrue;
        return;
    }
    FolderIterator entries(folder);
    K2Vector<IDFile> folders;
    IDFile entry;
    while (entries.Next(entry)) {
        // A link to a folder is listed as an entry, never entered: no loop can hold the scan.
        std::error_code ignored;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(entry.GetPath(), ignored)))
            folders.push_back(entry);
        else
            fFiles.push_back(entry);
    }
    for (const IDFile& sub : folders) Visit(sub);
}

REGISTER_IMPLEMENTATION(TBFileSpider, kTBFileSpiderImpl)
