#pragma once
// The steps every host test suite takes around its tests: a sandbox folder of the test's
// own (every well-known folder beneath it), a fresh object model with the suite's static
// test plug-ins, a session; and at the end documents dropped, the session ended, the
// object model stopped and the sandbox removed. Suites derive from it and keep their own
// helpers; a test that relaunches the host calls StopHost and StartHost itself.

#include "base/BaseTypes.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "session/SessionSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

class PlugIn;

class HostTestFixture : public ::testing::Test {
protected:
    // The sandbox is "tz-<prefix>-<suite>-<test>" in the temporary folder.
    explicit HostTestFixture(const char* prefix) : fPrefix(prefix) {}

    void MakeSandbox()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fSandbox = std::filesystem::temp_directory_path() /
                   ("tz-" + fPrefix + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        FileUtils::SetSandboxRoot(fSandbox);
    }

    void RemoveSandbox() { std::filesystem::remove_all(fSandbox); }

    // A new session, as after launching the host. With `recordPlugIns`, saves record the
    // loaded plug-ins (the session is meant to install this).
    void StartHost(std::initializer_list<PlugIn*> plugIns, bool recordPlugIns)
    {
        StartObjectModel();
        for (PlugIn* plugIn : plugIns) {
            ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(plugIn), kSuccess);
        }
        fRecordPlugIns = recordPlugIns;
        if (recordPlugIns) {
            DataBaseFactory::SetLoadedPlugInsProvider([] { return PlugInManager::Get().GetLoadedPlugInIDs(); });
        }
        ASSERT_NE(SessionSetup::CreateSession(), nullptr);
    }

    // Documents dropped unsaved, the session ended, the object model stopped.
    void StopHost()
    {
        DocumentManager::Get().Reset();
        SessionSetup::EndSession();
        StopObjectModel();
        if (fRecordPlugIns) DataBaseFactory::SetLoadedPlugInsProvider(nullptr);
    }

    IDFile File(const std::string& name) const { return IDFile(fSandbox / name); }

    std::filesystem::path fSandbox;

private:
    std::string fPrefix;
    bool fRecordPlugIns = false;
};
