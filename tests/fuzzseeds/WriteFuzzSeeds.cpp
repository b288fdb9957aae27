// Writes the seed files of the fuzz targets of the readers of stored bytes, each made by the
// writer the system itself uses, into the targets' corpus folders in the source tree:
//   write_fuzz_seeds <source folder> [target ...]
// Without targets, every corpus is written. The seeds are committed; run this again when a
// stored form changes.

#include "../host/base/ImageFiles.h"
#include "records/RecordStreamForms.h"

#include "ITBClassFactory.h"
#include "ITBDSVBlackBox.h"
#include "ITBDSVCache.h"
#include "ITBDSVFilter.h"
#include "ITBDSVSortOptions.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBRuleFacade.h"
#include "ITBTableController.h"
#include "ITBTextOptions.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBVersionData.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationOptions.h"
#include "ITBPreferences.h"
#include "ITBRuleData.h"
#include "TBDrevonTemplateImport.h"
#include "TBFormattingRulesMgr.h"
#include "TBLUADataOptions.h"
#include "TBVersionData.h"
#include "TBVersionFrameBank.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBNumericOptions.h"
#include "../model/project/FormattingCacheFixture.h"
#include "../model/project/TBTestProjects.h"
#include "TBPictureOptions.h"
#include "TBPreferenceManager.h"
#include "TBProject.h"
#include "TBRecordSets.h"
#include "TBCommandTable.h"
#include "TBDSVCache.h"
#include "TBGroupRow.h"
#include "TBRecordRow.h"
#include "TBXMLFDEF.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "layout/DocumentManager.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "layout/IHierarchy.h"
#include "text/ITextModel.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8>;

// Ends the program with status 1, while main returns 2 for a wrong command line. As it does not
// return, callers test a pointer, call this and then use the pointer with no else branch. Seeds
// written before the failure stay in the source tree.
[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// Replaces a seed of the same name or makes a new one, creating the corpus folder when it does not
// exist yet. Files in the folder that no writer names are left alone, so a seed that is renamed
// here leaves its old file behind.
void WriteSeed(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(folder);
    // With trunc, a seed that is now shorter than the file of an earlier run leaves no tail of the
    // old bytes.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open already puts the stream into its failed state and write then does nothing, so
    // this one test reports a file that could not be opened as well.
    if (!out) Fail("cannot write " + (folder / name).string());
}

// Takes the length from the string and not from a terminator, so zero bytes inside the text reach
// the file. The pagination seeds, whose keys and values are separated by zero bytes, depend on
// this.
void WriteSeed(const fs::path& folder, const std::string& name, const std::string& text)
{
    WriteSeed(folder, name, Bytes(text.begin(), text.end()));
}

// A seed a writer put into a file: moved into the corpus under `name`.
void MoveSeed(const fs::path& file, const fs::path& folder, const std::string& name)
{
    // Copying and then removing also works when the temporary folder and the source tree lie on
    // different file systems, across which a rename fails. Removing the source frees its name,
    // which the field definition seeds use again and again for "fields.xml". These filesystem
    // calls throw on an error and do not go through Fail.
    fs::create_directories(folder);
    fs::copy_file(file, folder / name, fs::copy_options::overwrite_existing);
    fs::remove(file);
}

// A host with the model plug-in, in a sandbox of its own, for the writers that need one.
class SeedHost {
public:
    // The sandbox is named after the process id, so each SeedHost of one run gets the same folder.
    // Two of them must not live at once: the second would empty the folder of the first. The
    // writers keep theirs as a local, and main runs the writers one after the other.
    SeedHost() : fSandbox(fs::temp_directory_path() / ("tz-fuzz-seeds-" + std::to_string(::getpid())))
    {
        // Clears what an earlier process with the same id may have left, so that a host starts on
        // an empty folder.
        fs::remove_all(fSandbox);
        fs::create_directories(fSandbox);
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, {}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) Fail("the host does not start: " + fHost->Summary());
    }
    ~SeedHost()
    {
        // The host goes first, while its folder still exists. Left to the member's own
        // destruction, it would end after this body, with the sandbox already removed.
        fHost.reset();
        fs::remove_all(fSandbox);
    }
    // Builds a path and creates nothing, so a writer that needs a folder there makes it first. An
    // empty name gives the sandbox itself with a trailing separator, which the rule files use as
    // project home.
    fs::path File(const char* name) const { return fSandbox / name; }

private:
    fs::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};

// ---- Record stream forms

namespace records {

using namespace RecordStreamForms;

// Runs `write` on a stream in memory and puts the form in front as one byte: 20 bytes written give
// a seed of 21, with the stream starting at index 1. The function is called before this returns,
// so the callers' lambdas may capture their locals by reference.
Bytes WithForm(Form form, const std::function<void(IPMStream*)>& write)
{
    MemoryStream out;
    write(&out);
    Bytes bytes(out.GetBytes().size() + 1);
    bytes[0] = static_cast<uint8>(form);
    std::copy(out.GetBytes().begin(), out.GetBytes().end(), bytes.begin() + 1);
    return bytes;
}

// The new field comes back with the reference it was created with. Callers either hand it to
// AddField and release nothing themselves, or hold it in a TBRefCountedPtr when they write it on
// its own.
ITBField* Plain(const char* name, const char* content, ITBField::Flags flags = 0)
{
    auto* field = new TBField(PMString(name), PMString(content));
    field->SetFormattedFlags(flags);
    return field;
}

// A field that carries two separate texts: `content` is what the field itself shows, `table` the
// tabular stream beside it. It has no name, unlike a field made by Plain.
TBDataField* Data(const char* content, const char* table)
{
    auto* field = new TBDataField;
    field->SetContent_Raw(PMString(content));
    field->SetTabularDataFormat(1);
    field->SetTabularDataStream(table);
    return field;
}

// A key, a status, flags, a stamp and an index, and fields of every kind.
TBRecord* Sample()
{
    // Gives each part of the record a value of its own, so that one read from the wrong place
    // shows up as a different number. The first field has three flags set and the second none,
    // which puts flagged and unflagged fields into one stream.
    auto* record = new TBRecord;
    record->SetUniqueIdentifier(PMString("SKU-1"));
    record->SetSynchroniseStatus(ITBRecord::kInserted);
    record->SetProductStateFlags(5);
    record->SetTimeStamp(77);
    record->SetIndex(4);
    record->AddField(
        Plain("Name", "Lamp", ITBField::kFormattedValid | ITBField::kRealValid | ITBField::kUpdatedByUser));
    record->AddField(Plain("Price", "12.50"));
    record->AddField(Data("table", "<table><tr><td>1</td></tr></table>"));
    record->AddField(new TBPlaceHolderField);
    return record;
}

void Write(const fs::path& folder)
{
    // One record serves the seeds of versions 2, 3, 3x and 10, so these hold the same content in
    // different layouts. It has to outlive the lambdas below, which reach it by reference.
    TBRefCountedPtr<TBRecord> sample(Sample(), kTrue);

    // Version 1: the version-2 layout without the trailing index.
    WriteSeed(folder, "version1", WithForm(kVersion2, [](IPMStream* s) {
                  // The form byte in front is kVersion2 while the version number inside the stream
                  // is 1, so the version-2 form is given the older layout. The values go out in
                  // the order of that layout, and `count` must equal the number of fields written
                  // after it, here one.
                  int16 version = 1;
                  int32 status = 1;
                  int16 flags = 0;
                  int32 count = 1;
                  s->XferInt16(version);
                  s->XferInt32(status);
                  s->XferInt16(flags);
                  s->XferInt32(count);
                  TBRefCountedPtr<ITBField> field(Plain("Name", "Lamp"), kTrue);
                  field->ReadWrite(s);
              }));
    WriteSeed(folder, "version2", WithForm(kVersion2, [&](IPMStream* s) { sample->ReadWrite(s); }));
    // Write_V3 asks for this object in both calls, and nothing here reads it afterwards. The two
    // seeds come from the same call on the same record; the form byte in front tells them apart.
    ITBRecord::DataFieldPositions positions;
    WriteSeed(folder, "version3", WithForm(kVersion3, [&](IPMStream* s) { sample->Write_V3(s, 0, positions); }));
    WriteSeed(folder, "version3x", WithForm(kVersion3X, [&](IPMStream* s) { sample->Write_V3(s, 0, positions); }));
    WriteSeed(folder, "version10", WithForm(kVersion10, [&](IPMStream* s) { sample->Write_V10(s); }));

    // The indexes below count the fields of the record that NewFormattedContentTarget makes, so
    // they must be kept in step with it. Field 0 gets a formatted text and its number, field 1 a
    // text alone, field 3 the user flag, and field 2 stays as it was made.
    TBRefCountedPtr<TBRecord> formatted(NewFormattedContentTarget(), kTrue);
    formatted->GetFieldByIndex(0)->SetFormattedContentAsOK(PMString("$12.50"));
    formatted->GetFieldByIndex(0)->SetFormattedRealContent(PMReal(12.5));
    formatted->GetFieldByIndex(1)->SetFormattedContentAsOK(PMString("table"));
    formatted->GetFieldByIndex(3)->SetUpdatedByUser(kTrue);
    WriteSeed(folder, "formattedcontent", WithForm(kFormattedContent, [&](IPMStream* s) { formatted->Write_V5(s); }));

    // A combined snapshot: two backing records, and a proxy borrowing from both that has
    // own fields of every kind.
    Combined combined;
    // Each backing record has its name at field 0 and its price at field 1, with the key used as
    // the name. The proxy below picks fields by these indexes, so the order of the AddField calls
    // matters, and the records must be in the list before GetAt can find them.
    for (const char* key : {"A-1", "B-1"}) {
        auto* backing = new TBRecord;
        backing->SetUniqueIdentifier(PMString(key));
        backing->AddField(Plain("Name", key));
        backing->AddField(Plain("Price", "3"));
        backing->AddField(new TBPlaceHolderField);
        combined.fBacking.Append(backing);
    }
    auto* proxy = new TBProxyRecord;
    proxy->SetIndex(0);
    proxy->SetTimeStamp(11);
    // The borrowing is crossed: the name comes from the second backing record and the price from
    // the first, so the proxy starts with "B-1" and "3". Reading it back needs both the right
    // record and the right field for each entry.
    proxy->AddProxyField(combined.fBacking.GetAt(1), combined.fBacking.GetAt(1)->GetFieldByIndex(0));
    proxy->AddProxyField(combined.fBacking.GetAt(0), combined.fBacking.GetAt(0)->GetFieldByIndex(1));
    proxy->AddField(Plain("Own", "mine"));
    auto* combo = new TBComboCustomField;
    combo->SetContent_Raw(PMString("combo"));
    combo->SetPlaceHolder(1);
    proxy->AddField(combo);
    proxy->AddField(new TBPlaceHolderField);
    proxy->AddField(Data("data", "tbl"));
    combined.fProxies.Append(proxy);
    WriteSeed(folder, "combined", WithForm(kCombined, [&](IPMStream* s) { WriteCombined(s, combined); }));

    // A complex field with attributes and a child that has its own.
    TBRefCountedPtr<TBComplexField> complex(new TBComplexField, kTrue);
    complex->SetName(PMString("item"));
    complex->SetContent_Raw(PMString("lamp"));
    complex->AddAttribute(PMString("id"), PMString("7"));
    auto* child = new TBComplexField;
    child->SetName(PMString("part"));
    child->SetContent_Raw(PMString("bolt"));
    child->AddAttribute(PMString("n"), PMString("2"));
    // An empty field below the child makes the tree three levels deep: "item", "part" and one
    // without name, content or attributes.
    child->AddChild(new TBComplexField);
    complex->AddChild(child);
    WriteSeed(folder, "complexfield", WithForm(kComplexField, [&](IPMStream* s) {
                  // The stream holds what ReadWrite puts out first and the attributes and children
                  // after it. Both calls belong to one seed, in this order.
                  complex->ReadWrite(s);
                  complex->ReadWrite_ComplexFieldData(s);
              }));
}

}  // namespace records

// ---- Project snapshot files

namespace snapshots {

// The snapshot of a project whose records `fill` makes, with the number of fields first.
Bytes Snapshot(int32 fieldCount, const std::function<void(TBProject*, ITBRecordList*)>& fill)
{
    // The project, its record list and the local updates all belong to the one opened test
    // project, so a SeedHost must be running. `fill` gets the project and the list together, as
    // some seeds need settings or updates besides records.
    InterfacePtr<ITBProject> held(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(held.get());
    InterfacePtr<ITBRecordList> list(held, IID_ITBRECORDLIST);
    if (!project || !list) Fail("no project");
    // Records and local updates that the opened project brings along are dropped, so the snapshot
    // has those that `fill` adds.
    list->EmptyList();
    project->FreeTabularLocalUpdate();
    fill(project, list.get());
    MemoryStream out;
    // The writer reports success as 1; each other value ends the run.
    if (project->_WriteSnapshot_Internal(&out) != 1) Fail("the snapshot does not write");
    Bytes bytes(out.GetBytes().size() + 1);
    // The field count has one byte, which holds up to 255. Nothing compares it with the records,
    // so a caller that changes its fields must change this number too; both seeds pass 3 for
    // records of three fields.
    bytes[0] = static_cast<uint8>(fieldCount);
    std::copy(out.GetBytes().begin(), out.GetBytes().end(), bytes.begin() + 1);
    return bytes;
}

// Appends one record with its index and a time stamp derived from it, so index 0 gives 40 and
// index 1 gives 41. The fields are created by the caller and handed to the record.
void Add(ITBRecordList* list, const char* key, int32 index, std::vector<ITBField*> fields)
{
    TBRefCountedPtr<TBRecord> record(new TBRecord, kTrue);
    record->SetUniqueIdentifier(PMString(key));
    record->SetIndex(index);
    record->SetTimeStamp(static_cast<uint32>(40 + index));
    for (ITBField* field : fields) record->AddField(field);
    list->Append(record.get());
}

void Write(const fs::path& folder)
{
    SeedHost host;
    using records::Data;
    using records::Plain;
    // Plain fields only: the smaller version.
    WriteSeed(folder, "version2", Snapshot(3, [](TBProject* project, ITBRecordList* list) {
                  project->SetRevisionNumber(3);
                  project->SetSynchroniseCount(2);
                  Add(list, "SKU-1", 0, {Plain("SKU", "SKU-1"), Plain("Name", "Lamp"), Plain("Price", "12.50")});
                  Add(list, "SKU-2", 1, {Plain("SKU", "SKU-2"), Plain("Name", "Mug"), Plain("Price", "4")});
              }));
    // A tabular data field and local updates of its cells: the larger version.
    WriteSeed(
        folder, "version6", Snapshot(3, [](TBProject* project, ITBRecordList* list) {
            Add(list, "SKU-1", 0, {Plain("SKU", "SKU-1"), Plain("Name", "Lamp"), Data("table", "<table/>")});
            Add(list, "SKU-2", 1, {Plain("SKU", "SKU-2"), Plain("Name", "Mug"), Plain("Sizes", "")});
            // Two cell updates for the record "SKU-1": row "r1" has a text and its flag off, row
            // "r2" an empty text and its flag on. Together they bring both values of the flag and
            // an empty text into the stream.
            project->GetTabularLocalUpdates().push_back({PMString("SKU-1"),
                                                         {{PMString("Sizes"), PMString("r1"), PMString("XL"), kFalse},
                                                          {PMString("Sizes"), PMString("r2"), PMString(), kTrue}}});
        }));
}

}  // namespace snapshots

// ---- Formatted-content cache files

namespace formattingcaches {

// Opens the test project, lets the shared fixture fill it and returns the formatted-content stream
// without any byte in front, unlike the snapshot seeds. `aside` goes straight to the fixture and
// selects the kind of formatting.
Bytes Cache(bool aside)
{
    InterfacePtr<ITBProject> held(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(held.get());
    if (!project) Fail("no project");
    FillFormattingCacheProject(project, aside);
    MemoryStream out;
    project->_WriteFormattedContent_ToStream(&out, nullptr);
    return out.GetBytes();
}

// Cells read from the snapshot, the first two columns then formatted as their contents but for
// one cell of the second left empty of formatting: those columns are cached as their flags.
Bytes CacheAsContents()
{
    // Starts from the same filling as the "unformatted" seed and then sets the state of the cells
    // directly in the value store, without running any formatting.
    InterfacePtr<ITBProject> held(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(held.get());
    if (!project) Fail("no project");
    FillFormattingCacheProject(project, false);
    InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST);
    for (int32 r = 0; list && r < list->Length(); ++r) {
        // Cell states live in the store behind a record, at the record's row. A record that yields
        // no plain record or has no store cannot take them, so it ends the run.
        const TBRecord* plain = TBRecord::PlainOf(list->GetAt(r));
        if (!plain || !plain->GetStore()) Fail("no stored record");
        TBValueStore& store = *plain->GetStore();
        for (int32 c = 0; c < 2; ++c) {
            // The one cell without formatting is in column 1 of the fourth record. Column 0 is
            // therefore uniform and column 1 mixed; with fewer than four records the seed would
            // lose that mixed column.
            const bool nothing = c == 1 && r == 3;
            store.SetFormattedState(plain->GetRow(), c, nothing ? TBValueStore::kFormattedNone : TBValueStore::kFormattedIsContent,
                                    TBTextArena::kEmpty);
            // The flag is set on the unformatted cell as well, so the state, and not the flag, is
            // what sets that cell apart.
            store.SetFlags(plain->GetRow(), c, ITBField::kFormattedValid);
        }
    }
    MemoryStream out;
    project->_WriteFormattedContent_ToStream(&out, nullptr);
    return out.GetBytes();
}

void Write(const fs::path& folder)
{
    // The host must exist before a project is opened, and as a local it lasts until the last of
    // the three seeds is written. Each seed opens and fills its project anew.
    SeedHost host;
    // Cells read from the snapshot, none formatted yet; then some formatted aside with numbers.
    WriteSeed(folder, "unformatted", Cache(false));
    WriteSeed(folder, "aside", Cache(true));
    WriteSeed(folder, "as-contents", CacheAsContents());
}

}  // namespace formattingcaches

// ---- The preferences file

namespace preferences {

void Write(const fs::path& folder)
{
    SeedHost host;
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) Fail("no preferences store");
    // Empties the store first, so that the exported file does not depend on values the session
    // already holds.
    store->Clear();
    const PMString tabrova("Tabrova");
    store->SetKeyValue("CacheFormattedData", "false", tabrova, kFalse);
    store->SetKeyValue("CURLTimeout", "30", tabrova, kFalse);
    // The value has angle brackets, an ampersand and a quotation mark, characters that an XML
    // attribute has to carry in escaped form.
    store->SetKeyValue("StartMarker", "<<&\"", tabrova, kFalse);
    // The value has a space and a tab, and the entry stands in a scope other than the ones above.
    // The next entry has an empty scope, so the file holds three scopes in all.
    store->SetKeyValue("Folder", "/Users/me/Tabrova Workspace\tnext", PMString("File"), kFalse);
    store->SetKeyValue("Unscoped", "yes", PMString(), kFalse);
    PMString error;
    const IDFile exported(host.File("exported.xml"));
    if (!store->Export(exported, &error, kTrue)) Fail("the preferences do not export: " + error.GetUTF8String());
    MoveSeed(exported.GetPath(), folder, "scopes");
    // The older form: values directly below "preferences", all of the scope "Tabrova".
    WriteSeed(folder, "flat",
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tabrova><preferences><values>"
                          "<value key=\"CacheFormattedData\" value=\"false\"/>"
                          "<value key=\"UseThreads\" value=\"true\"/></values></preferences></tabrova>\n"));
}

}  // namespace preferences

// ---- Field definitions files

namespace fielddefinitions {

// Appends the definition before returning it, so callers set the remaining options on an object
// that is already in the list. The pointer is used while the list is alive, inside the `fill`
// function.
ITBFieldDefinition* Add(ITBFieldDefinitionList* list, const char* name, ITBFieldDefinition::eFieldType type)
{
    ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
    definition->SetName(PMString(name));
    definition->SetType(type);
    list->Append(definition);
    return definition;
}

// Every definition writes all its settings: a few per file keep the seeds small.
void Write(const fs::path& folder)
{
    SeedHost host;
    // Makes a new list for each seed, so definitions of one seed do not turn up in the next. All
    // seeds are saved under the same file name in the sandbox; MoveSeed takes the file away before
    // the next call saves again.
    const auto save = [&](const char* seed, const std::function<void(ITBFieldDefinitionList*)>& fill) {
        InterfacePtr<ITBFieldDefinitionList> list(
            static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
        if (!list) Fail("no field definition list");
        fill(list.get());
        const IDFile saved(host.File("fields.xml"));
        if (!TBXMLFDEF::SaveAs(saved, list.get())) Fail("the field definitions do not save");
        MoveSeed(saved.GetPath(), folder, seed);
    };
    save("texts", [](ITBFieldDefinitionList* list) {
        ITBFieldDefinition* name = Add(list, "Name", ITBFieldDefinition::kAlpha);
        name->SetKeyField(kTrue);
        name->GetTextOptionsPtr()->SetPrefix("Item ");
        // Split at the semicolons, this text has a pair "a=b", an empty entry, an entry "c"
        // without an equals sign, and a trailing separator.
        name->GetTextOptionsPtr()->SetCleansingOptions("a=b;;c;");
        TBNumericOptions numeric;
        numeric.SetMask("[THOUSANDS=.][DECIMAL=,][PRECISION=2][PREFIX=EUR]");
        Add(list, "Price", ITBFieldDefinition::kNumeric)->SetNumericOptions(numeric);
        TBPictureOptions picture;
        picture.SetImagePath("[$Images$]/products");
        picture.SetImageExtensions("jpg;png");
        Add(list, "Picture", ITBFieldDefinition::kAlpha)->SetPictureOptions(picture);
    });
    save("kinds", [](ITBFieldDefinitionList* list) {
        // The address has an ampersand, which the saved XML has to escape.
        Add(list, "Link", ITBFieldDefinition::kHyperlink)->SetHyperlinkDestination("https://example.org/?a=1&b=2");
        Add(list, "When", ITBFieldDefinition::kDateTime)->SetDateTimeOutputFormat("[de_DE]%d. %B %Y");
        Add(list, "Table", ITBFieldDefinition::kTabular)->SetTabularRow("^p");
    });
    save("custom", [](ITBFieldDefinitionList* list) {
        Add(list, "Code", ITBFieldDefinition::kBarcode)->SetBarcodeType(kBarcodeGS1128);
        for (const char* custom : {"Custom", "Added"}) {
            ITBFieldDefinition* definition = Add(list, custom, ITBFieldDefinition::kAlpha);
            definition->SetIsCustomField(kTrue);
            // The content mixes field names, ampersands and quoted blanks, so the saved file has
            // to escape both the quotation marks and the ampersands.
            definition->SetCustomFieldContent("Name & \" \" & Price");
        }
    });
}

}  // namespace fielddefinitions

// ---- HTML text, as data sources deliver it

namespace html {

void Write(const fs::path& folder)
{
    WriteSeed(folder, "paragraphs", std::string("<p>Lamp &amp; shade</p><p>Second<br>line</p>"));
    WriteSeed(folder, "lists", std::string("<h1>Title</h1><ul><li>one</li><li>two <b class=\"k\">bold</b></li></ul>"));
    // A whole page, where the other two seeds are bare fragments. It has a doctype, a comment, a
    // table, an element that HTML does not define, and the same accented letter once as two UTF-8
    // bytes and once as an entity.
    WriteSeed(
        folder, "document",
        std::string("<!DOCTYPE html><html><head><title>t</title></head><body><!--note-->"
                    "<table><tr><td>a</td></tr></table><footnote>n</footnote>caf\xC3\xA9 &eacute;</body></html>"));
}

// The same markup for the fragment parser: its first byte the parse mode (the low two bits,
// the parse kind in the next and the white-space flag in the top one).
void WriteFragments(const fs::path& folder)
{
    // Writes the plain markup into a folder of its own below the corpus, reads each file back and
    // stores it once per mode byte, so three texts become 18 seeds. The variants go one level up,
    // outside the folder being listed, so the loop does not meet its own output.
    const fs::path markup = folder / "markup";
    Write(markup);
    for (const auto& entry : fs::directory_iterator(markup)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With the low two bits as mode and the bits from the third on as kind, 0x8A is binary
        // 1000 1010: mode 2, kind 2, white-space flag set. The six bytes cover the kinds 0 to 5
        // once each and the modes 0 to 2. File names take the byte in decimal, so 0x8A on "lists"
        // becomes "lists-138".
        for (const uint8 mode : {uint8(0x00), uint8(0x05), uint8(0x8A), uint8(0x0C), uint8(0x11), uint8(0x96)})
            WriteSeed(folder, entry.path().filename().string() + "-" + std::to_string(mode),
                      std::string(1, static_cast<char>(mode)) + text);
    }
    // Without this the bare markup, which has no mode byte, would stay below the corpus folder.
    fs::remove_all(markup);
}

}  // namespace html

// ---- Image files

namespace images {

// Needs no SeedHost, as the images are built as bytes and written directly.
void Write(const fs::path& folder)
{
    WriteSeed(folder, "png", ImageFiles::PNG(640, 480, 11811));
    WriteSeed(folder, "jpeg", ImageFiles::JPEG(300, 200, 150));
    WriteSeed(folder, "gif", ImageFiles::GIF(32, 16));
    // The negative value is a height: BMP files store it so when their rows run from the top down.
    WriteSeed(folder, "bmp", ImageFiles::BMP(20, -10, 2835));
}

}  // namespace images

// ---- Versions: settings files and a document's stored version data

namespace versions {

// Builds one group entry from three parameters, and the order name, value, version is what gives
// each its meaning. The value may itself be a list, as in "DE,FR" for the group "North".
PMString Group(const char* name, const char* value, const char* version)
{
    PMString entry;
    TBVersionData::AddParameter(entry, PMString(name));
    TBVersionData::AddParameter(entry, PMString(value));
    TBVersionData::AddParameter(entry, PMString(version));
    return entry;
}

void WriteSettings(const fs::path& folder)
{
    SeedHost host;
    // The version data is an interface of a document, so the export needs one, even though the
    // page itself has nothing on it.
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (!versions) Fail("no version data");
    // A plain list of 17 texts in which position alone tells the settings apart: one inserted in
    // the middle would shift the meaning of those after it. The script among them has a less-than
    // sign, an ampersand and a carriage return, which the exported XML has to carry.
    K2Vector<PMString> settings{
        PMString("Season"), PMString("Base"),     PMString("XX,YY"), PMString("print('a < b & c')\rsecond"),
        PMString("1"),      PMString("2"),        PMString("true"),  PMString("Page"),
        PMString("Position"), PMString("Asset"),  PMString("Assets/Here"), PMString("0"),
        PMString("false"),  PMString("true"),     PMString("X"),     PMString("Y"),
        PMString("Master")};
    K2Vector<PMString> groups{Group("North", "DE,FR", "DE"), Group("South", "IT", "IT")};
    K2Vector<PMString> fields{PMString("SKU"), PMString("Price \"net\"")};
    const IDFile exported(host.File("set.xml"));
    if (!versions->Export(exported, settings, groups, fields)) Fail("the version settings do not export");
    MoveSeed(exported.GetPath(), folder, "exported");
    // The partial file of the tests: groups lacking a parameter, a field without a name, line
    // separators in the script.
    WriteSeed(folder, "partial",
              std::string("<tabrova major=\"99\"><version name=\"N\" masterfield=\"M\">"
                          "<groups><group name=\"a\" value=\"b\"/><group name=\"c\" value=\"d\" "
                          "version=\"e\"/></groups><fields><field/><field name=\"F\"/></fields>"
                          "<customscript>one\xE2\x80\xA8two\xE2\x80\xA9three</customscript>"
                          "</version></tabrova>"));
    // Well-formed XML with a version element, but below a root that is not "tabrova", the root of
    // the file above.
    WriteSeed(folder, "other-root", std::string("<catalogue><version name=\"N\"/></catalogue>"));
}

// Returns the stream form of version data alone, with no form byte or count in front. ReadWrite
// serves both directions; on this new memory stream it writes.
std::vector<uint8> Written(TBVersionData* data)
{
    MemoryStream out;
    data->ReadWrite(&out, kTBVersionDataImpl);
    return out.GetBytes();
}

// Makes a frame in which name, position and snippet vary and the rest is fixed. The snippet is
// copied without its terminating zero, so "rule" gives 4 bytes. The document seeds use this
// function as well.
VersionFramePtr Frame(const char* name, int32 position, const char* snippet)
{
    auto frame = std::make_shared<VersionFrame>();
    frame->fName = PMString(name);
    frame->fPaginationPosition = position;
    frame->fSpreadIndex = 1;
    frame->fPosition = PMPoint(10, 20);
    frame->fWidth = 100;
    frame->fHeight = 50;
    frame->fSnippet.assign(snippet, snippet + std::strlen(snippet));
    frame->fPreview = {0x89, 'P', 'N', 'G'};
    frame->fFieldNames = {PMString("Price"), PMString("Name")};
    return frame;
}

// The stored forms the tests write and read: every field and the bank's sections, the
// defaults, schema 11 and the first two forms.
void WriteStreams(const fs::path& folder)
{
    SeedHost host;
    // Creates version data on a command object, so it has no document behind it. Each call gives a
    // new object, which keeps the seed of defaults free of the values set on `full`.
    const auto loose = [] {
        return InterfacePtr<ITBVersionData>(
            static_cast<ITBVersionData*>(::CreateObject(kTBModifyVersionDataCmdBoss, IID_ITBVERSIONDATA)));
    };
    InterfacePtr<ITBVersionData> defaults = loose();
    WriteSeed(folder, "defaults", Written(dynamic_cast<TBVersionData*>(defaults.get())));

    InterfacePtr<ITBVersionData> full = loose();
    auto* data = dynamic_cast<TBVersionData*>(full.get());
    if (!data) Fail("no version data");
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
    // A reference into `data`, not a copy: the overrides and rule assets added through it are part
    // of what Written(data) puts out further down.
    VersionFrameCollectionBank& bank = data->GetAssetBank();
    auto override = std::make_shared<VersionFrameCollection>();
    override->fFrames = {Frame("Photo", 1, "snippet one"), Frame("Caption", 2, "snippet two")};
    bank.ReplaceOrAddOverrideAsset(VersionSlot(PMString("DE"), PMString("1_2")), override);
    // Overrides that are empty are kept in a list of their own, each named by slot, frame name and
    // position, beside the collection added for the slot "DE".
    bank.fEmptyOverrides.push_back(VersionFrameID(VersionSlot(PMString("FR"), PMString("1_1")), PMString("Logo"), 3));
    auto rule = std::make_shared<VersionFrameCollection>();
    rule->fName = PMString("Price rule");
    rule->fFrames = {Frame("Price", 1, "rule")};
    // The map key repeats the collection's own name, so the two have to be changed together.
    bank.fFormattingRuleAssets[PMString("Price rule")] = rule;
    data->SetSortDirection(2);
    WriteSeed(folder, "every-field", Written(data));

    // Schema 11 is written value by value, without the ReadWrite of the version data. Nothing in
    // the stream names a value, so the order of these calls is the layout, and `count` must match
    // the one field name that follows it.
    MemoryStream eleven;
    int16 schema = 11;
    bool16 placeholder = kFalse;
    eleven.XferInt16(schema);
    eleven.XferBool(placeholder);
    int32 count = 1;
    eleven.XferInt32(count);
    PMString("SKU").ReadWrite(&eleven);
    // These texts stand in the order in which `full` was given its version field, file name
    // pattern, PDF preset and output folder. The layer name and the data source name follow after
    // the reserved number.
    for (const char* text : {"Language", "[DOCUMENT]_[VERSION]", "Press", "/out"}) PMString(text).ReadWrite(&eleven);
    int32 reserved = 0;
    eleven.XferInt32(reserved);
    PMString("Common").ReadWrite(&eleven);
    PMString("Products").ReadWrite(&eleven);
    // The filter is a new one with nothing set on it, and its stream form closes the seed.
    InterfacePtr<ITBDSVFilter> filter(data->NewITBDSVFilter());
    filter->ReadWrite(&eleven);
    WriteSeed(folder, "schema11", eleven.GetBytes());

    // Both forms begin with the schema number, the data source and the version field, and form 1
    // ends there. Form 2 goes on with three counted lists: one frame reference, the two names "DE"
    // and "FR", and one hidden name, "FR". Each count has to match the entries after it.
    for (int16 first : {int16(1), int16(2)}) {
        MemoryStream old;
        old.XferInt16(first);
        PMString("Products").ReadWrite(&old);
        PMString("Language").ReadWrite(&old);
        if (first == 2) {
            int32 frames = 1, names = 2, hidden = 1;
            UID uid(12);
            old.XferInt32(frames);
            old.XferReference(uid);
            old.XferInt32(names);
            PMString("DE").ReadWrite(&old);
            PMString("FR").ReadWrite(&old);
            old.XferInt32(hidden);
            PMString("FR").ReadWrite(&old);
        }
        WriteSeed(folder, "schema" + std::to_string(first), old.GetBytes());
    }
}

}  // namespace versions

// ---- Documents

namespace documents {

void Write(const fs::path& folder)
{
    SeedHost host;
    DocumentManager& manager = DocumentManager::Get();

    DocumentBuilder plain;
    const UIDRef blank = plain.Pages(1).Build();
    const IDFile blankFile(host.File("blank.tzd"));
    // A result without a database is how a failed Build shows, so it is tested before the document
    // is used for saving.
    if (!blank.GetDataBase() || manager.SaveDocumentAs(blank, blankFile) != kSuccess) Fail("no blank document");
    // The document is closed before MoveSeed copies its file and removes it, so the host no longer
    // has it open. The other two documents keep the same order of saving, closing and moving.
    manager.CloseDocument(blank);
    MoveSeed(blankFile.GetPath(), folder, "blank");

    // Two pages, a threaded story, record sets on a frame and the versioning settings.
    DocumentBuilder builder;
    const UIDRef catalogue = builder.Pages(2)
                                 .TextFrame(0, PMRect(10, 10, 100, 100), "Lamp\tshade 12.50")
                                 .ThreadedFrame(1, PMRect(10, 10, 100, 100))
                                 .Build();
    if (!catalogue.GetDataBase()) Fail("no catalogue document");
    // Two record sets with one key each, and beside them `level`, a single set for the first key.
    // Both go to the frame in one command, through the rule facade of the first frame.
    TBRecordSets sets;
    for (const char* key : {"SKU-1", "SKU-2"}) {
        TBRecordSet set;
        set.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString(key)));
        sets.AddRecordSet(set);
    }
    sets.SetNumberOfRecords(2);
    TBRecordSet level;
    level.AddTrait(TBRecordTrait(TBRecordTrait::eKeyMatch, WideString("SKU-1")));
    InterfacePtr<ITBRuleFacade> facade(builder.GetFrame(0), IID_ITBRULEFACADE);
    if (!facade || facade->ProcessSetRecordSetsDataCmd(sets, &level) != kSuccess) Fail("no record sets");
    InterfacePtr<ITBVersionData> versions(catalogue, IID_ITBVERSIONDATA);
    if (!versions) Fail("no version data");
    versions->SetDataSourceName("Products");
    versions->SetVersionField("Version");
    const IDFile catalogueFile(host.File("catalogue.tzd"));
    if (manager.SaveDocumentAs(catalogue, catalogueFile) != kSuccess) Fail("the catalogue does not save");
    manager.CloseDocument(catalogue);
    MoveSeed(catalogueFile.GetPath(), folder, "catalogue");

    // The plug-ins' data in text and on frames: a field placed between its markers, a frame's
    // template labels, and frame-based versions with a group and an override in the bank.
    DocumentBuilder tagged;
    // The bytes EF BB BF are one character, U+FEFF, so the story reads: marker at 0, "Oak" at 1 to
    // 3, marker at 4, then " desk". The positions 0 and 4 passed to ApplyCharAttribute below rest
    // on this count and change with the text.
    const UIDRef placed = tagged.Pages(1)
                              .TextFrame(0, PMRect(10, 10, 200, 100), "\xEF\xBB\xBFOak\xEF\xBB\xBF desk")
                              .TextFrame(0, PMRect(10, 200, 200, 300), "")
                              .Build();
    if (!placed.GetDataBase()) Fail("no tagged document");
    InterfacePtr<ITextModel> story(tagged.GetStory(0), IID_ITEXTMODEL);
    Utils<ITBTextMarkers> markers;
    // The start and end marker carry the same data source, key and field name, which makes them a
    // pair around "Oak". The second call is not made when the first one fails.
    if (!markers ||
        !markers->ApplyCharAttribute(story, 0, ITBTagBoundsAttrData::eFieldStart, PMString("Products"),
                                     PMString("SKU-1"), PMString("Name"), 0, 1) ||
        !markers->ApplyCharAttribute(story, 4, ITBTagBoundsAttrData::eFieldEnd, PMString("Products"),
                                     PMString("SKU-1"), PMString("Name"), 0, 1))
        Fail("no field markers");
    // Frame 1 is the second text frame, which was built empty; the tagged text stands in frame 0.
    InterfacePtr<IHierarchy> templateFrame(tagged.GetFrame(1), IID_IHIERARCHY);
    if (!templateFrame) Fail("no template frame");
    TBDrevonTemplateImport::SetNthScriptLabel(
        templateFrame, 1,
        PMString("<?xml version=\"1.0\"?><template-import key=\"1\" datasource=\"Products\" field=\"Layout\">"
                 "<idms filename=\"Card.tzsnip\" id=\"7\"/></template-import>"));
    TBDrevonTemplateImport::SetDataSourceAndFieldNameScriptLabels(templateFrame, PMString("Products"),
                                                                  PMString("Layout"));
    // The pointer to TBVersionData is needed for the asset bank, which is reached through the
    // class here and not through the interface. The settings change the document's own data, so
    // they must be made before it is saved.
    InterfacePtr<ITBVersionData> frameBased(placed, IID_ITBVERSIONDATA);
    auto* bank = dynamic_cast<TBVersionData*>(frameBased.get());
    if (!bank) Fail("no version data");
    bank->SetDataSourceName("Products");
    bank->SetVersionField("Version");
    bank->SetVersioningMethod(ITBVersionData::kFrameBased);
    bank->SetPageField("Page");
    bank->SetPositionField("Position");
    bank->SetVersionGroups({std::make_shared<VersionGroup>(PMString("North"), PMString("n"), PMString("DE"))});
    auto override = std::make_shared<VersionFrameCollection>();
    override->fFrames = {versions::Frame("Photo", 1, "snippet")};
    bank->GetAssetBank().ReplaceOrAddOverrideAsset(VersionSlot(PMString("DE"), PMString("1_1")), override);
    const IDFile taggedFile(host.File("tagged.tzd"));
    if (manager.SaveDocumentAs(placed, taggedFile) != kSuccess) Fail("the tagged document does not save");
    manager.CloseDocument(placed);
    MoveSeed(taggedFile.GetPath(), folder, "plugin-data");
}

}  // namespace documents

// ---- Field definitions files of the older binary form

namespace binaryfields {

// Its version, then each entry's version, name and definition; `swapped` in the other byte
// order.
Bytes OlderBinaryForm(const std::vector<std::pair<const char*, ITBFieldDefinition::eFieldType>>& entries,
                      bool swapped)
{
    // Writes the layout by hand, apart from each definition's own part, which comes from its
    // ReadWrite. The name stands in front of the definition and is also set on it.
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    // Set before the first value, so that the version number is swapped too. The number 1 has the
    // bytes 00 01 in one order and 01 00 in the other, and read in the wrong order it is 256.
    if (swapped) out->SetSwapping(kTrue);
    int16 version = 1;
    int32 count = static_cast<int32>(entries.size());
    out->XferInt16(version);
    out->XferInt32(count);
    for (const auto& [name, type] : entries) {
        int16 entry = 1;
        out->XferInt16(entry);
        PMString text(name);
        text.ReadWrite(out.get());
        TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(name));
        definition->SetType(type);
        definition->ReadWrite(out.get());
    }
    return out->GetBytes();
}

void Write(const fs::path& folder)
{
    // These seeds go into the same corpus folder as the XML field definitions, so their names must
    // differ from "texts", "kinds" and "custom". The host of that writer has ended before this one
    // starts.
    SeedHost host;
    WriteSeed(folder, "binary",
              OlderBinaryForm({{"PRICE", ITBFieldDefinition::kDateTime}, {"Unknown", ITBFieldDefinition::kNumeric}},
                              false));
    WriteSeed(folder, "binary-swapped", OlderBinaryForm({{"Name", ITBFieldDefinition::kAlpha}}, true));
}

}  // namespace binaryfields

// ---- A Lua data provider's Options.xml

namespace luaoptions {

void Write(const fs::path& folder)
{
    SeedHost host;
    // The folder has to exist before the options are pointed at it; Options.xml is then taken from
    // there as the seed.
    fs::create_directories(host.File("Data"));
    TBLUADataOptions options;
    options.Init(FileUtils::SysFileToPMString(IDFile(host.File("Data"))), kTrue);
    lua_State* L = luaL_newstate();
    // Puts a nil at stack index 1, so the table that the chunk returns is at index 2 when
    // SetOptions is called. Without it the table would be at index 1.
    lua_pushnil(L);
    // The table has texts, whole numbers, a fraction and a boolean. 3000000000 lies above
    // 2147483647, the largest signed 32-bit number. One key has a space, its value has quotation
    // marks and angle brackets, and another key is "option", the element name that the seed below
    // uses for named entries.
    if (luaL_dostring(L, "return {Server = 'db.local', Port = 8080, Ratio = 0.5, Active = true, Three = 3.0, "
                         "Big = 3000000000, ['two words'] = 'a \"quoted\" <text>', option = 'named'}") != 0 ||
        !options.SetOptions(L))
        Fail("the options do not save");
    lua_close(L);
    MoveSeed(host.File("Data/Options.xml"), folder, "table");
    // Written by hand for input that the table above does not give: a number with a letter after
    // it, a boolean spelled "yes", an entry without a value, an empty name, an unlisted type and a
    // second entry named A.
    WriteSeed(folder, "kinds",
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<tabrova><options>"
                          "<A type=\"INT\" value=\"12x\"/><B type=\"bool\" value=\"yes\"/><C type=\"real\"/>"
                          "<option name=\"\" type=\"str\" value=\"v\"/><D type=\"colour\" value=\"red\"/>"
                          "<A type=\"str\" value=\"second\"/></options></tabrova>\n"));
    WriteSeed(folder, "empty", std::string("<tabrova><options/></tabrova>"));
}

}  // namespace luaoptions

// ---- Pagination options by key: the key and value of each line of an export

namespace paginationkeys {

void Write(const fs::path& folder)
{
    SeedHost host;
    // Makes new options for each seed, lets `set` change them, saves them as a script and turns
    // the script's lines into pairs. Options that `set` does not touch are exported with their
    // defaults.
    const auto seed = [&](const char* name, const std::function<void(ITBPaginationOptions*)>& set) {
        InterfacePtr<ITBPaginationOptions> options(
            static_cast<ITBPaginationOptions*>(CreateObject(kTBPaginationOptionsBoss, IID_ITBPAGINATIONOPTIONS)));
        if (!options) Fail("no pagination options");
        set(options.get());
        PMString script;
        options->SaveAsExtendScript(script);
        // myDSO.setPaginationOption("key","value"); per line, the value as the script reads it.
        std::string pairs;
        std::stringstream lines(script.GetUTF8String());
        // The lines of the script end in a carriage return, so getline splits there and not at a
        // line feed.
        for (std::string line; std::getline(lines, line, '\r');) {
            // For the sample line above, the quotes around the key are at 26 and 30, and those
            // around the value at 32 and 38. The last one is searched from the end, because the
            // value may have escaped quotes of its own.
            const size_t open = line.find('"');
            const size_t close = line.find('"', open + 1);
            const size_t value = line.find('"', close + 1);
            const size_t end = line.rfind('"');
            // Skips lines with fewer than four quotes. With a single quote `close` is npos, and
            // adding 1 wraps to 0, so `value` finds that same quote again and `end` equals it;
            // with two `value` is npos; with three `end` equals `value`.
            if (open == std::string::npos || value == std::string::npos || end <= value) continue;
            std::string text;
            for (size_t i = value + 1; i < end; ++i) {
                // Drops the backslash and takes the character after it as it stands, so a doubled
                // backslash gives one and an escaped quote gives a quote. Stepping over that
                // character keeps the second of two backslashes from starting an escape of its
                // own.
                if (line[i] == '\\' && i + 1 < end) ++i;
                text += line[i];
            }
            // Each pair becomes key, zero byte, value, zero byte. An empty value still has its
            // terminator, so keys and values keep alternating.
            pairs += line.substr(open + 1, close - open - 1) + '\0' + text + '\0';
        }
        WriteSeed(folder, name, pairs);
    };
    seed("defaults", [](ITBPaginationOptions*) {});
    seed("guide", [](ITBPaginationOptions* options) {
        options->SetPaginationType(ITBPaginationOptions::ePaginationType(2));
        // These texts have quotation marks, backslashes, a carriage return and a line feed, and
        // the next but one ends in a backslash right before its closing quote. They reach the
        // escaping in the script and the loop above that undoes it.
        options->SetStyleFieldName("say \"hi\"\\n");
        options->SetGuideStyleFieldName("two\rlines\nand \\ a \"); app.quit(); (\"");
        options->SetLibraryLocation("C:\\Library\\");
        options->SetCollisionOffset(PMReal(2.5));
        options->SetCollisionDetection(kTrue);
    });
    seed("master", [](ITBPaginationOptions* options) {
        options->SetPaginationType(ITBPaginationOptions::ePaginationType(4));
        options->SetUseItemGeometry(kTrue);
    });
}

}  // namespace paginationkeys

// ---- Rule files with every setting a rule's file holds

namespace rulefiles {

void Write(const fs::path& folder)
{
    SeedHost host;
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) Fail("no preferences");
    // Makes the sandbox the project home, so the rule's file is written there. This comes before
    // the rule set is named, and the folder "Formatting Rules/Shop" below it is made by hand.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(host.File(""))));
    const fs::path storage = host.File("Formatting Rules/Shop");
    fs::create_directories(storage);
    const UIDRef document = DocumentBuilder().Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Oak").Build();
    // The rule set has the same name as the last folder of `storage`; MoveSeed looks for the
    // rule's file in that folder.
    const PMString name("Shop", PMString::kDontTranslateDuringCall);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!sets || sets->ProcessSetRuleSetCmd(name) != kSuccess) Fail("no rule storage");
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    auto* store = dynamic_cast<TBFormattingRulesMgr*>(rules.get());
    PMString error;
    // A null store gives a null rule, so the single check after this covers both, and `store` can
    // be used for saving further down.
    InterfacePtr<ITBRuleData> rule(store ? store->QueryNewRule(WideString("Scripts"), error) : nullptr);
    if (!rule) Fail("no rule: " + error.GetUTF8String());
    rule->SetFunction(WideString("return {Price} > 3"));
    rule->SetRegenerateFlags(3);
    rule->SetRegenerationKeyGenerationScript(WideString("return {SKU}"));
    rule->SetMetadataScript(WideString("return 'meta'"));
    rule->SetMetadata(WideString("<meta a=\"1\"/>"));
    rule->SetUpdateScript(WideString("print('updated')"));
    rule->SetUsage(ITBRuleData::eRuleUsage(2));
    rule->SetGroupUsageName(WideString("Category"));
    rule->AddFilter(WideString("Price"), ITBDSVFilter::eOperand(1), WideString("10"));
    if (!store->SaveFileRule(rule, kFalse)) Fail("the rule does not save");
    // The file's name follows from the rule's name given to QueryNewRule, so the two must change
    // together.
    MoveSeed(storage / "Scripts.rule", folder, "scripts");
}

}  // namespace rulefiles

// ---- Field command texts: one seed per command of the table, and the names as a dictionary

namespace commands {

// A call of the command in its table example, then one whose parameters name the fuzz
// target's data source: a group path, a value field, a name field and small numbers, so that
// group and cross-reference commands run over real records.
std::string CallsOf(const TBCommandTableEntry& row)
{
    // Texts for parameters that are neither field names nor numbers, chosen by position. With six
    // entries, the seventh parameter starts over at the first.
    static const char* const kTexts[] = {"'Category'", "'Price'", "'Name'", "'Category'", "','", "' and '"};
    std::string text = std::string(row.fName) + row.fExample + "\n" + row.fName + "(";
    const std::string_view pattern(row.fParameterPattern);
    // Stops at six parameters, as a command may accept a great many. The loop below still goes up
    // to the command's minimum when that is higher, so the call has at least as many as the
    // command requires.
    const int32 count = std::min<int32>(TBCommandTable::GetMaximumNumberOfParameters(pattern), 6);
    for (int32 i = 0; i < std::max(count, TBCommandTable::GetMinimumNumberOfParameters(pattern)); ++i) {
        // Parameters past the end of the pattern use its last letter. A '*' or '+' stands for the
        // letter before it, so it must not come first. With the pattern "SI*" and three parameters
        // the result is 'Category',2,3: a text, then two numbers made from the position plus 1.
        const size_t at = std::min<size_t>(static_cast<size_t>(i), pattern.size() - 1);
        char letter = pattern[at];
        if (letter == '*' || letter == '+') letter = pattern[at - 1];
        if (i > 0) text += ",";
        if (letter == 'F')
            text += "Name";
        else if (letter == 'I' || letter == 'i')
            text += std::to_string(i + 1);
        else
            text += kTexts[i % 6];
    }
    return text + ")";
}

void Write(const fs::path& folder, const fs::path& dictionary)
{
    // The dictionary is replaced in full on each run, so additions made by hand are lost. Its
    // folder is not created here and has to exist.
    std::ofstream names(dictionary, std::ios::binary | std::ios::trunc);
    names << "# The field command language's command names, as the fuzz target of its parser reads them.\n";
    // The table has no count: it ends at the entry whose parameter pattern is null.
    for (const TBCommandTableEntry* row = gCommandTable; row->fParameterPattern; ++row) {
        std::string name(row->fName);
        names << "\"" << name << "(\"\n";
        // Done after the dictionary line, which keeps the table's spelling, while the seed's file
        // name is in lower case. The lambda takes an unsigned char because tolower is undefined
        // for negative values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        WriteSeed(folder, "command-" + name, CallsOf(*row));
    }
    // Further tokens of the language. None has a double quote or a backslash, which would need
    // escaping inside the quoted dictionary entries.
    for (const char* token : {"','", "'TRUE'", "'FALSE'", "''", "'%", "{{KEY}}", "'>='", "'<>'"})
        names << "\"" << token << "\"\n";
    // A stream stays failed once an operation on it has failed, so this test also covers a
    // dictionary that could not be opened.
    if (!names) Fail("the dictionary was not written");
}

}  // namespace commands

// ---- A view's row cache

namespace rowcache {

// The view's cache as its stream holds it, saved from these rows by the view itself.
Bytes Saved(ITBTableController* table, ITBDSVCache* cache, const std::vector<TBTableRow*>& rows)
{
    // Fills the table, lets the cache save itself from it and then writes the cache to a stream.
    // The caller creates the rows, hands them over and does not use them after the call. No rows
    // at all is allowed and gives the "empty" seed.
    table->Create(0, static_cast<int32>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) table->SetRow(static_cast<int32>(i), rows[i]);
    // Takes the table's rows into the cache. Without it, the stream would not have the rows just
    // set.
    cache->Save();
    auto* own = dynamic_cast<TBDSVCache*>(cache);
    if (!own) Fail("no row cache");
    MemoryStream out;
    own->ReadWrite(&out, kTBDSVCacheImpl);
    // Empties the table after the stream is written, so the next seed made with the same view does
    // not start with these rows.
    table->TruncateRows();
    return out.GetBytes();
}

// The fuzz target's project: "Products" with the records 1 to 5.
void Write(const fs::path& folder)
{
    SeedHost host;
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!project || !records) Fail("no project");
    for (const char* key : {"1", "2", "3", "4", "5"}) {
        TBRefCountedPtr<TBRecord> record(new TBRecord(PMString(key)), kTrue);
        records->Append(record.get());
    }
    // Comes after the records have been added, so that the index covers all five.
    if (auto* products = dynamic_cast<TBProject*>(project.get())) products->BuildIndex();
    const UIDRef view = NewTestView(PMString("Products"));
    InterfacePtr<ITBTableController> table(view, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE);
    if (!table || !cache) Fail("no view");
    // Takes an index counted from 0, while the keys count from 1: recordRow(4) is the record "5".
    // Each call makes a new row, even for a record that already has one.
    const auto recordRow = [&](int32 index) { return new TBRecordRow(records->GetAt(index)); };

    WriteSeed(folder, "records", Saved(table.get(), cache.get(), {recordRow(0), recordRow(1), recordRow(4)}));
    // An open group of records and a closed sub-group, then a record on its own.
    auto* outer = new TBGroupRow(PMString("Lamps"), PMString("Category"), 0);
    outer->AddChild(recordRow(1));
    outer->AddChild(recordRow(2));
    auto* inner = new TBGroupRow(PMString("Desk"), PMString("Kind"), 1);
    inner->AddChild(recordRow(3));
    outer->AddChild(inner);
    // An expanded group shows its children as rows of their own, so the list below has the group,
    // its two records and the sub-group. The sub-group is not expanded, and its record is left out
    // of the list.
    outer->SetExpanded(TBTwistableTableRow::kExpanded);
    WriteSeed(folder, "groups",
              Saved(table.get(), cache.get(), {outer, outer->GetChild(0), outer->GetChild(1), inner, recordRow(4)}));
    WriteSeed(folder, "empty", Saved(table.get(), cache.get(), {}));
    DeleteTestView(view);
}

}  // namespace rowcache

namespace viewpackage {

// The package a view writes onto a frame, as the item's black-box data holds it.
Bytes Packaged(const UIDRef& view, const UIDRef& item)
{
    // The package goes onto the frame first and is then read back from the frame's black-box data,
    // under the plug-in's own ID. The seed is thus what a document would hold.
    InterfacePtr<ITBDSVBlackBox> packaging(view, IID_ITBDSVBLACKBOX);
    PMString error;
    if (!packaging || packaging->Package(item, error) != kSuccess) Fail("no package");
    Utils<IBlackBoxCommands> commands;
    InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
    Bytes bytes(static_cast<size_t>(data->GetDataLength(kTBPluginID.Get())));
    // The length is tested first, so ReadData is not asked to fill an empty buffer.
    if (bytes.empty() || commands->ReadData(item, kTBPluginID.Get(), bytes.data(), static_cast<int32>(bytes.size())) <= 0)
        Fail("no package bytes");
    return bytes;
}

// The fuzz target's project: "Products" with the fields Key and Name.
void Write(const fs::path& folder)
{
    SeedHost host;
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Products")), IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !definitions) Fail("no project");
    for (const char* name : {"Key", "Name"}) {
        auto* definition = new TBFieldDefinition;
        definition->SetName(PMString(name));
        definitions->Append(definition);
    }
    DocumentBuilder builder;
    if (builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Rule").Build() == UIDRef::gNull) Fail("no frame");
    const UIDRef view = NewTestView(PMString("Products"));
    // Has to be packaged before the sorting and the filter are set, as these change the view. The
    // later seed uses the same view and the same frame.
    WriteSeed(folder, "plain", Packaged(view, builder.GetFrame(0)));
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVFilter> filter(view, IID_ITBDSVFILTER);
    ITBDSVSortOptions::SortCriteria byName;
    // Index and name refer to the same field: "Key" was appended first and has index 0, "Name" has
    // index 1.
    byName.fIndex = 1;
    byName.fName = PMString("Name");
    byName.fAscending = kFalse;
    sort->SetCriteriaList({byName});
    // Makes room for one parameter before the parameter at index 0 is set.
    filter->SetParameterCount(1);
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kEquals, PMString("Lamp"));
    WriteSeed(folder, "sorted-and-filtered", Packaged(view, builder.GetFrame(0)));
    DeleteTestView(view);
}

}  // namespace viewpackage

}  // namespace

// Returns 2 for a missing source folder or an unknown target and 0 on success; a writer that fails
// ends the program with 1 through Fail.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_fuzz_seeds <source folder> [target ...]\n");
        return 2;
    }
    const fs::path source = argv[1];
    // Ties each target's name to the writer of its corpus. The entries run nothing until they are
    // called below, and they reach `source` by reference. As the map is sorted, a run without
    // targets goes through them in the order of their names.
    const std::map<std::string, std::function<void()>> targets = {
        {"TBRecordStreamFuzz", [&] { records::Write(source / "tests/model/records/corpus/TBRecordStreamFuzz"); }},
        {"TBProjectSnapshotFuzz",
         [&] { snapshots::Write(source / "tests/model/project/corpus/TBProjectSnapshotFuzz"); }},
        {"TBFormattingCacheFuzz",
         [&] { formattingcaches::Write(source / "tests/model/project/corpus/TBFormattingCacheFuzz"); }},
        {"TBPreferenceManagerFuzz",
         [&] { preferences::Write(source / "tests/model/core/corpus/TBPreferenceManagerFuzz"); }},
        {"TBXMLFDEFFuzz",
         [&] {
             // This target has two writers, one for the XML form and one for the binary form, and
             // both fill the same folder.
             fielddefinitions::Write(source / "tests/model/fields/corpus/TBXMLFDEFFuzz");
             binaryfields::Write(source / "tests/model/fields/corpus/TBXMLFDEFFuzz");
         }},
        {"TBHTMLCleanupFuzz", [&] { html::Write(source / "tests/model/text/corpus/TBHTMLCleanupFuzz"); }},
        {"TBHTMLTextFragmentFuzz",
         [&] { html::WriteFragments(source / "tests/model/text/corpus/TBHTMLTextFragmentFuzz"); }},
        {"TBDSVRowCacheFuzz", [&] { rowcache::Write(source / "tests/model/dsv/corpus/TBDSVRowCacheFuzz"); }},
        {"TBDSVPackageFuzz", [&] { viewpackage::Write(source / "tests/model/dsv/corpus/TBDSVPackageFuzz"); }},
        {"ImageHeaderReaderFuzz", [&] { images::Write(source / "tests/host/base/corpus/ImageHeaderReaderFuzz"); }},
        {"DocumentOpenFuzz", [&] { documents::Write(source / "tests/host/layout/corpus/DocumentOpenFuzz"); }},
        {"TBVersionSettingsFileFuzz",
         [&] { versions::WriteSettings(source / "tests/model/versions/corpus/TBVersionSettingsFileFuzz"); }},
        {"TBVersionDataStreamFuzz",
         [&] { versions::WriteStreams(source / "tests/model/versions/corpus/TBVersionDataStreamFuzz"); }},
        {"TBLUADataOptionsFuzz", [&] { luaoptions::Write(source / "tests/model/lua/corpus/TBLUADataOptionsFuzz"); }},
        {"TBPaginationOptionKeysFuzz",
         [&] { paginationkeys::Write(source / "tests/model/pagination/corpus/TBPaginationOptionKeysFuzz"); }},
        {"TBRuleFileFuzz", [&] { rulefiles::Write(source / "tests/model/rules/corpus/TBRuleFileFuzz"); }},
        {"TBEmbeddedCommandParserFuzz",
         [&] {
             commands::Write(source / "tests/model/fields/corpus/TBEmbeddedCommandParserFuzz",
                             source / "tests/model/fields/TBEmbeddedCommandParserFuzz.dict");
         }},
    };
    // Takes the arguments after the source folder. With no targets given, both ends of the range
    // are the same and the list is empty.
    std::vector<std::string> wanted(argv + 2, argv + argc);
    if (wanted.empty())
        for (const auto& [name, write] : targets) wanted.push_back(name);
    // Runs the targets in the order given, and one named twice is written twice with the same
    // files. A name is looked up when its turn comes, so an unknown one stops the run after the
    // targets before it were written.
    for (const std::string& name : wanted) {
        const auto found = targets.find(name);
        if (found == targets.end()) {
            std::fprintf(stderr, "no fuzz target %s\n", name.c_str());
            return 2;
        }
        found->second();
    }
    return 0;
}
