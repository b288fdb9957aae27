// A document's version data: its defaults, the settings it stores with the document and the
// older stored forms it still reads, its keywords and version queries, and the check of
// settings before they are applied.

#include "VersionsFixture.h"

#include "ITBClassFactory.h"
#include "ITBDSVFilter.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationPageItemAttributes.h"
#include "TBRefCountedPtr.h"
#include "TBVersionContainers.h"
#include "TBVersionFrameBank.h"
#include "project/TBTestProjects.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>

namespace {

using VersionDataVersion = ITBVersionData::Version;

// Serialises through ReadWrite, the same call that reads: a MemoryStream made empty takes the
// bytes, one made from bytes gives them back. The returned vector starts with the schema number,
// because the reader needs it to choose a stored form.
std::vector<uint8> Written(TBVersionData* data)
{
    MemoryStream out;
    data->ReadWrite(&out, kTBVersionDataImpl);
    return out.GetBytes();
}

// Reads into an existing object, so whatever the stored form lacks stays as the caller set it. The
// stream is local and its state is not reported; a test that needs the state after a failed read
// builds its own MemoryStream, as LengthsPastTheStreamsEndFailTheRead does.
void Read(TBVersionData* data, std::vector<uint8> bytes)
{
    MemoryStream in(std::move(bytes));
    data->ReadWrite(&in, kTBVersionDataImpl);
}

// Builds a frame with a value in each part the round trip checks. The name, position and snippet
// come from the caller; the preview bytes, the two field names and the attribute are fixed here
// and expected again in TheStreamKeepsEveryStoredField, so a change here needs the same change
// there. fOverride is left alone, because reading is what sets it.
VersionFramePtr VersionDataFrame(const char* name, int32 position, const char* snippet)
{
    auto frame = std::make_shared<VersionFrame>();
    frame->fName = PMString(name);
    frame->fPaginationPosition = position;
    frame->fSpreadIndex = 1;
    frame->fPosition = PMPoint(10, 20);
    frame->fWidth = 100;
    frame->fHeight = 50;
    // Copies the characters without the closing zero, so the stored snippet is exactly the text:
    // "SNIPSNIP" gives eight bytes, which the damaged-length test later searches for.
    frame->fSnippet.assign(snippet, snippet + std::strlen(snippet));
    frame->fPreview = {0x89, 'P', 'N', 'G'};
    frame->fFieldNames = {PMString("Price"), PMString("Name")};
    // The attributes are optional, hence the check. Index 2 is the one read back after the round
    // trip, where their absence fails the test.
    if (frame->GetAttributes()) frame->GetAttributes()->SetIndexedAttribute(2, PMString("Group A"));
    return frame;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class VersionDataTest : public VersionsTest {};

// Pins the values a new document starts with, then changes the method and the two names one at a
// time to show which of them decides IsCommonLayerEnabled and IsVersioned. The tests of older
// forms and of setters rely on the same defaults, for example method 1 and morph option 2.
TEST_F(VersionDataTest, ANewDocumentHasTheDefaultSettings)
{
    EXPECT_FALSE(fVersions->IsVersioned());
    EXPECT_FALSE(fVersions->IsFrameBased());
    EXPECT_EQ(fVersions->GetMorphOption(), 2);
    EXPECT_EQ(Text(fVersions->GetFileNamePattern()), "[DOCUMENT]-[VERSION]");
    EXPECT_EQ(Text(fVersions->GetCommonLayerName()), "Base");
    EXPECT_TRUE(fVersions->GetPaginate());
    EXPECT_TRUE(fVersions->IsCommonLayerEnabled()) << "field-based versioning always uses the base layer";
    // Method 0 is frame-based. The base layer then follows its own stored flag, which is off in a
    // new document; under method 1 that flag is hidden behind a constant true.
    fVersions->SetVersioningMethod(0);
    EXPECT_FALSE(fVersions->IsCommonLayerEnabled());
    fVersions->SetDataSourceName("Products");
    // A data source name alone does not make the document versioned; the version field set next
    // completes the pair.
    EXPECT_FALSE(fVersions->IsVersioned());
    fVersions->SetVersionField("Language");
    EXPECT_TRUE(fVersions->IsVersioned());
    EXPECT_FALSE(fVersions->GetDataError(nullptr));
    EXPECT_TRUE(fVersions->GetDSVFilter());
}

// Every stored field and the bank's stored sections come back; a second write gives the
// same bytes.
TEST_F(VersionDataTest, TheStreamKeepsEveryStoredField)
{
    // The values are chosen to differ from the defaults where these are known, such as morph
    // option 1 instead of 2, method 0 instead of 1 and paginate off instead of on. A setting lost
    // in the stream would otherwise come back right by default.
    TBVersionData* data = Data();
    data->SetCommonFieldNames({PMString("SKU"), PMString("Family")});
    data->SetIgnoredVersions({PMString("XX")});
    data->SetVersionField("Language");
    data->SetFileNamePattern("[VERSION] of [DOCUMENT]");
    data->SetPDFPreset("Press");
    data->SetOutputFolder("/tmp/out");
    data->SetCommonLayerName("Common");
    data->SetDataSourceName("Products");
    data->GetDSVFilter()->SetName("Only lamps");
    data->SetCustomScript("return 1");
    data->SetMorphOption(1);
    // Frame-based on purpose: with method 1, IsCommonLayerEnabled is true whatever was stored, and
    // the check on the copy would prove nothing about the flag set next.
    data->SetVersioningMethod(0);
    data->SetCommonLayerEnabled(kTrue);
    data->SetPageField("Page");
    data->SetPositionField("Position");
    data->SetAssetField("Asset");
    data->SetAssetPath("/assets");
    data->SetVersionGroups({std::make_shared<VersionGroup>(PMString("North"), PMString("n"), PMString("DE"))});
    data->SetPaginate(kFalse);
    data->SetVersionEntireSlot(kTrue);
    data->SetEnablePosition(kTrue);
    data->SetPositionX("X");
    data->SetPositionY("Y");
    data->SetMasterField("Master");
    VersionFrameCollectionBank& bank = data->GetAssetBank();
    // The bank gets one entry in each of its three parts: an override with two frames, to check
    // that their order is kept, an empty override, and a formatting rule. Each goes through its
    // own section of the stream.
    auto override = std::make_shared<VersionFrameCollection>();
    override->fFrames = {VersionDataFrame("Photo", 1, "snippet one"), VersionDataFrame("Caption", 2, "snippet two")};
    bank.ReplaceOrAddOverrideAsset(VersionSlot(PMString("DE"), PMString("1_2")), override);
    bank.fEmptyOverrides.push_back(VersionFrameID(VersionSlot(PMString("FR"), PMString("1_1")), PMString("Logo"), 3));
    auto rule = std::make_shared<VersionFrameCollection>();
    rule->fName = PMString("Price rule");
    rule->fFrames = {VersionDataFrame("Price", 1, "rule")};
    // The map key and the collection's fName are set separately and are kept equal here, since the
    // rule is looked up by that name after reading.
    bank.fFormattingRuleAssets[PMString("Price rule")] = rule;
    data->SetSortDirection(2);

    const std::vector<uint8> bytes = Written(data);
    // Even a document with no settings has the two bytes of the 16-bit schema number.
    ASSERT_GE(bytes.size(), 2u);
    InterfacePtr<ITBVersionData> loose(LooseData());
    // The cast is needed because ReadWrite and GetAssetBank belong to the implementation; they are
    // not among the operations of the interface.
    auto* copy = dynamic_cast<TBVersionData*>(loose.get());
    ASSERT_TRUE(copy);
    Read(copy, bytes);
    // Equal bytes show that reading and writing agree, but a field that neither of them handles
    // would pass too. The getters below cover that case, so a newly stored setting needs a setter
    // above and a check below.
    EXPECT_EQ(Written(copy), bytes);

    EXPECT_EQ(copy->GetCommonFieldNames().size(), 2u);
    EXPECT_TRUE(copy->IsVersionIgnored("XX"));
    EXPECT_EQ(Text(copy->GetVersionField()), "Language");
    EXPECT_EQ(Text(copy->GetFileNamePattern()), "[VERSION] of [DOCUMENT]");
    // Joining two getters in one comparison still tells them apart: swapped values would give
    // "/tmp/outPress".
    EXPECT_EQ(Text(copy->GetPDFPreset()) + Text(copy->GetOutputFolder()), "Press/tmp/out");
    EXPECT_EQ(Text(copy->GetCommonLayerName()) + Text(copy->GetDataSourceName()), "CommonProducts");
    EXPECT_EQ(Text(copy->GetDSVFilter()->GetName()), "Only lamps");
    EXPECT_EQ(Text(copy->GetCustomScript()), "return 1");
    EXPECT_EQ(copy->GetMorphOption(), 1);
    EXPECT_TRUE(copy->IsFrameBased());
    EXPECT_TRUE(copy->IsCommonLayerEnabled());
    EXPECT_EQ(Text(copy->GetPageField()) + Text(copy->GetPositionField()) + Text(copy->GetAssetField()) +
                  Text(copy->GetAssetPath()),
              "PagePositionAsset/assets");
    ASSERT_EQ(copy->GetVersionGroups().size(), 1u);
    EXPECT_EQ(Text(copy->GetVersionGroups()[0]->fVersion), "DE");
    EXPECT_FALSE(copy->GetPaginate());
    EXPECT_TRUE(copy->GetVersionEntireSlot());
    EXPECT_TRUE(copy->GetEnablePosition());
    EXPECT_EQ(Text(copy->GetPositionX()) + Text(copy->GetPositionY()) + Text(copy->GetMasterField()), "XYMaster");
    EXPECT_EQ(copy->GetSortDirection(), 2);

    const VersionFrameCollectionBank& read = copy->GetAssetBank();
    // Stored under "DE" and looked up as "de", so this also checks that the slot read from the
    // stream has its lower-case key.
    VersionFrameCollectionPtr back = read.FindOverrideAsset(VersionSlot(PMString("de"), PMString("1_2")));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->fFrames.size(), 2u);
    const VersionFrame& second = *back->fFrames[1];
    EXPECT_TRUE(second.fOverride) << "read from the override section";
    EXPECT_EQ(Text(second.fName), "Caption");
    EXPECT_EQ(std::string(second.fSnippet.begin(), second.fSnippet.end()), "snippet two");
    EXPECT_EQ(second.fPreview, (std::vector<uint8>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(second.fFieldNames.size(), 2u);
    ASSERT_TRUE(second.GetAttributes());
    EXPECT_EQ(Text(second.GetAttributes()->GetIndexedAttribute(2)), "Group A");
    EXPECT_TRUE(
        read.IsEmptyOverride(VersionFrameID(VersionSlot(PMString("FR"), PMString("1_1")), PMString("Logo"), 3)));
    ASSERT_TRUE(read.FindFomattingRuleAssetByName(PMString("Price rule")));
    // VersionDataFrame makes the rule's frame and the override's frames alike, so the differing
    // flag comes from the section each was read from.
    EXPECT_FALSE(read.FindFomattingRuleAssetByName(PMString("Price rule"))->fFrames[0]->fOverride);

    // Empty sections.
    InterfacePtr<ITBVersionData> fresh(LooseData());
    auto* empty = dynamic_cast<TBVersionData*>(fresh.get());
    InterfacePtr<ITBVersionData> again(LooseData());
    // The object is written once for reading and again for the comparison, so the check also fails
    // if writing changes what the object holds.
    Read(dynamic_cast<TBVersionData*>(again.get()), Written(empty));
    EXPECT_EQ(Written(dynamic_cast<TBVersionData*>(again.get())), Written(empty));
}

// Schema 11 had the common settings up to the filter; a schema of 10 or less stored
// nothing of use; the first two stored forms kept the two names (and frames' versions).
TEST_F(VersionDataTest, OlderStoredFormsReadWhatTheyHold)
{
    // The old form is written by hand, value by value. Nothing in the stream names its parts, so
    // the order and width of each value must match what the reader expects for schema 11; one
    // value too many or too few shifts everything after it.
    MemoryStream eleven;
    // The Xfer calls serve both directions and take their argument by reference, so even constants
    // need a variable.
    int16 schema = 11;
    bool16 placeholder = kFalse;
    eleven.XferInt16(schema);
    eleven.XferBool(placeholder);
    // The count comes before the names it covers: a 1, then the single name "SKU".
    int32 count = 1;
    eleven.XferInt32(count);
    PMString("SKU").ReadWrite(&eleven);
    // In stream order these are the version field, the file name pattern, the PDF preset and the
    // output folder.
    for (const char* text : {"Language", "[DOCUMENT]_[VERSION]", "Press", "/out"}) PMString(text).ReadWrite(&eleven);
    int32 reserved = 0;
    eleven.XferInt32(reserved);
    PMString("Common").ReadWrite(&eleven);
    PMString("Products").ReadWrite(&eleven);
    InterfacePtr<ITBDSVFilter> filter(fVersions->NewITBDSVFilter());
    // The filter writes its own part and is the last thing in this form, so reading must stop here
    // without asking for later settings.
    filter->ReadWrite(&eleven);

    InterfacePtr<ITBVersionData> loose(LooseData());
    auto* read = dynamic_cast<TBVersionData*>(loose.get());
    // Set before reading, so that a script left alone can be told from one reset to empty.
    read->SetCustomScript("kept");
    Read(read, eleven.GetBytes());
    EXPECT_EQ(Text(read->GetCommonFieldNames()[0]) + Text(read->GetVersionField()) + Text(read->GetFileNamePattern()),
              "SKULanguage[DOCUMENT]_[VERSION]");
    EXPECT_EQ(Text(read->GetCommonLayerName()) + Text(read->GetDataSourceName()), "CommonProducts");
    EXPECT_TRUE(read->GetIgnoredVersions().empty());
    EXPECT_EQ(Text(read->GetCustomScript()), "kept") << "schema 13 brought the script";
    // The method is not in schema 11 either, so the object keeps the field-based default, 1.
    EXPECT_EQ(read->GetVersioningMethod(), 1);

    // The first forms: the names, then frames' versions and hidden versions.
    const UIDRef frame = PageItemOnFirstPage();
    // Both passes use the same document and frame, so the order matters: form 1 expects an empty
    // label, and after form 2 the label "DE,FR," could still be on the frame.
    for (int16 first : {int16(1), int16(2)}) {
        SCOPED_TRACE(first);
        MemoryStream old;
        old.XferInt16(first);
        PMString("Products").ReadWrite(&old);
        PMString("Language").ReadWrite(&old);
        if (first == 2) {
            // Form 2 adds a frame count, then for each frame its reference, a name count and the
            // names, and at the end a count of hidden versions with their names. Here that is one
            // frame with DE and FR, and FR hidden.
            int32 frames = 1, names = 2, hidden = 1;
            UID uid = frame.GetUID();
            old.XferInt32(frames);
            old.XferReference(uid);
            old.XferInt32(names);
            PMString("DE").ReadWrite(&old);
            PMString("FR").ReadWrite(&old);
            old.XferInt32(hidden);
            PMString("FR").ReadWrite(&old);
        }
        // Read into the document's own data, not a loose object, because the reference in form 2
        // points to a page item of this document.
        Read(Data(), old.GetBytes());
        EXPECT_TRUE(fVersions->IsVersioned());
        // Must come before the label is checked: the test expects the frames' old versions to have
        // reached the page items once the data is loaded.
        fVersions->LoadDataIfNeeded();
        InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
        ASSERT_TRUE(label);
        // Each version name is followed by a comma, the last one too, so two names give "DE,FR,".
        // Form 1 knows no frames and leaves the label empty.
        EXPECT_EQ(Text(label->GetTag(PMString("TBVersionData"))), first == 2 ? "DE,FR," : "");
        EXPECT_TRUE(fVersions->AnyVisible({PMString("FR")})) << "hidden versions are the layers' now";
    }
}

// A damaged length fails the read with the stream marked, before anything is made of it.
TEST_F(VersionDataTest, LengthsPastTheStreamsEndFailTheRead)
{
    auto override = std::make_shared<VersionFrameCollection>();
    // The snippet doubles as a marker: the text occurs nowhere else in what this test stores, so
    // its place in the bytes can be searched for.
    override->fFrames = {VersionDataFrame("Photo", 1, "SNIPSNIP")};
    Data()->GetAssetBank().ReplaceOrAddOverrideAsset(VersionSlot(PMString("DE"), PMString("1")), override);
    const std::vector<uint8> bytes = Written(Data());
    const std::string marker = "SNIPSNIP";
    const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    // The snippet's length is a 32-bit number directly before its bytes, so it starts four bytes
    // ahead of the marker. If the stored layout of a snippet changes, this offset has to change
    // with it.
    const size_t length = static_cast<size_t>(at - bytes.begin()) - 4;

    // Both patterns read the same in either byte order. Four 0xFF bytes are -1 as a signed length,
    // and 10 00 00 10 is 0x10000010, or 268,435,472, far more than the stream holds.
    const struct {
        const char* fName;
        uint8 fBytes[4];
    } cases[] = {{"-1", {0xFF, 0xFF, 0xFF, 0xFF}}, {"past the end", {0x10, 0x00, 0x00, 0x10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        // Each case damages a new copy, so the first pattern does not carry over into the second.
        std::vector<uint8> damaged = bytes;
        std::copy(std::begin(c.fBytes), std::end(c.fBytes), damaged.begin() + static_cast<std::ptrdiff_t>(length));
        InterfacePtr<ITBVersionData> loose(LooseData());
        auto* read = dynamic_cast<TBVersionData*>(loose.get());
        // An override in a slot that the stream does not hold (FR, while the stream has DE). After
        // the failed read the same pointer must still be found, which shows that the bank was
        // neither emptied nor partly replaced.
        auto kept = std::make_shared<VersionFrameCollection>();
        read->GetAssetBank().ReplaceOrAddOverrideAsset(VersionSlot(PMString("FR"), PMString("1")), kept);
        // Built here instead of through Read, because the state of the stream is checked after the
        // exception.
        MemoryStream in(damaged);
        EXPECT_THROW(read->ReadWrite(&in, kTBVersionDataImpl), StreamUtil::DamagedStream);
        EXPECT_EQ(in.GetStreamState(), IPMStream::kStreamStateFailure);
        EXPECT_EQ(read->GetAssetBank().FindOverrideAsset(VersionSlot(PMString("FR"), PMString("1"))), kept)
            << "the overrides are taken only once their section was read whole";
    }
}

// Slots compare by lower-case keys of ASCII letters only; the slot maps put greater keys first.
TEST_F(VersionDataTest, SlotsAndFrameIdentitiesAsValues)
{
    EXPECT_EQ(VersionSlot(PMString("DE"), PMString("Page A")), VersionSlot(PMString("de"), PMString("page a")));
    // The two spellings differ in case alone, as 0x89 against 0xA9 in the second byte of each
    // accented letter. Folding leaves those bytes as they are, so the slots stay different.
    EXPECT_NE(VersionSlot(PMString("\xC3\x89t\xC3\xA9"), PMString("1")),
              VersionSlot(PMString("\xC3\xA9t\xC3\xA9"), PMString("1")));
    // The order is reversed: "b" sorts before "a". The version key is compared first, and the slot
    // key decides when the versions are equal, as the next line shows with "2" before "1".
    EXPECT_TRUE(VersionSlot(PMString("b"), PMString("1")) < VersionSlot(PMString("a"), PMString("1")));
    EXPECT_TRUE(VersionSlot(PMString("a"), PMString("2")) < VersionSlot(PMString("a"), PMString("1")));
    VersionSlot slot(PMString("DE"), PMString("1"));
    slot.SetSlot(PMString("X"));
    // SetSlot has to renew the slot key along with the name, or comparisons would go on using "1".
    // The version key is untouched.
    EXPECT_EQ(slot.GetSlotKey() + slot.GetVersionKey(), "xde");

    EXPECT_EQ(VersionFrameID().GetPosition(), 1);
    VersionFrameID id(VersionSlot(PMString("FR"), PMString("2_3")), PMString("Photo"), 4);
    MemoryStream out;
    id.ReadWrite(&out);
    MemoryStream in(out.GetBytes());
    VersionFrameID back;
    back.ReadWrite(&in);
    EXPECT_EQ(back, id);
    EXPECT_EQ(back.GetSlot().GetVersionKey(), "fr") << "keys rebuilt on reading";
}

// Runs a table of words through the two keyword setters. Surrounding spaces and letter case are
// ignored, an empty word counts as known and picks a fixed value, and an unknown word returns
// false and leaves the setting as it was.
TEST_F(VersionDataTest, KeywordsSetTheMorphOptionAndTheMethod)
{
    // The rows depend on their order, since all of them act on one document. "bogus" expects 1
    // because "adapttoposition" set it just before, and "Frame Based", refused for its inner
    // space, expects the 1 left by "FieldBased". The empty method word gives 0, which is not the
    // new document's default of 1.
    const struct {
        const char* fWord;
        bool fMorph;
        bool16 fKnown;
        int32 fValue;
    } cases[] = {
        {"Copy", true, kTrue, 0},
        {" copy ", true, kTrue, 0},
        {"", true, kTrue, 2},
        {"adapttoposition", true, kTrue, 1},
        {"bogus", true, kFalse, 1},
        {"DEFAULT", false, kTrue, 0},
        {"FieldBased", false, kTrue, 1},
        {"Frame Based", false, kFalse, 1},
        {"  ", false, kTrue, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fWord);
        const bool16 known =
            c.fMorph ? fVersions->SetMorphOptionFromString(c.fWord) : fVersions->SetVersioningMethodFromString(c.fWord);
        EXPECT_EQ(known, c.fKnown);
        // Checked for refused words as well, to show that a refusal changes nothing.
        EXPECT_EQ(c.fMorph ? fVersions->GetMorphOption() : fVersions->GetVersioningMethod(), c.fValue);
    }
}

// Follows one version list through adding, looking up, counting and removing. The expected counts
// build on each other: DE and Errors make two, ForceGet adds FR as the third, and removing "fr"
// leaves two again.
TEST_F(VersionDataTest, VersionsAreFoundWithoutLetterCase)
{
    fVersions->AppendVersion(VersionDataVersion(PMString("DE"), kTrue, kTrue, kFalse));
    fVersions->AddVersion("Errors");
    ASSERT_TRUE(fVersions->Get("de"));
    EXPECT_EQ(Text(fVersions->Get("de")->fName), "DE");
    // Names match whole, not by prefix: "D" does not find "DE".
    EXPECT_FALSE(fVersions->Get("D"));

    // A missing version is added, neither visible nor active, and returned by reference. The flags
    // are read before the next call that could add to the list.
    VersionDataVersion& fr = fVersions->ForceGet("FR");
    EXPECT_FALSE(fr.fVisible || fr.fActive);
    fVersions->ForceGet("fr");
    EXPECT_EQ(fVersions->CountVersions(), 3) << "a second ForceGet in another case adds nothing";

    EXPECT_EQ(fVersions->CountActive(), 2) << "DE and the error version";
    // The index counts active entries alone: DE is 0 and Errors is 1. FR is in the list but
    // inactive, so 2 is already past the end.
    EXPECT_EQ(Text(fVersions->GetNthActive(1).fName), "Errors");
    EXPECT_TRUE(fVersions->GetNthActive(2).fName.IsEmpty()) << "past the end: the empty entry";
    // The list has three entries, 0 to 2, so 3 is the first index past it. This and -1 give the
    // empty entry, not a failure.
    EXPECT_TRUE(fVersions->GetNthVersion(3).fName.IsEmpty());
    EXPECT_TRUE(fVersions->GetNthVersion(-1).fName.IsEmpty());
    K2Vector<PMString> names;
    fVersions->GetVersionNames(names, kTrue);
    EXPECT_EQ(names.size(), 2u) << "without the error version";
    // Removing a name that is not in the list does nothing; the count of two below comes from
    // removing "fr" alone.
    fVersions->Remove("XX");
    fVersions->Remove("fr");
    EXPECT_EQ(fVersions->CountVersions(), 2);

    // The first match wins: both "en" at 1 and "En" at 2 fit, and 1 is returned.
    EXPECT_EQ(TBVersionData::FindVersionInList(PMString("EN"), {PMString("de"), PMString("en"), PMString("En")}), 1);
    K2Vector<PMString> here{PMString("A"), PMString("a"), PMString("b")};
    // Takes out every match in any case, so both "A" and "a" go, and naming "a" twice does no
    // harm.
    TBVersionData::RemoveTheseVersionsFromHere({PMString("a"), PMString("a")}, here);
    EXPECT_EQ(here, (K2Vector<PMString>{PMString("b")}));
}

// The panel keeps versions and slots as two separate selections, and the combined query is true
// when both have something in them.
TEST_F(VersionDataTest, PanelSelectionsOfVersionsAndSlots)
{
    // The last argument selects or deselects the named version. With kFalse in the middle the
    // other versions stay selected, so DE and FR are added and DE is then taken out, leaving FR.
    fVersions->SetSelectedVersions("DE", kFalse, kTrue);
    fVersions->SetSelectedVersions("FR", kFalse, kTrue);
    fVersions->SetSelectedVersions("DE", kFalse, kFalse);
    EXPECT_EQ(fVersions->GetSelectedVersions(), (K2Vector<PMString>{PMString("FR")}));
    EXPECT_FALSE(fVersions->HasSlotAndVersionSelection());
    fVersions->ToggleSlotSelection("2");
    fVersions->SelectSlot("1");
    fVersions->SelectSlot("1");
    // Slot "2" was chosen first yet comes second, so the list does not follow the order of
    // selection. Selecting "1" twice leaves one entry.
    EXPECT_EQ(fVersions->GetSelectedSlots(), (K2Vector<PMString>{PMString("1"), PMString("2")}));
    EXPECT_TRUE(fVersions->HasSlotAndVersionSelection());
    fVersions->ToggleSlotSelection("2");
    EXPECT_EQ(fVersions->CountSelectedSlots(), 1);
    // With kTrue in the middle the earlier selection is dropped: FR goes although another version
    // is named, and as XX is being deselected, nothing remains.
    fVersions->SetSelectedVersions("XX", kTrue, kFalse);
    EXPECT_TRUE(fVersions->GetSelectedVersions().empty());
}

// Field-based settings need no data source; frame-based ones name their fields.
TEST_F(VersionDataTest, SettingsAreCheckedBeforeTheyAreApplied)
{
    // The candidate settings live in a loose object, while the document's data does the checking.
    // The data source is set on the document's side, not in the candidate.
    InterfacePtr<ITBVersionData> settings(LooseData());
    PMString message;
    EXPECT_TRUE(fVersions->ValidatePreferences(settings, message));

    settings->SetVersioningMethod(0);
    EXPECT_FALSE(fVersions->ValidatePreferences(settings, message));
    EXPECT_EQ(Text(message), "Datasource not found or failed to load");

    const UIDRef products = OpenTestProject(PMString("Products"));
    InterfacePtr<ITBFieldDefinitionList> definitions(products, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(definitions);
    // The fields must be in the project before the checks below, which look up the names used in
    // the settings among them.
    for (const char* name : {"Language", "Page", "Asset"}) {
        TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(name));
        definitions->Append(definition.get());
    }
    fVersions->SetDataSourceName("Products");
    settings->SetVersionField("Language");
    // Matches none of the three fields, so the check fails, and the message has to quote the name
    // for the user to find it.
    settings->SetAssetField("Aset");
    EXPECT_FALSE(fVersions->ValidatePreferences(settings, message));
    EXPECT_NE(Text(message).find("\"Aset\""), std::string::npos) << Text(message);

    // The field name is put right first, so that the empty base layer name is the one fault left
    // and the message can be pinned to it.
    settings->SetAssetField("Asset");
    settings->SetCommonLayerEnabled(kTrue);
    settings->SetCommonLayerName("");
    message = PMString("untouched");
    EXPECT_FALSE(fVersions->ValidatePreferences(settings, message));
    EXPECT_EQ(Text(message), "Base Version name cannot be empty");
    settings->SetCommonLayerName("Base");
    // Preset so that a successful check can be seen to leave the caller's message alone; a failing
    // one replaces it, as above.
    message = PMString("untouched");
    EXPECT_TRUE(fVersions->ValidatePreferences(settings, message));
    EXPECT_EQ(Text(message), "untouched");
}

}  // namespace

// The user-interface plug-in calls the operations by their place: the interface declares
// them in this order, after the three of IPMUnknown.
TEST_F(VersionDataTest, TheInterfaceDeclaresItsOperationsInTheAgreedOrder)
{
    // clang-format off
    static const char* const kAgreed[] = {
        "QueryInterface", "AddRef", "Release", "AutoVersionSelectedSlots", "CanAutoVersionSelectedSlots",
        "IsVersioned", "GetDataError", "GetContainers", "SynchronizeAssetBank", "CallbackFromPagination",
        "ConvertPlaceHolderToReal", "SetVersionGroups", "GetVersionGroups", "GetVersionGroupsCopy",
        "ExecuteSetVersionGroupsCmd", "ExecuteSetFrameBasedPreferencesCmd", "GetPageField", "GetAssetField",
        "GetPositionField", "GetAssetPath", "GetMasterField", "SetMasterField", "SetPageField", "SetAssetField",
        "SetPositionField", "SetAssetPath", "GetPaginate", "SetPaginate", "GetVersionEntireSlot",
        "SetVersionEntireSlot", "SetEnablePosition", "GetEnablePosition", "SetPositionX", "SetPositionY",
        "GetPositionX", "GetPositionY", "SetMorphOption", "GetMorphOption", "SetMorphOptionFromString",
        "IsCommonLayerEnabled", "SetCommonLayerEnabled", "SetVersioningMethod", "GetVersioningMethod",
        "IsFrameBased", "SetVersioningMethodFromString", "LoadDataIfNeeded", "RefreshInternalData", "AddVersion",
        "GetDataSourceName", "SetDataSourceName", "GetDataSourceProject", "SetupDataSource", "ValidatePreferences",
        "Process_EnsureVersionsExist", "Process_VersionVisibleState", "Process_BaseVisibleState",
        "Process_RemoveVersions", "Process_RemoveAllVersions", "Process_SetPreferences",
        "Process_SetOutputPreferences", "Process_SetDataSourceName", "Process_SetCustomScript",
        "Process_RefreshInternalData", "Process_UpdateDSVFilter", "SynchronizeWithLayers", "GetCommonLayerColour",
        "SetCommonLayerColour", "HasCommonLayerColour", "CreateConfigurationsForAllVersions",
        "SetCommonLayerVisible", "SetVersionVisible", "AppendVersion", "Remove", "EmptyVersionList",
        "IsCommonLayerVisible", "DeleteObjects", "HandleCloseDocumentEvent", "HandleSaveDocumentEvent",
        "IsAvailable", "SetAvailable", "GetHeaderFieldNames", "GetCommonFieldNames", "SetCommonFieldNames",
        "GetVersionField", "SetVersionField", "GetCommonLayerName", "SetCommonLayerName", "GetPDFPreset",
        "SetPDFPreset", "GetOutputFolder", "SetOutputFolder", "GetFileNamePattern", "SetFileNamePattern",
        "SetUsePDFPreset", "GetUsePDFPreset", "GetOutputOption", "SetOutputOption", "ClonePreferences",
        "GetCustomScript", "SetCustomScript", "CountVersionedRecords", "CopyUserAssetBank",
        "CopyFormattingRuleAssets", "CountVersions", "CountActive", "GetNthActive", "Get", "GetVersionList",
        "SetVersionList", "ShowHide", "AnyVisible", "RefreshDocument", "GetVersionForRecord", "RedrawAllPanels",
        "GetVersionNames", "SelectionHasSlotsWithData", "GetThreadedFrames", "GetThreadedFrames",
        "DuplicateFrame_V2", "GetAllFramesInThread", "ExportAllVersions", "ExportVersions", "DiffVersionLists",
        "ActivateAndShowLayer", "DescribeContainerAction", "GetActionByName", "GetVersions", "AddRemoveVersion",
        "AutoPerformBestAction", "ClearVersions", "ShowHide", "SelectRelated", "ExecuteApplyVersionToFrame",
        "SetSelectedRow", "SetSelectedColumn", "GetSelectedRow", "GetSelectedColumn", "SetSelectedVersionName",
        "GetSelectedVersionName", "isVersionSelected", "CanPaginateOrMoveToPosition", "GetSelectedVersionAndSlots",
        "SetFirstVisibleSlot", "GetFirstVisibleSlot", "GetRelink", "SetSelectedVersions", "GetSelectedVersions",
        "ClearSelectedVersions", "RemoveSelectedVersion", "SelectSlotFrames", "HideAllVersions", "SelectSplineItems",
        "ApplyVersionToFrame", "ApplyVersionToFrames", "SelectionHasOverrides", "RemoveOverridesFromSelection",
        "HandleImagePreviewDeleteAddIcon", "GetSlotNames", "IsSlotPopulated", "GetSlotError2", "IsSlotSelected",
        "GetSelectedSlots", "SelectSlot", "DeselectSlot", "HasSlotAndVersionSelection", "CountSelectedSlots",
        "ContainsSelectedSlot", "ToggleSlotSelection", "SetSelectedSlots", "ClearSelectedSlots",
        "AnySelectedSlotPopulated", "GetPopulatedSlots", "GetSlotInfo", "GetSlotRecords", "GetFramesOccupyingSlot",
        "SetSelectedVersionList", "GetPartOfSlotName", "MoveSlot", "MoveSlotInAllVersions", "CanMoveSlots",
        "PaginateSlots", "RepositionPopulatedSlots", "CreateTextFrameForSlot", "RegisterInstanceInContainer",
        "FindContainer", "GetContainersForSlot", "DoContainerAction", "DoContainerActions", "GetContainerPreview",
        "MakeContainerSelection", "IsErrorOnAnyInstanceOf", "DuplicateToVersion", "AddFormattingRuleInstances",
        "Find", "RefreshErrors", "_GetKeyForVersionOfRecord", "ReflectSelectionToDSV", "QueryTempDSV",
        "QueryWrapper", "GetDSVFilter", "SetDSVFilter", "NewITBDSVFilter", "Export", "Import", "FindVersionRecord",
        "GetVSlotMemberIndex", "GetIgnoredVersions", "SetIgnoredVersions", "IgnoreVersion", "IsVersionIgnored",
        "Process_IgnoreThisVersion", "HandleLibraryDrag", "HandleFormattingRuleDrag", "GetSortDirection",
        "SetSortDirection", "ChangeSortDirection", "ResetSortDirection", "RemoveDuplicates", "RemoveErrorOnlyLayers",
        "ForceGet", "GetNthVersion", "GetListOfDeletableVersions", "UnionVersionLists", "GetRequiredVersions",
        "GetLegalVersionsForFrame", "CanRelink", "CanVersionFrame", "ThreadTextFrames",
    };
    // clang-format on
    const std::filesystem::path header =
        std::filesystem::path(__FILE__).parent_path() / "../../../model/include/ITBVersionData.h";
    // The header is read as text at run time, found from the path of this source file, so the test
    // needs the source tree in place where it runs.
    std::ifstream in(header);
    ASSERT_TRUE(in) << header;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Skips what comes before the class. If the class is not found, find gives npos and substr
    // throws, which fails the test. Everything to the end of the header is scanned, so virtual
    // functions of a class declared after it would count too.
    text = text.substr(text.find("class ITBVersionData"));
    // These three are inherited and not declared in this header, so they are put in by hand to
    // line up with the agreed list.
    std::vector<std::string> declared = {"QueryInterface", "AddRef", "Release"};
    // Takes the first word followed by an opening bracket after "virtual": "virtual bool16
    // IsVersioned() const = 0;" gives "IsVersioned". Leaving out ; and { keeps a match inside one
    // declaration, which may span several lines. A virtual destructor would also match and take a
    // place in the list.
    const std::regex operation(R"(virtual\s+[^;{]*?\b(\w+)\s*\()");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), operation); at != std::sregex_iterator(); ++at)
        declared.push_back((*at)[1].str());
    // Must hold before the loop, which indexes the agreed list by the declared count.
    ASSERT_EQ(declared.size(), std::size(kAgreed));
    // Names alone are compared. Overloads such as the two neighbouring GetThreadedFrames look the
    // same here, so swapping them would go unnoticed although their places matter to the caller.
    for (size_t i = 0; i < declared.size(); ++i) EXPECT_EQ(declared[i], kAgreed[i]) << "operation " << i;
}

// Setters mark the document by their rule: "on change" only for a new value, "always" even
// for the same value, "never" not even for a new one.
TEST_F(VersionDataTest, SettersMarkTheDocumentByTheirRule)
{
    enum Rule { kOnChange, kAlways, kNever };
    using Set = std::function<void(ITBVersionData*, bool)>;
    // The empty text is what the document already holds for these settings, so false means the
    // stored value again and true a new one.
    const auto text = [](bool changed) { return PMString(changed ? "new" : ""); };
    struct Case {
        const char* fName;
        Rule fRule;
        // The flag asks for a new value when true and for the stored one when false. Rows whose
        // default is on pass !c, and the method row passes 1 for false, so a new row has to match
        // its false branch to the default.
        Set fSet;
    };
    const Case cases[] = {
        {"SetDataSourceName", kOnChange, [&](ITBVersionData* v, bool c) { v->SetDataSourceName(text(c)); }},
        {"SetVersionField", kOnChange, [&](ITBVersionData* v, bool c) { v->SetVersionField(text(c)); }},
        {"SetCustomScript", kOnChange, [&](ITBVersionData* v, bool c) { v->SetCustomScript(text(c)); }},
        {"SetEnablePosition", kOnChange, [](ITBVersionData* v, bool c) { v->SetEnablePosition(c); }},
        {"SetPositionX", kOnChange, [&](ITBVersionData* v, bool c) { v->SetPositionX(text(c)); }},
        {"SetMasterField", kOnChange, [&](ITBVersionData* v, bool c) { v->SetMasterField(text(c)); }},
        {"SetOutputFolder", kOnChange, [&](ITBVersionData* v, bool c) { v->SetOutputFolder(text(c)); }},
        {"SetPDFPreset", kOnChange, [&](ITBVersionData* v, bool c) { v->SetPDFPreset(text(c)); }},
        {"SetUsePDFPreset", kOnChange, [](ITBVersionData* v, bool c) { v->SetUsePDFPreset(!c); }},
        {"SetPageField", kAlways, [&](ITBVersionData* v, bool c) { v->SetPageField(text(c)); }},
        {"SetAssetPath", kAlways, [&](ITBVersionData* v, bool c) { v->SetAssetPath(text(c)); }},
        {"SetPaginate", kAlways, [](ITBVersionData* v, bool c) { v->SetPaginate(!c); }},
        {"SetVersionGroups", kAlways, [](ITBVersionData* v, bool) { v->SetVersionGroups({}); }},
        {"SetIgnoredVersions", kAlways, [](ITBVersionData* v, bool) { v->SetIgnoredVersions({}); }},
        {"SetVersioningMethod", kNever, [](ITBVersionData* v, bool c) { v->SetVersioningMethod(c ? 0 : 1); }},
        {"SetMorphOption", kNever, [](ITBVersionData* v, bool c) { v->SetMorphOption(c ? 0 : 2); }},
        {"SetCommonLayerEnabled", kNever, [](ITBVersionData* v, bool c) { v->SetCommonLayerEnabled(c); }},
        {"SetVersionEntireSlot", kNever, [](ITBVersionData* v, bool c) { v->SetVersionEntireSlot(c); }},
        {"SetSelectedRow", kNever, [](ITBVersionData* v, bool c) { v->SetSelectedRow(c ? 4 : 0); }},
        {"SetFirstVisibleSlot", kNever, [](ITBVersionData* v, bool c) { v->SetFirstVisibleSlot(c ? 4 : 0); }},
    };
    IDataBase* db = fDocument.GetDataBase();
    const std::filesystem::path file = fSandbox / "marked.tzdoc";
    // Saving first clears the modified flag, so what IsModified returns afterwards comes from this
    // one call of the setter.
    const auto markedBy = [&](const Set& set, bool changed) {
        EXPECT_EQ(db->SaveAs(file), kSuccess);
        set(fVersions, changed);
        return db->IsModified();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // The stored value goes first, while the setting still has its default; after the new
        // value the same call would be a change.
        EXPECT_EQ(markedBy(c.fSet, false), c.fRule == kAlways) << "the stored value again";
        EXPECT_EQ(markedBy(c.fSet, true), c.fRule != kNever) << "a new value";
        // Puts the default back, so that a setting such as frame-based versioning does not reach
        // into the rows that follow.
        c.fSet(fVersions, false);
    }

    // A version ignored already marks nothing the second time; the entry past the list is an
    // empty version.
    EXPECT_TRUE(markedBy([](ITBVersionData* v, bool) { v->IgnoreVersion("XX"); }, true));
    // The name is already in the list from the call before, so nothing is added and the document
    // stays unmodified after its save.
    EXPECT_FALSE(markedBy([](ITBVersionData* v, bool) { v->IgnoreVersion("XX"); }, true));
    EXPECT_EQ(fVersions->GetIgnoredVersions().size(), 1u);
    fVersions->AddVersion("A");
    EXPECT_TRUE(fVersions->GetNthVersion(99).fName.IsEmpty());
    EXPECT_FALSE(fVersions->GetNthVersion(-1).fActive);
    EXPECT_EQ(Text(fVersions->GetNthVersion(0).fName), "A");
}

// Slots as map keys: ASCII case folds, accented letters do not; copies keep the keys; the
// reference-counted records live while a reference is held.
TEST_F(VersionDataTest, SlotsAreMapKeysAndRecordsLiveWhileHeld)
{
    // Four assignments leave three entries: the second has the same folded key as the first and
    // replaces its 1 with 2, while the two accented versions stay apart.
    std::map<VersionSlot, int> keyed;
    keyed[VersionSlot(PMString("DE"), PMString("Page A"))] = 1;
    keyed[VersionSlot(PMString("de"), PMString("PAGE a"))] = 2;
    keyed[VersionSlot(PMString("\xC3\x89"), PMString("1"))] = 3;
    keyed[VersionSlot(PMString("\xC3\xA9"), PMString("1"))] = 4;
    EXPECT_EQ(keyed.size(), 3u);
    EXPECT_EQ(keyed.begin()->second, 4) << "greater keys first: the bytes of \xC3\xA9 after \xC3\x89";
    // Assigned over a default slot, not constructed from the other, to check that assignment
    // brings the folded keys along with the names.
    VersionSlot copy;
    copy = VersionSlot(PMString("FR"), PMString("X"));
    EXPECT_EQ(copy.GetVersionKey() + copy.GetSlotKey(), "frx");

    // A new action starts with no references: two AddRef and one Release leave 1. The last Release
    // gives up the final reference, so the pointer must not be used after it.
    auto* action = new ContainerAction(ContainerAction::kCopyTo, PMString("FR"));
    action->AddRef();
    action->AddRef();
    action->Release();
    EXPECT_EQ(action->RefCount(), 1);
    action->Release();
}
