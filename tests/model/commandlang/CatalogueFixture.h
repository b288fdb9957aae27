#pragma once
// A running host with open projects built in memory: "Catalogue" with the fields the tests
// name and one record per row of contents, and further data sources for cross-references.
// Every record also carries the field "Result" that project-wide runs fill.

#include "CommandParserFixture.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "../project/TBTestProjects.h"
#include "TBRecord.h"
#include "TBRecordBatch.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CatalogueFixture : public CommandParserFixture {
protected:
    using Row = std::vector<std::string>;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CommandParserFixture::SetUp());
        const std::filesystem::path workspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        fHost->RunIdle();
    }

    void TearDown() override
    {
        fProject = InterfacePtr<ITBProject>();
        CommandParserFixture::TearDown();
    }

    // Opens (or makes) the data source `name` with the fields `names` plus "Result" and one
    // record per row, keyed "1", "2", ... Numeric fields are named in `numeric`. With `stored`
    // the records are rows of a value store, as a data source's file gives them, else they
    // hold a field object each.
    InterfacePtr<ITBProject> MakeProject(const char* name, const Row& names, const std::vector<Row>& rows,
                                         const Row& numeric = {}, bool stored = false)
    {
        InterfacePtr<ITBProject> project(OpenTestProject(PMString(name)), IID_ITBPROJECT);
        EXPECT_TRUE(project);
        if (!project) return project;
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        Row all = names;
        all.push_back("Result");
        for (const std::string& field : all) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(field));
            const bool isNumeric = std::find(numeric.begin(), numeric.end(), field) != numeric.end();
            definition->SetType(isNumeric ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha);
            if (field == "Result") definition->SetIsCustomField(kTrue);
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        int32 index = 0;
        if (stored) {
            std::vector<ITBFieldDefinition*> columns;
            for (int32 i = 0; i < definitions->Length(); ++i) columns.push_back(definitions->GetByIndex(static_cast<uint32>(i)));
            TBRecordBatch batch(columns);
            for (const Row& row : rows) {
                const std::vector<std::string_view> cells(row.begin(), row.end());
                ITBRecord* record = batch.NewRecordFromUTF8(cells);
                record->SetUniqueIdentifier(PMString(std::to_string(index + 1)));
                record->SetIndex(index++);
                record->CreateRegularFieldsFormattedContent();
                records->Append(record);
            }
            return project;
        }
        for (const Row& row : rows) {
            auto* record = new TBRecord(PMString(std::to_string(index + 1)));
            record->SetIndex(index++);
            for (size_t i = 0; i < all.size(); ++i) {
                auto* field = new TBField(PMString(all[i]), PMString(i < row.size() ? row[i] : ""));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
        }
        return project;
    }

    void MakeCatalogue(const Row& names, const std::vector<Row>& rows, const Row& numeric = {})
    {
        fProject = MakeProject("Catalogue", names, rows, numeric);
    }

    ITBRecord* Record(int32 index) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records->GetAt(index);
    }

    std::string Field(int32 index, const char* name) const
    {
        ITBField* field = Record(index)->GetFieldByName(PMString(name));
        return field ? field->GetContent().GetUTF8String() : "<none>";
    }

    // The text run for record `index` of the catalogue, or "error: message".
    std::string RunFor(int32 index, const char* text)
    {
        TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
        PMString result, error;
        if (!parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(index), PMString(text), result, &error))
            return "error: " + error.GetUTF8String();
        return result.GetUTF8String();
    }

    // The text run project-wide into "Result"; the field's content of every record.
    std::vector<std::string> RunOverAll(const char* text, bool* succeeded = nullptr)
    {
        TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
        const bool done = parser.ParseAndExecuteProjectWideCommands(PMString(text));
        if (succeeded) *succeeded = done;
        std::vector<std::string> results;
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int32 i = 0; i < records->Length(); ++i) results.push_back(Field(i, "Result"));
        return results;
    }

    InterfacePtr<ITBProject> fProject;
};
