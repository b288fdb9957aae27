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
#include "ITBVersionData.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBNumericOptions.h"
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

#include "base/IDFile.h"
#include "base/MemoryStream.h"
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

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8>;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

void WriteSeed(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write " + (folder / name).string());
}

void WriteSeed(const fs::path& folder, const std::string& name, const std::string& text)
{
    WriteSeed(folder, name, Bytes(text.begin(), text.end()));
}

// A seed a writer put into a file: moved into the corpus under `name`.
void MoveSeed(const fs::path& file, const fs::path& folder, const std::string& name)
{
    fs::create_directories(folder);
    fs::copy_file(file, folder / name, fs::copy_options::overwrite_existing);
    fs::remove(file);
}

// A host with the model plug-in, in a sandbox of its own, for the writers that need one.
class SeedHost {
public:
    SeedHost() : fSandbox(fs::temp_directory_path() / ("tz-fuzz-seeds-" + std::to_string(::getpid())))
    {
        fs::remove_all(fSandbox);
        fs::create_directories(fSandbox);
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, {}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) Fail("the host does not start: " + fHost->Summary());
    }
    ~SeedHost()
    {
        fHost.reset();
        fs::remove_all(fSandbox);
    }
    fs::path File(const char* name) const { return fSandbox / name; }

private:
    fs::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};

// ---- Record stream forms

namespace records {

using namespace RecordStreamForms;

Bytes WithForm(Form form, const std::function<void(IPMStream*)>& write)
{
    MemoryStream out;
    write(&out);
    Bytes bytes(out.GetBytes().size() + 1);
    bytes[0] = static_cast<uint8>(form);
    std::copy(out.GetBytes().begin(), out.GetBytes().end(), bytes.begin() + 1);
    return bytes;
}

ITBField* Plain(const char* name, const char* content, ITBField::Flags flags = 0)
{
    auto* field = new TBField(PMString(name), PMString(content));
    field->SetFormattedFlags(flags);
    return field;
}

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
    TBRefCountedPtr<TBRecord> sample(Sample(), kTrue);

    // Version 1: the version-2 layout without the trailing index.
    WriteSeed(folder, "version1", WithForm(kVersion2, [](IPMStream* s) {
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
    ITBRecord::DataFieldPositions positions;
    WriteSeed(folder, "version3", WithForm(kVersion3, [&](IPMStream* s) { sample->Write_V3(s, 0, positions); }));
    WriteSeed(folder, "version3x", WithForm(kVersion3X, [&](IPMStream* s) { sample->Write_V3(s, 0, positions); }));
    WriteSeed(folder, "version10", WithForm(kVersion10, [&](IPMStream* s) { sample->Write_V10(s); }));

    TBRefCountedPtr<TBRecord> formatted(NewFormattedContentTarget(), kTrue);
    formatted->GetFieldByIndex(0)->SetFormattedContentAsOK(PMString("$12.50"));
    formatted->GetFieldByIndex(0)->SetFormattedRealContent(PMReal(12.5));
    formatted->GetFieldByIndex(1)->SetFormattedContentAsOK(PMString("table"));
    formatted->GetFieldByIndex(3)->SetUpdatedByUser(kTrue);
    WriteSeed(folder, "formattedcontent", WithForm(kFormattedContent, [&](IPMStream* s) { formatted->Write_V5(s); }));

    // A combined snapshot: two backing records, and a proxy borrowing from both that has
    // own fields of every kind.
    Combined combined;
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
    child->AddChild(new TBComplexField);
    complex->AddChild(child);
    WriteSeed(folder, "complexfield", WithForm(kComplexField, [&](IPMStream* s) {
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
    InterfacePtr<ITBProject> held(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(held.get());
    InterfacePtr<ITBRecordList> list(held, IID_ITBRECORDLIST);
    if (!project || !list) Fail("no project");
    list->EmptyList();
    project->FreeTabularLocalUpdate();
    fill(project, list.get());
    MemoryStream out;
    if (project->_WriteSnapshot_Internal(&out) != 1) Fail("the snapshot does not write");
    Bytes bytes(out.GetBytes().size() + 1);
    bytes[0] = static_cast<uint8>(fieldCount);
    std::copy(out.GetBytes().begin(), out.GetBytes().end(), bytes.begin() + 1);
    return bytes;
}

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
            project->GetTabularLocalUpdates().push_back({PMString("SKU-1"),
                                                         {{PMString("Sizes"), PMString("r1"), PMString("XL"), kFalse},
                                                          {PMString("Sizes"), PMString("r2"), PMString(), kTrue}}});
        }));
}

}  // namespace snapshots

// ---- The preferences file

namespace preferences {

void Write(const fs::path& folder)
{
    SeedHost host;
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) Fail("no preferences store");
    store->Clear();
    const PMString tabrova("Tabrova");
    store->SetKeyValue("CacheFormattedData", "false", tabrova, kFalse);
    store->SetKeyValue("CURLTimeout", "30", tabrova, kFalse);
    store->SetKeyValue("StartMarker", "<<&\"", tabrova, kFalse);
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
        Add(list, "Link", ITBFieldDefinition::kHyperlink)->SetHyperlinkDestination("https://example.org/?a=1&b=2");
        Add(list, "When", ITBFieldDefinition::kDateTime)->SetDateTimeOutputFormat("[de_DE]%d. %B %Y");
        Add(list, "Table", ITBFieldDefinition::kTabular)->SetTabularRow("^p");
    });
    save("custom", [](ITBFieldDefinitionList* list) {
        Add(list, "Code", ITBFieldDefinition::kBarcode)->SetBarcodeType(kBarcodeGS1128);
        for (const char* custom : {"Custom", "Added"}) {
            ITBFieldDefinition* definition = Add(list, custom, ITBFieldDefinition::kAlpha);
            definition->SetIsCustomField(kTrue);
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
    WriteSeed(
        folder, "document",
        std::string("<!DOCTYPE html><html><head><title>t</title></head><body><!--note-->"
                    "<table><tr><td>a</td></tr></table><footnote>n</footnote>caf\xC3\xA9 &eacute;</body></html>"));
}

}  // namespace html

// ---- Image files

namespace images {

void Write(const fs::path& folder)
{
    WriteSeed(folder, "png", ImageFiles::PNG(640, 480, 11811));
    WriteSeed(folder, "jpeg", ImageFiles::JPEG(300, 200, 150));
    WriteSeed(folder, "gif", ImageFiles::GIF(32, 16));
    WriteSeed(folder, "bmp", ImageFiles::BMP(20, -10, 2835));
}

}  // namespace images

// ---- Documents

namespace documents {

void Write(const fs::path& folder)
{
    SeedHost host;
    DocumentManager& manager = DocumentManager::Get();

    DocumentBuilder plain;
    const UIDRef blank = plain.Pages(1).Build();
    const IDFile blankFile(host.File("blank.tzd"));
    if (!blank.GetDataBase() || manager.SaveDocumentAs(blank, blankFile) != kSuccess) Fail("no blank document");
    manager.CloseDocument(blank);
    MoveSeed(blankFile.GetPath(), folder, "blank");

    // Two pages, a threaded story, record sets on a frame and the versioning settings.
    DocumentBuilder builder;
    const UIDRef catalogue = builder.Pages(2)
                                 .TextFrame(0, PMRect(10, 10, 100, 100), "Lamp\tshade 12.50")
                                 .ThreadedFrame(1, PMRect(10, 10, 100, 100))
                                 .Build();
    if (!catalogue.GetDataBase()) Fail("no catalogue document");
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
}

}  // namespace documents

// ---- Field command texts: one seed per command of the table, and the names as a dictionary

namespace commands {

// A call of the command in its table example, then one whose parameters name the fuzz
// target's data source: a group path, a value field, a name field and small numbers, so that
// group and cross-reference commands run over real records.
std::string CallsOf(const TBCommandTableEntry& row)
{
    static const char* const kTexts[] = {"'Category'", "'Price'", "'Name'", "'Category'", "','", "' and '"};
    std::string text = std::string(row.fName) + row.fExample + "\n" + row.fName + "(";
    const std::string_view pattern(row.fParameterPattern);
    const int32 count = std::min<int32>(TBCommandTable::GetMaximumNumberOfParameters(pattern), 6);
    for (int32 i = 0; i < std::max(count, TBCommandTable::GetMinimumNumberOfParameters(pattern)); ++i) {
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
    std::ofstream names(dictionary, std::ios::binary | std::ios::trunc);
    names << "# The field command language's command names, as the fuzz target of its parser reads them.\n";
    for (const TBCommandTableEntry* row = gCommandTable; row->fParameterPattern; ++row) {
        std::string name(row->fName);
        names << "\"" << name << "(\"\n";
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        WriteSeed(folder, "command-" + name, CallsOf(*row));
    }
    for (const char* token : {"','", "'TRUE'", "'FALSE'", "''", "'%", "{{KEY}}", "'>='", "'<>'"})
        names << "\"" << token << "\"\n";
    if (!names) Fail("the dictionary was not written");
}

}  // namespace commands

// ---- A view's row cache

namespace rowcache {

// The view's cache as its stream holds it, saved from these rows by the view itself.
Bytes Saved(ITBTableController* table, ITBDSVCache* cache, const std::vector<TBTableRow*>& rows)
{
    table->Create(0, static_cast<int32>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) table->SetRow(static_cast<int32>(i), rows[i]);
    cache->Save();
    auto* own = dynamic_cast<TBDSVCache*>(cache);
    if (!own) Fail("no row cache");
    MemoryStream out;
    own->ReadWrite(&out, kTBDSVCacheImpl);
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
    if (auto* products = dynamic_cast<TBProject*>(project.get())) products->BuildIndex();
    const UIDRef view = NewTestView(PMString("Products"));
    InterfacePtr<ITBTableController> table(view, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE);
    if (!table || !cache) Fail("no view");
    const auto recordRow = [&](int32 index) { return new TBRecordRow(records->GetAt(index)); };

    WriteSeed(folder, "records", Saved(table.get(), cache.get(), {recordRow(0), recordRow(1), recordRow(4)}));
    // An open group of records and a closed sub-group, then a record on its own.
    auto* outer = new TBGroupRow(PMString("Lamps"), PMString("Category"), 0);
    outer->AddChild(recordRow(1));
    outer->AddChild(recordRow(2));
    auto* inner = new TBGroupRow(PMString("Desk"), PMString("Kind"), 1);
    inner->AddChild(recordRow(3));
    outer->AddChild(inner);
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
    InterfacePtr<ITBDSVBlackBox> packaging(view, IID_ITBDSVBLACKBOX);
    PMString error;
    if (!packaging || packaging->Package(item, error) != kSuccess) Fail("no package");
    Utils<IBlackBoxCommands> commands;
    InterfacePtr<IBlackBoxData> data(item, IID_IBLACKBOXDATA);
    Bytes bytes(static_cast<size_t>(data->GetDataLength(kTBPluginID.Get())));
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
    WriteSeed(folder, "plain", Packaged(view, builder.GetFrame(0)));
    InterfacePtr<ITBDSVSortOptions> sort(view, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVFilter> filter(view, IID_ITBDSVFILTER);
    ITBDSVSortOptions::SortCriteria byName;
    byName.fIndex = 1;
    byName.fName = PMString("Name");
    byName.fAscending = kFalse;
    sort->SetCriteriaList({byName});
    filter->SetParameterCount(1);
    filter->SetParameter(0, PMString("Name"), ITBDSVFilter::kEquals, PMString("Lamp"));
    WriteSeed(folder, "sorted-and-filtered", Packaged(view, builder.GetFrame(0)));
    DeleteTestView(view);
}

}  // namespace viewpackage

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_fuzz_seeds <source folder> [target ...]\n");
        return 2;
    }
    const fs::path source = argv[1];
    const std::map<std::string, std::function<void()>> targets = {
        {"TBRecordStreamFuzz", [&] { records::Write(source / "tests/model/records/corpus/TBRecordStreamFuzz"); }},
        {"TBProjectSnapshotFuzz",
         [&] { snapshots::Write(source / "tests/model/project/corpus/TBProjectSnapshotFuzz"); }},
        {"TBPreferenceManagerFuzz",
         [&] { preferences::Write(source / "tests/model/core/corpus/TBPreferenceManagerFuzz"); }},
        {"TBXMLFDEFFuzz", [&] { fielddefinitions::Write(source / "tests/model/fields/corpus/TBXMLFDEFFuzz"); }},
        {"TBHTMLCleanupFuzz", [&] { html::Write(source / "tests/model/utils/corpus/TBHTMLCleanupFuzz"); }},
        {"TBDSVRowCacheFuzz", [&] { rowcache::Write(source / "tests/model/dsv/corpus/TBDSVRowCacheFuzz"); }},
        {"TBDSVPackageFuzz", [&] { viewpackage::Write(source / "tests/model/dsv/corpus/TBDSVPackageFuzz"); }},
        {"ImageHeaderReaderFuzz", [&] { images::Write(source / "tests/host/base/corpus/ImageHeaderReaderFuzz"); }},
        {"DocumentOpenFuzz", [&] { documents::Write(source / "tests/host/layout/corpus/DocumentOpenFuzz"); }},
        {"TBEmbeddedCommandParserFuzz",
         [&] {
             commands::Write(source / "tests/model/fields/corpus/TBEmbeddedCommandParserFuzz",
                             source / "tests/model/fields/TBEmbeddedCommandParserFuzz.dict");
         }},
    };
    std::vector<std::string> wanted(argv + 2, argv + argc);
    if (wanted.empty())
        for (const auto& [name, write] : targets) wanted.push_back(name);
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
