#pragma once
// A running headless host without plug-ins, in a sandbox folder of its own, with helpers
// to write script files there and run them through the runner the script utilities pick.

#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class ScriptingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fSandbox = std::filesystem::temp_directory_path() /
                   (std::string("tz-scripting-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        HeadlessUser::Get().Reset();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, {}, {}});
        ASSERT_EQ(fHost->Start(), kSuccess);
    }

    void TearDown() override
    {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        fHost.reset();
        std::filesystem::remove_all(fSandbox);
    }

    IDFile WriteScript(const std::string& name, const std::string& text) const
    {
        const auto path = fSandbox / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return IDFile(path);
    }

    // Runs `file` with the runner the script utilities choose; kFailure without one.
    static ErrorCode Run(const IDFile& file, RunScriptParams& params)
    {
        InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(file));
        if (!runner) return kFailure;
        return runner->RunFile(file, params);
    }

    std::filesystem::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};
