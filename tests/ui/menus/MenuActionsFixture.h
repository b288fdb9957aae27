#pragma once
// The menus' tests: a running host with a File data source "Catalogue" and its panel, a
// document in front that places the price of each listed product after its SKU, and the
// main action component performing and stating actions as the host asks it.

#include "FileSource.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "OpenPanel.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IActionComponent.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "user/HeadlessUser.h"

#include <string>
#include <vector>

class MenuActionsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fComponent.reset(static_cast<IActionComponent*>(CreateObject(kTBUIActionComponentBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fComponent);
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        fComponent.reset();
        fPanel.Close();
        UIHostTest::TearDown();
    }

    // The catalogue and its panel's table (nil after a failed assertion).
    IControlView* OpenCatalogue(
        const char* csv = "SKU,Name,Price\nTB-100,Oak Desk Lamp,49.90\nTB-200,Linen Cushion,24.50\n")
    {
        fProject = MakeFileSource(fSandbox, "Catalogue", csv);
        fView = MakeView(fProject, "Catalogue", true);
        fTable = StartPanelTable(fView, fPanel);
        EXPECT_TRUE(fTable);
        return fTable;
    }

    // A document in front, one line per key, each key's price placed after it, then a line
    // holding `tail`; the caret then before the first key.
    UIDRef PlacePrices(const std::vector<std::string>& keys, const std::string& tail = std::string())
    {
        std::string text;
        for (const std::string& key : keys) text += (text.empty() ? "" : "\r") + key + " ";
        int32 end = static_cast<int32>(text.size());
        if (!tail.empty()) text += "\r" + tail;
        DocumentBuilder builder;
        fDocument = builder.Name("Prices").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), text.c_str()).Build();
        fStory = builder.GetStory(0);
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        Utils<ISelectionUtils> selections;
        EXPECT_TRUE(records && selections);
        if (!records || !selections) return UIDRef();
        for (size_t i = keys.size(); i-- > 0;) {
            ITBRecord* found = nullptr;
            for (ITBRecord* record : *records)
                if (record && record->GetUniqueIdentifier() == PMString(keys[i].c_str())) found = record;
            EXPECT_TRUE(found) << keys[i];
            if (!found) return UIDRef();
            selections->SelectText(fStory, end, 0);
            InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
            PMString error;
            EXPECT_TRUE(suite && suite->InsertProduct(project.get(), found, found->GetFieldByName(PMString("Price")),
                                                      PMString(), error) == kSuccess)
                << error.GetUTF8String();
            end -= static_cast<int32>(keys[i].size()) + 2;
        }
        selections->SelectText(fStory, 0, 0);
        // The active context follows the front document, as the host's does for a layout
        // window in front.
        if (IActiveContext* context = GetExecutionContextSession()->GetActiveContext(); context)
            context->SetContextDocument(fDocument);
        return fDocument;
    }

    void Perform(uint32 action, IPMUnknown* widget = nullptr)
    {
        fComponent->DoAction(nullptr, ActionID(action), kNoMousePoint, widget);
    }

    // The state and name the component gives `action` for `widget`.
    std::string State(uint32 action, IPMUnknown* widget = nullptr)
    {
        IActionStateList list({ActionID(action)});
        fComponent->UpdateActionStates(nullptr, &list, kNoMousePoint, widget);
        std::string shown = std::to_string(list.GetNthActionState(0));
        if (!list.GetNthActionName(0).IsEmpty()) shown += "(" + list.GetNthActionName(0).GetUTF8String() + ")";
        return shown;
    }

    // The texts of the alerts shown (those suppressed by the alert switch left out).
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            if (event.ToString().find("(suppressed)") == std::string::npos)
                texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    InterfacePtr<IActionComponent> fComponent;
    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    UIDRef fDocument;
    UIDRef fStory;
};
