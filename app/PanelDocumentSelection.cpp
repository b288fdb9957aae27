/*
 * Opens a saved document in front, selects one placed field in it and prints which texts the
 * panel's table then outlines in blue. The opening function hands back references to the document
 * and its first story, and the selecting function takes them later, once there is a table to look
 * at. What is outlined is read from a text dump of the windows, by matching stroked blue
 * rectangles with the texts that start inside them, so this code depends on the wording of that
 * dump.
 */
#include "PanelDocumentSelection.h"

#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "text/IStoryList.h"
#include "ui/IControlView.h"
#include "ui/UIDumper.h"

#include <ostream>
#include <sstream>
#include <vector>

namespace {

// A rectangle by its four edges, in the coordinates of the dump, so that the test for a text
// inside it is four plain comparisons.
struct Outline {
    double fLeft, fTop, fRight, fBottom;
};

// The texts of the table's last draw that lie inside a rectangle stroked in pure blue.
std::vector<std::string> OutlinedTexts(const std::string& dump)
{
    // Rectangles and texts are gathered apart and matched after the last line, so it does not
    // matter which of them is drawn first.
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
        // Every draw line decides anew whether the lines after it count, so the texts and
        // rectangles of other widgets are passed over.
        if (line.rfind("draw ", 0) == 0) inTable = line.rfind("draw 0x8cc02", 0) == 0;
        if (!inTable) continue;
        if (line.rfind("rgb ", 0) == 0) colour = line;
        // The colour is the last one set before the path. The dump gives a corner and a size:
        // "rectpath 10 20 100 15" becomes the edges 10, 20, 110 and 35.
        if (line.rfind("rectpath ", 0) == 0 && colour == "rgb 0 0 1") {
            std::istringstream words(line.substr(9));
            double x = 0, y = 0, w = 0, h = 0;
            words >> x >> y >> w >> h;
            candidate = {x, y, x + w, y + h};
            pending = true;
        } else if (line == "stroke" && pending) {
            // A path becomes an outline only when a stroke line follows it; clearing the flag
            // keeps a second stroke from adding it again.
            outlines.push_back(candidate);
            pending = false;
        } else if (line.rfind("text ", 0) == 0) {
            std::istringstream words(line.substr(5));
            double x = 0, y = 0;
            words >> x >> y;
            const auto quote = line.find('"');
            // The line must end with the closing quote. In 'text 12 30 "24.00"' the quote is at 11
            // and the size is 18, so 18 - 11 - 2 = 5 characters are taken.
            if (quote != std::string::npos) texts.push_back({{x, y}, line.substr(quote + 1, line.size() - quote - 2)});
        }
    }
    std::vector<std::string> inside;
    // Only the point where a text starts is tested, and a point on an edge counts as inside. A
    // text within two outlines is listed twice.
    for (const Outline& o : outlines)
        for (const auto& [at, text] : texts)
            if (o.fLeft <= at.first && at.first <= o.fRight && o.fTop <= at.second && at.second <= o.fBottom)
                inside.push_back(text);
    return inside;
}

void PrintOutlined(const char* when, IControlView* table, std::ostream& out)
{
    // The dump tells what was drawn, so the table has to be redrawn first to show the selection as
    // it is now.
    table->ForceRedraw(nullptr, kTrue);
    const std::vector<std::string> texts = OutlinedTexts(UIDumper::DumpWindows());
    out << when << ", the panel outlines in blue: ";
    if (texts.empty()) out << "nothing";
    for (size_t i = 0; i < texts.size(); ++i) out << (i ? ", " : "") << '"' << texts[i] << '"';
    out << "\n";
}

bool OpenPanelFrontDocument(const std::filesystem::path& file, PanelFrontDocument& made, std::ostream& out)
{
    UIDRef document;
    if (DocumentManager::Get().OpenDocument(IDFile(std::filesystem::absolute(file)), &document) != kSuccess) {
        // The failure is reported here and by the return value; the global error is cleared so
        // that it does not make later commands fail.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        out << "The document " << file.string() << " cannot be opened.\n";
        return false;
    }
    DocumentManager::Get().SetFrontDocument(document);
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    // A document without a user accessible story still counts as opened; its story reference stays
    // null, and the caret step is then left out.
    made = {document, stories && stories->GetUserAccessibleStoryCount() > 0 ? stories->GetNthUserAccessibleStoryUID(0)
                                                                            : UIDRef::gNull};
    out << "The document " << file.filename().string() << " is in front.\n";
    return true;
}

}  // namespace

bool MakePanelFrontDocument(const PanelDocumentOptions& options, PanelFrontDocument& made, std::ostream& out)
{
    // Reset first, so that without a file the caller gets null references and true, and after a
    // failed opening nothing from an earlier document.
    made = PanelFrontDocument();
    return options.fFile.empty() || OpenPanelFrontDocument(options.fFile, made, out);
}

bool ShowDocumentSelectionInPanel(const PanelDocumentOptions& options, const PanelFrontDocument& made,
                                  const PMString& dataSource, IControlView* table, std::ostream& out)
{
    // Nothing was asked for, which is a success and prints nothing.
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
    // The first dot divides the option: "TB-200.Price" gives the key "TB-200" and the field
    // "Price". A key can therefore hold no dot, though a field name can. Without a dot the whole
    // text becomes the key, and the test below turns it down before anything is revealed.
    const PMString key(options.fSelect.substr(0, dot).c_str());
    const PMString field(dot == std::string::npos ? "" : options.fSelect.substr(dot + 1).c_str());
    if (!view || dot == std::string::npos || !view->Reveal(document, dataSource, key, field, PMString(), kFalse)) {
        out << options.fSelect << " is not placed in the panel's document.\n";
        return false;
    }
    PrintOutlined(("With " + options.fSelect + " selected in the document").c_str(), table, out);
    if (made.fStory.GetDataBase()) {
        // An empty selection at position 0 moves the document's selection off the field, so the
        // second print shows whether the outline goes with it.
        selections->SelectText(made.fStory, 0, 0);
        PrintOutlined("With the caret at the start of the document's first story", table, out);
    }
    // The panel is shown, and pictured, with the field selected.
    view->Reveal(document, dataSource, key, field, PMString(), kFalse);
    table->ForceRedraw(nullptr, kTrue);
    return true;
}
