#pragma once
// A clean host with the model plug-in's core registered as the plug-in registers it: its
// implementations, its English strings and error table, the error utilities on the
// utility boss, plus a test boss carrying the object holder.

#include "TBID.h"
#include "TBResources.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"

#include <gtest/gtest.h>

// A boss class of the tests only, carrying the holder.
constexpr ClassID kTestHolderBoss{0xFE0001};

class ModelCoreFixture : public ::testing::Test {
protected:
    void SetUp() override { StartModel(/*withErrorUtils=*/true); }
    void TearDown() override { StopObjectModel(); }

    // Restarts the host; without the error utilities TBError finds no service to ask.
    static void StartModel(bool withErrorUtils)
    {
        StartObjectModel();
        ObjectModel::Get().RegisterFactories(kTBPluginID, PlugInFactoryList());
        PlugInResources resources{kTBPluginID, "Tabrova Zodi", {}, {}, {TBEnglishStrings()}, {TBErrorStringTable()}};
        resources.fClasses.push_back(
            {kTestHolderBoss, kInvalidClass, {{IID_ITBREFCOUNTEDOBJECTHOLDER, kTBRefCountedObjectHolderImpl}}});
        if (withErrorUtils) resources.fAddIns.push_back({kUtilsBoss, {{IID_ITBERRORUTILS, kTBErrorUtilsImpl}}});
        RegisterPlugInResources(resources);
    }
};
