#pragma once
// A project "Products" of given fields and rows and a view of it showing every field, for
// the tests of a view over a project's records: the table as text, sorting, grouping.

#include "ModelHostTest.h"
#include "SubjectRecorder.h"

#include "../project/TBTestProjects.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVCache.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVRecordOrganizer.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBExternalDataManager.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTextOptions.h"
#include "TBDSVFieldView.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBGroupRow.h"
#include "TBPlaceHolderField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecordBatch.h"
#include "TBRecord.h"
#include "TBRecordRow.h"
#include "TBTableSelection.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


struct FieldSetup {
    const char* fName;
    ITBFieldDefinition::eFieldType fType = ITBFieldDefinition::kAlpha;
    const char* fLanguage = "";
};

// How a fixture project's records keep their values: as field objects, or as rows of one value
// store, as a data source delivers them.
enum class FixtureRecords { kObjects, kStored };

class DSVViewFixture : public ModelHostTest {
protected:
    explicit DSVViewFixture(const char* name) : ModelHostTest(name) {}

    void TearDown() override
    {
        fView = UIDRef();
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    IDataBase* DataBase() const { return GetExecutionContextSession()->GetWorkspaceDataBase(); }

    // A project "Products" of these fields and rows (the first field is the key), and a
    // view of it showing every field.
    void MakeView(const std::vector<FieldSetup>& fields, const std::vector<std::vector<const char*>>& rows,
                  ClassID projectClass = kTBProjectBoss, FixtureRecords kept = FixtureRecords::kObjects)
    {
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Products", projectClass), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        FillProject(fields, rows, kept);
        fView = NewTestView("Products");
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        for (const FieldSetup& field : fields) columns->Append(new TBDSVFieldView(field.fName));
        Start();
    }

    // Replaces the project's fields and records, as a synchronisation does.
    void FillProject(const std::vector<FieldSetup>& fields, const std::vector<std::vector<const char*>>& rows,
                     FixtureRecords kept = FixtureRecords::kObjects)
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        definitions->EmptyList();
        records->EmptyList();
        for (const FieldSetup& field : fields) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(field.fName);
            definition->SetType(field.fType);
            definition->GetTextOptionsPtr()->SetLanguage(field.fLanguage);
            definitions->Append(definition);
        }
        int32 index = 0;
        if (kept == FixtureRecords::kStored) {
            std::vector<ITBFieldDefinition*> columns;
            for (int32 i = 0; i < definitions->Length(); ++i) columns.push_back(definitions->GetByIndex(static_cast<uint32>(i)));
            TBRecordBatch batch(columns);
            for (const auto& row : rows) {
                const std::vector<std::string_view> cells(row.begin(), row.end());
                ITBRecord* record = batch.NewRecordFromUTF8(cells);
                record->SetUniqueIdentifier(row[0]);
                record->SetIndex(index++);
                records->Append(record);
            }
            fProject->RecreateFormattedContent(0);
            return;
        }
        for (const auto& row : rows) {
            auto* record = new TBRecord;
            record->SetUniqueIdentifier(row[0]);
            record->SetIndex(index++);
            for (size_t i = 0; i < row.size(); ++i) {
                auto* field = new TBField;
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
                field->SetContent_Raw(row[i]);
                record->AddField(field);
            }
            records->Append(record);
        }
        fProject->RecreateFormattedContent(0);
    }

    void Start()
    {
        InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
        view->Initialise(kFalse);
    }

    void SortBy(std::vector<std::pair<int32, bool>> criteria)
    {
        InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
        K2Vector<ITBDSVSortOptions::SortCriteria> list;
        for (auto [index, ascending] : criteria) {
            ITBDSVSortOptions::SortCriteria c;
            c.fIndex = index;
            c.fAscending = ascending ? kTrue : kFalse;
            list.Append(c);
        }
        sort->SetCriteriaList(list);
    }

    // A grouping level on the field, shown by `display` (the field itself when nil), matched
    // to `match` when given.
    static ITBDSVGroupOptions::GroupCriteria Level(const char* field, const char* display = nullptr,
                                                   const char* match = nullptr, bool locked = false)
    {
        ITBDSVGroupOptions::GroupCriteria level;
        level.fField = field;
        level.fDisplay = display ? display : field;
        if (match) {
            level.fHasMatchValue = kTrue;
            level.fMatchValue = match;
            level.fMatchLock = locked ? kTrue : kFalse;
        }
        return level;
    }
    static K2Vector<ITBDSVGroupOptions::GroupCriteria> Levels(std::vector<const char*> fields)
    {
        K2Vector<ITBDSVGroupOptions::GroupCriteria> levels;
        for (const char* field : fields) levels.Append(Level(field));
        return levels;
    }

    void GroupBy(std::vector<const char*> fields)
    {
        InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
        group->SetCriteriaList(Levels(fields));
    }

    // The table as text: records by their field `field`, groups in brackets, a row without a
    // record as "-", an indentation dot per level.
    std::string Rows(int32 field = 0) const
    {
        InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
        std::string out;
        for (int32 i = 0; i < table->GetNumberOfRows(); ++i) {
            const TBTableRow* row = table->GetRow(i);
            if (!out.empty()) out += " ";
            out += std::string(static_cast<size_t>(row->CountParents()), '.');
            if (auto* group = dynamic_cast<const TBGroupRow*>(row)) {
                out += "[" + group->GetGroupValue().GetUTF8String() + "]";
            } else if (auto* record = dynamic_cast<const TBRecordRow*>(row); record && !record->GetRecord()) {
                out += "-";
            } else if (record) {
                out += record->GetRecord()->GetFieldByIndex(static_cast<int16>(field))->GetFormattedContent().GetUTF8String();
            }
        }
        return out;
    }

    // The project's asset folder, inside a workspace in the sandbox.
    void MakeAssetFolder(IDFile& assets)
    {
        std::filesystem::create_directories(fSandbox / "Workspace");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        manager->GetPathToFolder("Products", ITBProjectManager::eAssetsFolder, nullptr, &assets);
        ASSERT_FALSE(assets.IsEmpty());
        std::filesystem::create_directories(assets.GetPath());
    }

    void Organise()
    {
        InterfacePtr<ITBDSVRecordOrganizer> organizer(fView, IID_ITBDSVRECORDORGANIZER);
        organizer->GroupOrSort(kFalse);
    }

    InterfacePtr<ITBProject> fProject;
    UIDRef fView;
};

