// The set-document-rule-data command: the document's rule settings take the ones its data
// names in its valid fields; only those are announced.

#include "ITBFormattingRulesDocData.h"
#include "TBID.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

namespace {

// Keeps nothing between the two steps: Do and DoNotify each look up the carried data on the
// command's own boss and reach the settings through the document root.
class TBSetFormattingRulesDocDataCmd : public Command {
public:
    explicit TBSetFormattingRulesDocDataCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBSetRulesDocDataKey"); }

    void Do() override
    {
        InterfacePtr<ITBFormattingRulesDocData> data(this, IID_ITBFORMATTINGRULESDOCDATA);
        InterfacePtr<ITBFormattingRulesDocData> document(Document(), IID_ITBFORMATTINGRULESDOCDATA);
        // Both sides are needed before anything is copied; when either is absent the settings stay
        // as they were and the global error code is set.
        if (!data || !document) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        document->Copy(data);
    }
    void DoNotify() override
    {
        InterfacePtr<ITBFormattingRulesDocData> data(this, IID_ITBFORMATTINGRULESDOCDATA);
        // Absent data counts as no valid fields, so nothing is announced.
        const int32 fields = data ? data->GetValidFields() : 0;
        const UIDRef root = Document();
        // The fields are tested one by one, so data with both bits set sends two announcements,
        // each to its own subject: this one on the document root, the next on the document's
        // workspace.
        if (fields & ITBFormattingRulesDocData::kValidDefaultDataSource) {
            InterfacePtr<ISubject> subject(root, IID_ISUBJECT);
            if (subject) subject->ModelChange(kTBRulesDocDataChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
        }
        if (fields & ITBFormattingRulesDocData::kValidAdornmentDisplay) {
            InterfacePtr<IDocument> document(root, IID_IDOCUMENT);
            InterfacePtr<ISubject> workspace(document ? document->GetDocWorkSpace() : UIDRef(), IID_ISUBJECT);
            if (workspace) workspace->Change(kTBRulesDocDataChangedMsg, IID_IPAGEITEMCHANGE_PROTOCOL, this);
        }
    }

private:
    UIDRef Document() const
    {
        // The item list serves only to name the database; its items are not read.
        IDataBase* db = GetItemListReference().GetDataBase();
        return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBSetFormattingRulesDocDataCmd, kTBSetFormattingRulesDocDataCmdImpl)
