// The dialog job: one operation of the user interface's dialog service on the example's
// catalogue, its view and first record, with the texts given on the command line; prints what
// the operation answered and which arguments it changed. Without a --user file the dialog the
// operation opens prints the data it was handed, then takes its default button.

#include "Workspace.h"
#include "HostRun.h"
#include "Jobs.h"
#include "ListedView.h"

#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBMergedDocumentData.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIDialogs.h"
#include "TBUIID.h"
#include "base/FileUtils.h"
#include "layout/DocumentManager.h"
#include "database/IDataBase.h"
#include "layout/LayoutIDs.h"
#include "selection/ISelectionUtils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "links/IBook.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IUIDData.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIIDs.h"
#include "base/UID.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"
#include "user/UserEvent.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps a command-line text literal: the kDontTranslateDuringCall flag stops it being looked up
// for translation, so a dialog gets the characters as typed even when they match a string key.
PMString DialogJobText(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

std::string DialogJobQuoted(const PMString& text)
{
    return QuoteForRecord(text);
}

// What the job works on and prints to.
struct DialogJobContext {
    // The pointers here are borrowed. RunDialogJob holds the interfaces in its inner scope and the
    // context lives in that scope too, so nothing taken from it may be kept after the host quits.
    ITBProject* fProject = nullptr;
    ITBFieldDefinitionList* fDefinitions = nullptr;
    // The first record of the data source, or null when it has no records; operations that use it
    // must test it first.
    ITBRecord* fRecord = nullptr;
    UIDRef fView;
    UIDRef fDocument;                 // --document, in front
    IBook* fBook = nullptr;           // --book
    // Indexes into the book's contents counted from 0, filled as the chapters are added: three
    // copies give 0, 1, 2.
    K2Vector<int32> fEntries;         // every content of the book
    std::vector<std::string> fArguments;
    // Set just before the operation runs. Result and Changed write through it without a test, so
    // neither may be called on a context whose fOut is still null.
    std::ostream* fOut = nullptr;

    // The default stands in for an argument that was not given, not for an empty one. With the
    // arguments "A" and "", Argument(1, "x") returns the empty text and Argument(2, "x") returns
    // "x".
    std::string Argument(size_t index, const std::string& otherwise = std::string()) const
    {
        return index < fArguments.size() ? fArguments[index] : otherwise;
    }
    void Result(const std::string& text) const { *fOut << "Result: " << text << "\n"; }
    // Compares the text from before the call with the one the operation left, so a caller must
    // copy the original before handing out the editable text. An edit that ends in the same text
    // counts as unchanged.
    void Changed(const char* name, const PMString& before, const PMString& after) const
    {
        if (before == after)
            *fOut << "  " << name << ": " << DialogJobQuoted(after) << " (unchanged)\n";
        else
            *fOut << "  " << name << ": " << DialogJobQuoted(before) << " -> " << DialogJobQuoted(after) << "\n";
    }
};

std::string DialogJobBool(bool16 value)
{
    return value ? "true" : "false";
}

// One operation: the dialog resource it opens (0 for none of its own) and how it is called.
struct DialogJobOperation {
    // Also the number under which RunDialogJob queues the callback that prints the handed data.
    // With 0 nothing is queued, so such an operation runs without that listing.
    int32 fResource = 0;
    std::function<void(ITBUIDialogs*, const DialogJobContext&)> fRun;
};

void DialogJobTwoTexts(ITBUIDialogs* dialogs, const DialogJobContext& job, bool options)
{
    const PMString first = DialogJobText(job.Argument(0)), second = DialogJobText(job.Argument(1));
    // The service edits these copies in place; the originals stay as they were for the comparison
    // below.
    PMString editedFirst = first, editedSecond = second;
    // The two calls answer differently: the one for the options gives a number, which counts as a
    // change when it is not 0, while the other gives the flag itself. Both are brought to one
    // bool16 so that they print alike.
    const bool16 changed = options ? dialogs->EditCleansingOptions(editedFirst, editedSecond) != 0
                                   : dialogs->EditCleansingOption(editedFirst, editedSecond);
    job.Result(DialogJobBool(changed));
    job.Changed(options ? "options" : "find", first, editedFirst);
    job.Changed(options ? "sample" : "change", second, editedSecond);
}

// What the merged document dialog made, and the settings it made it with: the ones the template
// in front remembers from its OK.
void DialogJobMergedResult(const DialogJobContext& job, int32 documentsBefore)
{
    // Counts by difference, so documentsBefore has to be taken right before the dialog opens. With
    // 2 documents open before and 5 after, 3 merged documents were made.
    const int32 made = DocumentManager::Get().GetDocumentCount() - documentsBefore;
    job.Result(made > 0 ? std::to_string(made) + (made == 1 ? " merged document made" : " merged documents made")
                        : std::string("no merged document made"));
    // The settings are read from the document of --document. When that gives no data the report
    // ends after the result line.
    InterfacePtr<ITBMergedDocumentData> data(job.fDocument, IID_ITBMERGEDDOCUMENTDATA);
    const ITBMergedDocumentData::MergedDocument* settings = data ? data->GetMergedDocument() : nullptr;
    if (made <= 0 || !settings) return;
    static const char* const kPaginations[] = {"one record per page range", "several records per page",
                                               "one record per document"};
    const int32 pagination = settings->fRecordsPagination;
    // A limit's number counts only while its switch is on: (true, 4) prints "at most 4", and
    // (false, 4) prints "any".
    const auto limit = [](bool16 on, int32 most) { return on ? "at most " + std::to_string(most) : std::string("any"); };
    std::ostream& out = *job.fOut;
    // The range test guards the array of three names. A value outside 0 to 2 is printed as its
    // number, such as "pagination 3".
    out << "  with: " << (pagination >= 0 && pagination < 3 ? kPaginations[pagination] : "pagination " + std::to_string(pagination));
    // Direction and gaps are printed for several records per page and left out for the other
    // paginations.
    if (pagination == 1)
        out << ", filled by " << (settings->fDirection == 1 ? "rows" : "columns") << ", gaps "
            << ToDouble(settings->fHorizontalGap) << " x " << ToDouble(settings->fVerticalGap) << " pt";
    out << "; pages per document " << limit(settings->fLimitPagesPerDocument, settings->fMaxPagesPerDocument)
        << ", records per document " << limit(settings->fLimitRecordsPerDocument, settings->fMaxRecordsPerDocument)
        << ", documents " << limit(settings->fLimitDocuments, settings->fMaxDocuments)
        << "; empty field paragraphs " << (settings->fRemoveEmptyFieldParas ? "removed" : "kept") << "\n";
}

std::map<std::string, DialogJobOperation> DialogJobOperations()
{
    using Job = const DialogJobContext&;
    // The map is sorted by name, so the list printed for an unknown operation comes out in
    // alphabetical order. A new operation needs an entry here and nothing else, unless it works on
    // something the context does not hold yet.
    std::map<std::string, DialogJobOperation> operations;
    operations["EditCleansingOptions"] = {498, [](ITBUIDialogs* d, Job job) { DialogJobTwoTexts(d, job, true); }};
    operations["EditCleansingOption"] = {499, [](ITBUIDialogs* d, Job job) { DialogJobTwoTexts(d, job, false); }};
    operations["ShowCleansingPreview"] = {494, [](ITBUIDialogs* d, Job job) {
                                              job.Result(std::to_string(d->ShowCleansingPreview(
                                                  DialogJobText(job.Argument(0)), DialogJobText(job.Argument(1)))));
                                          }};
    // NAME VALUE [TYPE] [CHOICES]: the value is the only text the dialog gives back.
    const DialogJobOperation setting{
        480, [](ITBUIDialogs* d, Job job) {
            const PMString value = DialogJobText(job.Argument(1));
            PMString edited = value;
            // Without a third argument the type is 51. A text that does not start with a number
            // becomes 0, since atoi reports no error.
            const int32 type = std::atoi(job.Argument(2, "51").c_str());
            job.Result(DialogJobBool(
                d->EditPreferenceValue(DialogJobText(job.Argument(0)), edited, type, DialogJobText(job.Argument(3)))));
            job.Changed("value", value, edited);
        }};
    // Two names run the same job: both call EditPreferenceValue and open dialog 480, so a change
    // to the shared entry affects both.
    operations["EditDefaultProviderSetting"] = setting;
    operations["EditPreferenceValue"] = setting;
    operations["ShowVersionsMoveDialog"] = {508, [](ITBUIDialogs* d, Job job) {
                                                K2Vector<PMString> names;
                                                for (const std::string& name : job.fArguments)
                                                    names.push_back(DialogJobText(name));
                                                // The same list goes in for both parameters, so a
                                                // single run of names on the command line is enough
                                                // for this operation.
                                                job.Result(DialogJobBool(d->ShowVersionsMoveDialog(names, names)));
                                            }};
    // The general dialogs. INITIAL [TITLE]; INITIAL NAME... (the names offered); FIRST SECOND.
    operations["AskForName"] = {294, [](ITBUIDialogs* d, Job job) {
                                    // Kept apart from name, which the dialog may overwrite, so
                                    // that the two can be compared afterwards.
                                    const PMString initial = DialogJobText(job.Argument(0));
                                    PMString name = initial;
                                    bool16 cancelled = kFalse;
                                    job.Result(DialogJobBool(
                                        d->AskForName(initial, name, DialogJobText(job.Argument(1)), cancelled)));
                                    job.Changed("name", initial, name);
                                    *job.fOut << "  cancelled: " << DialogJobBool(cancelled) << "\n";
                                }};
    operations["AskForNameFromList"] = {294, [](ITBUIDialogs* d, Job job) {
                                            K2Vector<PMString> names;
                                            // Starts at 1 because argument 0 is the initial name.
                                            // The arguments "B A B C" start the dialog with B and
                                            // offer A, B and C; the initial name is not added to
                                            // the list by itself.
                                            for (size_t i = 1; i < job.fArguments.size(); ++i)
                                                names.push_back(DialogJobText(job.fArguments[i]));
                                            const PMString initial = DialogJobText(job.Argument(0));
                                            PMString name = initial;
                                            bool16 cancelled = kFalse;
                                            job.Result(DialogJobBool(
                                                d->AskForNameFromList(names, name, PMString(), cancelled)));
                                            job.Changed("name", initial, name);
                                            *job.fOut << "  cancelled: " << DialogJobBool(cancelled) << "\n";
                                        }};
    operations["EditDelimiters"] = {425, [](ITBUIDialogs* d, Job job) {
                                        const PMString first = DialogJobText(job.Argument(0));
                                        const PMString second = DialogJobText(job.Argument(1));
                                        PMString editedFirst = first, editedSecond = second;
                                        job.Result(DialogJobBool(d->EditDelimiters(editedFirst, editedSecond)));
                                        job.Changed("first", first, editedFirst);
                                        job.Changed("second", second, editedSecond);
                                    }};
    operations["AskCreateMissingRecords"] = {
        364, [](ITBUIDialogs* d, Job job) { job.Result(std::to_string(d->AskCreateMissingRecords())); }};
    // NAME...: each offered as not chosen; the version starts at -1.
    operations["ChooseVersions"] = {507, [](ITBUIDialogs* d, Job job) {
                                        // One flat list of pairs, a name followed by its flag as
                                        // text. The arguments "V1 V2" become V1, false, V2, false.
                                        K2Vector<PMString> flagged;
                                        for (const std::string& name : job.fArguments) {
                                            flagged.push_back(DialogJobText(name));
                                            flagged.push_back(DialogJobText("false"));
                                        }
                                        // The operation edits flagged in place, so the starting
                                        // flags are copied first.
                                        const K2Vector<PMString> before = flagged;
                                        int32 version = -1;
                                        job.Result(DialogJobBool(d->ChooseVersions(flagged, UIDList(), version)));
                                        *job.fOut << "  version: " << version << "\n";
                                        // Flags sit at the odd indexes, and i / 2 leads back to
                                        // the argument that named the pair: index 3 is the flag of
                                        // argument 1. Only the flags are compared, not the names.
                                        for (size_t i = 1; i < flagged.size(); i += 2)
                                            job.Changed(job.fArguments[i / 2].c_str(), before[i], flagged[i]);
                                    }};
    // FIELD: the field's options, with the project's first record as the sample.
    const DialogJobOperation fieldOptions{
        292, [](ITBUIDialogs* d, Job job) {
            // The field "Name" is used when no argument is given. Without a definition list the
            // lookup is skipped, which ends in the same answer as an unknown field.
            ITBFieldDefinition* field =
                job.fDefinitions ? job.fDefinitions->GetByName(DialogJobText(job.Argument(0, "Name"))) : nullptr;
            // An unknown field is printed as the result and no dialog opens. It does not make the
            // job fail, because the exit status does not depend on what an operation prints.
            if (!field) {
                job.Result("no field \"" + job.Argument(0, "Name") + "\"");
                return;
            }
            // This call answers with an error code rather than a flag, so success is turned into
            // "true" to match the other operations.
            job.Result(d->ShowFieldOptionsDialog(job.fProject, job.fDefinitions, field, {}, 0, 0) == kSuccess
                           ? "true"
                           : "false");
        }};
    operations["ShowFieldOptionsDialog"] = fieldOptions;
    operations["EditFieldOptions"] = fieldOptions;
    // [NAME]: the data source to import field options from, the catalogue's name going in.
    operations["AskForDataSourceName"] = {534, [](ITBUIDialogs* d, Job job) {
                                              const PMString current = DialogJobText(job.Argument(0, "Catalogue"));
                                              PMString name = current;
                                              job.Result(std::to_string(d->AskForDataSourceName(name)));
                                              job.Changed("name", current, name);
                                          }};
    // The operation's name differs from the method it calls: look for
    // ShowDefaultDataProviderPreferences in the dialog service.
    operations["ShowPreferencePanelDialog"] = {
        460, [](ITBUIDialogs* d, Job job) { job.Result(DialogJobBool(d->ShowDefaultDataProviderPreferences())); }};
    // Operations on the catalogue, its view or first record that take no texts.
    operations["ShowTextTagsDialog"] = {0, [](ITBUIDialogs* d, Job job) {
                                            d->ShowTextTagsDialog(job.fProject);
                                            job.Result("(none)");
                                        }};
    operations["ShowPanelViewDialog"] = {
        0, [](ITBUIDialogs* d, Job job) { job.Result(std::to_string(d->ShowPanelViewDialog(job.fView))); }};
    operations["ShowDeletePresetDialog"] = {
        0, [](ITBUIDialogs* d, Job job) { job.Result(std::to_string(d->ShowDeletePresetDialog(job.fView))); }};
    operations["ShowDialogForPanelProject"] = {
        0, [](ITBUIDialogs* d, Job job) { job.Result(std::to_string(d->ShowDialogForPanelProject(job.fProject))); }};
    operations["EditFieldContent"] = {
        0, [](ITBUIDialogs* d, Job job) {
            ITBField* field =
                job.fRecord ? job.fRecord->GetFieldByName(DialogJobText(job.Argument(0, "Name"))) : nullptr;
            job.Result(DialogJobBool(d->EditFieldContent(job.fProject, job.fRecord, field)));
        }};
    operations["ShowSearchReplaceDialog"] = {0, [](ITBUIDialogs* d, Job job) {
                                                 d->ShowSearchReplaceDialog();
                                                 job.Result("(none)");
                                             }};
    // The book of --book with every content, the front document of --document.
    operations["ShowBookSearchReplaceDialog"] = {310, [](ITBUIDialogs* d, Job job) {
                                                     d->ShowBookSearchReplaceDialog(job.fBook, job.fView, job.fEntries);
                                                     job.Result("(none)");
                                                 }};
    operations["ShowCreateMergedDocumentDialog"] = {493, [](ITBUIDialogs* d, Job job) {
                                                        // Taken here and not at the job's start, so the
                                                        // documents opened for --document and --book are not
                                                        // counted as merged ones.
                                                        const int32 before = DocumentManager::Get().GetDocumentCount();
                                                        d->ShowCreateMergedDocumentDialog(::GetUIDRef(job.fProject));
                                                        DialogJobMergedResult(job, before);
                                                    }};
    operations["ShowRecordPanelProjectDialog"] = {332, [](ITBUIDialogs* d, Job job) {
                                                      job.Result(std::to_string(
                                                          d->ShowRecordPanelProjectDialog(::GetUIDRef(job.fProject))));
                                                  }};
    // RULE: the rule of the front document (empty: a new one).
    operations["EditFormattingRule"] = {378, [](ITBUIDialogs* d, Job job) {
                                            job.Result(std::to_string(
                                                d->EditFormattingRule(job.fDocument, DialogJobText(job.Argument(0)))));
                                        }};
    operations["PackageProject"] = {
        0, [](ITBUIDialogs* d, Job job) { job.Result(std::to_string(d->PackageProject(job.fProject))); }};
    // What the information dialog, and each dialog its buttons open, showed as it closed; then
    // whether the data source is still there.
    operations["ShowSelectedProjectDialog"] = {
        346, [](ITBUIDialogs* d, Job job) {
            // Read before the dialog opens, because the data source may be gone when it returns
            // and the project could then no longer be asked for its name.
            const PMString name = job.fProject->GetProjectName();
            // The listener stays in place for the whole call, so it also hears the dialogs opened
            // from the first one. Each prints as it closes, which puts an inner dialog's text
            // before that of the dialog that opened it.
            ScriptedDialogUser::SetDialogListener(
                [&job](IDialog* dialog, ScriptedDialogUser::DialogMoment moment, const std::string& shown) {
                    // Dialogs are also reported after a script line; those moments are passed over
                    // so that each dialog prints its final state once.
                    if (moment != ScriptedDialogUser::DialogMoment::kClosing) return;
                    *job.fOut << "Dialog " << dialog->GetResource().fID.Get() << " closes:\n" << shown;
                });
            d->ShowSelectedProjectDialog(::GetUIDRef(job.fProject));
            // The listener holds job by reference, so it is taken off before this function returns
            // and before later dialogs could reach it.
            ScriptedDialogUser::SetDialogListener({});
            InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
            // Looks the data source up by the saved name instead of using fProject, which may no
            // longer stand for a live project here.
            job.Result(manager && manager->ProjectExists(name) ? "the data source is kept" : "the data source is gone");
        }};
    operations["EditVersionsText"] = {522, [](ITBUIDialogs* d, Job job) {
                                          const PMString text = DialogJobText(job.Argument(0));
                                          PMString edited = text;
                                          job.Result(DialogJobBool(d->EditVersionsText(edited)));
                                          job.Changed("text", text, edited);
                                      }};
    return operations;
}

// Prints the host data a dialog holds as it waits for its user.
void DialogJobPrintHandedData(IPMUnknown* panel, int32 resource, std::ostream& out)
{
    // The heading is printed whatever the panel holds. The blocks below ask for one interface each
    // and print nothing when the panel lacks it, so a missing line means there was no such data.
    out << "Dialog " << resource << " was handed:\n";
    if (InterfacePtr<IStringListData> texts(panel, IID_ISTRINGLISTDATA); texts) {
        const K2Vector<PMString>& list = texts->Get();
        out << "  string list:";
        for (const PMString& text : list) out << " " << DialogJobQuoted(text);
        out << "\n";
    }
    if (InterfacePtr<IStringData> text(panel, IID_ISTRINGDATA); text)
        out << "  string: " << DialogJobQuoted(text->Get()) << "\n";
    if (InterfacePtr<IIntData> number(panel, IID_IINTDATA); number) out << "  integer: " << number->Get() << "\n";
    if (InterfacePtr<IBoolData> mode(panel, IID_IBOOLDATA); mode) out << "  mode: " << mode->Get() << "\n";
    // A reference without a database points at no object and is left out, which also keeps the
    // queries below from being made on it.
    if (InterfacePtr<IUIDData> item(panel, IID_IUIDDATA); item && item->Get().GetDataBase()) {
        InterfacePtr<ITBProject> project(item->Get(), IID_ITBPROJECT);
        InterfacePtr<ITBDSV> view(item->Get(), IID_ITBDSV);
        // The project is tested before the view, so an object that offers both interfaces is named
        // as the data source. One with neither is still reported, as "an object".
        out << "  item: "
            << (project ? "the data source " + project->GetProjectName().GetUTF8String() : view ? "its view" : "an object")
            << "\n";
    }
    // Prints that the pointer is set but not its address, which would differ from run to run and
    // make outputs hard to compare.
    if (InterfacePtr<IPointerData> pointer(panel, IID_IPOINTERDATA); pointer && pointer->Get())
        out << "  pointer: set\n";
    if (InterfacePtr<IIntListData> contents(panel, IID_ITBUIBOOKCONTENTSDATA); contents && !contents->Get().empty()) {
        out << "  book contents:";
        for (int32 index : contents->Get()) out << " " << index;
        out << "\n";
    }
}

// The dialogs on a view rather than on a data source.
bool DialogJobOnView(int32 resource)
{
    // These resource numbers decide what DialogJobRunResource puts into the panel's UID data: 310
    // is in the list and gets the view, while 346 is not and gets the data source. A dialog that
    // works on a view must be added here to be run by number.
    for (int32 onView : {258, 310, 320, 324, 336, 338, 354, 490})
        if (resource == onView) return true;
    return false;
}

// --resource N: the dialog with the project, or the view, in its UID data and, with --book,
// the book and its contents; modal.
void DialogJobRunResource(ITBUIDialogs* dialogs, const DialogJobContext& job, int32 resource)
{
    // No method of its own prepares a dialog run by number, so the data it expects must be put
    // into its panel here, between making it and opening it.
    IDialog* dialog = dialogs->CreateDialog(RsrcID(resource));
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    // Covers both a resource that makes no dialog and a dialog that has no panel to hold the data.
    if (!panel) {
        job.Result("dialog " + std::to_string(resource) + " cannot be made");
        return;
    }
    if (InterfacePtr<IUIDData> item(panel, IID_IUIDDATA); item)
        item->Set(DialogJobOnView(resource) ? job.fView : ::GetUIDRef(job.fProject));
    // Kept beyond the book block because the pointer is cleared through it once the dialog has
    // closed.
    InterfacePtr<IPointerData> pointer(panel, IID_IPOINTERDATA);
    if (job.fBook) {
        if (pointer) pointer->Set(job.fBook);
        if (InterfacePtr<IIntListData> contents(panel, IID_ITBUIBOOKCONTENTSDATA); contents)
            contents->Set(job.fEntries);
    }
    // The data above must be in place by now, as the dialog may read it while opening.
    // WaitForDialog then holds the job until the dialog is closed, so GetClosedBy has its answer
    // below.
    dialog->Open();
    dialog->WaitForDialog();
    // Clears the raw book pointer so that the panel's data does not go on referring to the book
    // after the run.
    if (pointer) pointer->Set(nullptr);
    // Tells the cancel button from everything else: OK, another button or a close by the host all
    // print "closed".
    job.Result(dialog->GetClosedBy() == kCancelButtonWidgetID ? "cancelled" : "closed");
}

// --select-frames and --select-text in the document in front; false, saying why, when it
// has no such frame, story or characters.
bool DialogJobSelect(const UIDRef& document, const DialogJobTargets& targets, std::ostream& out)
{
    Utils<ISelectionUtils> selection;
    IDataBase* db = document.GetDataBase();
    // A missing database means that no document was opened, so there is nothing to select in.
    if (!db) out << "--select-frames and --select-text select in the document of --document.\n";
    if (!selection || !db) return false;
    if (!targets.fSelectFrames.empty()) {
        // Frames are numbered from 1 in the order in which the database lists its UIDs, counting
        // just the items of class kSplineItemBoss. That order need not follow the pages or the
        // position on them.
        std::vector<UID> frames;
        for (const UID item : db->GetUIDs())
            if (db->GetClass(item) == kSplineItemBoss) frames.push_back(item);
        UIDList chosen(db);
        for (const int32_t number : targets.fSelectFrames) {
            // Frame numbers start at 1 and the vector at 0: with three frames, 3 takes frames[2]
            // and 4 is refused. The selection is made after the loop, so one number that is too
            // high leaves no partial selection.
            if (number > static_cast<int32_t>(frames.size())) {
                out << "The document has no frame " << number << ".\n";
                return false;
            }
            chosen.Append(frames[static_cast<size_t>(number - 1)]);
        }
        if (!selection->SelectItems(chosen)) return false;
    }
    // 0 means that no story was asked for. When frames were asked for too, they are selected first
    // and the text second.
    if (targets.fSelectStory > 0) {
        InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
        // The option counts stories from 1 and the list from 0, so story 1 is asked for as 0.
        const UIDRef story =
            stories ? stories->GetNthUserAccessibleStoryUID(targets.fSelectStory - 1) : UIDRef::gNull;
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        // A missing story shows up here as a null text model. The end has to be an existing index:
        // in a story with a total length of 10, 9 is accepted and 10 is not.
        if (!text || targets.fSelectEnd >= text->TotalLength()) {
            out << "The document has no story " << targets.fSelectStory << " with characters " << targets.fSelectStart
                << " to " << targets.fSelectEnd << ".\n";
            return false;
        }
        if (!selection->SelectTextBetweenIndices(story, targets.fSelectStart, targets.fSelectEnd)) return false;
    }
    return true;
}

// --book N: N copies of the document (new one-page ones without it), every content chosen.
IBook* DialogJobMakeBook(const std::filesystem::path& document, int32 copies, const std::filesystem::path& folder,
                         K2Vector<int32>& entries, std::ostream& out)
{
    // Missing parent folders are made as well, and a folder that already exists is no error. The
    // error_code form keeps a failure from throwing.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    BookBuilder books(folder);
    for (int32 i = 0; i < copies; ++i) {
        UIDRef copy;
        // Each pass makes a separate document, so the chapters never share one. With a path, the
        // file is opened as a copy each time and the original is left alone.
        if (document.empty())
            copy = DocumentBuilder().Pages(1).Build();
        else if (DocumentManager::Get().OpenDocumentAsCopy(IDFile(std::filesystem::absolute(document)), &copy) !=
                 kSuccess)
            copy = UIDRef();
        // The names count from 1 while the entries count from 0: the first pass adds Chapter1.indd
        // as content 0.
        books.Chapter("Chapter" + std::to_string(i + 1) + ".indd", copy);
        entries.push_back(i);
    }
    // Building comes after all chapters have been added. A null result is passed on to the caller,
    // which then does not run the operation.
    IBook* book = books.Build("Dialog Book.indb");
    if (!book) out << "The book of " << copies << " documents cannot be made.\n";
    return book;
}

}  // namespace

// Returns 2 for an unknown operation, 1 when something needed cannot be set up, opened, selected
// or kept, and 0 otherwise. What the operation itself answered is printed and does not change the
// status. The operation and the data option are checked before the host starts, so a mistake there
// costs no start.
int RunDialogJob(const std::filesystem::path& example, const std::string& operation,
                 const std::vector<std::string>& arguments, bool scripted, const JobOptions& options, std::ostream& out,
                 const DialogJobTargets& targets)
{
    std::map<std::string, DialogJobOperation> operations = DialogJobOperations();
    // Adds an entry under the given name, or replaces the one already there, so with --resource
    // the lookup below always succeeds. The number is copied into the lambda, which therefore does
    // not depend on targets.
    if (targets.fResource != 0)
        operations[operation] = {targets.fResource, [resource = targets.fResource](ITBUIDialogs* d, const DialogJobContext& job) {
                                     DialogJobRunResource(d, job, resource);
                                 }};
    const auto found = operations.find(operation);
    if (found == operations.end()) {
        out << "The dialog job does not run \"" << operation << "\"; it runs:";
        for (const auto& [name, unused] : operations) out << " " << name;
        out << "\n";
        return 2;
    }
    // The user's data in the folder as the workspace.
    if (targets.fData.empty()) {
        out << "The dialog job works on a data source of its workspace " << example.string()
            << ": name it with --data NAME=CSV\n";
        return 1;
    }
    auto host = StartHostForJob(options, out, example);
    if (!host->IsRunning()) return 1;
    host->RunIdle();
    // The first --data source is the one the job works on; the others are provided but not opened
    // here. The check for an empty list above is what makes front() valid.
    const PMString sourceName(targets.fData.front().fName.c_str(), PMString::kDontTranslateDuringCall);
    // The workspace is set before the loop below provides the data sources, as they are meant for
    // that workspace.
    if (!UseWorkspace(std::filesystem::absolute(example), out)) return 1;
    for (const DataSourceOption& data : targets.fData)
        if (!ProvideDataSource(data, out)) return 1;
    // Stays 1 on every path that does not reach the operation; the result of Keep alone can turn
    // it into 0.
    int status = 1;
    {
        // These interface pointers, the view and the context end with the block, so they are
        // released before host->Quit() below. Moving the quit inside, or a pointer out, would
        // release them after the host had shut down.
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(sourceName, 0) : nullptr);
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        // Must outlive the operation, since the context takes its reference from here.
        ListedView view(sourceName);
        Utils<ITBUIDialogs> dialogs;
        if (!project || !dialogs) {
            out << "The data source " << sourceName.GetUTF8String() << " or the dialog service is not available.\n";
        } else {
            DialogJobContext job;
            job.fProject = project;
            job.fDefinitions = definitions;
            // The length is tested first, so an empty data source gives a null record instead of a
            // call to GetAt(0) on an empty list.
            job.fRecord = records && records->Length() > 0 ? records->GetAt(0) : nullptr;
            job.fView = view.Ref();
            job.fArguments = arguments;
            // What cannot be made or opened ends the job here, before the host quits: this
            // scope still holds the catalogue.
            bool ready = true;
            // The book comes before the document, so that the document of --document is opened
            // last and ends up in front, as operations on the front document need.
            if (targets.fBookCopies > 0) {
                job.fBook = DialogJobMakeBook(targets.fDocument, targets.fBookCopies,
                                              options.fSandboxRoot / "Dialog Book", job.fEntries, out);
                // A failed book also skips opening the document, because the next condition tests
                // ready first.
                ready = job.fBook != nullptr;
            }
            if (ready && !targets.fDocument.empty() &&
                DocumentManager::Get().OpenDocument(IDFile(std::filesystem::absolute(targets.fDocument)),
                                                    &job.fDocument) != kSuccess) {
                out << "The document " << targets.fDocument.string() << " cannot be opened.\n";
                ready = false;
            }

            // So does a selection that cannot be made.
            const bool selecting = !targets.fSelectFrames.empty() || targets.fSelectStory > 0;
            // Without a selection option DialogJobSelect is not called, so an operation that
            // selects nothing can run without --document.
            if (ready && (!selecting || DialogJobSelect(job.fDocument, targets, out))) {
                job.fOut = &out;
                const int32 resource = found->second.fResource;
                // Has to be queued before the operation runs: a modal dialog returns once it is
                // closed, too late to look at its data. With a script the user's lines drive the
                // dialogs and no data is listed.
                if (!scripted && resource != 0)
                    HeadlessUser::Get().QueueDialogCallback(
                        resource, [resource, &out](IPMUnknown* panel) { DialogJobPrintHandedData(panel, resource, out); });
                if (targets.fResource != 0)
                    out << "Dialog " << targets.fResource;
                else
                    out << "ITBUIDialogs::" << operation;
                for (const std::string& argument : arguments) out << " " << DialogJobQuoted(DialogJobText(argument));
                out << " on " << sourceName.GetUTF8String() << "\n";
                // The start's own alerts are not the operation's, nor its documents.
                const size_t before = HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size();
                // Made before the operation because Keep must tell the documents of the run from
                // those already open, such as the book's copies.
                const RunDocuments made;
                found->second.fRun(dialogs.get(), job);
                const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
                for (size_t i = before; i < alerts.size(); ++i) out << "Alert: " << alerts[i].fText.GetUTF8String() << "\n";
                // Evaluated after the operation and its alerts, so its own messages come last in
                // the output.
                status = made.Keep(targets.fKeep, out) ? 0 : 1;
            }
        }
    }
    host->Quit();
    return status;
}
