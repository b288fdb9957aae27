// The space each notice takes in a document: extents per field and page, notice content of
// a sibling data source counted for its notice, the figures written in millimetres and saved.

#include "../project/TBTestProjects.h"
#include "../text/MarkerData.h"
#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTagUtils.h"
#include "TBField.h"
#include "TBFrameProcessorManager.h"
#include "TBProjectHighLevel.h"
#include "TBRecord.h"
#include "TBSpaceAnalysisTagProcessor_DURNAL.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A data source whose sub data sources are the registered ones named "<its name>/…", as a
// provider with related tables has them.
constexpr ClassID kNoticeParentProjectBoss{0xFE0131};
constexpr ImplementationID kNoticeParentHighLevelImpl{0xFE0131};

class NoticeParentHighLevel : public TBProjectHighLevel {
public:
    explicit NoticeParentHighLevel(IPMUnknown* boss) : TBProjectHighLevel(boss) {}

    int32 CountSubProjects() const override { return SubProjects().Length(); }
    ITBProject* QuerySubProjectByIndex(int32 index) const override
    {
        const UIDList subs = SubProjects();
        if (index < 0 || index >= subs.Length()) return nullptr;
        return InterfacePtr<ITBProject>(subs.GetRef(index), IID_ITBPROJECT).forget();
    }

private:
    UIDList SubProjects() const
    {
        InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        UIDList subs;
        if (project && manager) manager->GetSubProjects(project->GetProjectName(), subs);
        return subs;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(NoticeParentHighLevel, kNoticeParentHighLevelImpl)

namespace {

using Durnal = TBSpaceAnalysisTagProcessor_DURNAL;

class TBNoticeExtentsTest : public ModelHostTest {
protected:
    TBNoticeExtentsTest() : ModelHostTest("notices") {}

    void HostStarted() override
    {
        fWorkspace = fSandbox / "workspace";
        std::filesystem::create_directories(fWorkspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        PlugInResources resources{kTBPluginID, "notice parent", {}, {}, {}, {}};
        resources.fClasses.push_back(
            {kNoticeParentProjectBoss, kTBProjectBoss, {{IID_ITBPROJECTHIGHLEVEL, kNoticeParentHighLevelImpl}}});
        RegisterPlugInResources(resources);
    }

    // A data source keyed "ID" with the fields named; one record per row, its first value
    // the key. A value "-" leaves the field out of that record.
    static InterfacePtr<ITBProject> Source(const char* name, const std::vector<std::string>& names,
                                           const std::vector<std::vector<std::string>>& rows,
                                           ClassID boss = kTBProjectBoss)
    {
        InterfacePtr<ITBProject> project(OpenTestProject(PMString(name), boss), IID_ITBPROJECT);
        if (!project) return project;
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        std::vector<std::string> all{"ID"};
        all.insert(all.end(), names.begin(), names.end());
        for (const std::string& field : all) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(field));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definition->SetKeyField(field == "ID" ? kTrue : kFalse);
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        int32 index = 0;
        for (const auto& row : rows) {
            auto* record = new TBRecord(PMString(row[0]));
            record->SetIndex(index++);
            for (size_t i = 0; i < all.size() && i < row.size(); ++i) {
                if (row[i] == "-") continue;
                auto* field = new TBField(PMString(all[i]), PMString(row[i]));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
        }
        if (auto* made = dynamic_cast<TBProject*>(project.get())) made->BuildIndex();
        return project;
    }

    static std::string Content(ITBProject* project, const char* key, const char* field)
    {
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        ITBRecord* record = records ? records->GetByUniqueIdentifier(PMString(key)) : nullptr;
        ITBField* found = record ? record->GetFieldByName(PMString(field)) : nullptr;
        return found ? found->GetContent().GetUTF8String() : "<none>";
    }

    // A rectangle on `page` (page coordinates) tagged with the field of a record.
    static UIDRef TaggedFrame(const UIDRef& document, int32 page, const PMRect& onPage, const char* source,
                              const char* key, const char* field)
    {
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        const UIDRef pageRef(document.GetDataBase(), pages->GetNthPageUID(page));
        const UIDRef frame =
            FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(pageRef), PageItemUtils::PageToSpread(pageRef, onPage));
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> tag(
            commands->QueryTBSetPageItemDataCmd(frame, PMString(source), PMString(key), PMString(field), 0));
        EXPECT_EQ(commands->ProcessCommand(tag), kSuccess);
        return frame;
    }

    // Marks the latest story of the builder, made from Marked(text), as the field.
    static void Field(DocumentBuilder& builder, const char* text, const char* source, const char* key,
                      const char* field)
    {
        const int32 length = static_cast<int32>(std::char_traits<char>::length(text));
        builder.Run(0, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, Untranslatable(field),
                                          Untranslatable(key), Untranslatable(source))});
        builder.Run(length + 1, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, Untranslatable(field),
                                                   Untranslatable(key), Untranslatable(source))});
    }

    static std::u16string Marked(const std::string& text)
    {
        std::u16string marked(1, char16_t(kMarker));
        for (const char c : text) marked += char16_t(c);
        marked += char16_t(kMarker);
        return marked;
    }

    static int32 Compute(const UIDRef& document, ITBProject* source, const char* field = "Extent")
    {
        Utils<ITBTagUtils> tags;
        return tags ? tags->ComputeDURNALExtents(document, source, PMString(field)) : -1;
    }

    // "page:start-end key" of each extent the walks record, in points rounded to 0.01.
    static std::vector<std::string> Extents(const UIDRef& document)
    {
        Durnal processor(document);
        TBTextUtils::ProcessAllDocumentStories(document, &processor);
        TBFrameProcessorManager(document).ProcessFrames(&processor);
        std::vector<std::string> texts;
        for (const Durnal::FieldExtent* extent : processor.GetExtents()) {
            std::ostringstream text;
            text << extent->fPage << ":" << ToDouble(extent->fStart) << "-" << ToDouble(extent->fEnd) << " "
                 << extent->fProjectName.GetUTF8String() << "/" << extent->fKey.GetUTF8String();
            texts.push_back(text.str());
        }
        return texts;
    }

    std::filesystem::path fWorkspace;
};

// Overlapping and nested extents of a page count from the first start to the end of the one
// starting lowest; pages add up.
TEST_F(TBNoticeExtentsTest, ExtentsAddUpPerPageFromTheFirstStartToTheLowestStartersEnd)
{
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> extents;  // page, start, end
        double total;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"one", {{0, 10, 30}}, 20},
        {"nested ends at the inner one", {{0, 10, 100}, {0, 20, 50}}, 40},
        {"order given does not matter", {{1, 5, 15}, {0, 20, 50}, {0, 10, 100}}, 50},
        {"equal starts: the longer is the last", {{0, 10, 40}, {0, 10, 60}}, 50},
        {"starts within the tolerance are equal", {{0, 10, 60}, {0, 10 + 1e-9, 40}}, 50},
    };
    for (const Case& c : cases) {
        std::vector<Durnal::FieldExtent> store(c.extents.size());
        Durnal::ExtentList list;
        for (size_t i = 0; i < c.extents.size(); ++i) {
            store[i].fPage = static_cast<int32>(c.extents[i][0]);
            store[i].fStart = c.extents[i][1];
            store[i].fEnd = c.extents[i][2];
            list.push_back(&store[i]);
        }
        EXPECT_NEAR(ToDouble(Durnal::ComputeExtent(list)), c.total, 1e-6) << c.name;
    }
}

// A field running through frames on three pages: the middle page's extent spans its margin
// lines exactly, the first runs down to its bottom margin line, the last from its top margin.
TEST_F(TBNoticeExtentsTest, AFieldOverThreePagesGivesThreeExtentsTheMiddleOneMarginToMargin)
{
    InterfacePtr<ITBProject> notices = Source("NOTICES", {"Extent"}, {{"N1", ""}});
    ASSERT_TRUE(notices);
    std::string words;
    for (int32 i = 0; i < 120; ++i) words += "notice ";
    DocumentBuilder builder;
    builder.Pages(3)
        .TextFrame(0, PMRect(72, 700, 540, 740), WideString(std::u16string_view(Marked(words))))
        .ThreadedFrame(1, PMRect(72, 300, 540, 340))
        .ThreadedFrame(2, PMRect(72, 100, 540, 700));
    Field(builder, words.c_str(), "NOTICES", "N1", "Text");
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());

    Durnal processor(document);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    const auto& extents = processor.GetExtents();
    ASSERT_EQ(extents.size(), 3U);
    EXPECT_EQ(extents[0]->fPage, 0);
    EXPECT_GE(ToDouble(extents[0]->fStart), 700.0);
    EXPECT_LT(ToDouble(extents[0]->fStart), 720.0);
    EXPECT_EQ(ToDouble(extents[0]->fEnd), 792.0 - 36.0);
    EXPECT_EQ(extents[1]->fPage, 1);
    EXPECT_EQ(ToDouble(extents[1]->fStart), 36.0);
    EXPECT_EQ(ToDouble(extents[1]->fEnd), 756.0);
    EXPECT_EQ(extents[2]->fPage, 2);
    EXPECT_EQ(ToDouble(extents[2]->fStart), 36.0);
    EXPECT_GT(ToDouble(extents[2]->fEnd), 100.0);
    EXPECT_LE(ToDouble(extents[2]->fEnd), 700.0);
    for (const auto* extent : extents) EXPECT_EQ(extent->fKey.GetUTF8String(), "N1");

    const double points = ToDouble(extents[0]->fEnd - extents[0]->fStart) + 720.0 +
                          ToDouble(extents[2]->fEnd - extents[2]->fStart);
    EXPECT_EQ(Compute(document, notices), 0);
    EXPECT_EQ(Content(notices, "N1", "Extent"), PMString::AsNumber(points * 25.4 / 72.0, 3, kTrue, kTrue).GetUTF8String());
}

// Tagged frames of one notice on a page count from the higher top to the bottom of the one
// starting lowest; a notice without content gets 0; a record without the field is left
// alone; frames on the pasteboard are not measured. The figures are saved with the source.
TEST_F(TBNoticeExtentsTest, NoticesGetTheirFiguresInMillimetresAndTheSourceIsSaved)
{
    InterfacePtr<ITBProject> notices =
        Source("notices", {"Extent", "Other"}, {{"N1", "old", "a"}, {"N2", "old", "b"}, {"N3", "-", "c"}});
    ASSERT_TRUE(notices);
    const UIDRef document = DocumentBuilder().Pages(2).Build();
    ASSERT_TRUE(document.GetDataBase());
    TaggedFrame(document, 0, PMRect(72, 100, 300, 400), "notices", "N1", "Picture");
    TaggedFrame(document, 0, PMRect(320, 200, 540, 250), "notices", "N1", "Logo");
    TaggedFrame(document, 1, PMRect(72, 72, 300, 144), "notices", "N1", "Picture");
    TaggedFrame(document, 0, PMRect(-300, 100, -100, 400), "notices", "N2", "Picture");
    TaggedFrame(document, 1, PMRect(72, 300, 300, 372), "notices", "N3", "Picture");

    EXPECT_EQ(Compute(document, notices), 0);
    // (250 - 100) + (144 - 72) points.
    EXPECT_EQ(Content(notices, "N1", "Extent"), "78.317");
    EXPECT_EQ(Content(notices, "N2", "Extent"), "0.000");
    EXPECT_EQ(Content(notices, "N3", "Extent"), "<none>");
    EXPECT_EQ(Content(notices, "N3", "Other"), "c");
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << HeadlessUser::Get().Dump();

    // The snapshot the next session reads holds the figure (in one byte or two per letter).
    const std::filesystem::path snapshot = fWorkspace / "notices/Data/Snapshot.dat";
    std::ifstream in(snapshot, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string wide;
    for (const char c : std::string("78.317")) wide += std::string{'\0', c};
    const bool saved = bytes.str().find(wide) != std::string::npos || bytes.str().find("78.317") != std::string::npos;
    EXPECT_TRUE(saved);
}

// Content of a "NoticeBody" sub data source counts for the notice of its "NoticeID" in the
// sibling "Notices"; unmatched it counts under its own key. Given the parent, its sub data
// source "Notices" is the one written.
TEST_F(TBNoticeExtentsTest, NoticeBodyContentCountsForTheNoticeOfItsNoticeID)
{
    InterfacePtr<ITBProject> paper = Source("Paper", {"Extent"}, {{"N1", "parent"}}, kNoticeParentProjectBoss);
    InterfacePtr<ITBProject> notices =
        Source("Paper/Notices", {"NoticeID", "Extent"}, {{"N1", "77", ""}, {"N2", "78", ""}});
    InterfacePtr<ITBProject> bodies =
        Source("Paper/NoticeBody", {"NoticeID", "Text"}, {{"B1", "77", "a"}, {"B2", "99", "b"}, {"N2", "-", "c"}});
    ASSERT_TRUE(paper && notices && bodies);
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    ASSERT_TRUE(document.GetDataBase());
    TaggedFrame(document, 0, PMRect(72, 100, 300, 172), "Paper/NoticeBody", "B1", "Text");
    TaggedFrame(document, 0, PMRect(72, 400, 300, 436), "Paper/NoticeBody", "B2", "Text");
    // Without a "NoticeID" of its own it stays under its key, which a notice shares.
    TaggedFrame(document, 0, PMRect(72, 500, 300, 536), "Paper/NoticeBody", "N2", "Text");

    EXPECT_EQ(Extents(document), (std::vector<std::string>{"0:100-172 Paper/Notices/N1", "0:400-436 Paper/NoticeBody/B2",
                                                           "0:500-536 Paper/NoticeBody/N2"}));
    EXPECT_EQ(Compute(document, paper), 0);
    EXPECT_EQ(Content(notices, "N1", "Extent"), "25.400");
    EXPECT_EQ(Content(notices, "N2", "Extent"), "12.700");
    EXPECT_EQ(Content(paper, "N1", "Extent"), "parent");
}

// A "NOTICES" whose early record lacks "NoticeID" answers no lookup for the records after it.
TEST_F(TBNoticeExtentsTest, ANoticeLookupStopsAtARecordWithoutNoticeID)
{
    InterfacePtr<ITBProject> notices =
        Source("NOTICES", {"NoticeID"}, {{"N1", "1"}, {"N2", "-"}, {"N3", "3"}});
    ASSERT_TRUE(notices);
    EXPECT_EQ(Durnal::FindRecordByNoticeID(notices, PMString("1")),
              InterfacePtr<ITBRecordList>(notices, IID_ITBRECORDLIST)->GetAt(0));
    EXPECT_EQ(Durnal::FindRecordByNoticeID(notices, PMString("3")), nullptr);
    EXPECT_EQ(Durnal::FindRecordByNoticeID(notices, PMString("")), nullptr);
}

// A save that fails is shown; the figures stay written in memory.
TEST_F(TBNoticeExtentsTest, AFailedSaveIsShownInAnAlert)
{
    InterfacePtr<ITBProject> notices = Source("NOTICES", {"Extent"}, {{"N1", ""}});
    ASSERT_TRUE(notices);
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    ASSERT_TRUE(document.GetDataBase());
    TaggedFrame(document, 0, PMRect(72, 100, 300, 172), "NOTICES", "N1", "Text");
    // The data source's storage cannot be made: a file stands where its folder goes.
    std::ofstream(fWorkspace / "NOTICES") << "in the way";

    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Compute(document, notices), 0);
    EXPECT_EQ(Content(notices, "N1", "Extent"), "25.400");
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1U) << HeadlessUser::Get().Dump();
}

// Nothing to measure with, or nothing to write into, is no success.
TEST_F(TBNoticeExtentsTest, WithoutDocumentOrSourceNothingIsWrittenAndTheAnswerIsNotZero)
{
    InterfacePtr<ITBProject> notices = Source("NOTICES", {"Extent"}, {{"N1", "old"}});
    ASSERT_TRUE(notices);
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    ASSERT_TRUE(document.GetDataBase());
    EXPECT_NE(Compute(UIDRef::gNull, notices), 0);
    EXPECT_NE(Compute(UIDRef(document.GetDataBase(), kInvalidUID), notices), 0);
    EXPECT_NE(Compute(document, nullptr), 0);
    // A reference that is no document.
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    EXPECT_NE(Compute(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)), notices), 0);
    EXPECT_EQ(Content(notices, "N1", "Extent"), "old");
}

}  // namespace
