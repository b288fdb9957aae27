/*
 * Decides at idle time whether a paste brought in tagged content, and shows the site's text if so.
 * Setup loads the text and arms the warning. The constructor notes the running copy count, and
 * Process compares it with the count at that later moment. The state is static, so it is shared by
 * all instances.
 */
#include "TBPasteWarningIdler.h"

#include "ITBPreferences.h"
#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

#include <string>

PMString TBPasteWarningIdler::fText;
bool16 TBPasteWarningIdler::fIsOperative = kFalse;
bool16 TBPasteWarningIdler::fPasteWarningIdlerIsRegistered = kFalse;
int32 TBPasteWarningIdler::gGlobalTagCopyCount = 0;

namespace {

constexpr const char* kWarningFileName = "TagWarning.txt";

// The workspace folder's host path, or empty without a workspace or its preferences.
PMString WorkspaceFolder()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    return preferences ? preferences->GetProjectHome() : PMString();
}

// The whole file as bytes; false when it cannot be opened or reads short.
bool ReadWhole(const IDFile& file, std::string& bytes)
{
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file.GetPath()));
    if (!stream) return false;
    // Seeking to the end yields the length; the second seek returns to the start, without which
    // the read would find nothing.
    const int64 length = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(0, IPMStream::kSeekFromStart);
    if (length < 0) return false;
    bytes.assign(static_cast<size_t>(length), '\0');
    if (length == 0) return true;
    return stream->XferBytes(bytes.data(), static_cast<int32>(length)) == static_cast<int32>(length);
}

bool IsPasteStep(const PMString& name)
{
    return name == PMString("Paste", PMString::kDontTranslateDuringCall) ||
           name == PMString("Duplicate", PMString::kDontTranslateDuringCall);
}

}  // namespace

// With 5 copies counted so far the process keeps 5. If the count is still 5 when it runs, nothing
// tagged was copied and no alert appears.
TBPasteWarningIdler::TBPasteWarningIdler() : fTagCopyCount(gGlobalTagCopyCount)
{
    fPasteWarningIdlerIsRegistered = kTrue;
}

TBPasteWarningIdler::~TBPasteWarningIdler() = default;

bool16 TBPasteWarningIdler::Process()
{
    // Cleared before the early returns, so that a later paste can queue a new process whichever
    // way this one ends.
    fPasteWarningIdlerIsRegistered = kFalse;
    if (!fIsOperative || gGlobalTagCopyCount == fTagCopyCount) return kTrue;
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    IDataBase* db = front.GetDataBase();
    // The step count is checked first because the name of the newest step is asked for next.
    if (!db || CmdUtils::GetUndoStepCount(db) < 1) return kTrue;
    if (IsPasteStep(CmdUtils::GetUndoStepName(db))) CAlert::InformationAlert(fText);
    return kTrue;
}

bool16 TBPasteWarningIdler::Setup()
{
    // Disarmed before reading, so a repeated Setup that fails leaves neither the old text nor an
    // armed warning behind.
    fIsOperative = kFalse;
    fText = PMString();
    PMString path = WorkspaceFolder();
    if (path.IsEmpty()) return kFalse;
    path.Append(":");
    path.Append(kWarningFileName);
    std::string bytes;
    if (!ReadWhole(FileUtils::PMStringToSysFile(path), bytes)) return kFalse;
    fText = PMString(bytes, PMString::kDontTranslateDuringCall);
    fText.SetTranslatable(kFalse);
    // An empty file counts as read: the result is true, yet the warning stays off.
    fIsOperative = fText.IsEmpty() ? kFalse : kTrue;
    return kTrue;
}
