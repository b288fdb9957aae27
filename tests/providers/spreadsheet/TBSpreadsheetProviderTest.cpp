// The spreadsheet provider as the host program has it: its library loaded beside the model,
// found by name, writing a workbook and reading it back as records and as a table.

#include "CommandOutput.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTabularData.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "base/FileUtils.h"
#include "base/WideString.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test runs against a host of its own, started in SetUp with the spreadsheet provider's
// library added to the default ones. A test writes a workbook into the sandbox, gets the provider
// through the host's session, gives it the path and options, and compares what Load returns.
// Provider pointers are locals of the test body, so they are gone before TearDown ends the host.
class TBSpreadsheetProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's, so tests of this fixture running at the same
        // time in separate processes don't delete each other's workbooks.
        fSandbox = fs::temp_directory_path() / (std::string("tz-spreadsheet-provider-") +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left its folder behind.
        fs::remove_all(fSandbox);
        fs::create_directories(fSandbox);
        std::vector<fs::path> libraries = HeadlessHost::DefaultPlugInLibraries();
        libraries.push_back(HeadlessHost::DefaultPlugInFolder() / "Tabrova Zodi Spreadsheet Provider.so");
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, libraries, {}});
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_EQ(fHost->Start(), kSuccess) << fHost->Summary();
    }
    void TearDown() override
    {
        // The host was started on this folder, so it goes first and the folder after it.
        fHost.reset();
        fs::remove_all(fSandbox);
    }

    // A workbook openpyxl writes, of these rows (a Python list literal), in the host's path form.
    PMString Workbook(const std::string& name, const std::string& rows)
    {
        const fs::path book = fSandbox / name;
        // The rows stand inside a double-quoted shell argument: their strings need single quotes,
        // and a double quote or a dollar sign in them would be taken by the shell. None leaves a
        // cell empty.
        CommandOutput("/usr/bin/python3 -c \"import openpyxl,sys; b=openpyxl.Workbook(); "
                      "[b.active.append(r) for r in " + rows + "]; b.save(sys.argv[1])\" '" + book.string() + "'");
        return FileUtils::SysFileToPMString(IDFile(book));
    }

    // Null when the session has no project manager or nothing is registered as "Excel", so tests
    // assert the result before using it.
    static ITBDataProvider* QueryProvider()
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        ClassID cls;
        if (!manager || !manager->GetDataProviderClassID(PMString("Excel"), cls)) return nullptr;
        return static_cast<ITBDataProvider*>(CreateObject(cls, IID_ITBDATAPROVIDER));
    }

    // The definitions ("name*" for the key) and each record as "key: field|field", or the error.
    static std::vector<std::string> Load(ITBDataProvider* provider)
    {
        // The record list and the definitions are two interfaces of one object, so a single load
        // fills both.
        InterfacePtr<ITBRecordList> records(static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
        InterfacePtr<ITBFieldDefinitionList> definitions(records, IID_ITBFIELDDEFINITIONLIST);
        PMString error;
        // Nonzero means failure. The error takes the place of the definitions line, so callers
        // find it at index 0.
        if (provider->LoadRecords(records, definitions, ITBProject::eForceRefresh, &error) != 0)
            return {"error " + error.GetUTF8String()};
        // The definitions line exists from the start, so a sheet with a header and no records also
        // gives one line.
        std::vector<std::string> dump(1);
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* d = definitions->GetByIndex(static_cast<uint32>(i));
            dump[0] += (i ? " " : "") + d->GetName().GetUTF8String() + (d->IsKeyField() ? "*" : "");
        }
        for (int32 r = 0; r < records->Length(); ++r) {
            ITBRecord* record = records->GetAt(r);
            std::string line = record->GetUniqueIdentifier().GetUTF8String() + ":";
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f)
                line += (f ? "|" : " ") + record->GetFieldByIndex(static_cast<int16>(f))->GetContent().GetUTF8String();
            dump.push_back(line);
        }
        return dump;
    }

    fs::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
};

TEST_F(TBSpreadsheetProviderTest, TheFirstSheetReadsAsRecordsKeyedByItsFirstColumn)
{
    InterfacePtr<ITBDataProvider> provider(QueryProvider());
    ASSERT_TRUE(provider);
    provider->SetSpecifier(Workbook("shop.xlsx", "[['SKU','Name','Price'],['A1','Lamp',12.5],['B2','Desk']]"));
    // The second data row has no Price cell, yet its record has all three fields: the last is
    // empty, hence the trailing bar.
    EXPECT_EQ(Load(provider), (std::vector<std::string>{"SKU* Name Price", "A1: A1|Lamp|12.5", "B2: B2|Desk|"}));

    PMString error;
    TBRefCountedPtr<ITBTabularData> data(provider->QueryTabularData(error), kFalse);
    ASSERT_TRUE(data) << error.GetUTF8String();
    TBRefCountedPtr<ITBHTMLTable> table(data->QueryHTMLTable(), kFalse);
    ASSERT_TRUE(table);
    // The table counts the header as row 0, so two records make three rows. GetCell takes the
    // column first: column 2, row 1 is the Price of A1.
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetCell(2, 1).fText.GetUTF8String(), "12.5");
}

// The options "Sheet" and "KeyFields" choose the sheet read and the fields that key it.
TEST_F(TBSpreadsheetProviderTest, TheOptionsNameTheSheetAndTheKeyFields)
{
    InterfacePtr<ITBDataProvider> provider(QueryProvider());
    ASSERT_TRUE(provider);
    const fs::path book = fSandbox / "stock.xlsx";
    CommandOutput("/usr/bin/python3 -c \"import openpyxl,sys; b=openpyxl.Workbook(); b.active.append(['Note']); "
                  "s=b.create_sheet('Stock'); [s.append(r) for r in [['Shelf','SKU','Count'],['3','A1',4],['5','B2',7]]]; "
                  "b.save(sys.argv[1])\" '" + book.string() + "'");
    provider->SetSpecifier(FileUtils::SysFileToPMString(IDFile(book)));
    ASSERT_TRUE(provider->SetOption(WideString("Sheet"), WideString("Stock")));
    // Spaces around a name and the empty entry after the comma are ignored, leaving SKU, the
    // second column, as the only key.
    ASSERT_TRUE(provider->SetOption(WideString("KeyFields"), WideString(" SKU ,")));
    EXPECT_EQ(Load(provider), (std::vector<std::string>{"Shelf SKU* Count", "A1: 3|A1|4", "B2: 5|B2|7"}));
    provider->SetOption(WideString("KeyFields"), WideString("Bin"));
    EXPECT_NE(Load(provider)[0].find("Bin"), std::string::npos);
    // KeyFields still names the absent "Bin", so this also shows that the sheet is looked up
    // before the key fields are checked.
    provider->SetOption(WideString("Sheet"), WideString("Stocks"));
    EXPECT_NE(Load(provider)[0].find("has no sheet \"Stocks\": its sheets are \"Sheet\", \"Stock\"."),
              std::string::npos);
}

TEST_F(TBSpreadsheetProviderTest, ASheetThatNamesNoFieldsOrNoWorkbookLoadsNothingAndSaysWhy)
{
    InterfacePtr<ITBDataProvider> provider(QueryProvider());
    ASSERT_TRUE(provider);
    const struct {
        PMString fSpecifier;
        std::string fError;
    } cases[] = {
        {Workbook("gap.xlsx", "[['SKU',None,'Price'],['A1','x','1']]"), "names no field for column 2"},
        {Workbook("empty.xlsx", "[]"), "has no row naming its fields"},
        {PMString(), "No workbook is named"},
        {FileUtils::SysFileToPMString(IDFile(fSandbox / "none.xlsx")), "it is not a zip package"},
    };
    // One provider serves all the cases, so each load must report its own reason and not the
    // previous one's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fError);
        provider->SetSpecifier(c.fSpecifier);
        const std::vector<std::string> loaded = Load(provider);
        // One line means no records, but a header alone would give that too; the text check below
        // tells them apart.
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_NE(loaded[0].find(c.fError), std::string::npos) << loaded[0];
        EXPECT_NE(PMString(provider->GetLastErrorText()).GetUTF8String().find(c.fError), std::string::npos);
    }
}

}  // namespace
