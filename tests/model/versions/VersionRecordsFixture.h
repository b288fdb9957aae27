/*
 * Adds a project with records to the versions fixture and ties the document's version data to it
 * by data source and field names. Rows given to Add become project records, Refresh makes the
 * version data work through them, and the text helpers turn its answers into strings for
 * comparison. The field definitions must be in place before a record is added, because Add looks
 * them up by name. Refresh is a separate step that Add does not take, so tests call it once their
 * records and markers are ready.
 */
#pragma once
// The versions fixture with a data source "Markets" whose records carry Name, Version, Page
// and Position, and the document's version data driven by it, frame-based on Page and
// Position.

#include "VersionsFixture.h"

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/ISpread.h"
#include "layout/ITransform.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "user/HeadlessUser.h"

#include <string>
#include <vector>

class VersionRecordsTest : public VersionsTest {
protected:
    // A null pointer in name, version, page or position leaves that field off the record, while an
    // empty string adds it with an empty value. The key is used unchecked and must not be null.
    struct Row {
        const char* key;
        const char* name;
        const char* version;
        const char* page;
        const char* position;
    };

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionsTest::SetUp());
        fHost->RunIdle();
        InterfacePtr<ITBProject> project(OpenTestProject(PMString("Markets")), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
        // The same four names appear in Add and in the settings below; a name changed in one place
        // has to change in the others.
        for (const char* name : {"Name", "Version", "Page", "Position"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            list->Append(definition);
        }
        Data()->SetDataSourceName(PMString("Markets"));
        Data()->SetVersionField(PMString("Version"));
        Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
        Data()->SetPageField(PMString("Page"));
        Data()->SetPositionField(PMString("Position"));
    }

    // Fields are completed first, then the record joins the project, and the formatted content is
    // created last, when both are in place. The returned pointer carries no reference for the
    // caller to release.
    ITBRecord* Add(const Row& row)
    {
        auto* record = new TBRecord(PMString(row.key));
        InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
        const char* const names[] = {"Name", "Version", "Page", "Position"};
        // Runs parallel to the names, so index 2 pairs Page with row.page; a new field needs an
        // entry in both arrays and a higher loop limit.
        const char* const values[] = {row.name, row.version, row.page, row.position};
        for (int i = 0; i < 4; ++i) {
            if (!values[i]) continue;
            auto* field = new TBField(PMString(names[i]), PMString(values[i]));
            field->SetFieldDefinition(list->GetByName(PMString(names[i])));
            record->AddField(field);
        }
        fProject->AddRecord(record);
        record->CreateRegularFieldsFormattedContent();
        return record;
    }
    void Add(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) Add(row);
    }

    void Refresh() { Data()->RefreshInternalData(kFalse, kTrue); }

    // A master with frames of positions 1 at (36, 36) and 2 at (36, 300), applied to both pages.
    void ApplyPositionMaster()
    {
        // The command's item list holds the new master spread once it has been processed, which is
        // where the frames below and the apply command get it from.
        InterfacePtr<ICommand> made(
            PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1, PMString("M"), PMString("Master")));
        ASSERT_EQ(CmdUtils::ProcessCommand(made), kSuccess);
        InterfacePtr<ISpread> master(made->GetItemListReference().GetRef(0), IID_ISPREAD);
        const UIDRef masterPage(fDocument.GetDataBase(), master->GetNthPageUID(0));
        InterfacePtr<ITransform> transform(masterPage, IID_ITRANSFORM);
        for (const auto& [position, top] : {std::pair{"1", 36}, {"2", 300}}) {
            const UIDRef frame = PageItemUtils::CreateSplineItem(
                PageItemUtils::GetPageItemParent(masterPage),
                transform->GetInnerToParentMatrix().Transform(PMRect(36, top, 236, top + 100)));
            Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(frame, IID_ISCRIPT), PMString("Slot"));
            PaginationModuleDouble::Of(frame)->SetIndexedAttribute(17, position);
        }
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        UIDList both(fDocument.GetDataBase());
        // Both pages of the base fixture's document go into one command; a document with fewer
        // pages would break this loop.
        for (int32 i = 0; i < 2; ++i) both.Append(pages->GetNthPageUID(i));
        InterfacePtr<ICommand> apply(
            PageCommandUtils::CreateApplyMasterSpreadCmd(both, made->GetItemListReference().GetRef(0)));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    }

    std::string Error() const
    {
        PMString message;
        // An empty string stands for no error, so tests can compare with "" and see the message
        // itself when they fail.
        return Data()->GetDataError(&message) ? message.GetUTF8String() : std::string();
    }
    std::string VersionNames() const
    {
        std::string names;
        for (const auto& version : Data()->GetVersionList()) names += version.fName.GetUTF8String() + " ";
        return names;
    }
    // A blank follows each text, the last one too, so an expected string has to end in a blank.
    static std::string Join(const K2Vector<PMString>& texts)
    {
        std::string joined;
        for (const PMString& text : texts) joined += text.GetUTF8String() + " ";
        return joined;
    }
    // The texts of the alerts shown since the user's record was last cleared, each with "; ".
    static std::string AlertTexts()
    {
        std::string shown;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            shown += alert.fText.GetUTF8String() + "; ";
        return shown;
    }
    // Keeps the list's order and repeats, so a record listed twice shows up twice.
    static std::string Keys(const TBRefCountedList<ITBRecord>& records)
    {
        std::string keys;
        for (ITBRecord* record : records) keys += record->GetUniqueIdentifier().GetUTF8String() + " ";
        return keys;
    }

    // A plain pointer that holds no reference: the InterfacePtr it came from ends with SetUp, so
    // it may be used only while the project stays open.
    TBProject* fProject = nullptr;
};
