/*
 * Tags a frame with a record's Category, deletes it and undoes the deletion, reading the field's
 * placed count after each step. A second frame's story receives the Name field and is exported as
 * tagged text, from which the first marker tag is printed. The content preferences are switched on
 * for the run and put back before the outcome is judged. Success needs both the expected counts
 * and a tag in the export.
 */
#include "DeleteTrackingDemo.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"

#include "base/EncodingType.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/TaggedTextWriter.h"

#include <ostream>
#include <string>

namespace {

// Takes over the caller's reference to the command and releases it on return. A null command
// counts as a failure, so the result of a Query call can be passed straight in.
bool ProcessDemoCommand(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    const bool done = command && CmdUtils::ProcessCommand(command) == kSuccess;
    // Cleared after a failure too, so that an error left by this command does not carry over into
    // the next one.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return done;
}

// The value of the first "<TBROV:...>" tag of the export, or "" without one.
std::string FirstMarkerTag(const std::vector<uint8>& bytes)
{
    const std::string text(bytes.begin(), bytes.end());
    const size_t open = text.find("<TBROV:");
    if (open == std::string::npos) return "";
    // Starts just past the seven characters of "<TBROV:", so looking one character back stays
    // inside the text. A '>' after a backslash belongs to the value: "<TBROV:a\>b>" is returned
    // whole. Without a closing '>' the rest of the text is returned, as substr stops at the end.
    size_t close = open + 7;
    while (close < text.size() && !(text[close] == '>' && text[close - 1] != '\\')) ++close;
    return text.substr(open, close - open + 1);
}

}  // namespace

bool ShowDeleteTracking(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(PMString("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBCommands> commands;
    ITBRecord* record = records && records->Length() > 0 ? records->GetAt(0) : nullptr;
    ITBField* category = record ? record->GetFieldByName(PMString("Category")) : nullptr;
    ITBField* name = record ? record->GetFieldByName(PMString("Name")) : nullptr;
    if (!preferences || !commands || !category || !name) {
        out << "The data source \"Catalogue\" has no product with a category and a name.\n";
        return false;
    }
    // Kept so that the user's own settings can be put back; no return stands between here and the
    // restoring, so a failed step restores them as well.
    const bool16 wasTagging = preferences->IsContentTagging();
    const bool16 wasTracking = preferences->IsContentTracking();
    preferences->SetContentTagging(kTrue);
    preferences->SetContentTracking(kTrue);

    DocumentBuilder builder;
    builder.Name("Deleted Tags")
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 300, 100), "Category")
        .TextFrame(0, PMRect(36, 200, 576, 400), "Name: ");
    UIDRef document = builder.Build();
    const UIDRef frame = builder.GetFrame(0);
    // Story 1 belongs to the second frame, so it outlives the deletion of frame 0, which carries
    // the Category tag.
    InterfacePtr<ITextModel> story(builder.GetStory(1), IID_ITEXTMODEL);
    IDataBase* db = document.GetDataBase();
    const PMString key = record->GetUniqueIdentifier();
    // The order matters: story and database are tested before the story's length is read, and the
    // field is placed only once the frame is tagged. TotalLength() - 1 places the field before the
    // story's last character.
    bool done =
        story && db &&
        ProcessDemoCommand(commands->QueryTBSetPageItemDataCmd(frame, catalogue->GetProjectName(), key,
                                                               PMString("Category"), int16{0})) &&
        ProcessDemoCommand(commands->QueryTBPlaceFieldCmd(story.get(), story->TotalLength() - 1, catalogue.get(),
                                                          record, name, ITBPlaceFieldCmdData::kPlacedFlagNone));
    const int32 tagged = category->GetPlacedCount();
    if (done) {
        InterfacePtr<ICommand> deletion(CmdUtils::CreateCommand(kDeleteCmdBoss));
        deletion->SetItemList(UIDList(frame));
        // forget() hands the reference over, since ProcessDemoCommand releases the one it is
        // given.
        done = ProcessDemoCommand(deletion.forget());
    }
    const int32 deleted = category->GetPlacedCount();
    // Undo runs only after a successful deletion; otherwise it would take back an earlier step,
    // such as the placing of the field.
    done = done && CmdUtils::Undo(db) == kSuccess;
    const int32 undone = category->GetPlacedCount();
    preferences->SetContentTagging(wasTagging);
    preferences->SetContentTracking(wasTracking);
    if (!done) {
        out << "The tagged frame could not be made, deleted and brought back.\n";
        return false;
    }
    out << "Tagged frame of " << key.GetUTF8String() << "'s Category deleted: placed count " << tagged << " -> "
        << deleted << ", undo: " << undone << "\n";
    const std::string tag =
        FirstMarkerTag(TaggedTextWriter::ExportRange(story, 0, story->TotalLength() - 1, kPlatformEncoding));
    out << "First marker tag of the story's tagged text: " << (tag.empty() ? "(none)" : tag) << "\n\n";
    // The story's reference is dropped before its document is closed, and so after the export that
    // reads it.
    story.reset();
    DocumentManager::Get().CloseDocument(document);
    // The counts are compared with each other and not with fixed numbers, so other placements of
    // the field do no harm: 1, 0, 1 passes, and so does 3, 2, 3.
    return !tag.empty() && deleted == tagged - 1 && undone == tagged;
}
