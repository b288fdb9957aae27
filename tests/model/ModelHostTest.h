#pragma once
// A running host with the model plug-in linked in, in a sandbox folder of the test's own:
// "tz-<prefix>-<suite>-<test>" in the temporary folder, emptied before the host starts and
// removed after the test. The name holds no process id: a death test's child sets up the
// same folder again and exits without a TearDown, so the parent's TearDown must find it.
// The scripted user starts every test without answers or record.

#include "base/BaseTypes.h"
#include "objectmodel/PlugIn.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ModelHostTest : public ::testing::Test {
protected:
    // `prefix` keeps one fixture's sandboxes apart from another's.
    explicit ModelHostTest(std::string prefix = "model") : fPrefix(std::move(prefix)) {}

    // A fixture that goes on after this should wrap it in ASSERT_NO_FATAL_FAILURE: a host
    // that failed to start has no session to work on.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = "tz-" + fPrefix + "-" + info->test_suite_name() + "-" + info->name();
        fSandbox = std::filesystem::temp_directory_path() / folder;
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        HeadlessUser::Get().Reset();
        LaunchHost();
    }

    void TearDown() override
    {
        fHost.reset();
        std::filesystem::remove_all(fSandbox);
    }

    // Test plug-ins linked in after the model plug-in.
    virtual std::vector<PlugIn*> ExtraPlugIns() const { return {}; }
    // Test plug-ins linked in before it: where both add the same interface to a class, or
    // both declare one class, the test's is the one made.
    virtual std::vector<PlugIn*> EarlierPlugIns() const { return {}; }
    // Runs after every successful start, restarts included: what each new session needs
    // before a test goes on (test resources, interfaces the fixture holds).
    virtual void HostStarted() {}

    // Quits, which saves the workspace, and starts again on the same sandbox.
    void Restart()
    {
        fHost.reset();
        LaunchHost();
    }

    std::filesystem::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;

private:
    void LaunchHost()
    {
        std::vector<PlugIn*> plugIns = EarlierPlugIns();
        for (PlugIn* plugIn : plugIns) plugIn->SetStandIn(true);
        plugIns.push_back(GetPlugIn());
        for (PlugIn* plugIn : ExtraPlugIns()) plugIns.push_back(plugIn);
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, {}, std::move(plugIns)});
        ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
        HostStarted();
    }

    std::string fPrefix;
};
