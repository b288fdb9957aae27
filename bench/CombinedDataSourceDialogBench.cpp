// The combined data source dialog in edit mode over a combined source "Shop" of two closed
// File sources of N records each (the bench's product file) and 200 links, each joined by
// three comparisons.
//  - BM_CombinedDialogEdit: ITBUIDialogs::ShowExternalDataDialog(Shop, edit) opened (members
//    and links read, each validated) and confirmed (written back and saved);
//  - BM_CombinedDialogBaseline: what the dialog cannot do without: the external data written
//    to XML and read back, and the configuration of both members looked up.
//  - BM_ConditionDialogOpen: the condition edit dialog (530) opened on a comparison between the
//    two members (their fields collected and sorted for both field pop-ups) and cancelled;
//  - BM_ConditionDialogWithoutMembers: the same dialog with no member: its widgets alone;
//  - BM_ConditionDialogBaseline: the members' field lists read through
//    QueryProjectConfigurationByName.
// Target: each dialog within 2x of its baseline, and flat (within 1.2x) from 10,000 to
// 1,000,000 records: validating reads the members' configurations, never their records.

#include "BenchKeptHost.h"
#include "BenchSandbox.h"
#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBExternalDataManager.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTableController.h"
#include "ITBUIDialog.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "ProductFile.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUIExternalDataDialogData.h"
#include "TBUIID.h"
#include "TBUIRelationshipCondition.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/PointerStep.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace fs = std::filesystem;

// The plug-in linked into the program; the bench host's constructor loads it beside two from the
// plug-in folder.
extern "C" PlugIn* GetPlugIn();

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace CombinedDataSourceDialogBench {

// The first link is the root and the other 199 are its children. Baseline also uses this number to
// check that all links came back from the XML.
constexpr int32 kCombinedBenchLinks = 200;
// Each name serves as the project's name, the CSV file's name and, with a dot added, the prefix of
// the member's fields.
const char* const kCombinedBenchMembers[] = {"Products", "Specs"};

// Declared ahead because the alias below needs the name and the class in turn uses the alias.
class CombinedDialogBenchHost;
using KeptCombinedDialogHost = BenchKeptHost<CombinedDialogBenchHost, int64_t>;

// Owns a started host with the saved source "Shop", its two closed members and an empty combined
// project for reading back. The constructor does this costly work once for a record count; the
// public methods are the single steps the benchmarks time, each returning false when its step did
// not do its job.
class CombinedDialogBenchHost {
public:
    // Looks up the kept host of this record count and supplies the way to make one. The lambda
    // calls new itself because the constructor is private. The benchmarks return at once on a null
    // result.
    static CombinedDialogBenchHost* For(int64_t size, benchmark::State& state)
    {
        return KeptCombinedDialogHost::For(
            size, state, [&] { return std::unique_ptr<CombinedDialogBenchHost>(new CombinedDialogBenchHost(size)); });
    }
    ~CombinedDialogBenchHost()
    {
        // The project interfaces belong to objects living in the host, so they are released before
        // the host is.
        fScratch.reset();
        fShop.reset();
        fHost.reset();
    }

    // Opened in edit mode and confirmed; false when the dialog did not end confirmed.
    bool EditAndConfirm()
    {
        // Queued first, because the call below returns after the dialog has ended. The callback is
        // handed the panel and climbs to the dialog that holds it in order to confirm.
        HeadlessUser::Get().QueueDialogCallback(524, [](IPMUnknown* panel) {
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> dialog(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)));
            dialog->ConfirmDialog();
        });
        // Result 1 stands for confirmed; any other value makes the iteration fail.
        const int32 result = Utils<ITBUIDialogs>()->ShowExternalDataDialog(::GetUIDRef(fShop.get()), kTrue);
        // Empties the simulated user's record, so that it does not grow over the iterations.
        HeadlessUser::Get().ClearRecord();
        return result == 1;
    }

    // Sends Shop's members and links through an XML file into the scratch project, then looks up
    // both members. Shop itself is only the source here, so each iteration writes the same data.
    bool Baseline()
    {
        InterfacePtr<ITBExternalDataManager> external(fShop, IID_ITBEXTERNALDATAMANAGER);
        InterfacePtr<ITBExternalDataManager> scratch(fScratch, IID_ITBEXTERNALDATAMANAGER);
        Utils<ITBClassFactory> factory;
        const IDFile file(fSandbox.Path() / "external.xml");
        {
            InterfacePtr<ITBXMLParser> parser(
                static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                factory->NewXMLClassMapper(parser.get(), PMString("datasource"), ITBXMLClassMapper::eWrite), kTrue);
            // One method serves both directions: with a mapper in write mode it fills the parser's
            // document from the manager, with one in read mode it fills the manager from the
            // document.
            external->ReadWriteXML(mapper.get());
            // The writing parser and mapper end with this block, so the reading below starts from
            // the file and not from what is in memory.
            if (!parser->WriteToFile(file)) return false;
        }
        {
            InterfacePtr<ITBXMLParser> parser(
                static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
            // The file has to be parsed before the mapper reads from it.
            if (!parser->ParseFile(file)) return false;
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                factory->NewXMLClassMapper(parser.get(), PMString("datasource"), ITBXMLClassMapper::eRead), kTrue);
            while (scratch->GetExternalDataLinkCount() > 0) scratch->RemoveExternalDataLink(0);
            // Scratch still holds what the last iteration read. It is emptied first, so that the
            // count checked below speaks of this read alone.
            while (scratch->GetExternalDataSourceCount() > 0)
                scratch->RemoveExternalDataSource(scratch->GetNthExternalDataSource(0)->GetName());
            scratch->ReadWriteXML(mapper.get());
            // Catches a read that lost links: the 200 of Shop must all be there.
            if (scratch->GetExternalDataLinkCount() != kCombinedBenchLinks) return false;
        }
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        // The dialog validates against the members' configurations, so looking them up is part of
        // the least it must do.
        for (const char* name : kCombinedBenchMembers) {
            InterfacePtr<ITBProject> configuration(manager->QueryProjectConfigurationByName(PMString(name)));
            if (!configuration) return false;
        }
        return true;
    }

    // The condition edit dialog opened on Specs.SKU = Products.SKU and cancelled; false when
    // it showed no fields. Without members: what opening the dialog costs by itself.
    bool OpenConditionDialog(bool withMembers = true)
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(kTBUIExternalDataLinkEditDialogRsrcID);
        InterfacePtr<ITBUIDialog> values(dialog ? dialog->GetDialogPanel() : nullptr, IID_ITBUIDIALOG);
        if (!values) return false;
        using Members = TBUIExternalDataDialogData::ExternalDataSourceList;
        // The dialog's inputs are held by shared_ptr, the form in which SetSharedValue takes them.
        auto members = std::make_shared<Members>();
        // Without members the list stays empty but is still handed over, so the dialog opens the
        // same way in both cases. An entry is a name followed by its prefix twice, such as
        // "Specs", "Specs.", "Specs.".
        for (const char* name : {"Specs", "Products"})
            if (withMembers) members->push_back({PMString(name), PMString(name) + PMString("."), PMString(name) + PMString(".")});
        auto node = std::make_shared<TBUIRelationshipCondition>();
        node->SetNodeType(TBUIRelationshipCondition::kComparison);
        node->SetLeftField(PMString("Specs.SKU"));
        node->SetRightKind(1);
        node->SetRightSide(PMString("Products.SKU"));
        // The dialog is created, then given its values under these keys, then opened; the values
        // must be in place before Open.
        values->SetSharedValue("hierarchy", members);
        values->SetSharedValue("condition", node);
        // Stays 0 if the callback never runs, which counts as no fields offered.
        int32 offered = 0;
        HeadlessUser::Get().QueueDialogCallback(530, [&offered](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            // Read while the dialog is still open, since the pop-up's list belongs to its widgets.
            offered = utils ? utils->GetListLength(kTBUIConditionRightFieldWidgetID) : 0;
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> open(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)));
            open->CancelDialog();
        });
        dialog->Open();
        dialog->WaitForDialog();
        HeadlessUser::Get().ClearRecord();
        // Right in both modes: with members at least one field must be offered, without members
        // none may be. A count of 12 passes the first and fails the second.
        return (offered > 0) == withMembers;
    }
    // The join conditions dialog (528) on a root of `nodes` - 1 comparisons: opened (rows
    // loaded), 100 comparisons added to the root, the root deleted, cancelled. The phases' times
    // in microseconds; false when a phase did not do what it should.
    bool RunJoinConditionsDialog(int32 nodes, double& load, double& add, double& remove)
    {
        using Clock = std::chrono::steady_clock;
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(kTBUIExternalDataLinksEditDialogRsrcID);
        InterfacePtr<ITBUIDialog> values(dialog ? dialog->GetDialogPanel() : nullptr, IID_ITBUIDIALOG);
        if (!values) return false;
        using Members = TBUIExternalDataDialogData::ExternalDataSourceList;
        auto members = std::make_shared<Members>();
        for (const char* name : {"Specs", "Products"})
            members->push_back({PMString(name), PMString(name) + PMString("."), PMString(name) + PMString(".")});
        // The root counts as one of the nodes: for 100 nodes the loop below adds 99 comparisons,
        // which gives 100 rows.
        auto root = std::make_shared<TBUIRelationshipCondition>();
        root->SetNodeType(TBUIRelationshipCondition::kAndGroup);
        for (int32 i = 1; i < nodes; ++i) {
            auto* node = new TBUIRelationshipCondition();
            node->SetNodeType(TBUIRelationshipCondition::kComparison);
            node->SetLeftField(PMString("Specs.SKU"));
            node->SetRightKind(1);
            node->SetRightSide(PMString("Products.SKU"));
            root->AddChild(node);
        }
        values->SetStringValue("selectedDS", PMString("Specs"));
        // This key gets its own copy of the list while "hierarchy" gets the original, so a change
        // to one does not show in the other.
        values->SetSharedValue("allDS", std::make_shared<Members>(*members));
        values->SetSharedValue("hierarchy", members);
        values->SetSharedValue("condition", root);
        // Set at the end of the callback alone, so a dialog that never showed counts as failed.
        bool done = false;
        // Taken after the tree is built and the dialog created, so the load time runs from here to
        // the moment the callback is entered.
        const Clock::time_point opened = Clock::now();
        HeadlessUser::Get().QueueDialogCallback(528, [&](IPMUnknown* panel) {
            const Clock::time_point shown = Clock::now();
            load = std::chrono::duration<double, std::micro>(shown - opened).count();
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> open(static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)));
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            InterfacePtr<IControlView> table(utils->QueryWidget(kTBUIJoinConditionsTableWidgetID));
            InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
            DialogStep click;
            // A click near the top of the table picks its first row, the root, so that the
            // additions go under it and the deletion takes it.
            click.fKind = DialogStep::Kind::kPointer;
            click.fWidget = kTBUIJoinConditionsTableWidgetID;
            click.fPointer.fKind = PointerStep::Kind::kClick;
            click.fPointer.fWhere = PMPoint(50, 5);
            ScriptedDialogUser::PerformStep(open, click);
            // This step and the OK below are prepared before the clock starts, so the additions
            // are timed without their setup.
            DialogStep press;
            press.fKind = DialogStep::Kind::kClick;
            press.fWidget = kTBUIAddButtonWidgetID;
            DialogStep ok;
            ok.fKind = DialogStep::Kind::kOK;
            const Clock::time_point adding = Clock::now();
            for (int32 i = 0; i < 100; ++i) {
                // Pressing Add opens the condition dialog, and the press does not return until
                // that is closed. Its OK must therefore be waiting beforehand, one for each press.
                HeadlessUser::Get().QueueDialogScript(530, {ok});
                ScriptedDialogUser::PerformStep(open, press);
            }
            const Clock::time_point added = Clock::now();
            add = std::chrono::duration<double, std::micro>(added - adding).count();
            // For 100 nodes there must now be 200 rows: the root, its 99 first comparisons and the
            // 100 added ones.
            const bool grew = model && model->GetNumberOfRows() == nodes + 100;
            // The deletion asks for confirmation; the answer has to be queued before the button is
            // pressed.
            HeadlessUser::Get().QueueAlertAnswer(1);
            // The prepared step is used again with the other button.
            press.fWidget = kTBUIDeleteButtonWidgetID;
            ScriptedDialogUser::PerformStep(open, press);
            remove = std::chrono::duration<double, std::micro>(Clock::now() - added).count();
            // Deleting the root takes its whole subtree along, so the table must be empty. Testing
            // the growth first also keeps a null model from being used here.
            done = grew && model->GetNumberOfRows() == 0;
            open->CancelDialog();
        });
        dialog->Open();
        dialog->WaitForDialog();
        HeadlessUser::Get().ClearRecord();
        return done;
    }

    // The least the condition dialog has to do for its pop-ups: fetch both members' configurations
    // and go through their field names, without sorting or widgets.
    bool ReadFieldLists()
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        int32 names = 0;
        for (const char* name : kCombinedBenchMembers) {
            InterfacePtr<ITBProject> configuration(manager->QueryProjectConfigurationByName(PMString(name)));
            InterfacePtr<ITBFieldDefinitionList> fields(configuration, IID_ITBFIELDDEFINITIONLIST);
            if (!fields) return false;
            // The names are counted so that the loop has a result; not one name in either member
            // counts as failure.
            for (int32 i = 0; i < fields->Length(); ++i)
                if (fields->GetByIndex(i) && !fields->GetByIndex(i)->GetName().IsEmpty()) ++names;
        }
        return names > 0;
    }

    // Empty while all went well, otherwise the reason the constructor stopped or its last save
    // failed.
    std::string fError;

private:
    // Builds everything in a fixed order: start the host, make and close the members, create the
    // two combined projects, save Shop with its root link, add the other links, close the members
    // again and save the configuration. An early failure leaves its text in fError and returns
    // with the rest unset.
    explicit CombinedDialogBenchHost(int64_t size) : fSandbox("tz-combined-dialog-bench-" + std::to_string(size))
    {
        const auto folder = HeadlessHost::DefaultPlugInFolder();
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{
            fSandbox.Path(), {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"}, {GetPlugIn()}});
        // A constructor has no return value, so a failure is kept as text in fError.
        if (fHost->Start() != kSuccess) {
            fError = "the host did not start: " + fHost->Summary();
            return;
        }
        InterfacePtr<ITBPreferenceManager> settings(
            static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        Utils<ITBCommands> commands;
        // Names SKU as the key field for File sources. It is set before the first member is
        // created, so that both are made with it.
        settings->SetKeyValue(PMString("KeyFields"), PMString("SKU"), PMString("File"), kFalse);
        // Each member made, saved and closed: the dialog finds them in the workspace only.
        for (const char* name : kCombinedBenchMembers) {
            const fs::path csv = fSandbox.Path() / (std::string(name) + ".csv");
            // Each member reads its own copy of the generated file, so the two sources do not
            // share a path.
            fs::copy_file(GeneratedProductFile(size), csv);
            UIDRef made =
                manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
            // A project that was not created has no database; the command is then null and the
            // check below reports the member by name.
            InterfacePtr<ICommand> save(made.GetDataBase() ? commands->QueryTBSaveProjectCmd(made, PMString(name), kTrue)
                                                           : nullptr);
            if (!save || commands->ProcessCommand(save, kFalse, nullptr) != kSuccess) {
                fError = std::string("the member ") + name + " could not be made";
                return;
            }
            manager->CloseProject(made);
        }
        // Saved with its members and root only, so that the save gathers the root's records
        // alone; the other links then go into its configuration.
        UIDRef shop;
        PMString error;
        UIDRef scratch;
        // Shop is created first, then the scratch project that Baseline reads into. A failure of
        // the first skips the second.
        if (manager->DoCommandNewProject(PMString("Combined"), shop, error) != kSuccess ||
            manager->DoCommandNewProject(PMString("Combined"), scratch, error) != kSuccess) {
            fError = "no combined source: " + error.GetUTF8String();
            return;
        }
        InterfacePtr<ITBExternalDataManager> external(shop, IID_ITBEXTERNALDATAMANAGER);
        for (const char* name : kCombinedBenchMembers) {
            auto member = external->NewExternalDataSource();
            member->SetName(PMString(name));
            // With the prefix "Products." the member's field SKU becomes "Products.SKU", the form
            // in which the links' comparisons name it.
            member->SetFieldPrefix(PMString(name) + PMString("."));
            member->SetKeyPrefix(PMString(name) + PMString("."));
            external->AddExternalDataSource(member);
        }
        for (int32 i = 0; i < kCombinedBenchLinks; ++i) {
            auto link = external->NewExternalDataLink();
            link->SetLinkID(i + 1);
            // The links form a tree two levels deep: link 1 has no parent, given as -1, and links
            // 2 to 200 have link 1.
            link->SetParentLinkID(i == 0 ? -1 : 1);
            // The root stands for Products, each child for Specs.
            link->SetDataSourceName(PMString(i == 0 ? "Products" : "Specs"));
            // Three equalities for each link, the first being Specs.SKU = Products.SKU.
            for (const char* field : {"SKU", "Name", "Colour"})
                link->GetCondition()->AddChildComparison(ITBExternalDataLinkCondition::kFieldWithField,
                                                         PMString("Specs.") + PMString(field), ITBDSVFilter::kEquals,
                                                         PMString("Products.") + PMString(field));
            if (i == 0) {
                external->AddExternalDataLink(link);
                // Runs once, on the first round. It gives the project its name in the workspace
                // while it has a single link.
                InterfacePtr<ICommand> save(commands->QueryTBSaveProjectCmd(shop, PMString("Shop"), 1));
                if (!save || commands->ProcessCommand(save, kFalse, &error) != kSuccess) {
                    fError = "the combined source could not be saved: " + error.GetUTF8String();
                    return;
                }
                continue;
            }
            external->AddExternalDataLink(link);
        }
        // Both projects are held from here to the destructor, so the iterations open neither of
        // them again.
        fShop = InterfacePtr<ITBProject>(shop, IID_ITBPROJECT);
        fScratch = InterfacePtr<ITBProject>(scratch, IID_ITBPROJECT);
        // Saving Shop may have opened its members again. Those found open are closed, so that the
        // dialog meets closed sources.
        for (const char* name : kCombinedBenchMembers) {
            InterfacePtr<ITBProject> open(manager->QueryProjectByName(PMString(name), 0));
            if (!open) continue;
            // The reference is taken first and the interface released, so that no pointer of this
            // loop is held on the project while it closes.
            const UIDRef ref = ::GetUIDRef(open);
            open.reset();
            manager->CloseProject(ref);
        }
        // Writes the links added after the first save into the configuration; 0 is success.
        if (fShop->Save(8, error, kTrue) != 0) fError = "the configuration could not be saved: " + error.GetUTF8String();
    }

    // Declared first and so destroyed last: the folder outlasts the host and the projects that use
    // it.
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<ITBProject> fShop;
    InterfacePtr<ITBProject> fScratch;
};

// Each iteration writes the source back and saves it, so the next one opens what this one
// confirmed.
void BM_CombinedDialogEdit(benchmark::State& state)
{
    CombinedDialogBenchHost* host = CombinedDialogBenchHost::For(state.range(0), state);
    // The loop is not entered without a host.
    if (!host) return;
    for (auto _ : state)
        if (!host->EditAndConfirm()) {
            state.SkipWithError("the dialog was not confirmed");
            return;
        }
}

// Compared with BM_CombinedDialogEdit of the same record count; both use the same kept host and
// the same Shop.
void BM_CombinedDialogBaseline(benchmark::State& state)
{
    CombinedDialogBenchHost* host = CombinedDialogBenchHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state)
        if (!host->Baseline()) {
            state.SkipWithError("the external data did not round-trip");
            return;
        }
}
void BM_ConditionDialogOpen(benchmark::State& state)
{
    CombinedDialogBenchHost* host = CombinedDialogBenchHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state)
        if (!host->OpenConditionDialog()) {
            state.SkipWithError("the condition dialog offered no fields");
            return;
        }
}

// Gives the fixed cost of opening the window. The difference from BM_ConditionDialogOpen is what
// collecting and sorting the fields adds.
void BM_ConditionDialogWithoutMembers(benchmark::State& state)
{
    CombinedDialogBenchHost* host = CombinedDialogBenchHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state)
        if (!host->OpenConditionDialog(false)) {
            state.SkipWithError("the condition dialog offered fields of no member");
            return;
        }
}

// Per node: loading the rows, 100 additions and the root's deletion each divided by the node
// count; flat (within 1.2x) from 100 to 1,000 nodes when no step walks the table per node.
void BM_JoinConditionsDialog(benchmark::State& state)
{
    // The record count is fixed because the argument here is the number of nodes; the host is the
    // one the other benchmarks use at 10,000.
    CombinedDialogBenchHost* host = CombinedDialogBenchHost::For(10000, state);
    if (!host) return;
    const int32 nodes = static_cast<int32>(state.range(0));
    // The first three are overwritten by each run, the last three add up over the iterations.
    double load = 0, add = 0, remove = 0, loads = 0, adds = 0, removes = 0;
    for (auto _ : state) {
        if (!host->RunJoinConditionsDialog(nodes, load, add, remove)) {
            state.SkipWithError("the join conditions dialog did not add and delete its rows");
            return;
        }
        loads += load;
        adds += add;
        removes += remove;
    }
    // The sums are averaged over the runs before being divided by the nodes: three loads of 1,000
    // nodes taking 60,000 microseconds in all give 20 per node.
    const double runs = static_cast<double>(state.iterations());
    state.counters["load_us_per_node"] = loads / runs / nodes;
    state.counters["add100_us_per_node"] = adds / runs / nodes;
    state.counters["delete_us_per_node"] = removes / runs / nodes;
}

// Covers what BM_ConditionDialogOpen needs from the members, so the two are compared at the same
// record count.
void BM_ConditionDialogBaseline(benchmark::State& state)
{
    CombinedDialogBenchHost* host = CombinedDialogBenchHost::For(state.range(0), state);
    if (!host) return;
    for (auto _ : state)
        if (!host->ReadFieldLists()) {
            state.SkipWithError("no field lists");
            return;
        }
}

// One size after the other: each size's host is made once for all.
BENCHMARK(BM_CombinedDialogEdit)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinedDialogBaseline)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConditionDialogOpen)->Arg(10000)->Unit(benchmark::kMicrosecond);
// Registered for one size alone: with no member in the list, the number of records has nothing to
// act on.
BENCHMARK(BM_ConditionDialogWithoutMembers)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConditionDialogBaseline)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The arguments are nodes, not records. It stands among the benchmarks of 10,000 records because
// it uses their host, before the larger one is made.
BENCHMARK(BM_JoinConditionsDialog)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinedDialogEdit)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombinedDialogBaseline)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConditionDialogOpen)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConditionDialogBaseline)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace CombinedDataSourceDialogBench
}  // namespace
