#pragma once
// A running host with the model plug-in loaded from its library and the user-interface
// plug-in linked in, in a sandbox folder of the test's own ("tz-ui-<suite>-<test>" in the
// temporary folder, emptied before and removed after). The scripted user starts every test
// without answers or record; a test that scripts the start-up calls Launch itself.

#include "objectmodel/PlugIn.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern "C" PlugIn* GetPlugIn();

class UIHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fSandbox = std::filesystem::temp_directory_path() /
                   ("tz-ui-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        HeadlessUser::Get().Reset();
        if (LaunchAtSetUp()) Launch();
    }

    void TearDown() override
    {
        fHost.reset();
        std::filesystem::remove_all(fSandbox);
    }

    virtual bool LaunchAtSetUp() const { return true; }
    // Test plug-ins linked in after the user interface.
    virtual std::vector<PlugIn*> ExtraPlugIns() const { return {}; }

    void Launch(bool withUserInterface = true)
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        HeadlessHostOptions options{fSandbox,
                                    {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"},
                                    {GetPlugIn()}};
        for (PlugIn* plugIn : ExtraPlugIns()) options.fStaticPlugIns.push_back(plugIn);
        options.fNoUserInterface = !withUserInterface;
        fHost = std::make_unique<HeadlessHost>(std::move(options));
        ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
    }

    void Restart(bool withUserInterface = true)
    {
        fHost.reset();
        Launch(withUserInterface);
    }

    // The texts of the alerts the user saw, in order.
    static std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    std::filesystem::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};
