// The check of merged documents: empty fields and fields in overset text reported once each
// in the reports folder and shown in the browser; no error, no file.

#include "../project/TBTestProjects.h"
#include "../text/MarkerData.h"
#include "CommandOutput.h"
#include "ModelHostTest.h"

#include "ITBFieldDefinitionList.h"
#include "ITBPageItemData.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBReports.h"
#include "ITBXMLNode.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBLogFile.h"
#include "TBMergedDocDataReportTagProcessor.h"
#include "TBPictureOptions.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One UTF-16 unit stands for a field's start or end marker. Text offsets count it like a letter,
// so the Run positions below have to be worked out with the markers in the text.
const std::u16string kM(1, char16_t(0xFEFF));

// Data source "Cat": k1's Price "14.00" and Picture "lamp" (an image not to be found), k2's
// Price empty.
class TBMergedDocDataReportTest : public ModelHostTest {
protected:
    TBMergedDocDataReportTest() : ModelHostTest("mergedreport") {}

    // Builds the data source in code and keeps it for the tests. The reports folder that Report()
    // reads lies below the project home set here, so a changed folder has to be followed there.
    void HostStarted() override
    {
        fs::create_directories(fSandbox / "Workspace");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
        InterfacePtr<ITBProject> project(OpenTestProject(Untranslatable("Cat")), IID_ITBPROJECT);
        auto* cat = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(cat);
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        std::vector<TBFieldDefinition*> made;
        for (const char* name : {"Price", "Picture"}) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(Untranslatable(name));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definitions->Append(definition);
            // Order matters: made[0] is Price and made[1] is Picture, and both the picture options
            // and the field loop below rely on these positions.
            made.push_back(definition);
        }
        TBPictureOptions options;
        // The image folder exists but stays empty, so looking for "lamp" with ".jpg" finds nothing
        // in it. That is what makes Picture a missing content although its field holds text.
        fs::create_directories(fSandbox / "Images");
        options.SetImagePath(FileUtils::SysFileToPMString(IDFile(fSandbox / "Images")));
        options.SetImageExtensions(Untranslatable(".jpg"));
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        made[1]->SetPictureOptions(options);
        for (const auto& [key, price] : {std::pair{"k1", "14.00"}, std::pair{"k2", ""}}) {
            auto* record = new TBRecord(Untranslatable(key));
            for (size_t i = 0; i < made.size(); ++i) {
                auto* field = new TBField(made[i]->GetName(), Untranslatable(i == 0 ? price : "lamp"));
                field->SetFieldDefinition(made[i]);
                field->SetFormattedContentAsOK(field->GetContent());
                record->AddField(field);
            }
            cat->AddRecord(record);
        }
        cat->BuildIndex();
        fCat = project;
    }
    void TearDown() override
    {
        // Let go before the base class tears down; as a member it would otherwise live on until
        // the fixture is destroyed, after TearDown has finished.
        fCat.reset();
        ModelHostTest::TearDown();
    }

    static InterfacePtr<IPMUnknown> Marker(int16 type, const char* key)
    {
        return MakeMarkerData(type, Untranslatable("Price"), Untranslatable(key), Untranslatable("Cat"));
    }
    static WideString Wide(const std::u16string& text) { return WideString(std::u16string_view(text)); }

    // "A: || B: |14.00| D: ||" on page 1, every empty pair k2's Price, the other k1's.
    static void CleanAndEmpty(DocumentBuilder& builder, int32 page)
    {
        // Counting the text: the first empty pair sits at 3 and 4, " B: " fills 5 to 8, the start
        // marker is at 9, "14.00" at 10 to 14, the end marker at 15, " D: " at 16 to 19 and the
        // last pair at 20 and 21. A change to the text shifts the Run calls after it.
        builder
            .TextFrame(page, PMRect(36, 36, 400, 100),
                       Wide(u"A: " + kM + kM + u" B: " + kM + u"14.00" + kM + u" D: " + kM + kM))
            .Run(3, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k2")})
            .Run(4, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k2")})
            .Run(9, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k1")})
            .Run(15, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k1")})
            .Run(20, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k2")})
            .Run(21, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k2")});
    }

    // A frame tagged as k1's Picture, on the first page, holding no graphic.
    static void PictureFrame(const UIDRef& document, const UIDRef& anyFrame)
    {
        InterfacePtr<IHierarchy> frame(anyFrame, IID_IHIERARCHY);
        const UIDRef made =
            FrameUtils::CreateSpline(UIDRef(document.GetDataBase(), frame->GetLayerUID()), PMRect(36, 500, 136, 600));
        InterfacePtr<ITBPageItemData> data(made, IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(data);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        data->SetProjectName(Untranslatable("Cat"));
        data->SetUniqueIdentifier(Untranslatable("k1"));
        data->SetFieldName(Untranslatable("Picture"));
        data->SetType(ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);
    }

    fs::path Report() const
    {
        // The file name is fixed and does not depend on the documents checked, so one report
        // covers the whole list and a later one lands on the same path.
        return fSandbox / "Workspace" / "Tabrova Zodi Reports" / "Merged Document Data Error Report.xml";
    }

    // Each entry's values, one line per entry, and whether every pair carries docstate "error".
    std::string Entries() const
    {
        // A pair whose docstate is not "error" gets " (?)" appended, which makes the comparison in
        // the test fail. With 2>&1 a missing file or broken XML turns up as Python's message in
        // the result instead of as an empty string.
        return CommandOutput(
            "/usr/bin/python3 -c \"import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
            "[print(' | '.join(p.get('key') + '=' + p.get('value') + ('' if p.get('docstate') == 'error' else ' (?)') "
            "for p in e)) for e in r.iter('entry')]\" '" +
            Report().string() + "' 2>&1");
    }

    static std::vector<std::string> Opened()
    {
        std::vector<std::string> urls;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kExternal))
            urls.push_back(event.fText.GetUTF8String());
        return urls;
    }

    // Where the Picture field looks for k1's image, each place once, as the report joins them.
    std::string Searched() const
    {
        InterfacePtr<ITBRecordList> records(fCat, IID_ITBRECORDLIST);
        ITBRecord* record = records->GetAt(0);
        IDFile file;
        K2Vector<PMString> tried;
        // The result of the call is ignored because the image cannot be found; what counts is the
        // list of tried paths it fills.
        record->GetFieldByName(Untranslatable("Picture"))
            ->GetImagePath(fCat.get(), record, file, nullptr, &tried, nullptr);
        // Empty paths and repeats are dropped while the first-seen order stays, because the
        // expected report text depends on that order. Tries of "/a", "", "/b" and "/a" give
        // "/a_BR_/b".
        std::vector<std::string> unique;
        for (const PMString& path : tried)
            if (!path.IsEmpty() && std::find(unique.begin(), unique.end(), path.GetUTF8String()) == unique.end())
                unique.push_back(path.GetUTF8String());
        std::string joined;
        for (const std::string& path : unique) joined += (joined.empty() ? "" : "_BR_") + path;
        return joined;
    }

    InterfacePtr<ITBProject> fCat;
};

TEST_F(TBMergedDocDataReportTest, EmptyAndOversetFieldsAreReportedOnceEachAndShown)
{
    // "Merge 1": the picture frame, page 1's empty fields (twice alike), an overset story with
    // a full and an empty field, and page 2's empty field.
    DocumentBuilder first;
    first.Name(Untranslatable("Merge 1")).Pages(2);
    CleanAndEmpty(first, 0);
    // 200 times 11 characters make 2200, far more than a frame 84 wide and 14 high can take, so
    // the story is overset.
    std::u16string tail;
    for (int i = 0; i < 200; ++i) tail += u" more words";
    // Start marker at 3, "14.00" at 4 to 8, end marker at 9; the empty pair follows directly at 10
    // and 11, so two fields touch without a character between them.
    first.TextFrame(0, PMRect(36, 200, 120, 214), Wide(u"C: " + kM + u"14.00" + kM + kM + kM + tail))
        .Run(3, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k1")})
        .Run(9, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k1")})
        .Run(10, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k2")})
        .Run(11, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k2")});
    first.TextFrame(1, PMRect(36, 36, 400, 100), Wide(u"E: " + kM + kM))
        .Run(3, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k2")})
        .Run(4, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k2")});
    const UIDRef one = first.Build();
    ASSERT_NE(one, UIDRef::gNull);
    // Needs the built document, since it takes its layer from the first frame. The wrapper stops
    // the test when the ASSERT inside the helper fails, which by itself would end only the helper.
    ASSERT_NO_FATAL_FAILURE(PictureFrame(one, first.GetFrame(0)));
    // "MERGE 1": the same empty field on the same page, only the case of its name differs.
    DocumentBuilder second;
    second.Name(Untranslatable("MERGE 1")).Pages(1);
    CleanAndEmpty(second, 0);
    const UIDRef two = second.Build();
    ASSERT_NE(two, UIDRef::gNull);

    const std::string searched = Searched();
    ASSERT_NE(searched.find("_BR_"), std::string::npos) << "two places at least: " << searched;

    // Shown only where the host is not the server edition, as the headless host is at first.
    InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
        ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    // Clears what building the documents may have recorded, so that the count of one opened
    // address below belongs to the report.
    HeadlessUser::Get().ClearRecord();
    K2Vector<UIDRef> documents;
    documents.push_back(one);
    documents.push_back(UIDRef());  // no document: passed over
    documents.push_back(two);
    Utils<ITBReports>()->ReportMergedDocumentData(documents);

    ASSERT_TRUE(fs::exists(Report()));
    // Eight places are at fault: the picture, A and D in "Merge 1", both fields of the overset
    // story, page 2's field, and A and D in "MERGE 1". The four plain A and D cases are the same
    // error and become one entry, which leaves five. The empty overset field keeps its own entry
    // because its error text differs, and the first document's spelling of the name is the one
    // shown.
    EXPECT_EQ(Entries(),
              "Error=Missing Content | Document=Merge 1 | Page Number=1 | Field=Picture | Content=" + searched + "\n" +
                  "Error=Missing Content | Document=Merge 1 | Page Number=1 | Field=Price | Content=\n"
                  "Error=Missing Content, Overset Text | Document=Merge 1 | Page Number=1 | Field=Price | Content=\n"
                  "Error=Overset Text | Document=Merge 1 | Page Number=1 | Field=Price | Content=14.00\n"
                  "Error=Missing Content | Document=Merge 1 | Page Number=2 | Field=Price | Content=\n");
    EXPECT_EQ(CommandOutput("xmllint --noout '" + Report().string() + "' 2>&1"), "");
    const std::vector<std::string> opened = Opened();
    // One address for the whole list, not one for each document; it is the .html, with its spaces
    // escaped, while the data read above is in the .xml.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("Merged%20Document%20Data%20Error%20Report.html"), std::string::npos) << opened[0];
    EXPECT_TRUE(fs::exists(Report().parent_path() / "xslt2.xml")) << "the stylesheet the report names";
}

TEST_F(TBMergedDocDataReportTest, DocumentsWithoutErrorsWriteAndShowNothing)
{
    DocumentBuilder builder;
    builder.Name(Untranslatable("Clean")).Pages(1);
    // "B: " fills 0 to 2, the start marker is at 3, "14.00" at 4 to 8 and the end marker at 9: the
    // field is filled and its frame has room, so neither error applies.
    builder.TextFrame(0, PMRect(36, 36, 400, 100), Wide(u"B: " + kM + u"14.00" + kM))
        .Run(3, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k1")})
        .Run(9, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k1")});
    const UIDRef clean = builder.Build();
    ASSERT_NE(clean, UIDRef::gNull);
    HeadlessUser::Get().ClearRecord();
    K2Vector<UIDRef> documents;
    documents.push_back(clean);
    Utils<ITBReports>()->ReportMergedDocumentData(documents);
    Utils<ITBReports>()->ReportMergedDocumentData(K2Vector<UIDRef>());
    EXPECT_FALSE(fs::exists(Report()));
    EXPECT_TRUE(Opened().empty());
}

TEST_F(TBMergedDocDataReportTest, TheRepeatedErrorTestComparesEachPartOnItsOwn)
{
    // Joined without separators, page "1" with field "0A" would read as page "10" with "A".
    TBMergedDocDataReportTagProcessor processor;
    // The first two would both join to "10A", and the third differs from the second only in the
    // case of its field.
    for (const auto& [page, field] : {std::pair{"1", "0A"}, std::pair{"10", "A"}, std::pair{"10", "a"}}) {
        TBMergedDocDataReportAttribute item;
        item.fPageNumber = Untranslatable(page);
        item.fFieldName = Untranslatable(field);
        item.fDocumentName = Untranslatable("Doc");
        item.fIsText = 1;
        processor.ReportTag(item);
    }
    TBLogFile log(Untranslatable("Check"));
    ASSERT_TRUE(processor.BuildOutputFile(&log));
    ITBXMLNode* entries = log.GetRootElement()->GetNthChild(0);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->NoOfChildren(), 2) << "1/0A and 10/A apart, 10/a the same as 10/A";
    // Tidy answers 3, the number of items handed in, not the 2 entries written. After it there is
    // nothing left to build, so the next call answers false.
    EXPECT_EQ(processor.Tidy(), 3);
    EXPECT_FALSE(processor.BuildOutputFile(&log));
}

}  // namespace
