// The combined data source dialog run through the dialog service on real data sources of the
// sandbox workspace: what it shows of the stored members and relationships, the name it
// proposes, the checks of OK in their order, and what a confirmation or a failed save leaves
// in the external data.

#include "FileSource.h"
#include "ITBDataProvider.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIDataProvider.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIExternalDataDialog.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIID.h"
#include "TBUIRelationshipTableRow.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "ITBUIDialog.h"
#include "ITBUITableRenderer.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/ModifierKeys.h"
#include "user/PointerStep.h"
#include "user/UserScript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the combined data source dialog on file sources made in a sandbox, and compares text dumps
// of the stored members and link tree with what the dialog shows and writes back. User actions are
// queued before the dialog is shown, because the call that shows it returns with the dialog's
// result. Callbacks inspect the open panel, copy what they see into locals and may queue answers
// for further dialogs before pressing the button that opens them. Alerts, refused confirmations
// and saved files are checked once the dialog has ended.
const char* const kCatalogueCSV = "SKU,Name\nTB-100,Desk Lamp\nTB-200,Chair\nTB-300,Shelf\n";
// TB-200 is missing here on purpose: a left join from Catalogue has to keep the Chair row with an
// empty weight.
const char* const kSpecsCSV = "SKU,Weight\nTB-100,1.2\nTB-300,8\n";

DialogStep ExtDlgSet(const WidgetID& widget, const char* text)
{
    DialogStep step;
    step.fKind = DialogStep::Kind::kSet;
    step.fWidget = widget;
    step.fText = PMString(text);
    return step;
}

// For steps that address the dialog as a whole, such as OK and Cancel, and so need no widget.
DialogStep ExtDlgButton(DialogStep::Kind kind)
{
    DialogStep step;
    step.fKind = kind;
    return step;
}

// One link to store: a parent of -1 makes it a root, and a parent that matches no stored ID makes
// it an orphan.
struct ExtDlgStoredLink {
    int32 fID;
    int32 fParent;
    const char* fSource;
};

class TBUIExternalDataDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up ends that function alone; the wrapper stops this one
        // as well.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fCatalogue = MakeFileSource(fSandbox, "Catalogue", kCatalogueCSV);
        ASSERT_TRUE(fCatalogue.GetDataBase());
        ASSERT_TRUE(MakeFileSource(fSandbox, "Specs", kSpecsCSV).GetDataBase());
        // Drops what making the sources recorded, so that alert and dialog checks see the test's
        // own events.
        HeadlessUser::Get().ClearRecord();
    }

    static InterfacePtr<ITBProjectManager> Manager()
    {
        return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
    }

    // A new combined data source, not saved, with both members and the links given (each
    // joining its source's SKU to the Catalogue's).
    static UIDRef NewCombined(const std::vector<ExtDlgStoredLink>& links)
    {
        UIDRef project;
        PMString error;
        // EXPECT instead of ASSERT, because GoogleTest's fatal assertions need a function
        // returning void; a project without the interface gives back an empty reference just
        // below.
        EXPECT_EQ(Manager()->DoCommandNewProject(PMString("Combined"), project, error), kSuccess)
            << error.GetUTF8String();
        InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
        if (!external) return UIDRef();
        external->SetDataSourceFieldName(PMString("datasource"));
        for (const char* name : {"Catalogue", "Specs"}) {
            auto source = external->NewExternalDataSource();
            source->SetName(PMString(name));
            // The prefix ends in a dot, so the SKU column of Specs becomes the field "Specs.SKU",
            // the form the link conditions use.
            source->SetFieldPrefix(PMString(name) + PMString("."));
            source->SetKeyPrefix(PMString(name) + PMString("."));
            external->AddExternalDataSource(source);
        }
        for (const ExtDlgStoredLink& stored : links) {
            auto link = external->NewExternalDataLink();
            link->SetLinkID(stored.fID);
            link->SetParentLinkID(stored.fParent);
            link->SetDataSourceName(PMString(stored.fSource));
            // A root has nothing to join with and stays without conditions. The right side is
            // Catalogue's SKU even when the parent is a Specs link or is missing, so a Catalogue
            // link below the root compares Catalogue.SKU with itself.
            if (stored.fParent != -1)
                link->GetCondition()->AddChildComparison(ITBExternalDataLinkCondition::kFieldWithField,
                                                         PMString(stored.fSource) + PMString(".SKU"),
                                                         ITBDSVFilter::kEquals, PMString("Catalogue.SKU"));
            external->AddExternalDataLink(link);
        }
        return project;
    }

    // The assertions here end just this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    static void SaveAs(UIDRef project, const char* name)
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(project, PMString(name), 1));
        PMString error;
        ASSERT_TRUE(save);
        ASSERT_EQ(commands->ProcessCommand(save, kFalse, &error), kSuccess) << error.GetUTF8String();
    }

    // The members and the link tree, the links' IDs replaced by their sources' names (with the
    // position among equal names) so that a renumbered tree reads the same.
    static std::string DumpExternalData(const UIDRef& project)
    {
        InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
        std::ostringstream out;
        out << "field " << external->GetDataSourceFieldName().GetUTF8String() << "\n";
        for (int32 i = 0; i < external->GetExternalDataSourceCount(); ++i) {
            auto source = external->GetNthExternalDataSource(i);
            out << "member " << source->GetName().GetUTF8String() << " " << source->GetKeyPrefix().GetUTF8String()
                << " " << source->GetFieldPrefix().GetUTF8String() << " " << source->GetSynchronizeAutomatically()
                << "\n";
        }
        // The names are gathered in a pass of their own because a child may be stored before its
        // parent; a single pass would report such a parent as missing.
        std::map<int32, std::string> names;
        for (int32 i = 0; i < external->GetExternalDataLinkCount(); ++i) {
            auto link = external->GetNthExternalDataLink(i);
            // The position is part of the name, so two links to the same source stay apart:
            // "Specs#0" and "Specs#2".
            names.emplace(link->GetLinkID(), link->GetDataSourceName().GetUTF8String() + "#" + std::to_string(i));
        }
        for (int32 i = 0; i < external->GetExternalDataLinkCount(); ++i) {
            auto link = external->GetNthExternalDataLink(i);
            // Looked up with find, so that a missing parent is reported as "nothing" and not added
            // to the map as an empty name.
            const auto parent = names.find(link->GetParentLinkID());
            out << "link " << names[link->GetLinkID()] << " under "
                << (link->GetParentLinkID() == -1 ? std::string("root")
                                                  : parent == names.end() ? std::string("nothing") : parent->second)
                << " join " << link->GetJoinType() << " conditions";
            for (auto c = link->GetCondition()->begin(); c != link->GetCondition()->end(); ++c) {
                // The two sides of a comparison go into the text; its kind and operand are read
                // because the call returns them, but they are not part of what the tests compare.
                int32 kind = 0;
                PMString left, right;
                ITBDSVFilter::eOperand op{};
                (*c)->GetComparisonParameters(kind, left, op, right);
                out << " " << left.GetUTF8String() << "=" << right.GetUTF8String();
            }
            out << "\n";
        }
        return out.str();
    }

    // The relationships table as the dialog shows it: one row a line, indented by depth,
    // "!" for a row marked as failing.
    static std::string DumpRelationships(IPMUnknown* panel)
    {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IControlView> table(utils->QueryWidget(kTBUICombinedRelationshipsTableWidgetID));
        InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
        std::string text;
        // A table without a controller gives an empty text, the same as a table with no rows.
        for (int32 i = 0; model && i < model->GetNumberOfRows(); ++i) {
            // The cast relies on this table holding relationship rows and nothing else.
            const auto* row = static_cast<const TBUIRelationshipTableRow*>(model->GetRow(i));
            // Two spaces per level: a row at depth 2 starts with four, which is how the expected
            // texts show parentage.
            text += std::string(2 * row->GetDepth(), ' ') + row->GetDataSourceName().GetUTF8String() +
                    (row->GetValidationError() ? " !" : "") + "\n";
        }
        return text;
    }

    // The icons the relationships table draws for its row `index`.
    static std::vector<std::string> RelationshipIcons(IPMUnknown* panel, int32 index)
    {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IControlView> table(utils->QueryWidget(kTBUICombinedRelationshipsTableWidgetID));
        InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
        InterfacePtr<ITBUITableRenderer> renderer(table, IID_ITBUITABLERENDERER);
        // Drawing goes into a recording port, so the icons can be read as text calls without a
        // screen.
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
        AGMGraphicsContext context(viewPort, table, nullptr);
        // Rows are 20 high, so row 1 covers 20 to 40 vertically.
        PMRect rect(0, 20 * index, 300, 20 * index + 20);
        renderer->DrawRow(model->GetRow(index), model, 0, 0, index, &rect, port, &context, nullptr);
        // Of the recorded calls those starting with "icon " are kept, cut before the size, which
        // leaves texts such as "icon 0x8cc00 20142".
        std::vector<std::string> icons;
        for (const std::string& call : InterfacePtr<IDisplayList>(port, IID_IDISPLAYLIST)->GetCalls())
            if (call.rfind("icon ", 0) == 0) icons.push_back(call.substr(0, call.find(" 16x16")));
        return icons;
    }

    static std::string DumpMembers(IPMUnknown* panel)
    {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IControlView> table(utils->QueryWidget(kTBUICombinedDataSourcesTableWidgetID));
        InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
        std::string text;
        for (int32 i = 0; model && i < model->GetNumberOfRows(); ++i) {
            const auto* row = static_cast<const TBUIExternalDataPanelTableRow*>(model->GetRow(i));
            // The header is a row of its own, so the members start at row 1: Catalogue there,
            // Specs at row 2. The clicks in later tests count on this.
            text += row->IsHeaderRow() ? std::string("header")
                                       : row->GetName().GetUTF8String() + " " + row->GetKeyPrefix().GetUTF8String() +
                                             " " + std::to_string(row->GetValidationError());
            text += "\n";
        }
        return text;
    }

    static std::vector<std::string> RefusedFocus()
    {
        // One entry for each refused confirmation since the record was last cleared, in the order
        // they happened.
        std::vector<std::string> focus;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
            if (event.fAction == "fields-refused") focus.push_back(event.fDetail);
        return focus;
    }

    static int32 Show(const UIDRef& project, bool16 edit)
    {
        // The tests read 1 as confirmed and 0 as ended without a confirmation.
        return Utils<ITBUIDialogs>()->ShowExternalDataDialog(project, edit);
    }

    UIDRef fCatalogue;
};

}  // namespace

TEST_F(TBUIExternalDataDialogTest, EditShowsEveryStoredLinkAndOKKeepsTheTreeAndTheSiblingsOrder)
{
    // A child stored before its parent, two siblings, and a link whose parent is missing.
    const UIDRef project = NewCombined({{30, 20, "Specs"},
                                        {10, -1, "Catalogue"},
                                        {20, 10, "Specs"},
                                        {40, 10, "Catalogue"},
                                        {50, 99, "Specs"}});
    ASSERT_NO_FATAL_FAILURE(SaveAs(project, "Shop"));
    // Compared in full first, so that a fault in the fixture is not taken for one in the dialog.
    const std::string before = DumpExternalData(project);
    ASSERT_EQ(before,
              "field datasource\n"
              "member Catalogue Catalogue. Catalogue. 0\n"
              "member Specs Specs. Specs. 0\n"
              "link Specs#0 under Specs#2 join 0 conditions Specs.SKU=Catalogue.SKU\n"
              "link Catalogue#1 under root join 0 conditions\n"
              "link Specs#2 under Catalogue#1 join 0 conditions Specs.SKU=Catalogue.SKU\n"
              "link Catalogue#3 under Catalogue#1 join 0 conditions Catalogue.SKU=Catalogue.SKU\n"
              "link Specs#4 under nothing join 0 conditions Specs.SKU=Catalogue.SKU\n");

    std::string shown, members, boxes;
    std::vector<std::string> orphanIcons, rootIcons;
    // Under 524 the tests queue what answers the combined data source dialog. This callback looks
    // without pressing a button, and the dialog is still expected to end confirmed.
    HeadlessUser::Get().QueueDialogCallback(524, [&](IPMUnknown* panel) {
        shown = DumpRelationships(panel);
        // The orphan is stored last but shown first, so it is row 0 and the root Catalogue row 1.
        orphanIcons = RelationshipIcons(panel, 0);
        rootIcons = RelationshipIcons(panel, 1);
        members = DumpMembers(panel);
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        for (const WidgetID& id : {kTBUICombinedDataSourceNameWidgetID, kTBUICombinedDataSourceFieldNameWidgetID})
            boxes += utils->GetText(id).GetUTF8String() + (utils->IsWidgetEnabled(id) ? " on\n" : " off\n");
        // One digit per button in this order; "100000" means that without a selection adding a
        // member is the one action offered.
        for (const WidgetID& id : {kTBUIAddButtonWidgetID, kTBUIEditButtonWidgetID, kTBUIDeleteButtonWidgetID,
                                   kTBUIAddRelationshipButtonWidgetID, kTBUIEditRelationshipButtonWidgetID,
                                   kTBUIDeleteRelationshipButtonWidgetID})
            boxes += utils->IsWidgetEnabled(id) ? "1" : "0";
    });
    EXPECT_EQ(Show(project, kTrue), 1) << HeadlessUser::Get().Dump();
    EXPECT_EQ(shown,
              "Specs !\n"
              "Catalogue\n"
              "  Specs\n"
              "    Specs\n"
              "  Catalogue\n");
    EXPECT_EQ(orphanIcons, std::vector<std::string>{"icon 0x8cc00 20142"}) << "the orphan is marked";
    EXPECT_EQ(rootIcons, std::vector<std::string>{"icon 0x8cc00 20136"}) << "the root has children";
    EXPECT_EQ(members, "header\nCatalogue Catalogue. 0\nSpecs Specs. 0\n");
    EXPECT_EQ(boxes, "Shop off\ndatasource off\n100000") << "adding a member needs no selection";

    // Every link is back, each under the same parent, siblings in their order, conditions kept.
    EXPECT_EQ(DumpExternalData(project),
              "field datasource\n"
              "member Catalogue Catalogue. Catalogue. 0\n"
              "member Specs Specs. Specs. 0\n"
              "link Specs#0 under nothing join 0 conditions Specs.SKU=Catalogue.SKU\n"
              "link Catalogue#1 under root join 0 conditions\n"
              "link Specs#2 under Catalogue#1 join 0 conditions Specs.SKU=Catalogue.SKU\n"
              "link Specs#3 under Specs#2 join 0 conditions Specs.SKU=Catalogue.SKU\n"
              "link Catalogue#4 under Catalogue#1 join 0 conditions Catalogue.SKU=Catalogue.SKU\n");
    // The links are written back in the order of the rows, each parent before its children: the
    // stored 50, 10, 20, 30, 40 become positions 0 to 4. The orphan stays an orphan, and position
    // 1 is the Catalogue root that had ID 10.
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    EXPECT_GE(external->GetNthExternalDataLink(1)->GetLinkID(), 1001) << "the rows' IDs";

    // A second OK reads what the first wrote as the same tree.
    const std::string once = DumpExternalData(project);
    // The first OK may reorder and renumber; a second one has to leave the dump unchanged, or each
    // edit would alter the tree a little more.
    HeadlessUser::Get().QueueDialogScript(524, {ExtDlgButton(DialogStep::Kind::kOK)});
    EXPECT_EQ(Show(project, kTrue), 1);
    EXPECT_EQ(DumpExternalData(project), once);
    EXPECT_TRUE(AlertTexts().empty()) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIExternalDataDialogTest, CreateModeProposesTheFirstFreeNameAndChecksNameFieldAndRelationshipsInOrder)
{
    // With the plain name and "(1)" both taken, the first free proposal is "(2)".
    ASSERT_TRUE(MakeFileSource(fSandbox, "Combined Data Source", kSpecsCSV).GetDataBase());
    ASSERT_TRUE(MakeFileSource(fSandbox, "Combined Data Source(1)", kSpecsCSV).GetDataBase());
    EXPECT_EQ(TBUIExternalDataDialog::ProposeName(), PMString("Combined Data Source(2)"));

    UIDRef project;
    PMString error;
    ASSERT_EQ(Manager()->DoCommandNewProject(PMString("Combined"), project, error), kSuccess);
    // Kept to prove at the end that a cancelled dialog did not write the field name typed into it.
    const PMString fieldName = InterfacePtr<ITBExternalDataManager>(project, IID_ITBEXTERNALDATAMANAGER)
                                   ->GetDataSourceFieldName();
    std::string proposed;
    HeadlessUser::Get().QueueDialogCallback(524, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        proposed = utils->GetText(kTBUICombinedDataSourceNameWidgetID).GetUTF8String();
        proposed += utils->IsWidgetEnabled(kTBUICombinedDataSourceNameWidgetID) ? " on" : " off";
        // An empty name cannot be confirmed, so this showing ends with 0 and the project is still
        // unsaved for the next part.
        utils->SetText(kTBUICombinedDataSourceNameWidgetID, PMString(""), kFalse);
    });
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Show(project, kFalse), 0);
    EXPECT_EQ(proposed, "Combined Data Source(2) on");

    // Blanks are no name; then the field name; then the relationships.
    HeadlessUser::Get().ClearRecord();
    // Each OK stops at the first check that fails. The blank name is reported although the field
    // name is empty too; with a name set the field name is next; with both set the missing
    // relationships are, as this project has no links. Cancel then ends the dialog.
    HeadlessUser::Get().QueueDialogScript(
        524, {ExtDlgSet(kTBUICombinedDataSourceNameWidgetID, "   "), ExtDlgSet(kTBUICombinedDataSourceFieldNameWidgetID, ""),
              ExtDlgButton(DialogStep::Kind::kOK), ExtDlgSet(kTBUICombinedDataSourceNameWidgetID, "Joined"),
              ExtDlgButton(DialogStep::Kind::kOK), ExtDlgSet(kTBUICombinedDataSourceFieldNameWidgetID, "datasource"),
              ExtDlgButton(DialogStep::Kind::kOK), ExtDlgButton(DialogStep::Kind::kCancel)});
    EXPECT_EQ(Show(project, kFalse), 0);
    EXPECT_EQ(AlertTexts(), (std::vector<std::string>{
                                "Enter a name for the combined data source.",
                                "Enter the name of the field that tells which data source a record comes from.",
                                "Join at least one data source in the relationships before confirming."}));
    // Three refusals, each putting the focus on a different widget, in the same order as the
    // alerts.
    EXPECT_EQ(RefusedFocus(), (std::vector<std::string>{"focus 0x8cc97", "focus 0xe5485", "focus 0xa42ad"}));
    EXPECT_FALSE(Manager()->ProjectExists(PMString("Joined")));
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    EXPECT_EQ(external->GetDataSourceFieldName(), fieldName) << "Cancel writes nothing";
}

TEST_F(TBUIExternalDataDialogTest, CreateModeSavesUnderTheTrimmedNameAndAFailedSaveLeavesTheExternalDataAsItWas)
{
    const UIDRef project = NewCombined({{1, -1, "Catalogue"}, {2, 1, "Specs"}});
    const std::string before = DumpExternalData(project);
    // Opens Catalogue in a view, the condition under which the save below refuses its name.
    ASSERT_TRUE(MakeView(fCatalogue, "Catalogue", true).GetDataBase());
    HeadlessUser::Get().ClearRecord();

    // The name of a data source open in a panel: the save refuses it, the dialog stays for
    // another.
    HeadlessUser::Get().QueueDialogScript(
        524, {ExtDlgSet(kTBUICombinedDataSourceNameWidgetID, "Catalogue"),
              ExtDlgSet(kTBUICombinedDataSourceFieldNameWidgetID, "source"), ExtDlgButton(DialogStep::Kind::kOK),
              ExtDlgButton(DialogStep::Kind::kCancel)});
    EXPECT_EQ(Show(project, kFalse), 0);
    EXPECT_EQ(AlertTexts().size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(RefusedFocus(), std::vector<std::string>{"focus 0x8cc97"});
    // The field name "source" had been typed and OK pressed, so this equality shows that the
    // refused save put the former field name and links back.
    EXPECT_EQ(DumpExternalData(project), before);

    HeadlessUser::Get().ClearRecord();
    // The blanks around the name are there to be trimmed: "  Joined " has to be saved, and the
    // project renamed, as "Joined".
    HeadlessUser::Get().QueueDialogScript(
        524, {ExtDlgSet(kTBUICombinedDataSourceNameWidgetID, "  Joined "),
              ExtDlgSet(kTBUICombinedDataSourceFieldNameWidgetID, "source"), ExtDlgButton(DialogStep::Kind::kOK)});
    EXPECT_EQ(Show(project, kFalse), 1) << HeadlessUser::Get().Dump();
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_TRUE(Manager()->ProjectExists(PMString("Joined")));
    EXPECT_EQ(InterfacePtr<ITBProject>(project, IID_ITBPROJECT)->GetProjectName(), PMString("Joined"));
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    EXPECT_EQ(external->GetDataSourceFieldName(), PMString("source"));
    // Both links made by the fixture go through the successful save.
    EXPECT_EQ(external->GetExternalDataLinkCount(), 2);
}

TEST_F(TBUIExternalDataDialogTest, EditModeSaveThatFailsShowsWhyKeepsTheDialogOpenAndPutsTheExternalDataBack)
{
    const UIDRef project = NewCombined({{1, -1, "Catalogue"}, {2, 1, "Specs"}});
    // Saved first so that a configuration file exists at the path which the test then blocks.
    ASSERT_NO_FATAL_FAILURE(SaveAs(project, "Shop"));
    const std::string before = DumpExternalData(project);
    // A configuration file that cannot be replaced: a folder, with something in it, in its place.
    IDFile file;
    Manager()->GetPathToFile(PMString("Shop"), ITBProjectManager::eDatasourceFile, nullptr, &file);
    // The file has to go before a folder can take its path. The entry inside matters: an empty
    // folder could be removed or replaced, one with content cannot by an ordinary remove or
    // rename.
    std::filesystem::remove(file.GetPath());
    std::filesystem::create_directories(file.GetPath() / "kept");
    HeadlessUser::Get().ClearRecord();

    // OK fails and leaves the dialog open, so the queued Cancel is needed to end it and gives the
    // result 0.
    HeadlessUser::Get().QueueDialogScript(524,
                                          {ExtDlgButton(DialogStep::Kind::kOK), ExtDlgButton(DialogStep::Kind::kCancel)});
    EXPECT_EQ(Show(project, kTrue), 0);
    EXPECT_EQ(AlertTexts().size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(RefusedFocus(), std::vector<std::string>{"focus 0x8cc97"});
    EXPECT_EQ(DumpExternalData(project), before) << "the stored IDs too";
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    // An ID of 2 is the stored one; a successful OK would have left a row ID of 1001 or more, so
    // the roll-back covers the IDs and not just the shape of the tree, which is all the dump
    // shows.
    EXPECT_EQ(external->GetNthExternalDataLink(1)->GetLinkID(), 2);
    // The failed save must not have cleared the folder out of its way.
    EXPECT_TRUE(std::filesystem::exists(file.GetPath() / "kept"));
}

TEST_F(TBUIExternalDataDialogTest, ANewCombinedSourceIsKeptOnlyWhenTheUserConfirmsItsDialog)
{
    HeadlessUser::Get().QueueDialogScript(524, {ExtDlgButton(DialogStep::Kind::kCancel)});
    // A cancelled dialog makes the creation return a reference without a database, the caller's
    // sign that nothing was made.
    EXPECT_FALSE(Manager()->CreateProject(PMString("Combined"), PMString(), PMString()).GetDataBase());
    K2Vector<PMString> names;
    // The two names left are the sources made in SetUp; a trace of "Combined" would appear as a
    // third.
    ASSERT_TRUE(Manager()->ListAllProjects(names, 1, 1));
    EXPECT_EQ(names, (K2Vector<PMString>{PMString("Catalogue"), PMString("Specs")})) << "no folder left";

    // Confirmed (as the dialog does once it saved): the set-up goes on.
    HeadlessUser::Get().QueueDialogCallback(524, [](IPMUnknown* panel) {
        // Sets the result directly and closes the dialog without pressing OK, so the checks for a
        // name and relationships do not run and the test sees just how the creation treats a
        // result of 1.
        InterfacePtr<ITBUIDialog>(panel, IID_ITBUIDIALOG)->SetDialogResult(1);
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog>(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)))->Close();
    });
    const UIDRef made = Manager()->CreateProject(PMString("Combined"), PMString(), PMString());
    ASSERT_TRUE(made.GetDataBase());
    InterfacePtr<ITBUIDataProvider> ui(made, IID_ITBUIDATAPROVIDER);
    EXPECT_TRUE(ui->SupportsTemplates());
    // Loading and saving return 0 with no dialog script queued: a combined source has no questions
    // of its own.
    EXPECT_EQ(ui->LoadRecordsWithUI(nullptr, nullptr, ITBProject::eNormal, 0), 0) << "nothing asked";
    EXPECT_EQ(ui->SaveRecordsWithUI(nullptr), 0);
}

// Catalogue joined by SKU with Specs, made by code, edited from the data source's short
// information dialog.
TEST_F(TBUIExternalDataDialogTest, TheInformationDialogsEditSavesTheRenumberedTreeAndCancelLeavesTheFileAsItWas)
{
    // The small IDs 7 and 8 are easy to tell from the row IDs, which start at 1001, when the file
    // is looked at below.
    const UIDRef project = NewCombined({{7, -1, "Catalogue"}, {8, 7, "Specs"}});
    ASSERT_NO_FATAL_FAILURE(SaveAs(project, "Shop"));
    IDFile file;
    Manager()->GetPathToFile(PMString("Shop"), ITBProjectManager::eDatasourceFile, nullptr, &file);
    // Reads the whole file in binary, so equal strings mean equal bytes. The path is captured by
    // reference, so each call reads the file as it is at that moment.
    const auto read = [&file] {
        std::ifstream in(file.GetPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string stored = read();
    const std::string before = DumpExternalData(project);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    // Writes one line per record in the given column order. A field the record lacks becomes an
    // empty text, so the number of commas stays the same and lines remain comparable.
    const auto dumpRows = [&records](const std::vector<const char*>& names) {
        std::string rows;
        for (int32 r = 0; r < records->Length(); ++r) {
            for (const char* name : names) {
                const ITBField* field = records->GetAt(r)->GetFieldByName(PMString(name));
                rows += (field ? field->GetFormattedContent().GetUTF8String() : std::string()) +
                        (name == names.back() ? "\n" : ",");
            }
        }
        return rows;
    };
    const std::vector<const char*> columns{"Catalogue.SKU", "Catalogue.Name", "Specs.Weight"};
    // Taken before the dialogs, to show later that editing the set-up does not reload or drop the
    // rows already gathered.
    const std::string rowsBefore = dumpRows(columns);
    DialogStep edit;
    edit.fKind = DialogStep::Kind::kClick;
    edit.fWidget = kTBUITinyInfoEditButtonWidgetID;

    // The script under 346 answers the information dialog: its click on the edit button opens the
    // combined dialog, which takes the script queued under 524. Both must be queued before the
    // first dialog is shown.
    HeadlessUser::Get().QueueDialogScript(346, {edit});
    HeadlessUser::Get().QueueDialogScript(524, {ExtDlgButton(DialogStep::Kind::kCancel)});
    Utils<ITBUIDialogs>()->ShowSelectedProjectDialog(project);
    EXPECT_EQ(read(), stored) << "Cancel writes nothing";

    std::string boxes, members;
    HeadlessUser::Get().QueueDialogScript(346, {edit});
    // No button is pressed here, and the checks of the file below expect the dialog to have been
    // confirmed and saved.
    HeadlessUser::Get().QueueDialogCallback(524, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        for (const WidgetID& id : {kTBUICombinedDataSourceNameWidgetID, kTBUICombinedDataSourceFieldNameWidgetID})
            boxes += utils->GetText(id).GetUTF8String() + (utils->IsWidgetEnabled(id) ? " on " : " off ");
        members = DumpMembers(panel);
    });
    Utils<ITBUIDialogs>()->ShowSelectedProjectDialog(project);
    EXPECT_EQ(boxes, "Shop off datasource off ");
    EXPECT_EQ(members, "header\nCatalogue Catalogue. 0\nSpecs Specs. 0\n");
    EXPECT_EQ(DumpExternalData(project), before) << "the same tree and conditions";
    InterfacePtr<ITBExternalDataManager> external(project, IID_ITBEXTERNALDATAMANAGER);
    const int32 root = external->GetNthExternalDataLink(0)->GetLinkID();
    EXPECT_GE(root, 1001);
    EXPECT_EQ(external->GetNthExternalDataLink(1)->GetParentLinkID(), root);
    // The tree reads the same in the dump, but its IDs went from 7 and 8 to the row IDs, so the
    // bytes of the file have to differ.
    EXPECT_NE(read(), stored);
    // Searching for the root's new ID proves that the renumbered tree reached the disk and not
    // just the model.
    EXPECT_NE(read().find(std::to_string(root)), std::string::npos) << "saved with the rows' IDs";
    EXPECT_TRUE(AlertTexts().empty()) << HeadlessUser::Get().Dump();
    EXPECT_EQ(dumpRows(columns), rowsBefore) << "the panel's rows as they were";

    // The rows the edited source gathers are the relational left join of its members.
    InterfacePtr<ITBProject> shop(project, IID_ITBPROJECT);
    int16 fieldsChanged = 0;
    uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
    PMString error;
    // Gathers the rows anew from the edited links; the counters are needed as output arguments but
    // are not checked, the rows themselves are.
    ASSERT_EQ(shop->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error, ITBProject::eNormal, 0),
              kSuccess)
        << error.GetUTF8String();
    const std::string rows = dumpRows(columns);
    // An independent reference for the join: sqlite3 imports the same two files into memory and
    // joins them by SKU. Ordering by rowid keeps the order of Catalogue.csv, and the comma
    // separator matches the lines written by dumpRows. The command needs the sqlite3 shell on the
    // path.
    const std::string command = "cd '" + fSandbox.string() +
                                "' && sqlite3 -batch -separator , :memory: '.import --csv Catalogue.csv products' "
                                "'.import --csv Specs.csv specs' "
                                "'SELECT p.SKU, p.Name, s.Weight FROM products p LEFT JOIN specs s ON p.SKU = s.SKU "
                                "ORDER BY p.rowid'";
    std::string joined;
    FILE* pipe = popen(command.c_str(), "r");
    // This checks that the pipe was opened, not that the command worked: a missing sqlite3 would
    // show up as an empty text in the comparison.
    ASSERT_TRUE(pipe);
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) joined += buffer;
    pclose(pipe);
    // Carriage returns are dropped so that line ends match the bare newline used in dumpRows.
    joined.erase(std::remove(joined.begin(), joined.end(), '\r'), joined.end());
    EXPECT_EQ(rows, joined);
    // Three records, one for each Catalogue line; TB-200 has no partner in Specs and reads
    // "TB-200,Chair,".
    EXPECT_EQ(records->Length(), 3);
}

namespace {

// A step of the user in the dialog whose panel is `panel`.
bool ExtDlgDo(IPMUnknown* panel, DialogStep step)
{
    // A callback is given the panel, while steps are performed on the dialog, so the way up goes
    // through the widget's parent. If no dialog is found the step is not performed and the answer
    // is false.
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return dialog && ScriptedDialogUser::PerformStep(dialog, step) != kFalse;
}
bool ExtDlgPress(IPMUnknown* panel, const WidgetID& button)
{
    DialogStep step;
    step.fKind = DialogStep::Kind::kClick;
    step.fWidget = button;
    // If the button opens another dialog, that dialog's answer has to be queued before this call.
    return ExtDlgDo(panel, step);
}
// A click on the row at `index` of a dialog's table (rows 20 high).
void ExtDlgClickRow(IPMUnknown* panel, const WidgetID& table, int32 index)
{
    DialogStep step;
    step.fKind = DialogStep::Kind::kPointer;
    step.fWidget = table;
    step.fPointer.fKind = PointerStep::Kind::kClick;
    // Five below the top of the row: index 2 gives y 45, inside the band from 40 to 60. In the
    // members table index 0 is the header, in the relationships table it is the first link.
    step.fPointer.fWhere = PMPoint(50, index * 20 + 5);
    ExtDlgDo(panel, step);
}
void ExtDlgChoose(IPMUnknown* panel, const WidgetID& widget, const char* text)
{
    DialogStep step;
    // Chooses by the entry's text; a step that chooses by position uses another kind and sets
    // fIndex.
    step.fKind = DialogStep::Kind::kChoose;
    step.fWidget = widget;
    step.fText = PMString(text);
    ExtDlgDo(panel, step);
}

}  // namespace

TEST_F(TBUIExternalDataDialogTest, ACombinedSourceIsBuiltByJoiningMembersWithTheirConditionsAndWrittenOnOK)
{
    // A new combined data source: it is saved under the proposed name on OK.
    const UIDRef project = NewCombined({});
    std::string shown, buttons;
    HeadlessUser::Get().QueueDialogCallback(524, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // Row 1 is Catalogue. Selecting a member is what turns the join button on, as the first
        // half of the noted text expects.
        ExtDlgClickRow(panel, kTBUICombinedDataSourcesTableWidgetID, 1);
        buttons += utils->IsWidgetEnabled(kTBUIAddRelationshipButtonWidgetID) ? "join on," : "join off,";
        // Catalogue at the top, joined without conditions.
        HeadlessUser::Get().QueueDialogScript(528, {ExtDlgButton(DialogStep::Kind::kOK)});
        ExtDlgPress(panel, kTBUIAddRelationshipButtonWidgetID);
        // Specs below it, by Specs.SKU is Catalogue.SKU under an and root.
        ExtDlgClickRow(panel, kTBUICombinedDataSourcesTableWidgetID, 2);
        // The selected relationship becomes the parent of the next join, so this click on
        // Catalogue puts Specs below it and not beside it.
        ExtDlgClickRow(panel, kTBUICombinedRelationshipsTableWidgetID, 0);
        HeadlessUser::Get().QueueDialogCallback(528, [](IPMUnknown* links) {
            // Dialog 530 opens twice and the answers are used in the order queued. This plain OK
            // is for the one opened by choosing the mode; the callback queued further down is for
            // the one opened by the add button, where the two fields are chosen.
            HeadlessUser::Get().QueueDialogScript(530, {ExtDlgButton(DialogStep::Kind::kOK)});
            DialogStep mode;
            mode.fKind = DialogStep::Kind::kChooseIndex;
            mode.fWidget = kTBUIJoinConditionsModeWidgetID;
            // The second entry of the mode list, the one that brings in the and root for the
            // conditions.
            mode.fIndex = 1;
            ExtDlgDo(links, mode);
            HeadlessUser::Get().QueueDialogCallback(530, [](IPMUnknown* condition) {
                ExtDlgChoose(condition, kTBUIConditionLeftFieldWidgetID, "Specs.SKU");
                ExtDlgChoose(condition, kTBUIConditionRightFieldWidgetID, "Catalogue.SKU");
                ExtDlgDo(condition, ExtDlgButton(DialogStep::Kind::kOK));
            });
            ExtDlgPress(links, kTBUIAddButtonWidgetID);
            ExtDlgDo(links, ExtDlgButton(DialogStep::Kind::kOK));
        });
        ExtDlgPress(panel, kTBUIAddRelationshipButtonWidgetID);
        shown = DumpRelationships(panel);
        // Read after both joins, with no further click on the table in between.
        buttons += utils->IsWidgetEnabled(kTBUIEditRelationshipButtonWidgetID) ? "edit on" : "edit off";
        // Pressed from inside the callback, so the dialog has ended by the time the callback
        // returns.
        ExtDlgDo(panel, ExtDlgButton(DialogStep::Kind::kOK));
    });
    EXPECT_EQ(Show(project, kFalse), 1) << HeadlessUser::Get().Dump();
    EXPECT_EQ(shown, "Catalogue\n  Specs\n");
    EXPECT_EQ(buttons, "join on,edit on");
    EXPECT_EQ(DumpExternalData(project),
              "field datasource\n"
              "member Catalogue Catalogue. Catalogue. 0\n"
              "member Specs Specs. Specs. 0\n"
              "link Catalogue#0 under root join 0 conditions\n"
              "link Specs#1 under Catalogue#0 join 0 conditions Specs.SKU=Catalogue.SKU\n");
}

// The same source built by dialog lines as the user gives them, members dragged onto the
// relationships, with a document in front: the document's undo steps are as they were.
TEST_F(TBUIExternalDataDialogTest, DialogLinesDragTheMembersIntoTheTreeAndTheFrontDocumentGainsNoUndoStep)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 200, 100), "one").Build();
    ASSERT_TRUE(document.GetDataBase());
    DocumentManager::Get().SetFrontDocument(document);
    // Counted with the document in front and before the dialog runs, as the figure to compare with
    // at the end.
    const int32 steps = CmdUtils::GetUndoStepCount(document.GetDataBase());
    // Both members are in the source from the start; the script adds them by dialog as well, and
    // the expected dump still holds each once.
    const UIDRef project = NewCombined({});
    std::string error;
    // One line answers one opening of a dialog, and lines with the same number are used in turn.
    // The two clicks open dialog 526 for Catalogue and Specs. The drags start at y 25 and y 45,
    // the first and second member below the header. The first drop lands in an empty table and
    // makes the root; the second lands at y 5, on that root, and makes its child.
    ASSERT_TRUE(UserScript::Load(
        "dialog 524: click 0x8cca7; click 0x8cca7; drag 0xa42af 50 25 to 0xa42ad 50 5; "
        "drag 0xa42af 50 45 to 0xa42ad 50 5; ok\n"
        "dialog 526: choose 0x146cd5 \"Catalogue\"; ok\n"
        "dialog 526: choose 0x146cd5 \"Specs\"; ok\n"
        "dialog 528: ok\n"
        "dialog 528: choose 0xa427e #1; click 0x8cca7; ok\n"
        "dialog 530: ok\n"
        "dialog 530: choose 0x146cd5 \"Specs.SKU\"; choose 0x146cd6 \"is\"; choose 0x146cd8 \"Catalogue.SKU\"; ok\n",
        error))
        << error;
    EXPECT_EQ(Show(project, kFalse), 1) << HeadlessUser::Get().Dump();
    EXPECT_EQ(DumpExternalData(project),
              "field datasource\n"
              "member Catalogue Catalogue. Catalogue. 0\n"
              "member Specs Specs. Specs. 0\n"
              "link Catalogue#0 under root join 0 conditions\n"
              "link Specs#1 under Catalogue#0 join 0 conditions Specs.SKU=Catalogue.SKU\n");
    // The combined source is no part of the front document, so editing it must not add a step that
    // the user could undo there.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(document.GetDataBase()), steps);
}

TEST_F(TBUIExternalDataDialogTest, AMembersNewFieldPrefixFollowsIntoTheConditionsAndDeletingItTakesItsRelationships)
{
    const UIDRef project = NewCombined({{10, -1, "Catalogue"}, {20, 10, "Specs"}});
    ASSERT_NO_FATAL_FAILURE(SaveAs(project, "Shop"));
    HeadlessUser::Get().QueueDialogCallback(524, [&](IPMUnknown* panel) {
        ExtDlgClickRow(panel, kTBUICombinedDataSourcesTableWidgetID, 2);
        // "Sp" is typed without a dot and stored as "Sp."; the key prefix keeps its old value
        // "Specs.", as the dump below shows.
        HeadlessUser::Get().QueueDialogScript(
            526, {ExtDlgSet(kTBUIExternalDataFieldPrefixWidgetID, "Sp"), ExtDlgButton(DialogStep::Kind::kOK)});
        // Edits the selected member, Specs in row 2. Its new prefix has to be carried into the
        // conditions, turning Specs.SKU into Sp.SKU, or the join would name a field that no longer
        // exists.
        ExtDlgPress(panel, kTBUIEditButtonWidgetID);
        ExtDlgDo(panel, ExtDlgButton(DialogStep::Kind::kOK));
    });
    EXPECT_EQ(Show(project, kTrue), 1) << HeadlessUser::Get().Dump();
    const std::string renamed = DumpExternalData(project);
    EXPECT_EQ(renamed,
              "field datasource\n"
              "member Catalogue Catalogue. Catalogue. 0\n"
              "member Specs Specs. Sp. 0\n"
              "link Catalogue#0 under root join 0 conditions\n"
              "link Specs#1 under Catalogue#0 join 0 conditions Sp.SKU=Catalogue.SKU\n");

    // Deleting Catalogue takes the root and the Specs joined below it; Cancel keeps the model.
    std::string left;
    HeadlessUser::Get().QueueDialogCallback(524, [&](IPMUnknown* panel) {
        ExtDlgClickRow(panel, kTBUICombinedDataSourcesTableWidgetID, 1);
        // Answers the question the delete button raises, so it has to be queued before the press.
        HeadlessUser::Get().QueueAlertAnswer(1);
        ExtDlgPress(panel, kTBUIDeleteButtonWidgetID);
        // The relationships come first in this text. The expected value starts with "header",
        // which means that no relationship is left: Specs hung below the deleted Catalogue and
        // went with it.
        left = DumpRelationships(panel) + DumpMembers(panel);
        // Deleting worked on the dialog's own rows, so Cancel has to leave the stored members and
        // links untouched.
        ExtDlgDo(panel, ExtDlgButton(DialogStep::Kind::kCancel));
    });
    Show(project, kTrue);
    EXPECT_EQ(left, "header\nSpecs Specs. 0\n");
    EXPECT_EQ(DumpExternalData(project), renamed);
}

TEST_F(TBUIExternalDataDialogTest, RemovingRelationshipsTakesTheirSubtreesOnceAndButtonsFollowTheSelections)
{
    // The dialog shows these as row 0 the orphan 50, row 1 the root 10, row 2 link 20, row 3 its
    // child 30 and row 4 link 40; the clicks below use these positions.
    const UIDRef project = NewCombined({{10, -1, "Catalogue"}, {20, 10, "Specs"}, {30, 20, "Specs"},
                                        {40, 10, "Catalogue"}, {50, 99, "Specs"}});
    ASSERT_NO_FATAL_FAILURE(SaveAs(project, "Shop"));
    const std::string before = DumpExternalData(project);
    std::string states, left, opened;
    HeadlessUser::Get().QueueDialogCallback(524, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // Adds one group of five digits for each call: edit and delete a member, then add, edit
        // and delete a relationship. The five groups in the expected text follow the order of the
        // calls.
        auto note = [&] {
            for (const WidgetID& id : {kTBUIEditButtonWidgetID, kTBUIDeleteButtonWidgetID,
                                       kTBUIAddRelationshipButtonWidgetID, kTBUIEditRelationshipButtonWidgetID,
                                       kTBUIDeleteRelationshipButtonWidgetID})
                states += utils->IsWidgetEnabled(id) ? "1" : "0";
            states += " ";
        };
        // A double click on the header row opens nothing; on a member its edit dialog.
        DialogStep twice;
        twice.fKind = DialogStep::Kind::kPointer;
        twice.fWidget = kTBUICombinedDataSourcesTableWidgetID;
        twice.fPointer.fKind = PointerStep::Kind::kDoubleClick;
        // y 5 lies in the header row. No answer for dialog 526 is queued yet, since none is
        // expected to open.
        twice.fPointer.fWhere = PMPoint(50, 5);
        ExtDlgDo(panel, twice);
        note();
        HeadlessUser::Get().QueueDialogCallback(526, [&](IPMUnknown* edit) {
            InterfacePtr<ITBUIUtils> widgets(edit, IID_ITBUIUTILS);
            opened = widgets->GetSelectedString(kTBUIExternalDataSourceWidgetID).GetUTF8String() +
                     (widgets->IsWidgetEnabled(kTBUIExternalDataSourceWidgetID) ? " on" : " off");
            ExtDlgDo(edit, ExtDlgButton(DialogStep::Kind::kCancel));
        });
        // y 45 is row 2, the member Specs, whose dialog takes the callback queued just above.
        twice.fPointer.fWhere = PMPoint(50, 45);
        ExtDlgDo(panel, twice);
        note();

        // The orphan (row 0), the middle Specs and its own child: each subtree once.
        ExtDlgClickRow(panel, kTBUICombinedRelationshipsTableWidgetID, 2);
        note();
        DialogStep shift;
        shift.fKind = DialogStep::Kind::kPointer;
        shift.fWidget = kTBUICombinedRelationshipsTableWidgetID;
        shift.fPointer.fKind = PointerStep::Kind::kClick;
        shift.fPointer.fModifiers = ModifierKeys::kShift;
        // Added to the plain click on row 2, this selects three relationships. Editing needs a
        // single one, so its digit falls from 1 to 0 while deleting stays on: 11111 becomes 11101.
        for (const int32 row : {3, 0}) {
            shift.fPointer.fWhere = PMPoint(50, row * 20 + 5);
            ExtDlgDo(panel, shift);
        }
        note();
        HeadlessUser::Get().QueueAlertAnswer(1);
        // Link 30 is selected itself and also lies below the selected 20, so it must not be
        // removed a second time. With 50, 20 and 30 gone, links 10 and 40 remain, shown as
        // Catalogue with one Catalogue below.
        ExtDlgPress(panel, kTBUIDeleteRelationshipButtonWidgetID);
        // The selected rows no longer exist, so both relationship buttons are off again: 11100.
        note();
        left = DumpRelationships(panel);
        ExtDlgDo(panel, ExtDlgButton(DialogStep::Kind::kCancel));
    });
    Show(project, kTrue);
    EXPECT_EQ(opened, "Specs off") << "edit mode";
    EXPECT_EQ(states, "11100 11100 11111 11101 11100 ");
    EXPECT_EQ(left, "Catalogue\n  Catalogue\n");
    EXPECT_EQ(DumpExternalData(project), before) << "Cancel: the model as it was";
}
