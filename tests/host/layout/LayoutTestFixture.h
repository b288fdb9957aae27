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
#include "testing/HostTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class LayoutTest : public HostTestFixture {
protected:
    LayoutTest() : HostTestFixture("layout") {}

    void SetUp() override
    {
        MakeSandbox();
        Start(true);
    }

    void TearDown() override
    {
        Stop();
        RemoveSandbox();
    }

    // A new session, as after quitting and launching the host again.
    void Start(bool withBeta)
    {
        if (withBeta) {
            StartHost({AlphaPlugIn(), BetaPlugIn()}, true);
        } else {
            StartHost({AlphaPlugIn()}, true);
        }
        TestLog().clear();
    }

    void Stop() { StopHost(); }
};
