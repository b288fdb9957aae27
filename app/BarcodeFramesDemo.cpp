/*
 * Draws two symbols per catalogue record into frames on one page, describes them from the labels
 * on the drawn content, and checks that they survive a save, close and reopen. Frames that took a
 * symbol are collected on the way, and their UIDs are what the check after reopening goes by. A
 * refused symbol is reported and the run goes on, provided its frame stayed empty.
 */
#include "BarcodeFramesDemo.h"

#include "ITBBarcodeUtils.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/LinkUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

PMString Name(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Gives the first child of the frame, or UIDRef::gNull when it has none. Callers tell an empty
// frame by the missing database of that result.
UIDRef ContentOf(const UIDRef& frame)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    return hierarchy && hierarchy->GetChildCount() > 0 ? UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0))
                                                       : UIDRef::gNull;
}

std::string Label(const UIDRef& item, const char* key)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    return label ? label->GetTag(Name(key)).GetUTF8String() : std::string();
}

// An item without a link, or a missing link facade, counts as not embedded.
bool IsEmbedded(const UIDRef& item)
{
    InterfacePtr<ILink> link(item.GetDataBase(), LinkUtils::GetLinkOf(item), IID_ILINK);
    Utils<ILinkFacade> links;
    return link && links && links->GetLinkState(link) == ILinkFacade::kEmbedded;
}

// Writes a measure with at most two decimals. 67.58 becomes "67.580000" and is cut to "67.58"; 36
// becomes "36.000000", then "36.", then "36". Zeros before the point survive, because the search
// for the last other character stops at the point: 100 stays "100".
std::string Number(PMReal value)
{
    const double rounded = ::ToInt32(value * 100.0) / 100.0;
    std::string text = std::to_string(rounded);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// "barcode EAN13 "4006381333931" swatch "" bounds 36 36 186 67.58", as its labels say.
std::string Describe(const UIDRef& frame)
{
    // Labels and bounds are read from the content and not from the frame, so the bounds are those
    // of the drawn symbol, which may be smaller than the frame.
    const UIDRef content = ContentOf(frame);
    const PMRect bounds = PageItemUtils::GetPasteboardBounds(content);
    return Label(content, "0x53500kTBContentDescriptionScriptLabelKey") + " " +
           Label(content, "0x53500kkTBBarcodeTypeScriptLabelKey") + " \"" +
           Label(content, "0x53500kTBBarcodeDataScriptLabelKey") + "\" swatch \"" +
           Label(content, "0x53500kTBContentSwatchDescriptionScriptLabelKey") + "\" bounds " + Number(bounds.Left()) +
           " " + Number(bounds.Top()) + " " + Number(bounds.Right()) + " " + Number(bounds.Bottom());
}

}  // namespace

bool ShowBarcodeFrames(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(Name("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    Utils<ITBBarcodeUtils> barcodes;
    if (!records || !barcodes) {
        out << "The catalogue or the barcode service is not available.\n";
        return false;
    }
    const UIDRef document = DocumentBuilder().Name("Barcodes").Pages(1).Build();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef layer =
        pages ? PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0))) : UIDRef::gNull;
    if (!layer.GetDataBase()) {
        out << "The barcode document could not be built.\n";
        return false;
    }

    out << "Barcode frames of the catalogue:\n";
    std::vector<UIDRef> frames;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        ITBField* sku = record ? record->GetFieldByName(Name("SKU")) : nullptr;
        ITBField* ean = record ? record->GetFieldByName(Name("EAN")) : nullptr;
        // A record lacking either field ends the demo, unlike a field whose data is refused as a
        // barcode further down.
        if (!sku || !ean) {
            out << "  product " << i << " has no SKU or EAN.\n";
            return false;
        }
        // Products stand 100 points apart with frames 80 high: the first takes 36 to 116, the
        // second 136 to 216. The EAN frame is 150 wide and the Data Matrix frame is an 80 by 80
        // square, with 30 between them.
        const PMReal top = 36 + i * 100;
        const UIDRef eanFrame = FrameUtils::CreateSpline(layer, PMRect(36, top, 186, top + 80));
        const UIDRef skuFrame = FrameUtils::CreateSpline(layer, PMRect(216, top, 296, top + 80));
        const std::string key = sku->GetFormattedContent().GetUTF8String();
        out << "  " << key << "\n";
        // A product without a sound EAN-13 keeps its frame empty: no symbol of other data.
        const struct {
            UIDRef fFrame;
            ITBField* fField;
            eBarcodeType fType;
            const char* fName;
        } codes[] = {{eanFrame, ean, kBarcodeEAN13, "EAN13"}, {skuFrame, sku, kBarcodeDataMatrix, "DataMatrix"}};
        for (const auto& code : codes) {
            const ErrorCode drawn = barcodes->ImportBarcode(code.fFrame, code.fField->GetFormattedContent(), code.fType);
            if (drawn == kSuccess) {
                out << "    " << Describe(code.fFrame) << "\n";
                // Only frames with a symbol are kept, as an empty one would fail the embedding
                // check after reopening.
                frames.push_back(code.fFrame);
                continue;
            }
            // Room for "0x", up to eight hex digits of a 32-bit code and the closing zero, 11
            // characters in all.
            char error[16];
            std::snprintf(error, sizeof error, "0x%X", static_cast<unsigned>(drawn));
            const bool empty = !ContentOf(code.fFrame).GetDataBase();
            out << "    " << code.fName << " of \"" << code.fField->GetFormattedContent().GetUTF8String()
                << "\" refused (error " << error << ")" << (empty ? ", its frame left empty" : ", yet drawn") << "\n";
            // A frame that holds content although the call reported an error would show a symbol
            // nobody vouches for, so this ends the demo.
            if (!empty) return false;
        }
    }

    // Embedded, the barcodes need no file: saved and opened again, the document shows them.
    const std::string drawn = DocumentDumper::Dump(document);
    IDFile documents;
    FileUtils::GetDocumentsFolder(documents);
    const IDFile file(documents.GetPath() / "Barcodes.tzdoc");
    auto& documentsManager = DocumentManager::Get();
    UIDRef reopened;
    // The order matters: the file is written, the document is closed, and only then is the file
    // opened, so that what is checked comes from the file. The first failure skips the rest.
    if (documentsManager.SaveDocumentAs(document, file) != kSuccess ||
        documentsManager.CloseDocument(document) != kSuccess || documentsManager.OpenDocument(file, &reopened) != kSuccess) {
        out << "The barcode document could not be saved and opened again.\n";
        return false;
    }
    bool embedded = true;
    // The collected references point into the closed document's database. The UIDs are kept in the
    // saved file, so each is paired with the database of the reopened document.
    for (const UIDRef& frame : frames)
        embedded = embedded && IsEmbedded(ContentOf(UIDRef(reopened.GetDataBase(), frame.GetUID())));
    const bool same = DocumentDumper::Dump(reopened) == drawn;
    out << "Saved and reopened with every barcode embedded: " << (embedded && same ? "yes" : "NO") << "\n\n";
    // Closed only now, as both checks read from the reopened document.
    documentsManager.CloseDocument(reopened);
    return embedded && same;
}
