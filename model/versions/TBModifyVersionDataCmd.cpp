#include "TBModifyVersionDataCmd.h"

#include "ITBDSVFilter.h"
#include "TBID.h"
#include "TBVersionData.h"

#include "database/IDataBase.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

REGISTER_IMPLEMENTATION(TBModifyVersionDataCmd, kTBModifyVersionDataCmdBossImpl)

TBModifyVersionDataCmd::TBModifyVersionDataCmd(IPMUnknown* boss) : Command(boss) {}

PMString TBModifyVersionDataCmd::CreateName()
{
    return PMString("0x53500kTBVersionModifyTextKey");
}

void TBModifyVersionDataCmd::Do()
{
    const UIDList& items = GetItemListReference();
    if (items.IsEmpty()) return;
    InterfacePtr<ITBVersionData> target(items.GetRef(0), IID_ITBVERSIONDATA);
    InterfacePtr<ITBVersionData> payload(this, IID_ITBVERSIONDATA);
    InterfacePtr<IIntData> kind(this, IID_IINTDATA);
    if (!target || !payload || !kind) return;

    using Kind = TBVersionData::eModifyVersionDataKind;
    const K2Vector<ITBVersionData::Version> entries = payload->GetVersionList();
    switch (kind->Get()) {
        case Kind::kModifyDataSourceName:
            target->SetDataSourceName(payload->GetDataSourceName());
            target->SetupDataSource();
            break;
        case Kind::kModifyPreferences:
            target->ClonePreferences(payload);
            target->SetupDataSource();
            break;
        case Kind::kModifyDSVFilter: {
            InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
            if (!filter) break;
            target->SetDSVFilter(filter);
            target->SetupDataSource();
            break;
        }
        case Kind::kModifyEnsureVersionsExist:
            for (const ITBVersionData::Version& entry : entries)
                if (!target->Get(entry.fName)) target->AppendVersion(entry);
            break;
        case Kind::kModifyRemoveVersions:
            for (const ITBVersionData::Version& entry : entries) {
                if (!target->Get(entry.fName)) {
                    target->DeleteObjects(K2Vector<PMString>());
                    continue;
                }
                target->Remove(entry.fName);
                target->DeleteObjects(K2Vector<PMString>{entry.fName});
            }
            break;
        case Kind::kModifyVersionVisibleState:
            for (const ITBVersionData::Version& entry : entries) target->SetVersionVisible(entry.fName, entry.fVisible);
            target->RefreshDocument();
            break;
        case Kind::kModifyBaseVisibleState: {
            InterfacePtr<IBoolData> visible(this, IID_IBOOLDATA);
            if (!visible) break;
            target->SetCommonLayerVisible(visible->Get());
            target->RefreshDocument();
            break;
        }
        case Kind::kModifyOutputPreferences:
            target->ClonePreferences(payload);
            break;
        case Kind::kModifyRemoveAllVersions:
            target->EmptyVersionList();
            break;
        case Kind::kModifySetVersions:
            for (const ITBVersionData::Version& entry : entries) {
                if (ITBVersionData::Version* found = target->Get(entry.fName))
                    *found = entry;
                else
                    target->AppendVersion(entry);
            }
            break;
        case Kind::kModifyIgnoredVersions:
            target->SetIgnoredVersions(payload->GetIgnoredVersions());
            target->SetupDataSource();
            break;
        case Kind::kModifyCustomScript:
            target->SetCustomScript(payload->GetCustomScript());
            break;
        case Kind::kModifyUserAssetBank:
            target->CopyUserAssetBank(payload);
            break;
        case Kind::kModifyVersionGroups:
            target->SetVersionGroups(payload->GetVersionGroups());
            break;
        case Kind::kModifyFrameBasedPreferences:
            target->SetPageField(payload->GetPageField());
            target->SetPositionField(payload->GetPositionField());
            target->SetAssetField(payload->GetAssetField());
            target->SetAssetPath(payload->GetAssetPath());
            target->SetPaginate(payload->GetPaginate());
            target->SetVersionEntireSlot(payload->GetVersionEntireSlot());
            break;
        case Kind::kModifyFormattingRuleAssets:
            target->CopyFormattingRuleAssets(payload);
            break;
        case Kind::kModifySortDirection:
            target->SetSortDirection(payload->GetSortDirection());
            break;
        default:
            // 3 (a refresh request's kind), 5 and unknown kinds change nothing.
            break;
    }
}

void TBModifyVersionDataCmd::DoNotify()
{
    const UIDList& items = GetItemListReference();
    IDataBase* db = items.GetDataBase();
    if (!db) return;
    InterfacePtr<ISubject> subject(db, db->GetRootUID(), IID_ISUBJECT);
    if (subject) subject->Change(MessageID{kTBModifyVersionDataCmdBoss.Get()}, IID_ITBVERSIONDATA, this);
}
