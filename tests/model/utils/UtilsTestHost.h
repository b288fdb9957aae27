/*
 * Each test gets a host of its own: set-up empties a temp folder named after suite and test,
 * resets the shared HeadlessUser and starts the host there with the plug-in. Tear-down ends the
 * host and deletes the folder.
 */
#pragma once
// A running host with the model plug-in linked in, in a sandbox folder of the test's own.

#include "ITBUtils.h"

#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class UtilsTestHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fSandbox = std::filesystem::temp_directory_path() /
                   (std::string("tz-utils-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(fSandbox);
        HeadlessUser::Get().Reset();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, {}, {GetPlugIn()}});
        ASSERT_EQ(fHost->Start(), kSuccess);
    }

    void TearDown() override
    {
        // The host is destroyed while its sandbox folder still exists.
        fHost.reset();
        std::filesystem::remove_all(fSandbox);
    }

    std::filesystem::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};
