/*
 * Turns the catalogue's records into XML, runs a stylesheet over it and loads the resulting HTML
 * into a table object, which is then sorted, printed, exported and inserted into a new document.
 * Each stage feeds the next, and the first one that fails prints its reason and returns false. The
 * last stage judges the insertion and its undo by comparing text dumps of the document, not by the
 * insert call's answer alone.
 */
#include "XSLTableDemo.h"

#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTablePopulationData.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <fstream>
#include <ostream>
#include <string>

namespace {

// The prices without their currency sign, so that they sort as numbers.
constexpr const char* kStylesheet = R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html"/>
<xsl:template match="/"><table><tr><th>Name</th><th>Price</th></tr>
<xsl:for-each select="//record"><tr><td><xsl:value-of select="Name"/></td><td><xsl:value-of select="translate(Price, '$', '')"/></td></tr></xsl:for-each>
</table></xsl:template></xsl:stylesheet>)xsl";

PMString Text(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

bool ShowXSLTable(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(Text("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    Utils<ITBClassFactory> factory;
    InterfacePtr<ITBTablePopulationData> population(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    // A project that was not found leaves the record list null as well, so testing the list covers
    // the manager and the project too.
    if (!records || !factory || !population) {
        out << "The catalogue's XSL table cannot be made.\n";
        return false;
    }
    TBRefCountedPtr<ITBProductGroupWrapper> top(factory->NewTopLevelGroupWrapper(catalogue.get()), kTrue);
    // One product wrapper for each record goes directly under the top group, in record order and
    // with no groups between.
    for (int32 i = 0; i < records->Length(); ++i) {
        TBRefCountedPtr<ITBProductGroupWrapper> product(factory->NewProductWrapper(catalogue.get(), records->GetAt(i), 0),
                                                        kTrue);
        top->Append(product.get());
    }
    population->GetHTMLTableSettings().fSourceType = 0;
    population->GetHTMLTableSettings().fXSL = Text(kStylesheet);
    PMString xml, html, error;
    // The transform runs only when the source XML was made, and both calls share one error text,
    // so the message below belongs to whichever failed.
    if (population->GetSourceXML(top.get(), xml, error) != 0 || population->ApplyXSL(xml, html, error) != 0) {
        out << "The catalogue's XSL table failed: " << error.GetUTF8String() << "\n";
        return false;
    }
    TBRefCountedPtr<ITBHTMLTable> table(factory->NewHTMLTable(), kTrue);
    table->PopTable(html, kTrue);
    // Price is the stylesheet's second column, hence index 1. The order has to be numeric:
    // compared as text, "9.50" would stand above "12.00". This works on "$12.00" because the
    // stylesheet has already cut it to "12.00".
    table->SortRowsByColumns(1, -1, {1}, {Text("numeric-")});
    out << "The catalogue's products through the XML module's XSL, by price from the highest:\n";
    for (int32 row = 0; row < table->GetRowCount(); ++row)
        out << "  " << table->GetCell(0, row).fText.GetUTF8String() << " | "
            << table->GetCell(1, row).fText.GetUTF8String() << "\n";

    const IDFile sandbox = FileUtils::GetSandboxRoot();
    const std::filesystem::path csv = sandbox.GetPath() / "xsl-table.csv";
    const std::filesystem::path workbook = sandbox.GetPath() / "xsl-table.xlsx";
    // The workbook is not tried when the CSV fails, so the error text is that of the export that
    // stopped.
    if (!table->ExportToCSV(Text(csv.string()), error) || !table->ExportToExcel(Text(workbook.string()), error)) {
        out << "The XSL table could not be exported: " << error.GetUTF8String() << "\n";
        return false;
    }
    std::ifstream written(csv, std::ios::binary);
    std::string firstLine;
    std::getline(written, firstLine);
    // The file is read in binary, so a line ending in CR LF keeps its CR after getline; it is cut
    // here to keep it out of the printed line. The empty test comes first because back() on an
    // empty string is undefined.
    if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
    out << "Exported " << csv.filename().string() << " and " << workbook.filename().string()
        << "; the CSV's first line: " << firstLine << "\n";

    DocumentBuilder builder;
    builder.Name("XSL Table").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "");
    const UIDRef document = builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    if (!story || !history) {
        out << "The XSL table could not be placed.\n";
        return false;
    }
    // This dump is the baseline for both later comparisons, so it has to be taken after the
    // document is built and before any command runs.
    const std::string before = DocumentDumper::Dump(document);
    // The sequence gathers the insertion's commands into one undo step, so that the single Undo
    // below takes back the whole table.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(Text("XSL Table"));
    // The result is kept instead of returned at once, so that the sequence is ended even when the
    // insertion fails.
    const bool placed = table->Insert(story.get(), 0, nullptr, nullptr, nullptr) != kFalse;
    CmdUtils::EndCommandSequence(sequence);
    // Has to be compared before the undo, which would put the old state back.
    const bool changed = DocumentDumper::Dump(document) != before;
    history->Undo(document);
    const bool undone = DocumentDumper::Dump(document) == before;
    out << "Placed as a host table: " << (placed && changed ? "yes" : "NO") << "; undone: " << (undone ? "yes" : "NO")
        << "\n\n";
    // An insertion that reports success but leaves the dump as it was gives placed true and
    // changed false, prints "NO" and fails.
    return placed && changed && undone;
}
