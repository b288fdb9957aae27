#include "PanelDocumentSelection.h"

#include "CatalogueProject.h"

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "commands/ErrorUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/IStoryList.h"
#include "ui/IControlView.h"
#include "ui/UIDumper.h"

#include <cstdio>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

struct Outline {
    double fLeft, fTop, fRight, fBottom;
};

// The texts of the table's last draw that lie inside a rectangle stroked in pure blue.
std::vector<std::string> OutlinedTexts(const std::string& dump)
{
    std::vector<Outline> outlines;
    std::vector<std::pair<std::pair<double, double>, std::string>> texts;
    std::istringstream in(dump);
    bool inTable = false;
    std::string colour;
    bool pending = false;
    Outline candidate{};
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        line = line.substr(start);
        if (line.rfind("draw ", 0) == 0) inTable = line.rfind("draw 0x8cc02", 0) == 0;
        if (!inTable) continue;
        if (line.rfind("rgb ", 0) == 0) colour = line;
        if (line.rfind("rectpath ", 0) == 0 && colour == "rgb 0 0 1") {
            std::istringstream words(line.substr(9));
            double x = 0, y = 0, w = 0, h = 0;
            words >> x >> y >> w >> h;
            candidate = {x, y, x + w, y + h};
            pending = true;
        } else if (line == "stroke" && pending) {
            outlines.push_back(candidate);
            pending = false;
        } else if (line.rfind("text ", 0) == 0) {
            std::istringstream words(line.substr(5));
            double x = 0, y = 0;
            words >> x >> y;
            const auto quote = line.find('"');
            if (quote != std::string::npos) texts.push_back({{x, y}, line.substr(quote + 1, line.size() - quote - 2)});
        }
    }
    std::vector<std::string> inside;
    for (const Outline& o : outlines)
        for (const auto& [at, text] : texts)
            if (o.fLeft <= at.first && at.first <= o.fRight && o.fTop <= at.second && at.second <= o.fBottom)
                inside.push_back(text);
    return inside;
}

void PrintOutlined(const char* when, IControlView* table, std::ostream& out)
{
    table->ForceRedraw(nullptr, kTrue);
    const std::vector<std::string> texts = OutlinedTexts(UIDumper::DumpWindows());
    out << when << ", the panel outlines in blue: ";
    if (texts.empty()) out << "nothing";
    for (size_t i = 0; i < texts.size(); ++i) out << (i ? ", " : "") << '"' << texts[i] << '"';
    out << "\n";
}

constexpr int32 kPanelRuleFrameCount = 3;

// The rules panel's frames, one below the other on the first page's lower half.
PMRect PanelRuleFrameBounds(int32 index)
{
    const double top = 600 + 40 * index;
    return PMRect(300, top, 560, top + 30);
}

}  // namespace

namespace {

bool OpenPanelFrontDocument(const std::filesystem::path& file, PanelFrontDocument& made, std::ostream& out)
{
    UIDRef document;
    if (DocumentManager::Get().OpenDocument(IDFile(std::filesystem::absolute(file)), &document) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        out << "The document " << file.string() << " cannot be opened.\n";
        return false;
    }
    DocumentManager::Get().SetFrontDocument(document);
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    made = {document, stories && stories->GetUserAccessibleStoryCount() > 0 ? stories->GetNthUserAccessibleStoryUID(0)
                                                                            : UIDRef::gNull};
    out << "The document " << file.filename().string() << " is in front.\n";
    return true;
}

}  // namespace

bool MakePanelFrontDocument(const PanelDocumentOptions& options, PanelFrontDocument& made, std::ostream& out)
{
    made = PanelFrontDocument();
    if (!options.fFile.empty()) return OpenPanelFrontDocument(options.fFile, made, out);
    if (!options.fShowcase) return true;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 0) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    Utils<ISelectionUtils> selections;
    if (!records || !selections) {
        out << "The panel's document cannot be made.\n";
        return false;
    }
    // One line per product: its SKU, then its price placed after it.
    std::string text;
    std::vector<ITBRecord*> products;
    for (ITBRecord* record : *records) {
        if (!record) continue;
        text += (text.empty() ? "" : "\r") + record->GetUniqueIdentifier().GetUTF8String() + " ";
        products.push_back(record);
    }
    DocumentBuilder builder;
    builder.Name("Panel").Pages(options.fRuleFrames ? 2 : 1).TextFrame(0, PMRect(36, 36, 576, 756), text.c_str());
    for (int32 i = 0; options.fRuleFrames && i < kPanelRuleFrameCount; ++i)
        builder.TextFrame(0, PanelRuleFrameBounds(i), "");
    const UIDRef document = builder.Build();
    const UIDRef story = builder.GetStory(0);
    // From the last line up, so that the carets before stay where they were.
    std::vector<int32> ends;
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
        ends.push_back(static_cast<int32>(at));
    ends.push_back(static_cast<int32>(text.size()));
    for (size_t i = products.size(); i-- > 0;) {
        ITBField* price = products[i]->GetFieldByName(PMString("Price"));
        PMString errorText;
        selections->SelectText(story, ends[i], 0);
        InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
        if (!price || !suite ||
            suite->InsertProduct(catalogue, products[i], price, PMString(), errorText) != kSuccess) {
            out << "A price could not be placed in the panel's document: " << errorText.GetUTF8String() << "\n";
            return false;
        }
    }
    out << "A document in front places every price after its SKU.\n";
    if (options.fRuleFrames) {
        const char* const fields[kPanelRuleFrameCount] = {"Name", "Price", "Category"};
        for (int32 i = 0; i < kPanelRuleFrameCount; ++i) {
            ITBField* field = products.empty() ? nullptr : products[0]->GetFieldByName(PMString(fields[i]));
            PMString errorText;
            selections->SelectText(builder.GetStory(i + 1), 0, 0);
            InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
            if (!field || !suite ||
                suite->InsertProduct(catalogue, products[0], field, PMString(), errorText) != kSuccess) {
                out << "The field " << fields[i]
                    << " could not be placed in the panel's document: " << errorText.GetUTF8String() << "\n";
                return false;
            }
        }
        char where[160];
        const PMRect first = PanelRuleFrameBounds(0);
        std::snprintf(where, sizeof where,
                      "Below them three frames from (%g, %g), 40 points apart, place %s's Name, Price and Category; "
                      "page 2 is empty.\n",
                      ToDouble(first.Left()), ToDouble(first.Top()),
                      products[0]->GetUniqueIdentifier().GetUTF8String().c_str());
        out << where;
    }
    // The caret before the first SKU, in no field: the panel outlines nothing until a line
    // of the script selects something.
    selections->SelectText(story, 0, 0);
    made = {document, story};
    return true;
}

bool ShowDocumentSelectionInPanel(const PanelDocumentOptions& options, const PanelFrontDocument& made,
                                  const PMString& dataSource, IControlView* table, std::ostream& out)
{
    if (!HasFrontDocument(options) || options.fSelect.empty()) return true;
    Utils<ISelectionUtils> selections;
    const UIDRef document = made.fDocument;
    if (!document.GetDataBase() || !selections) {
        out << options.fSelect << " is not placed in the panel's document.\n";
        return false;
    }

    const size_t dot = options.fSelect.find('.');
    InterfacePtr<ITBPanelUtils> panel(table, IID_ITBPANELUTILS);
    InterfacePtr<ITBDSVUtils> view(panel ? panel->QueryDSVUtils() : nullptr);
    const PMString key(options.fSelect.substr(0, dot).c_str());
    const PMString field(dot == std::string::npos ? "" : options.fSelect.substr(dot + 1).c_str());
    if (!view || dot == std::string::npos || !view->Reveal(document, dataSource, key, field, PMString(), kFalse)) {
        out << options.fSelect << " is not placed in the panel's document.\n";
        return false;
    }
    PrintOutlined(("With " + options.fSelect + " selected in the document").c_str(), table, out);
    if (made.fStory.GetDataBase()) {
        selections->SelectText(made.fStory, 0, 0);
        PrintOutlined("With the caret at the start of the document's first story", table, out);
    }
    // The panel is shown, and pictured, with the field selected.
    view->Reveal(document, dataSource, key, field, PMString(), kFalse);
    table->ForceRedraw(nullptr, kTrue);
    return true;
}
