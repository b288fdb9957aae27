/*
 * Tags a plain-text price list built from the "Catalogue" data source and checks the result in two
 * ways. ShowKeyFinder builds the document and snapshots its dump, then runs the key finder and
 * LinkNames inside one command sequence. LinkNames depends on the markers the key finder leaves in
 * the story: it reads each one through QueryMarker to learn which field and record it stands for.
 * The placed counts are read while the tags are still there, and then one undo must bring back the
 * snapshot exactly. The Name definition carries the character style and language into the key
 * finder, so both are set before it runs and cleared at the end.
 */
#include "KeyFinderDemo.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "ITBTextOptions.h"
#include "ITBTextUtils.h"

#include "base/PMRect.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <ostream>
#include <string>

namespace {

// Text put around each SKU found: a field name in square brackets is replaced from the SKU's
// record. With a product named Chair, the text "A1" becomes "Chair (A1)".
const PMString kBefore("[Name] (");
const PMString kAfter(")");
// Here the field name stands in braces, so for the record with SKU A1 the link ends in
// "/products/A1".
const PMString kLinkPattern("https://shop.example/products/{SKU}");

// Searches the project's definitions in order and gives the first whose name matches exactly, or
// nil when there is no list or no match. Callers do not release the result.
ITBFieldDefinition* Definition(ITBProject* project, const char* name)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    for (int32 i = 0; definitions && i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->GetName() == PMString(name)) return definition;
    }
    return nullptr;
}

// The field the start marker at `position` opens, or nil.
ITBTagBoundsAttrData* QueryMarker(ITextModel* story, int32 position)
{
    // QueryStrand hands over a reference, which the InterfacePtr takes and releases when the
    // function ends.
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const auto overrides = strand ? strand->GetLocalOverrides(position) : nullptr;
    // The marker's data is an attribute override on the marker character itself, so a position
    // without overrides gives nil. The query adds a reference; the caller has to hold the result
    // in an InterfacePtr.
    return overrides ? static_cast<ITBTagBoundsAttrData*>(
                           overrides->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA))
                     : nullptr;
}

// Every placed Name field is linked to its product's page, the link made from the pattern
// with the record's fields.
bool LinkNames(ITBProject* project, ITextModel* story, std::ostream& out)
{
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    K2Vector<RangeData> fields;
    // The span less one leaves out the story's closing paragraph return.
    text->GetMarkerRanges(story, 0, story->GetPrimaryStoryThreadSpan() - 1, fields, 0);
    // From the last field to the first: links do not move text, but the habit keeps it safe.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        InterfacePtr<ITBTagBoundsAttrData> marker(QueryMarker(story, it->Start()));
        // The key finder tags SKUs as well as names; markers of other fields are passed over, not
        // treated as a failure.
        if (!marker || marker->GetFieldName() != PMString("Name")) continue;
        ITBRecord* record = records ? records->GetByUniqueIdentifier(marker->GetUniqueIdentifier()) : nullptr;
        ITBField* name = record ? record->GetFieldByName(PMString("Name")) : nullptr;
        PMString url;
        bool16 markup = kFalse;
        text->BuildHyperlinkComponent(record, name, kLinkPattern, url, markup);
        // The range includes the start and end markers, which must stay outside the link. A range
        // starting at 10 with length 8 gives a link from 11 over 6 characters.
        int32 length = it->Length() - 2;
        if (!text->InsertHyperlink(story, it->Start() + 1, length, url)) {
            out << "The name of " << marker->GetUniqueIdentifier().GetUTF8String() << " could not be linked.\n";
            return false;
        }
    }
    return true;
}

}  // namespace

// True only if every record's SKU ends up placed exactly once and the undo restores the earlier
// dump.
bool ShowKeyFinder(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(PMString("Catalogue"), 1) : nullptr);
    ITBFieldDefinition* name = catalogue ? Definition(catalogue, "Name") : nullptr;
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    if (!name || !records) {
        out << "The data source \"Catalogue\" has no Name field.\n";
        return false;
    }

    // The catalogue as plain text: every product's SKU and formatted price, untagged.
    std::string plain;
    // Builds one paragraph per record, key and price parted by a tab. The return goes before every
    // record but the first, so no empty paragraph follows the last: "A1\t9.90\rA2\t12.00". A
    // record without a price keeps its tab with nothing after it.
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        ITBField* price = record->GetFieldByName(PMString("Price"));
        if (!plain.empty()) plain += '\r';
        plain += record->GetUniqueIdentifier().GetUTF8String() + "\t" +
                 (price ? price->GetFormattedContent().GetUTF8String() : std::string());
    }
    DocumentBuilder builder;
    builder.Name("Price List").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), plain.c_str());
    const UIDRef document = builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    if (!story) {
        out << "The price list could not be built.\n";
        return false;
    }
    IDataBase* db = document.GetDataBase();
    // The group comes first because the style is created inside it by its UID. The definition
    // below then names the style by its path, group and style joined by a colon.
    const UID group = StyleUtils::CreateStyleGroup(db, IStyleInfo::kCharacterStyle, PMString("Catalogue"));
    StyleUtils::CreateStyle(db, IStyleInfo::kCharacterStyle, PMString("Product Name"), group);
    name->GetTextOptionsPtr()->SetCharacterStyle(PMString("Catalogue:Product Name"));
    name->SetDocumentLanguage(PMString("German"));
    // Taken after the styles are created and before the sequence begins, because this is the state
    // a single undo must return to. Changes to the document between here and the sequence would
    // need an undo of their own.
    const std::string untagged = DocumentDumper::Dump(document);
    out << "Price list placed untagged:\n  " << DocumentDumper::EscapeText(story->GetText(0, story->TotalLength()))
        << "\n";

    // The whole run is one undo step.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    Utils<ITBTextUtils> text;
    const ErrorCode found = text->DoKeyFinder(UIDRef(db, db->GetRootUID()), catalogue, kBefore, kAfter);
    // Names are linked only after the key finder succeeds, since it places the fields that
    // LinkNames looks for. The sequence is ended on either outcome, before the result is examined.
    const bool linked = found == kSuccess && LinkNames(catalogue, story, out);
    CmdUtils::EndCommandSequence(sequence);
    if (!linked) {
        out << "The key finder failed (" << found << ").\n";
        return false;
    }
    out << "Key finder on SKU with \"" << kBefore.GetUTF8String() << "\" and \"" << kAfter.GetUTF8String()
        << "\":\n  " << DocumentDumper::EscapeText(story->GetText(0, story->TotalLength())) << "\nPlaced counts:";
    bool allOnce = true;
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        ITBField* sku = record->GetFieldByName(PMString("SKU"));
        // A record without a SKU field counts as -1, which fails the check just as 0 or 2 would.
        // The loop goes on after a mismatch so that the output shows every record's count.
        const int32 placed = sku ? sku->GetPlacedCount() : -1;
        allOnce = allOnce && placed == 1;
        out << " " << record->GetUniqueIdentifier().GetUTF8String() << "=" << placed;
    }
    out << "\nTagged price list:\n" << DocumentDumper::Dump(document);

    // The dumps are compared as whole texts, and only if the undo itself succeeded, so a
    // difference anywhere in the dump counts as a failure.
    const bool undone = CmdUtils::Undo(db) == kSuccess && DocumentDumper::Dump(document) == untagged;
    out << "One undo restores the untagged price list: " << (undone ? "yes" : "NO") << "\n\n";
    // These settings sit on the data source's field definition, not in the document, so they are
    // cleared here by hand.
    name->GetTextOptionsPtr()->SetCharacterStyle(PMString());
    name->SetDocumentLanguage(PMString());
    return allOnce && undone;
}
