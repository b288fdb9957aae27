/*
 * Writes a two-article CSV file, makes a saved data source from it, builds a one-page price list
 * and runs the auto pickup over its selected text. The CSV leaves Price empty, so the prices
 * printed at the end are read from the page, between the field markers. The key field is set
 * before the data source is created, and the customer variant is in force only around the pickup
 * itself. Success depends on the pickup and on finding a line in its log.
 */
#include "PriceListPickupDemo.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <fstream>
#include <ostream>
#include <string>

namespace {

// The value is written to the session's preferences and so outlasts the call; the caller writes it
// again straight after the pickup, before looking at the result, so that a failed pickup is
// covered too.
void SetVariant(ITBPreferenceManager* settings, const char* variant)
{
    settings->SetKeyValue(PMString("CustomerVariant"), PMString(variant), PMString("Tabrova"), kFalse);
}

// Each marked field of the story as "key=text".
std::string MarkedPrices(ITextModel* story)
{
    Utils<ITBTextMarkers> markers;
    std::string out;
    // The whole story is taken, markers included, so that an index into this text is also a
    // position in the story.
    const WideString text = story->GetText(0, story->TotalLength());
    std::string key, value;
    bool inside = false;
    for (int32 i = 0; i < text.Length(); ++i) {
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(story, i));
        // A start marker opens a field and gives its key, an end marker writes the pair, and text
        // outside a pair is ignored. With key 48213 and the text 295:- between the markers, the
        // output is "48213=295:-".
        if (marker && marker->IsStartMarker()) {
            key = marker->GetUniqueIdentifier().GetUTF8String();
            value.clear();
            inside = true;
        } else if (marker && marker->IsEndMarker()) {
            out += (out.empty() ? "" : ", ") + key + "=" + value;
            inside = false;
        } else if (inside) {
            value += PMString(std::u16string(1, text[i])).GetUTF8String();
        }
    }
    return out;
}

}  // namespace

bool ShowPriceListPickup(const std::filesystem::path& folder, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBCommands> commands;
    if (!manager || !settings || !preferences || !commands) {
        out << "The price-list pickup has no project manager.\n";
        return false;
    }
    const std::filesystem::path csv = folder / "pricelist.csv";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before CreateProject is given its path.
    std::ofstream(csv, std::ios::binary) << "Article_No,Name,Price\n48213,Floor lamp,\n48214,Desk lamp,\n";
    // Set before the data source is created; FindRecord further down looks up a row by its
    // Article_No value.
    settings->SetKeyValue(PMString("KeyFields"), PMString("Article_No"), PMString("File"), kFalse);
    UIDRef made = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(csv)));
    InterfacePtr<ICommand> save(
        made.GetDataBase() ? commands->QueryTBSaveProjectCmd(made, PMString("Price List"), kFalse) : nullptr);
    PMString error;
    InterfacePtr<ITBProject> project(made, IID_ITBPROJECT);
    if (!save || commands->ProcessCommand(save, kFalse, &error) != kSuccess || !project) {
        out << "The data source \"Price List\" was not made: " << error.GetUTF8String() << "\n";
        return false;
    }

    DocumentBuilder builder;
    // The two lines are separate paragraphs, and their article numbers, after the leading 2301-,
    // are those of the CSV rows.
    builder.Name(PMString("TQ-2301-Spring"))
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 576, 756), "2301-48213 Floor lamp 1 295:-\r2301-48214 Desk lamp 99:-");
    builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    Utils<ISelectionUtils> selections;
    if (!story || !selections ||
        !selections->SelectText(story->GetUIDRef(), 0, story->GetPrimaryStoryThreadSpan() - 1)) {
        out << "The price-list page was not built and selected.\n";
        return false;
    }
    SetVariant(settings, "Kestrelby");
    InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
    // Without a selection suite the pickup counts as failed.
    const ErrorCode picked = suite ? suite->AutoPickup(project, PMString(), PMString(), 0) : kFailure;
    SetVariant(settings, "");
    if (picked != kSuccess) {
        out << "The price-list pickup failed (" << picked << ").\n";
        return false;
    }
    // A printed count of -1 means that the record or its field is missing, which keeps it apart
    // from a true count of 0.
    ITBRecord* record = project->FindRecord(PMString("48213"));
    ITBField* price = record ? record->GetFieldByName(PMString("Price")) : nullptr;
    out << "Price-list pickup of \"TQ-2301-Spring\" with the customer variant \"Kestrelby\":\n  marked prices: "
        << MarkedPrices(story) << "\n  placed count of 48213's Price: " << (price ? price->GetPlacedCount() : -1)
        << "\n";
    IDFile workspace;
    std::string last;
    // A log that cannot be opened yields no lines, so last stays empty and the function returns
    // false.
    if (FileUtils::PMStringToIDFile(preferences->GetProjectHome(), workspace)) {
        std::ifstream log(workspace.GetPath() / "Tabrova Zodi Reports" / "Kestrelby Pickup.txt", std::ios::binary);
        for (std::string line; std::getline(log, line);)
            if (!line.empty()) last = line;
    }
    // The time stamp differs from run to run.
    const size_t stamp = last.find(')');
    // Drops everything up to and including the first closing bracket: "(10:15) done" prints as "
    // done". A line without a bracket is printed whole.
    out << "  last line of the pickup log: " << (stamp == std::string::npos ? last : last.substr(stamp + 1)) << "\n\n";
    return !last.empty();
}
