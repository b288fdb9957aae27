/*
 * Places two prices through the tag utilities, then makes each go out of date in turn by changing
 * the data. The cushion's price is selected and updated through the update suite; the lamp's is
 * left alone, and a synchronise then compares both placements with the data. Both values are
 * remembered before they are changed and set back at the end, since the records belong to the
 * session's catalogue.
 */
#include "UpdateSuiteDemo.h"

#include "CatalogueProject.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "ITBUpdateSuite.h"

#include "base/PMRect.h"
#include "base/RangeData.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <ostream>
#include <string>

namespace {

// The story's text, '|' for each marker character.
std::string ShownForUpdateSuiteDemo(ITextModel* story)
{
    std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
    // Three bytes shrink to one, and the search goes on from the '|', which cannot match again.
    for (size_t at = 0; (at = text.find("\xEF\xBB\xBF", at)) != std::string::npos;) text.replace(at, 3, "|");
    for (char& c : text)
        if (c == '\r') c = '/';
    return text;
}

// Names the states 1 and 2; all other values count as not yet checked.
const char* DocStateName(int32 state)
{
    switch (state) {
        case 1:
            return "matches";
        case 2:
            return "differs";
        default:
            return "unchecked";
    }
}

}  // namespace

bool ShowUpdateSuite(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    ITBRecord* lamp = catalogue ? catalogue->FindRecord(PMString("TB-100")) : nullptr;
    ITBRecord* cushion = catalogue ? catalogue->FindRecord(PMString("TB-200")) : nullptr;
    Utils<ISelectionUtils> selections;
    Utils<ITBTagUtils> tags;
    Utils<ITBTextUtils> text;
    DocumentBuilder builder;
    const UIDRef document =
        builder.Name("Update Suite").Pages(1).TextFrame(0, PMRect(36, 36, 576, 300), "Lamp: \rCushion: ").Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    if (!lamp || !cushion || !selections || !tags || !text || !story) {
        out << "The update suite demo could not be set up.\n";
        return false;
    }
    // From the end, so that the first position still holds.
    const int32 end = story->TotalLength() - 1;
    // InsertField is taken to have worked when it gives 0. Position 6 is just behind "Lamp: ",
    // which fills 0 to 5, and in front of the return.
    const bool placed =
        tags->InsertField(story, RangeData(end, end), catalogue, cushion, cushion->GetFieldByName(PMString("Price"))) ==
            0 &&
        tags->InsertField(story, RangeData(6, 6), catalogue, lamp, lamp->GetFieldByName(PMString("Price"))) == 0;
    if (!placed) {
        out << "The prices could not be placed for the update suite demo.\n";
        return false;
    }
    out << "Update suite on \"" << ShownForUpdateSuiteDemo(story) << "\"\n";

    // TB-200's price changes in the data; the user selects its placed price.
    ITBField* price = cushion->GetFieldByName(PMString("Price"));
    const PMString before = price->GetContent();
    // Changes the record alone; the document still shows the old price, which gives the suite
    // something to update.
    price->SetContent(PMString("31.00"), ITBField::kContentSourceDefault, cushion);
    const std::u16string units = story->GetText(0, story->TotalLength()).Units();
    // The cushion's price is the last field, so its markers are found from the end, beginning
    // before the final return. In a text of 30 units ending in a marker, "26.00", a marker and the
    // return, the end marker is at 28 and the start marker at 22, so 5 units from 23 are selected.
    const size_t close = units.rfind(u'\uFEFF', units.size() - 2);
    const size_t start = units.rfind(u'\uFEFF', close - 1);
    if (!selections->UserSelectsText(story->GetUIDRef(), static_cast<int32>(start + 1),
                                     static_cast<int32>(close - start - 1))) {
        out << "TB-200's placed price could not be selected.\n";
        return false;
    }
    // Forgets earlier alerts, so that the check for exactly one alert below counts those of this
    // update.
    HeadlessUser::Get().ClearRecord();
    // Queried after the text is selected, as the suite is to work on that selection. A missing
    // suite, or one that cannot update, counts as a failure.
    InterfacePtr<ITBUpdateSuite> suite(text->QueryOvtarUpdateSuite());
    const ErrorCode updated =
        suite && suite->CanUpdate()
            ? suite->Update(K2Vector<PMString>(), kDontApplyPaginationRules, kDontApplyFormattingRules, kTrue)
            : kFailure;
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    if (updated != kSuccess || alerts.size() != 1) {
        out << "The selected price could not be updated through the update suite.\n";
        return false;
    }
    out << "TB-200's price changed in the data and its placed price updated through the update suite: \""
        << ShownForUpdateSuiteDemo(story) << "\"\n  " << alerts[0].fText.GetUTF8String() << "\n";

    // Synchronised: every placement counted and compared.
    ITBField* lampPrice = lamp->GetFieldByName(PMString("Price"));
    const PMString lampBefore = lampPrice->GetContent();
    // The lamp's placed text is not updated after this, so its data and its placement part, while
    // the cushion's were just brought together.
    lampPrice->SetContent(PMString("45.00"), ITBField::kContentSourceDefault, lamp);
    // Has to run before the loop, which reads the placed count and the state from the fields.
    manager->NewSynchroniseWithDocument(document);
    out << "Synchronised with the document after TB-100's price changed in the data:\n";
    for (ITBRecord* record : {lamp, cushion}) {
        ITBField* field = record->GetFieldByName(PMString("Price"));
        out << "  " << record->GetUniqueIdentifier().GetUTF8String() << " Price: placed " << field->GetPlacedCount() << ", "
            << DocStateName(field->GetDocState()) << "\n";
    }
    out << "\n";
    // The data as it was, and the document closed unsaved, so that its fields count no more.
    price->SetContent(before, ITBField::kContentSourceDefault, cushion);
    lampPrice->SetContent(lampBefore, ITBField::kContentSourceDefault, lamp);
    return DocumentManager::Get().CloseDocument(document) == kSuccess;
}
