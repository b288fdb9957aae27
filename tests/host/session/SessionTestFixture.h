#pragma once
// Every session test starts a fresh object model with the two test plug-ins, a session
// on a fixed host clock and a sandbox of its own, and ends them all.

#include "SessionTestParts.h"

#include "base/FileUtils.h"
#include "base/HostClock.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "session/ISession.h"
#include "session/SessionSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fSandbox = std::filesystem::temp_directory_path() /
                   (std::string("tz-session-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        FileUtils::SetSandboxRoot(fSandbox);
        HostClock::SetFixedTime(IDTime(kStart));
        StartObjectModel();
        ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(FirstTestPlugIn()), kSuccess);
        ASSERT_EQ(PlugInManager::Get().RegisterStaticPlugIn(SecondTestPlugIn()), kSuccess);
        fSession = SessionSetup::CreateSession();
        ASSERT_NE(fSession, nullptr);
        TestLog().clear();
    }

    void TearDown() override
    {
        SessionSetup::EndSession();
        StopObjectModel();
        HostClock::UseSystemClock();
        TestLog().clear();
        std::filesystem::remove_all(fSandbox);
    }

    static void AdvanceClock(uint64 milliseconds)
    {
        HostClock::SetFixedTime(IDTime(HostClock::Now().GetTime() + milliseconds * (IDTime::kTicksPerSecond / 1000)));
    }

    // A new non-persistent boss of `cls`, as its interface `I`.
    template <class I>
    static InterfacePtr<I> Create(ClassID cls)
    {
        return InterfacePtr<I>(static_cast<I*>(CreateObject(cls, I::kDefaultIID)));
    }

    // The implementation object behind an interface of a test boss.
    template <class Impl, class I>
    static Impl* Impl_(const InterfacePtr<I>& object)
    {
        return static_cast<Impl*>(object.get());
    }

    static constexpr uint64 kStart = IDTime::kTicksPerSecond * 13'000'000'000ULL;
    std::filesystem::path fSandbox;
    ISession* fSession = nullptr;
};
