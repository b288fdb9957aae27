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
#include "TBField.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"

#include <string>
#include <vector>

class VersionRecordsTest : public VersionsTest {
protected:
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

    ITBRecord* Add(const Row& row)
    {
        auto* record = new TBRecord(PMString(row.key));
        InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
        const char* const names[] = {"Name", "Version", "Page", "Position"};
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

    std::string Error() const
    {
        PMString message;
        return Data()->GetDataError(&message) ? message.GetUTF8String() : std::string();
    }
    std::string VersionNames() const
    {
        std::string names;
        for (const auto& version : Data()->GetVersionList()) names += version.fName.GetUTF8String() + " ";
        return names;
    }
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
    static std::string Keys(const TBRefCountedList<ITBRecord>& records)
    {
        std::string keys;
        for (ITBRecord* record : records) keys += record->GetUniqueIdentifier().GetUTF8String() + " ";
        return keys;
    }

    TBProject* fProject = nullptr;
};
