#pragma once
// The tool dialogs' tests: the menus' host with the catalogue and a front document, and
// the dialogs opened modally as their openers open them, worked by a callback or a script.

#include "../../menus/MenuActionsFixture.h"
#include "../cleansing/CleansingDialogs.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBCustomRelinkTagData.h"
#include "TBRefCountedList.h"
#include "ITBProjectManager.h"
#include "ITBTagUtils.h"
#include "objectmodel/IUIDData.h"
#include "ui/IDialog.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The document's links to `source`, "key/field" each (with "[record,field]" for a cell when
// `cells`), in walk order.
inline std::vector<std::string> DescribeLinks(const UIDRef& source, const UIDRef& document, bool cells = false)
{
    TBRefCountedList<TBCustomRelinkTagData> links;
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    Utils<ITBTagUtils>()->DoCollectCustomRelinkTagData(project, document, links);
    std::vector<std::string> shown;
    for (int32 i = 0; i < links.Length(); ++i) {
        const TBCustomRelinkTagData* link = links.GetAt(static_cast<uint32>(i));
        std::string line = link->GetKey().GetUTF8String() + "/" + link->GetFieldName().GetUTF8String();
        if (cells && (!link->GetRecordID().IsEmpty() || !link->GetFieldID().IsEmpty()))
            line += "[" + link->GetRecordID().GetUTF8String() + "," + link->GetFieldID().GetUTF8String() + "]";
        shown.push_back(line);
    }
    return shown;
}

// The data source's "Scripts/Adopt Fields" folder: its factory presets and adopt scripts.
inline std::filesystem::path AdoptFieldsFolder(const UIDRef& source)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    IDFile scripts;
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, nullptr, &scripts);
    return scripts.GetPath() / "Adopt Fields";
}

class ToolDialogsTest : public MenuActionsTest {
protected:
    // Dialog `resource` opened with `item` in its UID data; `act` works it while it is open
    // (nothing more scripted: OK, and Cancel when its fields are refused). Answers the
    // button that closed it.
    static WidgetID RunDialog(const RsrcID& resource, const UIDRef& item,
                              const std::function<void(cleansing_test::OpenDialog&)>& act)
    {
        HeadlessUser::Get().QueueDialogCallback(resource.Get(), [&](IPMUnknown* panel) {
            cleansing_test::OpenDialog open(panel);
            ASSERT_TRUE(open.fUtils && open.fDialog);
            act(open);
        });
        Utils<ITBUIDialogs> dialogs;
        IDialog* dialog = dialogs ? dialogs->CreateDialog(resource) : nullptr;
        EXPECT_TRUE(dialog) << resource.Get();
        if (!dialog) return kInvalidWidgetID;
        InterfacePtr<IUIDData> data(dialog->GetDialogPanel(), IID_IUIDDATA);
        if (data) data->Set(item);
        dialog->Open();
        dialog->WaitForDialog();
        return dialog->GetClosedBy();
    }

    // Texts typed into the boxes, then OK pressed: the widget the refusal focused, or 0
    // when the dialog closed.
    static uint32 PressOK(cleansing_test::OpenDialog& dialog, const std::vector<std::pair<uint32, std::string>>& texts)
    {
        for (const auto& [widget, text] : texts) dialog.fUtils->SetTextUTF8(WidgetID(widget), text, kTrue);
        const size_t before = Refusals().size();
        ScriptedDialogUser::PerformStep(dialog.fDialog, StepOf(DialogStep::Kind::kOK));
        const std::vector<std::string> refused = Refusals();
        if (refused.size() == before) return 0;
        const size_t at = refused.back().find("focus 0x");
        return at == std::string::npos ? 1 : static_cast<uint32>(std::stoul(refused.back().substr(at + 8), nullptr, 16));
    }
    static std::vector<std::string> Refusals()
    {
        std::vector<std::string> lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
            if (const std::string line = event.ToString(); line.find("fields-refused") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    std::vector<std::string> Links() const { return DescribeLinks(fProject, fDocument); }
    static std::string Text(cleansing_test::OpenDialog& dialog, uint32 widget)
    {
        return dialog.fUtils->GetText(WidgetID(widget)).GetUTF8String();
    }
};
