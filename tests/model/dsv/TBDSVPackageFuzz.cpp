// Any bytes as a page item's view package (black-box data read from any document) are read
// without crashing or running away: the data source name reads or fails with a code, and a
// package applied to a view either loads or fails with a code and a message. A package that
// loaded, packaged again from that view and applied to a fresh view, loads as well. One host,
// one project, one frame and two views run for the whole session, keeping no undo history.

#include "FuzzHost.h"

#include "ITBDSVBlackBox.h"
#include "ITBFieldDefinitionList.h"
#include "TBDSVBlackBox.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "project/TBTestProjects.h"

#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IBlackBoxCommands.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

UIDRef gItem;
ITBDSVBlackBox* gView = nullptr;
ITBDSVBlackBox* gFresh = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Made before the host's exit handler is registered, so that it outlives the quit that
    // closes the frame's document.
    DocumentManager::Get();
    StartFuzzHost("viewpackage");
    static InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) std::abort();
    for (const char* name : {"Key", "Name"}) {
        auto* definition = new TBFieldDefinition;
        definition->SetName(PMString(name));
        definitions->Append(definition);
    }
    DocumentBuilder builder;
    if (builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Rule").Build() == UIDRef::gNull) std::abort();
    gItem = builder.GetFrame(0);
    static InterfacePtr<ITBDSVBlackBox> view(NewTestView(PMString("Products")), IID_ITBDSVBLACKBOX);
    static InterfacePtr<ITBDSVBlackBox> fresh(NewTestView(PMString("Products")), IID_ITBDSVBLACKBOX);
    gView = view.get();
    gFresh = fresh.get();
    if (!gView || !gFresh) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 16) return 0;
    // Each input's entry is an undo step holding the entry it replaced: without this the
    // session's history would grow by an input a run until memory runs out.
    CmdUtils::DiscardHistory(gItem.GetDataBase());
    Utils<IBlackBoxCommands> commands;
    if (commands->AddEntry(gItem, kTBPluginID.Get(), std::vector<uint8>(data, data + size)) != kSuccess) return 0;
    WideString name;
    TBDSVBlackBox::GetDataSourceName(gItem, name);
    PMString error;
    const ErrorCode loaded = gView->Unpackage(gItem, error);
    if (loaded != kSuccess && error.IsEmpty()) std::abort();
    if (loaded != kSuccess) return 0;
    if (gView->Package(gItem, error) != kSuccess) std::abort();
    if (gFresh->Unpackage(gItem, error) != kSuccess) std::abort();
    return 0;
}
