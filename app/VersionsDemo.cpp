/*
 * Shows versions on three documents in turn: one with a layer per version, exported to PDF and
 * undone; one with field-based versions read from versions.csv; and one with frame-based versions
 * of the same data. ShowVersions is the entry, and the output folder it creates is reused for the
 * settings file and the copy of versions.csv. The data source project is made once, stays open
 * while the second and third documents use it by name, and is closed last. The frame-based
 * document is also handed to ShowVersionDrops before it is closed. A checked step that fails
 * prints its reason and ends the run with false.
 */
#include "VersionsDemo.h"
#include "VersionDropsDemo.h"

#include "DemoText.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBLayoutUtils.h"
#include "ITBPaginationOptions.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBVersionData.h"
#include "TBError.h"
#include "TBID.h"
#include "TBVersionContainers.h"
#include "TBVersionFamilies.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Version = ITBVersionData::Version;

// A layer whose state cannot be looked up counts as not visible, because the lookup's result and
// the flag must both be true. A caller that asks whether a layer is hidden thus gets the same
// answer for a missing layer as for a hidden one.
bool Visible(const UIDRef& document, const char* layer)
{
    bool16 visible = kFalse;
    return Utils<ITBLayoutUtils>()->LayerVisible(document, Plain(layer), visible) && visible;
}

bool IsPDF(const std::filesystem::path& file)
{
    // Four bytes are read into a zeroed array of five, so the last zero ends the string. A missing
    // file leaves the array zeroed and a short one fills part of it; neither compares equal to
    // "%PDF".
    std::ifstream in(file, std::ios::binary);
    char head[5] = {};
    in.read(head, 4);
    return std::string(head) == "%PDF";
}

}  // namespace

// Returns a null reference, with the reason printed, when the project cannot be made. On success
// the project is left open and the caller has to close it. The folder must exist already, since
// the copy does not create it.
UIDRef MakeVersionsDataSource(const std::filesystem::path& example, const std::filesystem::path& folder,
                              std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    Utils<ITBCommands> commands;
    const std::filesystem::path csv = folder / "versions.csv";
    std::error_code copied;
    // The project is built on the copy in the output folder, not on the example's own file. A copy
    // from an earlier run is overwritten, and the error_code overload reports a failure through
    // "copied" instead of throwing.
    std::filesystem::copy_file(example / "versions.csv", csv, std::filesystem::copy_options::overwrite_existing,
                               copied);
    if (copied || !manager || !settings || !commands) {
        out << "No versions.csv to read in " << example.string() << ".\n";
        return UIDRef::gNull;
    }
    // The key field is set before CreateProject, so the setting is in place when the project is
    // created and saved.
    settings->SetKeyValue(Plain("KeyFields"), Plain("SKU"), Plain("File"), kFalse);
    UIDRef project = manager->CreateProject(Plain("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
    // A project without a database was not created. The command then stays null, and the one test
    // below handles that case together with a save that fails.
    InterfacePtr<ICommand> save(
        project.GetDataBase() ? commands->QueryTBSaveProjectCmd(project, Plain(kMarketVersions), kFalse) : nullptr);
    PMString error;
    if (!save || commands->ProcessCommand(save, kFalse, &error) != kSuccess) {
        out << "The data source \"" << kMarketVersions << "\" could not be made: " << error.GetUTF8String() << "\n";
        return UIDRef::gNull;
    }
    InterfacePtr<ITBProject>(project, IID_ITBPROJECT)->RecreateFormattedContent(kFalse);
    return project;
}

namespace {

// A text frame on the layer whose story shows the record's Name between its markers.
bool PlaceName(const UIDRef& document, const char* layer, const char* key, int32 n)
{
    Utils<ITBLayoutUtils> layout;
    // The layer is made on first use. For the four names the caller places on DE, FR, DE and FR,
    // the first two calls can create a layer and the last two find it there.
    if (!layout->DoesLayerExist(document, Plain(layer))) layout->CreateNewLayer(document, Plain(layer), nullptr);
    // CreateTextFrame is given a page and a rectangle but no layer, so the wanted layer has to be
    // the active one before the frame is made.
    if (!layout->SetActiveLayer(document, Plain(layer))) return false;
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef page(document.GetDataBase(), pages->GetNthPageUID(0));
    // Rows are 60 apart and 48 high, which leaves a gap of 12. For n = 2 the frame runs from 156
    // to 204, so different values of n never overlap.
    const UIDRef frame = StoryUtils::CreateTextFrame(page, PMRect(36, 36 + 60 * n, 336, 84 + 60 * n));
    // Goes from the frame to its text content, from there to the story, and then to the story's
    // edit commands. A missing link passes a null reference on to the next, so the single test of
    // "edits" covers the whole chain.
    InterfacePtr<IGraphicFrameData> graphic(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> columns(
        graphic ? UIDRef(frame.GetDataBase(), graphic->GetTextContentUID()) : UIDRef::gNull, IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(columns ? columns->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
    if (!edits) return false;
    // Inserts three characters: a marker at 0, an asterisk at 1 and a marker at 2. The attributes
    // below are applied at 0 and 2, so those positions must change together with this string.
    InterfacePtr<ICommand> insert(
        edits->InsertCmd(0, boost::make_shared<WideString>(std::u16string(u"\uFEFF*\uFEFF"))));
    if (CmdUtils::ProcessCommand(insert) != kSuccess) return false;
    // The start and the end marker carry the same data source, key and field name, and differ in
    // their position and kind. The end is not applied when the start fails.
    return Utils<ITBTextMarkers>()->ApplyCharAttribute(story, 0, ITBTagBoundsAttrData::eFieldStart,
                                                       Plain(kMarketVersions), Plain(key), Plain("Name"), 0, 1) &&
           Utils<ITBTextMarkers>()->ApplyCharAttribute(story, 2, ITBTagBoundsAttrData::eFieldEnd,
                                                       Plain(kMarketVersions), Plain(key), Plain("Name"), 0, 1);
}

std::string Joined(const K2Vector<PMString>& names, const char* separator = ", ")
{
    std::string text;
    for (const PMString& name : names) text += (text.empty() ? "" : separator) + name.GetUTF8String();
    return text;
}

// The status of each slot of each version (GetSlotError2's code) with the best action of
// each of its containers.
void PrintSlotStatus(ITBVersionData* versions, std::ostream& out)
{
    // The slot is the outer loop, so the lines of one slot in its different versions stand next to
    // each other and can be compared.
    K2Vector<PMString> names;
    versions->GetVersionNames(names, kTrue);
    for (const PMString& slot : versions->GetSlotNames())
        for (const PMString& version : names) {
            int32 members = 0, creates = 0;
            K2Vector<int32> positions;
            bool16 hasCreate = kFalse, allCreate = kFalse, hasOverride = kFalse;
            const int32 status =
                versions->GetSlotError2(version, slot, members, positions, hasCreate, allCreate, creates, hasOverride);
            K2Vector<ContainerData*> containers;
            versions->GetContainersForSlot(VersionSlot(version, slot), containers, nullptr);
            std::string actions;
            for (ContainerData* container : containers) {
                // The action at index 0 is taken as the best one. A container without one gives
                // null and prints "as it is".
                ContainerAction* best = container->GetAction(0);
                actions += (actions.empty() ? "" : ", ") + std::string(container->IsPlaceHolder() ? "banked " : "") +
                           "\"" + container->GetFrameName().GetUTF8String() + "\" " +
                           (best ? versions->DescribeContainerAction(best).GetUTF8String() : std::string("as it is"));
            }
            out << "  slot " << slot.GetUTF8String() << " " << version.GetUTF8String() << ": status " << status
                << (actions.empty() ? "" : ", " + actions) << "\n";
        }
}

// The slot tag of every framed item on the layers of the versions, "layer tag" in document order.
std::string SlotTags(const UIDRef& document)
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    std::string tags;
    // Without a spread list the loop does not run, and the result is "none", the same as for a
    // document in which no item has a tag.
    for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
        InterfacePtr<IHierarchy> spread(document.GetDataBase(), spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
        UIDList items(document.GetDataBase());
        // Collects just the descendants that have a script label, which is why the label is used
        // below without a null test.
        if (spread) spread->GetDescendents(&items, IID_ISCRIPTLABEL);
        for (int32 j = 0; j < items.Length(); ++j) {
            InterfacePtr<IScriptLabel> label(items.GetRef(j), IID_ISCRIPTLABEL);
            // The tag is read from the item's label in the document, not from the version data, so
            // this listing does not depend on a refresh. Items with an empty tag are left out.
            const std::string tag = label->GetTag(Plain("TBVersionSlotTag")).GetUTF8String();
            if (!tag.empty())
                tags += (tags.empty() ? "" : ", ") +
                        Utils<ITBLayoutUtils>()->GetLayerName(items.GetRef(j)).GetUTF8String() + " " + tag;
        }
    }
    return tags.empty() ? std::string("none") : tags;
}

// "key position" of the data source's records of DE's first two slots.
std::string Positions(ITBVersionData* versions)
{
    // Without a record list the text stays empty. The two DE records are enough to show the effect
    // of the slot move: their positions are printed after the move and again after its undo.
    InterfacePtr<ITBRecordList> records(versions->GetDataSourceProject(), IID_ITBRECORDLIST);
    std::string text;
    for (int32 i = 0; records && i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        const std::string key = record->GetUniqueIdentifier().GetUTF8String();
        ITBField* position = record->GetFieldByName(Plain("Position"));
        if ((key == "DE-100" || key == "DE-200") && position)
            text += (text.empty() ? "" : ", ") + key + " " + position->GetContent().GetUTF8String();
    }
    return text;
}

// Frame-based versions of the same data: the assets its Asset column names synchronised from
// the example's asset folder, DE and FR paginated in their first two slots, every slot's
// status and best actions, "Create" carried out for FR's third slot, the first slot moved to
// the second in every version and the move undone.
bool ShowFrameBasedVersions(const std::filesystem::path& example, std::ostream& out)
{
    DocumentBuilder builder;
    builder.Name("Market Assets").Pages(2);
    const UIDRef document = builder.Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    Utils<ITBLayoutUtils> layout;
    if (!versions || !history || !layout) {
        out << "The frame-based versions document could not be made.\n";
        return false;
    }
    // The layers are named after the versions and exist before the version data is set up and
    // refreshed.
    for (const char* layer : {"DE", "FR"}) layout->CreateNewLayer(document, Plain(layer), nullptr);
    versions->SetDataSourceName(Plain(kMarketVersions));
    versions->SetVersionField(Plain("Version"));
    versions->SetVersioningMethod(ITBVersionData::kFrameBased);
    versions->SetPageField(Plain("Page"));
    versions->SetPositionField(Plain("Position"));
    versions->SetAssetField(Plain("Asset"));
    versions->SetAssetPath(Plain((example / "assets").string().c_str()));
    // The source, fields, method and asset path are set first, so that this refresh works with the
    // complete set. Its outcome is read through GetDataError below.
    versions->RefreshInternalData(kFalse, kTrue);
    PMString error;
    if (versions->GetDataError(&error)) {
        out << "The frame-based versions could not be refreshed: " << error.GetUTF8String() << "\n";
        return false;
    }
    // Cleared so that the alerts read after the call come from the synchronisation and not from an
    // earlier step. The last alert's text is used as the report, with line breaks turned into
    // spaces to keep it on one line.
    HeadlessUser::Get().ClearRecord();
    const bool16 synced = versions->SynchronizeAssetBank(PMString());
    const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    std::string report = alerts.empty() ? std::string() : alerts.back().fText.GetUTF8String();
    std::replace(report.begin(), report.end(), '\n', ' ');
    out << "Frame-based versions of versions.csv, assets synchronised from assets/: " << (synced ? "" : "FAILED ")
        << report << "\n";
    if (!synced) return false;

    // The pagination options are taken from the data source project, not from the document. When
    // the project has none, the type is left as it is and the run goes on.
    InterfacePtr<ITBPaginationOptions> options(versions->GetDataSourceProject(), IID_ITBPAGINATIONOPTIONS);
    if (options) options->SetPaginationType(static_cast<ITBPaginationOptions::ePaginationType>(1));
    versions->RefreshInternalData(kFalse, kTrue);
    // PaginateSlots is passed no slots, so they are selected before it and cleared after it. The
    // clearing and the refresh come before the result is tested, so they run on failure too.
    versions->SetSelectedSlots({Plain("1::::1"), Plain("1::::2")});
    const ErrorCode paginated = versions->PaginateSlots(error);
    versions->ClearSelectedSlots();
    versions->RefreshInternalData(kFalse, kTrue);
    out << "Paginated DE and FR in slots 1::::1 and 1::::2 ("
        << (paginated == kSuccess ? "one step" : error.GetUTF8String()) << "): slot tags " << SlotTags(document)
        << "\n";
    if (paginated != kSuccess) return false;
    PrintSlotStatus(versions, out);

    K2Vector<ContainerData*> containers;
    versions->GetContainersForSlot(VersionSlot(Plain("FR"), Plain("2::::1")), containers, nullptr);
    ContainerAction* create = nullptr;
    ContainerData* placeholder = nullptr;
    // Keeps the first container that offers "Create" and remembers the action together with its
    // container, since DoContainerAction needs the matching pair. Later matches are ignored.
    for (ContainerData* container : containers)
        if (ContainerAction* action = versions->GetActionByName(container, Plain("Create")); action && !create) {
            create = action;
            placeholder = container;
        }
    // When no container offers the action, "create" is null and DoContainerAction is not called.
    // The step then counts as failed and is printed so.
    const bool created = create && versions->DoContainerAction(placeholder, create, kTrue);
    versions->RefreshInternalData(kFalse, kTrue);
    out << "\"Create\" on FR in slot 2::::1: " << (created ? "done" : "FAILED") << "; slot tags " << SlotTags(document)
        << "\n";
    if (!created) return false;

    // Taken before the move so that the line below can print how many undo steps it added. With 3
    // before and 4 after, it prints 1, which is what the single Undo further down takes back.
    const int32 steps = history->CountUndoSteps(document);
    const bool moved = versions->MoveSlotInAllVersions(Plain("1::::1"), Plain("1::::2"), error);
    out << "Slot 1::::1 moved to 1::::2 in all versions (" << history->CountUndoSteps(document) - steps
        << " step): slot tags " << SlotTags(document) << "; positions " << Positions(versions) << "\n";
    if (!moved) return false;
    history->Undo(document);
    out << "Undone: slot tags " << SlotTags(document) << "; positions " << Positions(versions) << "\n";
    // Runs after the move has been undone, so the drops start from the slots as they were before
    // it. The document must still be open here.
    if (!ShowVersionDrops(document, out)) return false;
    // The pointer holds an interface of the document, so it is released before the document is
    // closed.
    versions.reset();
    DocumentManager::Get().CloseDocument(document);
    return true;
}

// Versions refreshed from the data: the Name of each product placed on the layer of its
// version (one on both), the versions, slots, families and each frame's best action.
bool ShowVersionsFromData(const std::filesystem::path& example, const std::filesystem::path& folder, std::ostream& out)
{
    const UIDRef project = MakeVersionsDataSource(example, folder, out);
    if (!project.GetDataBase()) return false;
    DocumentBuilder builder;
    builder.Name("Market Versions").Pages(2);
    const UIDRef document = builder.Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (!versions) {
        out << "The versions document could not be made.\n";
        return false;
    }
    struct Placed {
        const char* layer;
        const char* key;
    };
    // The order gives the row on the page: the index goes to PlaceName as n, so DE and FR names
    // alternate down the page.
    const Placed placed[] = {{"DE", "DE-100"}, {"FR", "FR-100"}, {"DE", "DE-200"}, {"FR", "FR-300"}};
    for (int32 i = 0; i < 4; ++i)
        if (!PlaceName(document, placed[i].layer, placed[i].key, i)) {
            out << "The Name of " << placed[i].key << " could not be placed.\n";
            return false;
        }
    // As in the frame-based document, the settings are complete before the refresh. The names are
    // also placed by now, so the refresh finds them in the document.
    versions->SetDataSourceName(Plain(kMarketVersions));
    versions->SetVersionField(Plain("Version"));
    versions->SetVersioningMethod(ITBVersionData::kFieldBased);
    versions->SetCommonFieldNames({Plain("Page"), Plain("Position")});
    versions->RefreshInternalData(kFalse, kTrue);
    PMString error;
    if (versions->GetDataError(&error)) {
        out << "The versions could not be refreshed from versions.csv: " << error.GetUTF8String() << "\n";
        return false;
    }
    K2Vector<PMString> names;
    versions->GetVersionNames(names, kTrue);
    out << "Versions refreshed from versions.csv (field-based on Page and Position): " << Joined(names)
        << "; slots: " << Joined(versions->GetSlotNames()) << "\n";
    // The program reads the model's objects through their fields: their code is the plug-in's.
    const auto keyOf = [](const VersionedFieldFamilyMember* member) {
        return member->fVersionRecord ? member->fVersionRecord->fRecord->GetUniqueIdentifier().GetUTF8String()
                                      : std::string();
    };
    for (const PMString& slot : versions->GetSlotNames()) {
        // Gathers the families met in this slot over the versions. A family with a DE and an FR
        // member can be reached from both, so the pointer is searched for first and the family
        // listed once, in the order first met. Instances without a family member are skipped.
        std::vector<const VersionedFieldFamily*> families;
        for (const PMString& version : names) {
            TBRefCountedList<ITBRecord> records;
            TBRefCountedList<VersionedInstance> instances;
            versions->GetSlotInfo(VersionSlot(version, slot), records, instances);
            for (VersionedInstance* instance : instances) {
                VersionedFieldFamilyMember* member = instance->GetFamilyMember();
                const VersionedFieldFamily* family = member ? member->fFamily : nullptr;
                if (family && std::find(families.begin(), families.end(), family) == families.end())
                    families.push_back(family);
            }
        }
        out << "  slot " << slot.GetUTF8String() << ": " << (families.empty() ? "nothing placed" : "");
        for (size_t i = 0; i < families.size(); ++i) {
            std::string members;
            for (VersionedFieldFamilyMember* member : families[i]->fMembers)
                members += (members.empty() ? "" : ", ") + keyOf(member) + " " +
                           member->fVersionRecord->fSlot.GetVersion().GetUTF8String();
            out << (i ? "; " : "") << families[i]->fFieldName.GetUTF8String() << " [" << members << "]"
                << (families[i]->fAllSame ? " the same in all" : "");
        }
        out << "\n";
    }
    for (TBContainerData* container : versions->GetContainers()) {
        std::string keys;
        for (TBVersionedInstance* instance : container->fInstances)
            keys += (keys.empty() ? "" : ", ") + keyOf(instance->fMember);
        // Here too the first action is the best one, and null prints as "nothing to do".
        ContainerAction* best = container->fActions.GetAt(0);
        out << "  frame \"" << container->fFrameName.GetUTF8String() << "\" on "
            << container->fLayerName.GetUTF8String() << " (" << keys
            << "): " << (best ? versions->DescribeContainerAction(best).GetUTF8String() : std::string("nothing to do"))
            << "\n";
    }
    versions.reset();
    DocumentManager::Get().CloseDocument(document);
    // The result is kept instead of returned at once, so that the project is closed whether the
    // frame-based part succeeds or fails. It has to stay open until then, because that part finds
    // the data source by its name.
    const bool frameBased = ShowFrameBasedVersions(example, out);
    // "project" is const, so the close command is given a copy of the reference.
    UIDRef closing = project;
    InterfacePtr<ICommand> close(Utils<ITBCommands>()->QueryTBCloseProjectCmd(closing));
    if (close) Utils<ITBCommands>()->ProcessCommand(close, kFalse, &error);
    return frameBased;
}

}  // namespace

bool ShowVersions(const std::filesystem::path& example, std::ostream& out)
{
    struct Item {
        const char* layer;
        const char* text;
    };
    const Item items[] = {{"Base", "Oak Desk Lamp"}, {"DE", "Schreibtischlampe"}, {"FR", "Lampe de bureau"}};
    DocumentBuilder builder;
    builder.Name("Versions").Pages(1);
    // The index ties things together: frame i holds the text of items[i] and is moved to that
    // item's layer below, so frames must be added in the order of the array.
    for (int32 i = 0; i < 3; ++i) builder.TextFrame(0, PMRect(36, 36 + 60 * i, 336, 84 + 60 * i), items[i].text);
    const UIDRef document = builder.Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    Utils<ITBLayoutUtils> layout;
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    if (document == UIDRef::gNull || !versions || !layout || !history) {
        out << "The versions document could not be made.\n";
        return false;
    }
    versions->SetCommonLayerName(Plain("Base"));
    versions->Process_EnsureVersionsExist({Plain("DE"), Plain("FR")});
    // EnsureVersionsExist has run by now, so a layer is created here just when it is still
    // missing. This also covers "Base", which is not in the list of versions.
    for (int32 i = 0; i < 3; ++i) {
        if (!layout->DoesLayerExist(document, Plain(items[i].layer)))
            layout->CreateNewLayer(document, Plain(items[i].layer), nullptr);
        if (layout->MoveToLayer(builder.GetFrame(i), Plain(items[i].layer), nullptr) != kSuccess) {
            out << "A frame could not be moved onto the layer " << items[i].layer << ".\n";
            return false;
        }
    }
    versions->Process_VersionVisibleState({Version(Plain("FR"), kFalse, kTrue, kFalse)});
    // The count and the hidden state are read back from the document; the names in brackets are
    // fixed text and must follow the list above.
    out << "Versions of \"Versions\": " << versions->CountVersions()
        << " (DE, FR), a frame on each, FR hidden: " << (Visible(document, "FR") ? "no" : "yes") << "\n";

    IDFile documents;
    FileUtils::GetDocumentsFolder(documents);
    const std::filesystem::path folder = documents.GetPath() / "Version PDFs";
    std::error_code made;
    // An existing folder is left as it is, so the run can be repeated. The settings file and the
    // copy of versions.csv go here as well.
    std::filesystem::create_directories(folder, made);
    versions->SetOutputFolder(Plain(folder.string().c_str()));
    PMString error;
    // The export can fail in two ways, with a result other than 0 or with a thrown TBError. Both
    // end the run with false, and the exception adds its own text.
    try {
        if (versions->ExportAllVersions(document, error) != 0) {
            out << "The version PDFs could not be written.\n";
            return false;
        }
    } catch (const TBError& failure) {
        out << "The version PDFs could not be written: " << failure.GetErrorText().GetUTF8String() << "\n";
        return false;
    }
    // Looks for a file per version named after the document and the version, such as
    // "Versions-DE.pdf", and tests its first bytes. The texts printed beside it come from the
    // items array and are not read from the PDF.
    for (const char* version : {"DE", "FR"}) {
        const std::string name = std::string("Versions-") + version + ".pdf";
        const bool written = IsPDF(folder / name);
        out << "  " << name << (written ? " (PDF)" : " MISSING") << ": " << items[0].text << ", "
            << (std::string(version) == "DE" ? items[1].text : items[2].text) << "\n";
        if (!written) return false;
    }
    // FR was hidden before both versions were exported, so its state is read again to show whether
    // the export left it alone.
    out << "After the export FR is still hidden: " << (Visible(document, "FR") ? "no" : "yes") << "\n";

    // The settings are a plain list of 17 strings, told apart by position alone. The empty ones
    // hold their places, and leaving one out would shift those after it.
    K2Vector<PMString> settings{Plain("Versions"), Plain("Base"),  Plain(""), Plain(""), Plain("1"), Plain("2"),
                                Plain("false"),    Plain(""),      Plain(""), Plain(""), Plain(""),  Plain("1"),
                                Plain("false"),    Plain("false"), Plain(""), Plain(""), Plain("")};
    K2Vector<PMString> groups, fields{Plain("Version")};
    const IDFile settingsFile(folder / "Versions settings.xml");
    K2Vector<PMString> readSettings, readGroups, readFields;
    // Import runs after a successful Export, on the same file and into separate lists. The sizes
    // printed below can thus be compared with what went in: 17 settings and 1 field.
    if (!versions->Export(settingsFile, settings, groups, fields) ||
        !versions->Import(settingsFile, readSettings, readGroups, readFields, &error)) {
        out << "The versions settings file could not be written and read back.\n";
        return false;
    }
    out << "Settings exported to \"" << settingsFile.GetFileNameString() << "\" and read back: " << readSettings.size()
        << " settings, " << readFields.size() << " field(s)\n";

    int32 undone = 0;
    // Undoes until the history is empty. The loop also ends at a failed undo or after 100 steps,
    // so a count that does not fall cannot keep it running. The printed number counts successful
    // undos.
    while (history->CountUndoSteps(document) > 0 && undone < 100) {
        if (history->Undo(document) != kSuccess) break;
        ++undone;
    }
    // The layers DE and FR were added after the document was built, so undoing the steps since
    // then should leave neither of them.
    const bool layersGone =
        !layout->DoesLayerExist(document, Plain("DE")) && !layout->DoesLayerExist(document, Plain("FR"));
    out << "Undone (" << undone << " steps): the layers DE and FR are gone: " << (layersGone ? "yes" : "no") << "\n";
    DocumentManager::Get().CloseDocument(document);
    // Gets the output folder made above, since the data source file is copied into it. Its result
    // becomes the result of the whole run.
    const bool fromData = ShowVersionsFromData(example, folder, out);
    out << "\n";
    return fromData;
}
