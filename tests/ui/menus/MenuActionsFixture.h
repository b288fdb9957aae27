#pragma once
// The menus' tests: a running host with File data sources made from CSV text (or the one
// "Catalogue") and their panels, a front document of one story in which their fields are
// placed, and the main action component to choose and state actions of, as the main menu (no
// widget) or a panel's menu (its table) does.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "OpenPanel.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IActiveContext.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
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
        fPanel.Close();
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

    // The view grouped by `fields`, outermost first, and its rows rebuilt.
    static void GroupBy(const UIDRef& view, std::initializer_list<const char*> fields)
    {
        InterfacePtr<ITBDSVGroupOptions> groups(view, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        ASSERT_TRUE(groups && utils);
        K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria;
        for (const char* field : fields) {
            ITBDSVGroupOptions::GroupCriteria criterion;
            criterion.fField = PMString(field);
            criterion.fDisplay = PMString(field);
            criteria.push_back(criterion);
        }
        groups->SetCriteriaList(criteria);
        utils->ApplySort();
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

    // The menu at `path` as it shows for `widget`, one item a line: its action ID in hex, its
    // position, its text and its state ("off", "checked"); separators and submenus left out.
    static std::string BuiltMenu(const char* path, IPMUnknown* widget)
    {
        InterfacePtr<IMenuManager> menus(
            InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IMENUMANAGER);
        std::ostringstream out;
        if (!menus) return "(no menus)";
        for (const auto& item : menus->BuildMenu(PMString(path, PMString::kDontTranslateDuringCall), PMPoint(), widget)) {
            if (item.fAction == kInvalidActionID || item.fText.IsEmpty() || item.fText == PMString("-")) continue;
            out << std::hex << item.fAction.Get() << std::dec << " " << ToDouble(item.fPosition) << " "
                << item.fText.GetUTF8String() << (item.fState & kEnabledAction ? "" : " off")
                << (item.fState & kSelectedAction ? " checked" : "") << "\n";
        }
        return out.str();
    }
    // The "Scripts" folder of the data source `name`, made.
    static std::filesystem::path ScriptsFolder(const char* name)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        PMString path;
        IDFile folder;
        if (manager) manager->GetPathToFolder(PMString(name), ITBProjectManager::eScriptsFolder, &path, &folder);
        std::filesystem::path scripts = folder.IsEmpty() ? path.GetUTF8String() : folder.GetPathString();
        if (!scripts.empty()) std::filesystem::create_directories(scripts);
        return scripts;
    }

    // `action` performed through the application's action manager, as a chosen menu item is.
    static void PerformThroughHost(uint32 action, IPMUnknown* widget)
    {
        InterfacePtr<IActionManager> actions(
            InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IACTIONMANAGER);
        if (actions) actions->PerformAction(nullptr, ActionID(action), kNoMousePoint, widget);
    }

    InterfacePtr<IActionComponent> fComponent;
    std::list<ViewPanel> fPanels;
    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    UIDRef fDocument;
    UIDRef fStory;
};
