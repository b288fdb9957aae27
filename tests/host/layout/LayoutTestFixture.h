#pragma once
// Every layout test runs in a fresh object model with the "alpha" test plug-in (and,
// unless the test restarts without it, "beta"), a session, and a sandbox folder of its own.

#include "LayoutTestPlugIns.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "session/SessionSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fSandbox = std::filesystem::temp_directory_path() /
                   (std::string("tz-layout-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        FileUtils::SetSandboxRoot(fSandbox);
        Start(true);
    }

    void TearDown() override
    {
        Stop();
        std::filesystem::remove_all(fSandbox);
    }

    // A new session, as after quitting and launching the host again.
    void Start(bool withBeta)
    {
        StartObjectModel();
        ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(AlphaPlugIn()), kSuccess);
        if (withBeta) {
            ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(BetaPlugIn()), kSuccess);
        }
        // Saves record the loaded plug-ins; the session is meant to install this.
        DataBaseFactory::SetLoadedPlugInsProvider([] { return PlugInManager::Get().GetLoadedPlugInIDs(); });
        ASSERT_NE(SessionSetup::CreateSession(), nullptr);
        TestLog().clear();
    }

    void Stop()
    {
        DocumentManager::Get().Reset();
        SessionSetup::EndSession();
        StopObjectModel();
        DataBaseFactory::SetLoadedPlugInsProvider(nullptr);
    }

    IDFile File(const std::string& name) const { return IDFile(fSandbox / name); }

    std::filesystem::path fSandbox;
};
