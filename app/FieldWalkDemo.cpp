/*
 * Shows how placed fields in a document are found and compared with data that has changed since. A
 * copy of the product list with one new price is synchronised into the catalogue, the document is
 * opened, and its stories are walked marker by marker. The walk prints each field's tag and
 * collects those whose text no longer matches. Saving, reopening and walking once more then checks
 * that the number of fields is the same. The catalogue must be synchronised before the document is
 * compared, or there would be no difference to show.
 */
#include "FieldWalkDemo.h"

#include "CatalogueProject.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"

#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {


// `products` with TB-200's price raised, written to `repriced`.
bool WriteRepriced(const std::filesystem::path& products, const std::filesystem::path& repriced)
{
    std::ifstream in(products, std::ios::binary);
    std::ofstream file(repriced, std::ios::binary | std::ios::trunc);
    bool changed = false;
    for (std::string row; std::getline(in, row);) {
        if (row.rfind("TB-200,", 0) == 0) {
            // The commas on both sides make this match a whole column, so 124.50 is left alone.
            // Old and new text are both 7 characters long.
            const size_t at = row.find(",24.50,");
            if (at != std::string::npos) row.replace(at, 7, ",27.50,");
            changed = at != std::string::npos;
        }
        file << row << "\n";
    }
    // A list without the expected row or price counts as a failure, because the rest of the demo
    // needs a changed price.
    return changed && static_cast<bool>(file);
}

// The marker's tag value as tagged-text export writes it.
std::string TagValue(ITBTagBoundsAttrData* marker)
{
    MemoryStream stream;
    // Written to a stream in memory, so the bytes can be taken as a string without a file.
    marker->ReadWriteTagValue(&stream, kPlatformEncoding, nullptr);
    const std::vector<uint8>& bytes = stream.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

// The index of the end marker closing the start marker at `start`; -1 when there is none.
int32 FindEnd(ITextModel* story, ITBTextMarkers* markers, ITBTagBoundsAttrData* startMarker, int32 start)
{
    for (int32 at = start + 1; at < story->TotalLength(); ++at) {
        // The first end marker met need not be the right one: fields may lie inside each other, so
        // the start marker is asked whether this end is its own. An end without a partner here is
        // passed over.
        InterfacePtr<ITBTagBoundsAttrData> end(markers->QueryMarkerDataAt(story, at));
        if (end && end->IsEndMarker() && startMarker->IsOppositeEndMarker(end.get())) return at;
    }
    return -1;
}

// Calls `visit(story, start marker, start, end)` for every closed field of "Catalogue" in the
// document's stories; answers how many there were.
template <class Visit>
int32 ForEachPlacedField(const UIDRef& document, ITBTextMarkers* markers, Visit visit)
{
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    int32 fields = 0;
    for (int32 s = 0; stories && s < stories->GetUserAccessibleStoryCount(); ++s) {
        InterfacePtr<ITextModel> story(stories->GetNthUserAccessibleStoryUID(s), IID_ITEXTMODEL);
        // Goes on at the next position, not after the end marker, so fields inside another field
        // are visited and counted too.
        for (int32 at = 0; story && at < story->TotalLength(); ++at) {
            InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(story.get(), at));
            if (!marker || !marker->IsFieldMarker() || !marker->IsStartMarker() ||
                marker->GetProjectName() != kCatalogue)
                continue;
            const int32 end = FindEnd(story.get(), markers, marker.get(), at);
            // A start marker without its end is neither counted nor visited, as there is no range
            // to hand over.
            if (end < 0) continue;
            ++fields;
            // The marker is held only for this turn of the loop: `visit` must not keep the
            // pointer.
            visit(story.get(), marker.get(), at, end);
        }
    }
    return fields;
}

}  // namespace

bool ShowFieldWalk(const std::filesystem::path& documents, const std::filesystem::path& products, std::ostream& out)
{
    const std::filesystem::path repriced = products.parent_path() / "products-repriced.csv";
    SynchroniseCounts counts;
    if (!WriteRepriced(products, repriced)) {
        out << "TB-200 could not be repriced in " << repriced.string() << "\n";
        return false;
    }
    if (!SynchroniseCatalogueWith(repriced, counts, out)) return false;
    out << "Synchronised with " << repriced.filename().string() << " (TB-200 repriced): " << counts.fUpdated
        << " updated\n";

    auto& documentManager = DocumentManager::Get();
    const IDFile file(documents / "Placed Fields.tzdoc");
    UIDRef document;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    Utils<ITBUtils> utils;
    Utils<ITBTextMarkers> markers;
    // Opening comes last in the condition, so a missing catalogue or helper returns before any
    // document is open.
    if (!catalogue || !utils || !markers || documentManager.OpenDocument(file, &document) != kSuccess) {
        out << "The placed fields could not be opened again with the catalogue.\n";
        return false;
    }
    InterfacePtr<IDocument> opened(document, IID_IDOCUMENT);

    // The fields of the catalogue that the document uses, found by a walk restricted to it.
    const K2Vector<PMString> names = utils->GetFieldNamesInDocument(opened.get(), K2Vector<PMString>{kCatalogue});
    out << "Fields of Catalogue in Placed Fields.tzdoc:";
    for (const PMString& name : names) out << " " << name.GetUTF8String();
    out << "\n";

    // The document compared with the data: every placement that no longer shows its field's
    // content is marked as differing.
    manager->NewSynchroniseWithDocument(document);
    std::string differing;
    const int32 fields = ForEachPlacedField(document, markers.get(), [&](ITextModel* story, ITBTagBoundsAttrData* marker,
                                                                          int32 start, int32 end) {
        // Every field's tag is printed; only those with error 1 on their marker go on to the list
        // of differences.
        out << "  " << TagValue(marker) << "\n";
        if (marker->GetError() != 1) return;
        ITBRecord* record = catalogue->FindRecord(marker->GetUniqueIdentifier());
        ITBField* field = record ? record->GetFieldByName(marker->GetFieldName()) : nullptr;
        // The markers take a position each, so the content lies between them: with start 10 and
        // end 16 it begins at 11 and is 5 long. A record or field that is gone from the data shows
        // as "(none)".
        differing += "  " + marker->GetFieldName().GetUTF8String() + " of " +
                     marker->GetUniqueIdentifier().GetUTF8String() + ": document " +
                     PMString(story->GetText(start + 1, end - start - 1)).GetUTF8String() + ", data " +
                     (field ? field->GetFormattedContent().GetUTF8String() : std::string("(none)")) + "\n";
    });
    out << fields << " placed fields of Catalogue. No longer showing their data:\n"
        << (differing.empty() ? std::string("  (none)\n") : differing);

    // The walk left the markers where they were: saved and opened again, they are all there.
    const bool kept = documentManager.SaveDocument(document) == kSuccess &&
                      documentManager.CloseDocument(document) == kSuccess &&
                      documentManager.OpenDocument(file, &document) == kSuccess &&
                      ForEachPlacedField(document, markers.get(), [](auto...) {}) == fields;
    out << "Reopened, the document keeps its markers: " << (kept ? "yes" : "NO") << "\n\n";
    documentManager.CloseDocument(document);
    // An empty list is a failure too: with TB-200 repriced, at least one placement should differ.
    return kept && !differing.empty();
}
