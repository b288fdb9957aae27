#pragma once
// A running host with the model plug-in linked in, for the document watch: a sandbox with a
// workspace folder, an open data source "Products" whose record "A1" has the fields "Price"
// and "Name", and helpers that make documents with tagged frames and record the commands
// the host processes.

#include "ModelHostTest.h"

#include "ITBPageItemData.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "TBField.h"
#include "TBID.h"
#include "../project/TBTestProjects.h"
#include "TBPlugIn.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/CommandProcessor.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandInterceptor.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Something the host calls through a pointer only, without a boss behind it.
struct BosslessUnknown : IPMUnknown {
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
};

// Records every command processed (by class), and the entries of each placed-count command
// as it is about to run.
class CommandRecorder : public ICommandInterceptor {
public:
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}

    InterceptResult InterceptProcessCommand(ICommand* command) override
    {
        fClasses.push_back(::GetClass(command));
        InterfacePtr<ITBPlacedCountCmdData> data(command, IID_ITBPLACEDCOUNTCMDDATA);
        if (!data) return kCmdNotHandled;
        std::vector<std::string> entries;
        for (const ITBPlacedCountCmdData::Entry* entry = data->begin(); entry != data->end(); ++entry)
            entries.push_back(entry->fProject->GetProjectName().GetUTF8String() + "/" +
                              entry->fRecord->GetUniqueIdentifier().GetUTF8String() + "/" +
                              entry->fField->GetName().GetUTF8String() +
                              (entry->fText.IsEmpty() ? "" : " " + entry->fText.GetUTF8String()));
        fPlacedCountEntries.push_back(entries);
        return kCmdNotHandled;
    }
    InterceptResult InterceptScheduleCommand(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptExecuteDynamic(ICommand*) override { return kCmdNotHandled; }
    void InstallSelf() override { CommandProcessor::Get().InstallInterceptor(this); }
    void DeinstallSelf() override { CommandProcessor::Get().RemoveInterceptor(this); }
    InterceptResult InterceptExecuteImmediate(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptUndoDynamic(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptRedoDynamic(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptUndoImmediate(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptRedoImmediate(ICommand*) override { return kCmdNotHandled; }

    int32 Count(ClassID cls) const { return static_cast<int32>(std::count(fClasses.begin(), fClasses.end(), cls)); }
    void Clear()
    {
        fClasses.clear();
        fPlacedCountEntries.clear();
    }

    std::vector<ClassID> fClasses;
    std::vector<std::vector<std::string>> fPlacedCountEntries;
};

class DocWatchTest : public ModelHostTest {
protected:
    DocWatchTest() : ModelHostTest("docwatch") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fWorkspaceFolder = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(fWorkspaceFolder);
        Preferences()->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspaceFolder)));
        // The start-up's own idle work (closing unused data sources) is done before a test starts.
        fHost->RunIdle();
        OpenProducts();
        fRecorder.InstallSelf();
    }

    void TearDown() override
    {
        fRecorder.DeinstallSelf();
        ModelHostTest::TearDown();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    static InterfacePtr<ITBPreferences> Preferences()
    {
        return InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>());
    }
    static InterfacePtr<ISubject> WorkspaceSubject()
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        return InterfacePtr<ISubject>(workspace, IID_ISUBJECT);
    }

    // "Products" with record "A1" (fields "Price", "Name"), open in the workspace.
    void OpenProducts()
    {
        fProducts = OpenTestProject("Products");
        InterfacePtr<ITBProject> project(fProducts, IID_ITBPROJECT);
        auto* products = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(products);
        auto* record = new TBRecord("A1");
        record->AddField(new TBField("Price", "12.50"));
        record->AddField(new TBField("Name", "Lamp"));
        products->AddRecord(record);
    }

    // Tags `frame` as showing `field` of record `key` of data source `project`.
    static void Tag(const UIDRef& frame, const char* project, const char* key, const char* field,
                    ITBPageItemData::eType type = ITBPageItemData::kFieldFrame)
    {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(data);
        data->SetProjectName(project);
        data->SetUniqueIdentifier(key);
        data->SetFieldName(field);
        data->SetType(type);
    }

    static UIDRef ParentOf(const UIDRef& item)
    {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        return UIDRef(item.GetDataBase(), hierarchy ? hierarchy->GetParentUID() : kInvalidUID);
    }

    // Processes and releases `made`; answers its error code and leaves the global code clear.
    static ErrorCode Process(ICommand* made, UIDList* itemsAfter = nullptr)
    {
        InterfacePtr<ICommand> command(made);
        if (!command) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), result) << "the code a command leaves is its own";
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        if (itemsAfter) *itemsAfter = command->GetItemListReference();
        return result;
    }

    std::filesystem::path fWorkspaceFolder;
    UIDRef fProducts;
    CommandRecorder fRecorder;
};
