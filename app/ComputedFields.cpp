#include "ComputedFields.h"

#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBReports.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct CustomField {
    const char* fName;
    std::string fProgram;
};

std::string Content(ITBRecord* record, const char* name)
{
    ITBField* field = record->GetFieldByName(PMString(name));
    return field ? field->GetFormattedContent().GetUTF8String() : std::string("(no field)");
}

// The run's data source lives in the workspace only while the fields are shown: a project
// of the provider's class, never saved.
class TemporaryProject {
public:
    TemporaryProject(IDataBase* db, ClassID providerClass) : fDataBase(db)
    {
        if (!db) return;
        fUID = db->NewUID(providerClass);
        fProject = InterfacePtr<ITBProject>(db, fUID, IID_ITBPROJECT);
    }
    ~TemporaryProject()
    {
        fProject.reset();
        if (fDataBase && fUID != kInvalidUID) fDataBase->DeleteUID(fUID);
    }
    TemporaryProject(const TemporaryProject&) = delete;
    TemporaryProject& operator=(const TemporaryProject&) = delete;

    ITBProject* get() const { return fProject.get(); }

private:
    IDataBase* fDataBase;
    UID fUID = kInvalidUID;
    InterfacePtr<ITBProject> fProject;
};

// Reads `file` (key field SKU) as a data source of the run, adds `fields` as custom fields,
// prints them under `heading` and hands the records to `show`; false with the reason printed
// when the data cannot be had.
bool ComputeCustomFields(const std::filesystem::path& file, const std::vector<CustomField>& fields, const char* heading,
                         bool numericPrice, std::ostream& out, const std::function<bool(ITBRecordList*)>& show)
{
    Utils<ITBClassFactory> factory;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ClassID fileProvider;
    if (!factory || !session || !manager || !manager->GetDataProviderClassID(PMString("File"), fileProvider)) {
        out << "The model plug-in's data sources are not available.\n";
        return false;
    }
    TemporaryProject project(session->GetWorkspaceDataBase(), fileProvider);
    InterfacePtr<ITBDataProvider> provider(project.get(), IID_ITBDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> list(project.get(), IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project.get(), IID_ITBRECORDLIST);
    if (!provider || !list || !records) {
        out << "The model plug-in's data sources are not available.\n";
        return false;
    }
    provider->SetSpecifier(FileUtils::SysFileToPMString(IDFile(file)));
    provider->SetOption(WideString("KeyFields"), WideString("SKU"));
    PMString error;
    if (provider->LoadRecords(records, list, ITBProject::eForceRefresh, &error) != 0) {
        out << "The products could not be read: " << error.GetUTF8String() << "\n";
        return false;
    }
    // Plain numbers, unlike the catalogue's currency texts: group totals add prices.
    if (ITBFieldDefinition* price = list->GetByName(PMString("Price")); price && numericPrice)
        price->SetType(ITBFieldDefinition::kNumeric);

    out << heading << "\n";
    for (const CustomField& custom : fields) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(custom.fName));
        definition->SetIsCustomField(kTrue);
        definition->SetCustomFieldContent(PMString(custom.fProgram.c_str()));
        project.get()->AddCustomField(definition.get(), list.get(), records.get());
        out << "  " << custom.fName << " = " << custom.fProgram << "\n";
    }
    project.get()->CustomFieldsAddedOrRemoved();
    return show(records.get());
}

}  // namespace

bool ShowComputedFields(const std::filesystem::path& products, std::ostream& out)
{
    // A label per product, the total of every price (the empty group path makes all records
    // one group), and the glyphs of the product's EAN-13 and Code 128 barcodes (of its SKU) in
    // the barcode fonts.
    const std::vector<CustomField> fields = {
        {"Label", "CONCAT(UPPER(Name),': ',ROUNDVAL(FIELDSTR(Price),0))"},
        {"Total", "GROUPSUM('','Price')"},
        {"EAN13", "EAN13(EAN)"},
        {"Code128", "CODE128(FIELDSTR(SKU))"},
        // Each product's place in its category, the second category heading of the whole
        // catalogue, and categories packed two products at a time into super groups.
        {"First", "GROUPISFIRST('Category','Name')"},
        {"Heading", "GROUPCROSSTABLEHEAD('','Name','Category',1)"},
        {"Super", "SUPERGROUP('Category','Name',2)"},
    };
    const auto show = [&](ITBRecordList* records) {
        bool computed = records->Length() > 0;
        for (int32 r = 0; r < records->Length(); ++r) {
            ITBRecord* record = records->GetAt(r);
            out << "  " << record->GetUniqueIdentifier().GetUTF8String();
            for (const CustomField& custom : fields) {
                out << " | " << custom.fName << ": " << Content(record, custom.fName);
                ITBField* field = record->GetFieldByName(PMString(custom.fName));
                if (!field || field->IsErroneous()) computed = false;
            }
            out << "\n";
        }
        out << "\n";
        if (!computed) out << "The custom fields could not be computed.\n";
        return computed;
    };
    return ComputeCustomFields(products, fields, "Custom fields computed over the catalogue:", true, out, show);
}

bool ShowOutsideDataFields(const std::filesystem::path& example, const std::filesystem::path& workspace,
                           std::ostream& out)
{
    // The scripts of a data source of the workspace's own folder are its Scripts folder.
    std::error_code copyError;
    std::filesystem::create_directories(workspace / "Scripts", copyError);
    std::filesystem::copy_file(example / "Scripts" / "label.jsx", workspace / "Scripts" / "label.jsx",
                               std::filesystem::copy_options::overwrite_existing, copyError);
    if (copyError) {
        out << "The example's script could not be copied: " << copyError.message() << "\n";
        return false;
    }
    // The command takes a full path: a relative one would be read as the host's form.
    std::error_code pathError;
    std::string brochure = std::filesystem::absolute(example / "brochure.pdf", pathError).string();
    for (size_t at = brochure.find('\''); at != std::string::npos; at = brochure.find('\'', at + 2))
        brochure.insert(at, 1, '\'');
    // Outside data of each product: its care note, a file beside the data file; a label its
    // script makes; the page count of the brochure; a value of its XML data sheet; the
    // session's decimal separator; and an SQL query, which needs a module the host program
    // does not load, so that the field shows the command's error.
    const std::vector<CustomField> fields = {
        {"Note", "LOADFILE(CONCAT(FIELDSTR(SKU),'.txt'))"},
        {"Script", "CALLSCRIPT('label.jsx')"},
        {"Pages", "PDFPAGECOUNT('" + brochure + "')"},
        {"Height", "EVALUATEXPATH(Spec,'/spec/height')"},
        {"Decimal", "ENV('decimalpt')"},
        {"Query", "SQL('SELECT 1','TEXT')"},
    };
    const auto show = [&](ITBRecordList* records) {
        bool computed = records->Length() > 0;
        for (int32 r = 0; r < records->Length(); ++r) {
            ITBRecord* record = records->GetAt(r);
            out << "  " << record->GetUniqueIdentifier().GetUTF8String() << "\n";
            for (const CustomField& custom : fields) {
                ITBField* field = record->GetFieldByName(PMString(custom.fName));
                const bool failed = !field || field->IsErroneous();
                // A failed command leaves its message as the field's content.
                const std::string shown =
                    field && failed ? field->GetContent().GetUTF8String() : Content(record, custom.fName);
                out << "    " << custom.fName << (failed ? " (command failed)" : "") << ": " << shown << "\n";
                if (failed != (std::string(custom.fName) == "Query")) computed = false;
            }
        }
        out << "\n";
        if (!computed) out << "The outside data could not be computed.\n";
        return computed;
    };
    return ComputeCustomFields(example / "specs.csv", fields, "Outside data of each product:", false, out, show);
}

namespace {

std::string FileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The catalogue's records report as the page the browser shows and as comma-separated values,
// chosen by the reports setting as a user would choose them. The page is made when the report is
// shown, which the server edition never does: the report is made as at a desktop, and the
// session's edition and the setting are put back after.
bool ShowRecordsReport(const std::filesystem::path& reports, std::ostream& out)
{
    Utils<ITBReports> service;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(PMString("Catalogue"), 0) : nullptr);
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    if (!service || !catalogue || !settings || !environment) {
        out << "The records report cannot be made: no reports service, catalogue or settings.\n";
        return false;
    }
    const PMString key("ReportFormat", PMString::kDontTranslateDuringCall);
    const PMString scope("Tabrova", PMString::kDontTranslateDuringCall);
    PMString before("browser", PMString::kDontTranslateDuringCall);
    settings->GetKeyValue(key, before, scope);
    const int32 edition = environment->GetLocaleFeatureSet();
    environment->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    for (const char* format : {"browser", "csv"}) {
        settings->SetKeyValue(key, PMString(format, PMString::kDontTranslateDuringCall), scope, kFalse);
        service->ReportDatasourceRecords(::GetUIDRef(catalogue.get()), 1);
    }
    settings->SetKeyValue(key, before, scope, kFalse);
    environment->SetLocaleFeatureSet(edition);

    const std::string page = FileText(reports / "Catalogue.html");
    const std::string csv = FileText(reports / "Catalogue.csv");
    // The heading row, then a row per record.
    const size_t rows = Occurrences(page, "<tr");
    if (rows == 0 || csv.empty()) {
        out << "The records report was not written.\n";
        return false;
    }
    out << "Records report written to Tabrova Zodi Reports/Catalogue.html (" << rows
        << " rows: the heading, then one per record) and Tabrova Zodi Reports/Catalogue.csv ("
        << Occurrences(csv, "\r\n") << " lines).\n\n";
    return true;
}

}  // namespace

bool ShowCommandReference(std::ostream& out)
{
    Utils<ITBReports> reports;
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    IDFile workspace;
    if (!reports || !preferences || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), workspace)) {
        out << "The command reference cannot be written: no reports service or workspace.\n";
        return false;
    }
    reports->ReportEmbeddedCommands();
    const std::filesystem::path file = workspace.GetPath() / "Tabrova Zodi Reports" / "Commands.xml";
    std::ifstream in(file);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t entries = 0;
    for (size_t at = xml.find("<entry"); at != std::string::npos; at = xml.find("<entry", at + 1)) ++entries;
    if (entries == 0) {
        out << "The command reference was not written.\n";
        return false;
    }
    out << "Command reference written to Tabrova Zodi Reports/Commands.xml: " << entries
        << " entries (an empty one, then one per command users can call).\n\n";
    return ShowRecordsReport(workspace.GetPath() / "Tabrova Zodi Reports", out);
}
