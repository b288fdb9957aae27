/*
 * Prepares a sandboxed workspace and gives tests an open project together with its field
 * definition list. SetUp() only points the preferences at the workspace; a test or derived fixture
 * has to call OpenProject() before it uses fProject, fList or the helpers that read the list.
 * Definitions are made by NewDefinition() and handed to the list by Add(), and the remaining
 * helpers turn lists and written XML into plain values that are easy to compare.
 */
#pragma once
// A running host with the model plug-in and one open project ("Products"), whose field
// definition list the tests fill with named definitions.

#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "../project/TBTestProjects.h"
#include "TBRefCountedPtr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DefinitionListFixture : public ModelHostTest {
protected:
    DefinitionListFixture() : ModelHostTest("deflist") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp() returns only from that function. The wrapper stops
        // this one too, before it uses a host that may not have started.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        const std::filesystem::path workspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The home has to be set before OpenProject() runs, so that projects are looked for inside
        // the sandbox.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        fHost->RunIdle();
    }

    void TearDown() override
    {
        // Both pointers let go of their objects before the base class takes its turn, the list
        // ahead of the project it was queried from.
        fList = InterfacePtr<ITBFieldDefinitionList>();
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    // Opens the project; `enhanced` false switches the list to the legacy reorder first.
    void OpenProject(bool enhanced = true, const char* name = "Products")
    {
        // The preference is stored before the project opens, so the list already finds it when it
        // comes into being.
        if (!enhanced) {
            InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
            ASSERT_TRUE(store);
            store->SetKeyValue("EnhancedDependencyChecking", "false", "Tabrova", kFalse);
        }
        fProject = InterfacePtr<ITBProject>(OpenTestProject(name), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        fList = InterfacePtr<ITBFieldDefinitionList>(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fList) << "the project boss carries its field definition list";
    }

    // A new definition (no reference held: the caller's list takes the first).
    static ITBFieldDefinition* NewDefinition(const char* name, const char* content = "", bool custom = false)
    {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        definition->SetType(ITBFieldDefinition::kAlpha);
        // Content implies a custom field, so the flag matters only for a custom field with an
        // empty program.
        if (custom || *content) definition->SetIsCustomField(kTrue);
        if (*content) definition->SetCustomFieldContent(PMString(content));
        return definition;
    }

    // The returned pointer is borrowed: it is valid for as long as the list, or someone else,
    // holds the definition.
    ITBFieldDefinition* Add(const char* name, const char* content = "", bool custom = false)
    {
        ITBFieldDefinition* definition = NewDefinition(name, content, custom);
        fList->Append(definition);
        return definition;
    }

    static std::vector<std::string> Names(const TBRefCountedList<ITBFieldDefinition>& fields)
    {
        std::vector<std::string> names;
        for (int32 i = 0; i < fields.Length(); ++i)
            names.push_back(fields.GetAt(static_cast<uint32>(i))->GetName().GetUTF8String());
        return names;
    }

    static std::vector<std::string> Names(const K2Vector<PMString>& list)
    {
        std::vector<std::string> names;
        for (const PMString& name : list) names.push_back(name.GetUTF8String());
        return names;
    }

    // Written XML without its layout: no line breaks or indents, attributes as name="value".
    static std::string Compact(std::string xml)
    {
        std::string out;
        for (char c : xml)
            if (c != '\n' && c != '\t' && c != '\r') out.push_back(c);
        // After a replacement the search resumes at the new equals sign, so it always moves
        // forward. It looks at the whole text, so a value that itself contains " = " is shortened
        // as well.
        for (size_t at = out.find(" = "); at != std::string::npos; at = out.find(" = ", at)) out.replace(at, 3, "=");
        return out;
    }

    std::vector<std::string> ListNames() const
    {
        std::vector<std::string> names;
        for (int32 i = 0; i < fList->Length(); ++i)
            names.push_back(fList->GetByIndex(static_cast<uint32>(i))->GetName().GetUTF8String());
        return names;
    }

    // The result is a separate list of the same definitions in the same order, so a change to a
    // definition shows in both.
    TBRefCountedList<ITBFieldDefinition> AllFields() const
    {
        TBRefCountedList<ITBFieldDefinition> fields;
        for (int32 i = 0; i < fList->Length(); ++i) fields.Append(fList->GetByIndex(static_cast<uint32>(i)));
        return fields;
    }

    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBFieldDefinitionList> fList;
};
