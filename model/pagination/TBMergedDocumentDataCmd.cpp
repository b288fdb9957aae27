// The merged-document settings command: the document named first in its item list takes the
// settings the command carries. Undoable; the session's workspace hears of it.

#include "ITBMergedDocumentData.h"
#include "TBID.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

namespace {

class TBMergedDocumentDataCmd : public Command {
public:
    explicit TBMergedDocumentDataCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kRegularUndo); }

protected:
    PMString CreateName() override { return PMString("0x53500kTBCreateMergedDocumentDlgTitleTextKey"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        // Nothing to change is a failure the caller hears of, not a silent success.
        if (items.IsEmpty()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const UIDRef target = items.GetRef(0);
        InterfacePtr<ITBMergedDocumentData> settings(this, IID_ITBMERGEDDOCUMENTDATA);
        InterfacePtr<ITBMergedDocumentData> document(target, IID_ITBMERGEDDOCUMENTDATA);
        if (!settings || !document) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        document->CloneData(settings);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    void DoNotify() override
    {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
        InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
        if (subject)
            subject->ModelChange(MessageID(kTBMergedDocumentDataCmdBoss.Get()), IID_ITBMERGEDDOCUMENTDATA, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBMergedDocumentDataCmd, kTBMergedDocumentDataCmdBossImpl)
