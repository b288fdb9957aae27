#include "SpaceUsageDemo.h"

#include "testing/FrameStory.h"

#include "ITBLayoutUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBSpaceUsageReport.h"
#include "ITBTagUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

bool ShowSpaceUsageReport(const UIDRef& document, std::ostream& out)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBSpaceUsageReport> report;
    IDFile workspace;
    if (!preferences || !report || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), workspace)) {
        out << "The space usage report could not be made: no workspace.\n";
        return false;
    }
    const std::filesystem::path file = workspace.GetPath() / "Tabrova Zodi Reports" / "Space Usage Report.xml";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    PMString notPosted;
    const bool posted = report->ReportSpaceUsage(document, &notPosted);
    std::ifstream in(file);
    std::string line;
    std::string firstRecord;
    while (firstRecord.empty() && std::getline(in, line))
        if (line.find("<record ") != std::string::npos) firstRecord = line.substr(line.find('<'));
    if (firstRecord.empty()) {
        out << "The space usage report could not be written to " << file.string() << "\n";
        return false;
    }
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    out << "Space usage report of " << (named ? named->GetName().GetUTF8String() : std::string("the document"))
        << " written to " << file.filename().string() << ", first record line:\n  " << firstRecord << "\n";
    out << "Posted: " << (posted ? "yes" : "no (" + notPosted.GetUTF8String() + ")") << "\n\n";
    return true;
}

namespace {

PMString DemoPlain(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A text frame on the page holding `box`, in the character style of the same name: the
// offer report fills a frame by the style of its text.
UIDRef PageInfoBox(const UIDRef& page, const PMRect& bounds, const char* box)
{
    const UIDRef frame = StoryUtils::CreateTextFrame(page, bounds);
    InterfacePtr<ITextModel> story(frame.GetDataBase() ? QueryStoryOfFrame(frame) : nullptr);
    InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
    if (!edits) return UIDRef::gNull;
    InterfacePtr<ICommand> insert(edits->InsertCmd(0, boost::make_shared<WideString>(DemoPlain(box))));
    if (CmdUtils::ProcessCommand(insert) != kSuccess) return UIDRef::gNull;
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCharacterStyle));
    UID style = styles ? styles->FindByName(DemoPlain(box)) : kInvalidUID;
    if (styles && !style.IsValid()) style = StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, DemoPlain(box));
    if (!style.IsValid()) return UIDRef::gNull;
    InterfacePtr<ICommand> apply(edits->ApplyStyleCmd(0, story->TotalLength() - 1, style, kCharAttrStrandBoss));
    return CmdUtils::ProcessCommand(apply) == kSuccess ? frame : UIDRef::gNull;
}

std::string FrameText(const UIDRef& frame)
{
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    return story ? PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String() : std::string();
}

}  // namespace

bool ShowOfferReport(const UIDRef& document, std::ostream& out)
{
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    Utils<ITBLayoutUtils> layout;
    Utils<ITBTagUtils> tags;
    if (!settings || !pages || !layout || !tags || pages->GetPageCount() == 0) {
        out << "The offer report could not be set up.\n";
        return false;
    }
    const PMString layer = DemoPlain("Page info");
    if (!layout->DoesLayerExist(document, layer) && !layout->CreateNewLayer(document, layer, nullptr)) {
        out << "The offer report's \"Page info\" layer could not be made.\n";
        return false;
    }
    layout->SetActiveLayer(document, layer);
    const UIDRef page(document.GetDataBase(), pages->GetNthPageUID(0));
    const std::vector<const char*> names{"#PAGE#", "#OFFER#", "#PARTS#", "#AOP#"};
    std::vector<UIDRef> boxes;
    for (size_t n = 0; n < names.size(); ++n) {
        const double top = 700 + 20 * static_cast<double>(n);
        boxes.push_back(PageInfoBox(page, PMRect(400, top, 600, top + 18), names[n]));
        if (!boxes.back().GetDataBase()) {
            out << "The offer report's box " << names[n] << " could not be made.\n";
            return false;
        }
    }
    const PMString key = DemoPlain("CustomerVariant");
    const PMString scope = DemoPlain("Tabrova");
    PMString before;
    const bool hadVariant = settings->GetKeyValue(key, before, scope);
    settings->SetKeyValue(key, DemoPlain("ZELK"), scope, kFalse);
    PMString ignored;
    const bool reported = tags->ReportSpaceUsage(document, ignored);
    settings->SetKeyValue(key, hadVariant ? before : PMString(), scope, kFalse);
    out << "Offer report (\"CustomerVariant\" ZELK), the page information boxes of page 1:\n";
    for (size_t n = 0; n < names.size(); ++n) out << "  " << names[n] << " " << FrameText(boxes[n]) << "\n";
    out << (reported ? "" : "The offer report failed.\n") << "\n";
    return reported;
}
