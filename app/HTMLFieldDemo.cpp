/*
 * Wraps the first catalogue record's Description in HTML, inserts it into an empty text frame
 * through the text styler, and prints the parts of the document's dump that show the result. The
 * field definition's HTML setting decides how the styler reads the text, so it is switched on for
 * the insertion and put back afterwards. The insertion runs inside one command sequence.
 */
#include "HTMLFieldDemo.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "ITBTextStyler.h"

#include "base/PMRect.h"
#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// The lines of the dump that show what the markup became.
std::string HTMLFieldDumpLines(const std::string& dump)
{
    std::istringstream lines(dump);
    std::string shown;
    // Carries over from line to line: an "  inline uid" line sets it, lines indented by four
    // blanks keep it, and the first line with less indent clears it. A four-blank line that
    // follows no inline is therefore left out unless it matches another test.
    bool inInline = false;
    for (std::string line; std::getline(lines, line);) {
        // An inline's frame and image are the lines indented under it.
        inInline = line.find("  inline uid") == 0 || (inInline && line.find("    ") == 0);
        const bool wanted = line.find("  text \"") == 0 || line.find("font style") != std::string::npos ||
                            line.find("table uid") == 0 || line.find("  cell ") == 0 || line.find("  col ") == 0 ||
                            inInline;
        if (wanted) shown += line + "\n";
    }
    return shown;
}

}  // namespace

bool ShowHTMLField(const std::filesystem::path& example, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(PMString("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    ITBRecord* lamp = records && records->Length() > 0 ? records->GetAt(0) : nullptr;
    ITBField* description = lamp ? lamp->GetFieldByName(PMString("Description")) : nullptr;
    ITBFieldDefinition* definition = description ? description->GetFieldDefinition() : nullptr;
    Utils<ITBTextStyler> styler;
    // A missing manager, project, record or field each leaves `definition` null, so this one test
    // covers the whole chain.
    if (!definition || !styler) {
        out << "The catalogue's Description is not available.\n";
        return false;
    }
    // The description as a web shop would hold it: paragraphs, bold, a table of sizes and a
    // picture of the lamp.
    std::string html = "<p>" + description->GetFormattedContent().GetUTF8String() + "</p>";
    html += "<p>Available in <b>three</b> sizes:</p>";
    html += "<table width=300pt><tr><th>Size<th>Height<th>Price</tr>";
    html += "<tr><td>S<td>30 cm<td>$49.90<tr><td>M<td>45 cm<td>$59.90</table>";
    // The picture's path is made absolute so that finding it does not depend on the current folder
    // when the markup is read.
    html += "<p><img src='" + std::filesystem::absolute(example / "lamp.png").string() + "' width=96pt></p>";

    ITBTextOptions* options = definition->GetTextOptionsPtr();
    // The options belong to the catalogue's own field definition, not to a copy made here, so the
    // earlier type is kept for restoring.
    const ITBTextOptions::eHTMLType wasType = options->GetHTMLType();
    options->SetHTMLType(ITBTextOptions::kHTMLTypeEN);
    DocumentBuilder builder;
    builder.Name("HTML Description").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "");
    const UIDRef document = builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    // Stays 0 when there is no story, so the check below treats that like an insertion that added
    // nothing.
    int32 inserted = 0;
    if (story) {
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        styler->InsertText(definition, lamp, story.get(), catalogue.get(), 0, PMString(html.c_str()), inserted, kTrue,
                           kFalse);
        CmdUtils::EndCommandSequence(sequence);
    }
    // Restored before the result is checked, so the failure return also leaves the definition as
    // it was.
    options->SetHTMLType(wasType);
    if (!story || inserted <= 0) {
        out << "The HTML description could not be inserted.\n";
        return false;
    }
    out << "The lamp's description as HTML (" << html.size() << " characters of markup) became " << inserted
        << " characters of styled text:\n"
        << HTMLFieldDumpLines(DocumentDumper::Dump(document));
    return true;
}
