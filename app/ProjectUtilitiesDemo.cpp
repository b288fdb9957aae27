/*
 * Takes one small document through a round trip with the example's catalogue and prints what it
 * finds along the way. Three fields are placed in one story, a price changed in the data is
 * carried into the document, and two names edited in the document are carried back into the data.
 * Script properties are read next, and then the project is closed and opened again to show which
 * names were saved. The steps share the catalogue and the story and depend on their order; the
 * first names and price are kept in locals and written back at the end.
 */
#include "ProjectUtilitiesDemo.h"

#include "CatalogueProject.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTagUtils.h"

#include "base/PMRect.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/ScriptRequests.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <ostream>
#include <string>

namespace {

std::string ShownForProjectUtilitiesDemo(ITextModel* story)
{
    // The story's last character is left out, so its closing return does not show as a trailing
    // slash.
    std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
    // These three bytes are U+FEFF in UTF-8, the marker on either side of a placed field. A marked
    // name and a marked price in two paragraphs come out as "|Lamp|/|49.90|".
    for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
    for (char& c : text)
        if (c == '\r') c = '/';
    return text;
}

// Replaces the text between the n-th pair of markers (from 0) as the user types it.
bool EditPlaced(ITextModel* story, int32 n, const char* text)
{
    const std::u16string units = story->GetText(0, story->TotalLength()).Units();
    // Markers come in pairs, so going on to the next field means stepping over a closing marker:
    // `from` is set just past it. With markers at 0, 5, 7 and 12 and n = 1, open is first 0, from
    // becomes 6, and the search ends with open = 7 and close = 12.
    size_t open = std::u16string::npos;
    for (int32 i = 0, from = 0; i <= n; ++i, from = static_cast<int32>(units.find(u'\uFEFF', open + 1)) + 1)
        open = units.find(u'\uFEFF', static_cast<size_t>(from));
    const size_t close = open == std::u16string::npos ? open : units.find(u'\uFEFF', open + 1);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (close == std::u16string::npos || !commands) return false;
    // The range begins after the opening marker and stops before the closing one, so both survive
    // the edit. For markers at 7 and 12 it starts at 8 and is 4 long.
    InterfacePtr<ICommand> edit(commands->ReplaceCmd(static_cast<int32>(open + 1), static_cast<int32>(close - open - 1),
                                                     boost::make_shared<WideString>(text)));
    return edit && CmdUtils::ProcessCommand(edit) == kSuccess;
}

// The strings of a list value, each after a space and quoted.
std::string ScriptStrings(const ScriptData& value)
{
    ScriptListData list;
    value.GetList(list);
    std::string text;
    for (const ScriptData& element : list) text += " \"" + element.GetPMString().GetUTF8String() + "\"";
    return text;
}

// The result is a queried reference that the caller has to own, which is why the callers hand it
// straight to an InterfacePtr. It is null when the session has no project manager.
ITBProject* QueryCatalogue()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    return manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr;
}

// Looks the record up afresh by its key, so it can be used before and after the project is
// reopened. A null catalogue, an unknown key or a missing field gives "(none)".
std::string NameOf(ITBProject* catalogue, const char* key)
{
    ITBRecord* record = catalogue ? catalogue->FindRecord(PMString(key)) : nullptr;
    ITBField* name = record ? record->GetFieldByName(PMString("Name")) : nullptr;
    return name ? name->GetContent().GetUTF8String() : std::string("(none)");
}

}  // namespace

bool ShowProjectUtilities(std::ostream& out)
{
    InterfacePtr<ITBProject> catalogue(QueryCatalogue());
    InterfacePtr<ITBProjectUtils> utils(catalogue, IID_ITBPROJECTUTILS);
    ITBRecord* lamp = catalogue ? catalogue->FindRecord(PMString("TB-100")) : nullptr;
    ITBRecord* cushion = catalogue ? catalogue->FindRecord(PMString("TB-200")) : nullptr;
    Utils<ITBTagUtils> tags;
    DocumentBuilder builder;
    // Two returns make three empty paragraphs, at positions 0, 1 and 2, one for each field placed
    // below.
    const UIDRef document =
        builder.Name("Project Utilities").Pages(1).TextFrame(0, PMRect(36, 36, 576, 300), "\r\r").Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    if (!utils || !lamp || !cushion || !tags || !story) {
        out << "The project utilities demo could not be set up.\n";
        return false;
    }
    // From the end, so that the earlier positions still hold: the lamp's name and price, the
    // cushion's name.
    const bool placed =
        tags->InsertField(story, RangeData(2, 2), catalogue, cushion, cushion->GetFieldByName(PMString("Name"))) == 0 &&
        tags->InsertField(story, RangeData(1, 1), catalogue, lamp, lamp->GetFieldByName(PMString("Price"))) == 0 &&
        tags->InsertField(story, RangeData(0, 0), catalogue, lamp, lamp->GetFieldByName(PMString("Name"))) == 0;
    // The insertions are joined by &&, so the first one that does not return 0 stops those after
    // it.
    if (!placed) {
        out << "The fields could not be placed for the project utilities demo.\n";
        return false;
    }
    out << "Project utilities on \"" << ShownForProjectUtilitiesDemo(story) << "\"\n";

    ITBField* price = lamp->GetFieldByName(PMString("Price"));
    // Kept as a copy, because the field itself is overwritten on the next line and the old price
    // is needed at the end.
    const PMString priceBefore = price->GetContent();
    price->SetContent(PMString("59.00"), ITBField::kContentSourceDefault, lamp);
    // Clearing the record here means that the alerts read after the update come from the update
    // alone.
    HeadlessUser::Get().ClearRecord();
    utils->UpdateDocumentAll(document, kDontApplyPaginationRules, utils->GetApplyFormattingRulesPrefs(), kTrue, kFalse,
                             kFalse);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    out << "TB-100's price changed in the data; UpdateDocumentAll: \"" << ShownForProjectUtilitiesDemo(story)
        << "\"\n  " << (alerts.size() == 1 ? alerts[0].fText.GetUTF8String() : std::string("(no single alert)"))
        << "\n";

    // Read before the edits and kept as plain strings, so they outlive the closing of the project
    // and can be restored from.
    const std::string lampName = NameOf(catalogue, "TB-100");
    const std::string cushionName = NameOf(catalogue, "TB-200");
    // The pairs count in story order: 0 is the lamp's name, 1 its price and 2 the cushion's name.
    // The price is left alone.
    if (!EditPlaced(story, 0, "Brass Desk Lamp") || !EditPlaced(story, 2, "Wool Cushion")) {
        out << "The placed names could not be edited.\n";
        return false;
    }
    out << "Both names edited in the document: \"" << ShownForProjectUtilitiesDemo(story) << "\"\n";
    utils->UpdateFromDocumentAll(document, kTrue);
    out << "UpdateFromDocumentAll wrote them back and saved Snapshot.dat: TB-100 " << NameOf(catalogue, "TB-100")
        << ", TB-200 " << NameOf(catalogue, "TB-200") << "\n";

    // What scripts and the interchange read: a frame's tag and a field marker.
    ScriptListData tag;
    for (const char* text : {"2", "1", "Catalogue", "TB-100", "Image", "0"})
        tag.push_back(ScriptData::String(PMString(text)));
    // The tag is put on the frame through the script property and then read back through the same
    // property, so the printed strings are what the frame gives, not the list built above.
    const UIDRef frame = builder.GetFrame(0);
    const bool tagged = ScriptRequests::Put(frame, 0x54427069 /* 'TBpi' */, ScriptData::List(tag)).fCode == kSuccess;
    out << "The frame's \"TBpi\"" << (tagged ? "" : " (not tagged)") << ":"
        << ScriptStrings(ScriptRequests::Get(frame, 0x54427069).fValue) << "\n";
    out << "The lamp's name marker's \"TBtg\":"
        << ScriptStrings(ScriptRequests::GetText(story->GetUIDRef(), 0, 1, 0x54427467 /* 'TBtg' */).fValue) << "\n";

    // Closed and opened again: the names come from the snapshot.
    if (DocumentManager::Get().CloseDocument(document) != kSuccess) return false;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    PMString error;
    // The reference is taken while the catalogue is still held, since the pointer is null after
    // the reset. Both interfaces are let go before the close; the lamp, cushion and price pointers
    // belong to the old project and are not used from here on.
    const UIDRef closing = ::GetUIDRef(catalogue);
    utils.reset();
    catalogue.reset();
    if (manager->DoCommandCloseProject(closing, error) != kSuccess) {
        out << "The data source could not be closed: " << error.GetUTF8String() << "\n";
        return false;
    }
    // A newly queried project, so names printed from it show what was stored and not what was left
    // in memory.
    catalogue.reset(QueryCatalogue());
    out << "Closed and opened again from Snapshot.dat: TB-100 " << NameOf(catalogue, "TB-100") << ", TB-200 "
        << NameOf(catalogue, "TB-200") << "\n\n";

    // The data as it was, saved, for the steps that follow.
    for (const auto& [key, name] : {std::pair{"TB-100", lampName}, {"TB-200", cushionName}}) {
        ITBRecord* record = catalogue ? catalogue->FindRecord(PMString(key)) : nullptr;
        if (!record) return false;
        record->GetFieldByName(PMString("Name"))->SetContent(PMString(name), ITBField::kContentSourceDefault, record);
    }
    catalogue->FindRecord(PMString("TB-100"))
        ->GetFieldByName(PMString("Price"))
        ->SetContent(priceBefore, ITBField::kContentSourceDefault, nullptr);
    // Runs after the three fields are back to their old values, so the save that follows stores
    // the restored data. That save decides the result.
    catalogue->RecreateFormattedContent(kFalse);
    return catalogue->Save(0x101, error, kFalse) == kSuccess;
}
