#pragma once
// A host test whose every test runs in a new session of the host alone (no test plug-ins),
// in a sandbox of its own; the session ends, the global error code is cleared and the
// sandbox goes after each.

#include "commands/ErrorUtils.h"
#include "testing/HostTestFixture.h"

class StartedHostTest : public HostTestFixture {
protected:
    using HostTestFixture::HostTestFixture;

    void SetUp() override
    {
        MakeSandbox();
        StartHost({}, false);
    }
    void TearDown() override
    {
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        RemoveSandbox();
    }
};
