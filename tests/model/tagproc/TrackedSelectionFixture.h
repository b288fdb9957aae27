#pragma once
// The selection suite tests' fixture with content tagging and tracking on, so that placed
// counts follow what a processor changes, and frames tagged with a field of "Products".

#include "../selection/SelectionSuiteFixture.h"

#include "ITBCommands.h"
#include "TBPreferences.h"

class TBTrackedSelectionTest : public TBSelectionSuiteTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBSelectionSuiteTest::SetUp());
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = TBPreferences::fIsTracking = kTrue;
    }
    void TearDown() override
    {
        TBPreferences::fIsTagging = fTagging;
        TBPreferences::fIsTracking = fTracking;
        TBSelectionSuiteTest::TearDown();
    }

    // A frame on the first page tagged with `key`'s `field` through the page-item data command.
    UIDRef TaggedFrame(const char* key, const char* field) const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef layer =
            PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
        const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(36, 520, 136, 620));
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> tag(
            commands->QueryTBSetPageItemDataCmd(frame, PMString("Products"), PMString(key), PMString(field), 0));
        EXPECT_EQ(commands->ProcessCommand(tag), kSuccess);
        return frame;
    }

    bool16 fTagging = kFalse;
    bool16 fTracking = kFalse;
};
