#pragma once
// A host whose workspace folder is Workspace() (made when missing) and whose scripted "Test" data
// provider serves two products, 2 Mug and 1 Lamp; fManager is the session's data source
// manager.

#include "FilesHostFixture.h"
#include "ITBProjectManager.h"
#include "TBTestDataProvider.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <filesystem>

class ScriptedWorkspaceFixture : public FilesHostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        SetWorkspace(Workspace());
        RegisterTestDataProviders({"Test"});
        TestProviderScript().fTable = {{"SKU", "Name"}, {"2", "Mug"}, {"1", "Lamp"}};
        fManager.reset(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fManager);
    }
    void TearDown() override
    {
        fManager.reset();
        FilesHostFixture::TearDown();
    }

    virtual std::filesystem::path Workspace() const { return fSandbox / "Workspace"; }

    InterfacePtr<ITBProjectManager> fManager;
};
