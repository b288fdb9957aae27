#pragma once
// A running host with File data sources made from CSV text, their panels, a front document
// of one story in which their fields are placed, and the main action component to choose
// actions of, as the main menu (no widget) or a panel's menu (its table) does.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "OpenPanel.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IActionComponent.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <fstream>
#include <list>
#include <string>
#include <utility>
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
        for (ViewPanel& panel : fPanels) panel.Close();
        fPanels.clear();
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kNone);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        UIHostTest::TearDown();
    }

    // A File data source of `csv` named `name`, saved in the workspace.
    UIDRef Source(const char* name, const std::string& csv) { return MakeFileSource(fSandbox, name, csv); }
    // The data source's CSV file rewritten (the data changes; the data source does not know yet).
    void RewriteCSV(const char* name, const std::string& csv) { std::ofstream(fSandbox / (std::string(name) + ".csv")) << csv; }

    // A view of the project with its panel: the panel's table, or nil.
    IControlView* Panel(const UIDRef& project, const char* name, UIDRef* view = nullptr)
    {
        const UIDRef made = MakeView(project, name, true);
        if (view) *view = made;
        fPanels.emplace_back();
        return made.GetDataBase() ? StartPanelTable(made, fPanels.back()) : nullptr;
    }
    // Rows `rows` of the view's table selected (none clears).
    static void SelectRows(const UIDRef& view, std::initializer_list<int32> rows)
    {
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
        ASSERT_TRUE(table);
        table->SelectRow(-1, kFalse);
        for (int32 row : rows) table->SelectRow(row, kTrue);
    }

    // A front document of one story, "x " a line, and in each line a field placed after it:
    // {project, record key, field name}.
    struct Placement {
        UIDRef fProject;
        const char* fKey;
        const char* fField;
    };
    void PlaceFields(const std::vector<Placement>& fields)
    {
        DocumentBuilder builder;
        std::string text;
        for (size_t i = 0; i < fields.size(); ++i) text += (i ? "\r" : "") + std::string("x ");
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), text.c_str()).Build();
        fStory = builder.GetStory(0);
        // From the last line up, so that the lines above keep their places.
        for (size_t i = fields.size(); i-- > 0;) {
            InterfacePtr<ITBProject> project(fields[i].fProject, IID_ITBPROJECT);
            InterfacePtr<ITBRecordList> records(fields[i].fProject, IID_ITBRECORDLIST);
            ASSERT_TRUE(project && records);
            ITBRecord* record = records->GetByUniqueIdentifier(PMString(fields[i].fKey));
            ASSERT_TRUE(record) << fields[i].fKey;
            ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, static_cast<int32>(i * 3 + 2), 0));
            InterfacePtr<ITBSelectionSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
            PMString error;
            ASSERT_EQ(suite->InsertProduct(project, record, record->GetFieldByName(PMString(fields[i].fField)),
                                           PMString(), error),
                      kSuccess)
                << error.GetUTF8String();
        }
    }
    // The story's text without its field markers, lines joined by "|".
    std::string StoryText() const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        if (!story) return "(no story)";
        std::u16string kept;
        const WideString text = story->GetText(0, story->TotalLength());
        for (char16_t c : text.Units())
            if (c != u'\uFEFF' && c != u'\u200B') kept += c == u'\r' ? u'|' : c;
        std::string shown = PMString(std::u16string_view(kept)).GetUTF8String();
        while (!shown.empty() && shown.back() == '|') shown.pop_back();
        return shown;
    }
    // The whole of the story selected, as a user selects the placed fields.
    void SelectStory() const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, story->TotalLength() - 1));
    }
    // The data source synchronised with its data without asking anything.
    static void Synchronise(const UIDRef& project)
    {
        InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
        ASSERT_TRUE(utils);
        utils->ProcessSynchroniseCommand(0, ITBProject::eNormal, 0);
    }

    void Perform(uint32 action, IPMUnknown* widget = nullptr, uint32 keys = ModifierKeys::kNone)
    {
        HeadlessUser::Get().SetModifierKeys(keys);
        fComponent->DoAction(nullptr, ActionID(action), kNoMousePoint, widget);
        HeadlessUser::Get().SetModifierKeys(ModifierKeys::kNone);
    }

    InterfacePtr<IActionComponent> fComponent;
    std::list<ViewPanel> fPanels;
    UIDRef fDocument;
    UIDRef fStory;
};
