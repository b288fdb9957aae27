// The field marker service: marker attributes, their additional data and the tabular cell
// IDs kept in it, markers and specifiers inserted into stories.

#include "TextProjectFixture.h"

#include "ITBTextMarkers.h"
#include "MarkerData.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "objectmodel/UtilsBoss.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

PMString Str(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class TBTextMarkersTest : public TextProjectFixture {
protected:
    TBTextMarkersTest() : TextProjectFixture("markers") {}

    void HostStarted() override
    {
        MakeProject({"Name", "Price", "Empty", "Body"},
                    {{"K1", "Lamp", "10", "", "<UNICODE-WIN:>caf\xC3\xA9 \xE4\xB8\xAD"}});
        MakeStory(
            "ab\xEF\xBB\xBF"
            "cd");
        fMarkers =
            InterfacePtr<ITBTextMarkers>(static_cast<ITBTextMarkers*>(UtilsBoss::QueryUtils(IID_ITBTEXTMARKERS)));
    }

    void TearDown() override
    {
        fMarkers.reset();
        TextProjectFixture::TearDown();
    }

    // The story's text with its markers drawn: "[" "]" field start and end, "{" "}"
    // specifier start and end, "!" after a marker with the error flag, "~" a U+FEFF
    // without a marker. The final paragraph mark is left out.
    std::string Drawn() const
    {
        std::u16string out;
        const WideString text = fStory->GetText(0, fStory->TotalLength() - 1);
        for (int32 i = 0; i < text.Length(); ++i) {
            InterfacePtr<ITBTagBoundsAttrData> marker(fMarkers->QueryMarkerDataAt(fStory.get(), i));
            const textchar c = text.Units()[static_cast<size_t>(i)];
            if (!marker) {
                out.push_back(c == kMarker ? u'~' : static_cast<char16_t>(c));
                continue;
            }
            static const char16_t kinds[] = u"??[]{}()";
            out.push_back(kinds[marker->GetType()]);
            if (marker->GetError()) out.push_back(u'!');
        }
        return PMString(WideString(out)).GetUTF8String();
    }
    // Places field `name` of the first record at [start, end), tagged or not.
    bool16 Place(const char* name, int32 start, int32 end, int16 tagged, bool withRecord = true)
    {
        ITBField* field = Record(0)->GetFieldByName(Str(name));
        return fMarkers->InsertTag(withRecord ? fProject.get() : nullptr, withRecord ? Record(0) : nullptr, field,
                                   fStory.get(), RangeData(start, end), tagged, nullptr, nullptr);
    }

    InterfacePtr<ITBTextMarkers> fMarkers;
};

// Story "ab~cd" (a lone U+FEFF at 2, no marker); fields Name "Lamp", Price "10", Empty "".
TEST_F(TBTextMarkersTest, PlacesAFieldBetweenItsMarkersAtACaretOrInPlaceOfARange)
{
    const struct {
        const char* name;
        const char* field;
        int32 start, end;
        int16 tagged;
        bool withRecord;
        const char* expected;
    } cases[] = {
        {"tagged at a caret", "Name", 1, 1, 1, true, "a[Lamp]b~cd"},
        {"tagged at the story's end, no stray space", "Name", 5, 5, 1, true, "ab~cd[Lamp]"},
        {"untagged: the content only", "Name", 1, 1, 0, true, "aLampb~cd"},
        {"untagged at the end", "Price", 5, 5, 0, true, "ab~cd10"},
        {"untagged in place of a range", "Price", 0, 2, 0, true, "10~cd"},
        {"tagged in place of a range", "Price", 3, 5, 1, true, "ab~[10]"},
        {"without a record: specifier markers", "Name", 0, 0, 1, false, "{Lamp}ab~cd"},
        {"tagged empty content: an empty pair", "Empty", 1, 1, 1, true, "a[]b~cd"},
        {"untagged empty content: nothing", "Empty", 1, 1, 0, true, "ab~cd"},
    };
    for (const auto& c : cases) {
        MakeStory(
            "ab\xEF\xBB\xBF"
            "cd");
        EXPECT_TRUE(Place(c.field, c.start, c.end, c.tagged, c.withRecord)) << c.name;
        EXPECT_EQ(Drawn(), c.expected) << c.name;
    }
    MakeStory("ab");
    ASSERT_TRUE(Place("Name", 0, 0, 1));
    InterfacePtr<ITBTagBoundsAttrData> placed(fMarkers->QueryMarkerDataAt(fStory.get(), 0));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetProjectName().GetUTF8String(), "Catalogue");
    EXPECT_EQ(placed->GetUniqueIdentifier().GetUTF8String(), "K1");
    EXPECT_EQ(placed->GetFieldName().GetUTF8String(), "Name");
}

// A record deleted from its data source is placed between error-flagged markers, and the
// flag stays when the story's runs are split and the markers copied by later edits.
TEST_F(TBTextMarkersTest, ARecordDeletedFromItsSourceGetsErrorFlaggedMarkers)
{
    Record(0)->SetSynchroniseStatus(ITBRecord::kDeleted);
    ASSERT_TRUE(Place("Name", 1, 1, 1));
    EXPECT_EQ(Drawn(), "a[!Lamp]!b~cd");
    ASSERT_TRUE(Place("Price", 0, 0, 0));
    EXPECT_EQ(Drawn(), "10a[!Lamp]!b~cd");
}

// Imported text taken from the field's own content goes through a temporary tagged-text
// file: Unicode tagged text as UTF-16 with a byte-order mark, which the import reads back
// unchanged; the file is gone afterwards.
TEST_F(TBTextMarkersTest, ImportedTextFromTheContentGoesThroughATemporaryFileOfItsOwn)
{
    ITBFieldDefinition* body = Definition("Body");
    body->SetType(ITBFieldDefinition::kImportedText);
    body->SetImportTextFromField(kTrue);
    EXPECT_EQ(fMarkers->InsertTag_ImportedText(fProject.get(), Record(0), Record(0)->GetFieldByName(Str("Body")),
                                               fStory.get(), RangeData(0, 0), 1),
              1);
    EXPECT_EQ(Drawn(), "[caf\xC3\xA9 \xE4\xB8\xAD]ab~cd");
    IDFile roaming;
    ASSERT_TRUE(FileUtils::GetAppRoamingDataFolder(roaming));
    for (const auto& entry : std::filesystem::directory_iterator(roaming.GetPath()))
        EXPECT_EQ(entry.path().filename().string().find("TB temp data file"), std::string::npos) << entry.path();
}

// With keep a new marker attribute takes over the character's additional data, without keep it drops it.
TEST_F(TBTextMarkersTest, ReapplyingAMarkerKeepsItsDataOnlyWhenAsked)
{
    ASSERT_TRUE(fMarkers->ApplyCharAttribute(fStory.get(), 2, ITBTagBoundsAttrData::eFieldStart, Str("DS"), Str("K1"),
                                             Str("Name"), 0, 1));
    ASSERT_EQ(fMarkers->SetAdditionalMarkerData(fStory.get(), 2, Str("rule")), kSuccess);
    IDataBase* db = ::GetDataBase(fStory.get());
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    EXPECT_EQ(fMarkers->SetAdditionalMarkerData(fStory.get(), 2, Str("rule")), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps) << "the same data again is no change";
    const int32 lengthBefore = fStory->TotalLength();
    EXPECT_TRUE(fMarkers->ApplyCharAttribute(fStory.get(), 2, ITBTagBoundsAttrData::eFieldStart, Str("DS"), Str("K1"),
                                             Str("Name"), 0, 1));
    EXPECT_EQ(fMarkers->GetAdditionalMarkerData(fStory.get(), 2).GetUTF8String(), "rule");
    EXPECT_TRUE(fMarkers->ApplyCharAttribute(fStory.get(), 2, ITBTagBoundsAttrData::eFieldStart, Str("DS"), Str("K2"),
                                             Str("Name"), 0, 1));
    EXPECT_EQ(fMarkers->GetAdditionalMarkerData(fStory.get(), 2).GetUTF8String(), "rule") << "kept";
    EXPECT_TRUE(fMarkers->ApplyCharAttribute(fStory.get(), 2, ITBTagBoundsAttrData::eFieldStart, Str("DS"), Str("K2"),
                                             Str("Name"), 0, 0));
    EXPECT_TRUE(fMarkers->GetAdditionalMarkerData(fStory.get(), 2).IsEmpty()) << "not kept";
    EXPECT_EQ(fStory->TotalLength(), lengthBefore);

    // Data on an ordinary character makes it a marker of no kind.
    ASSERT_EQ(fMarkers->SetAdditionalMarkerData(fStory.get(), 0, Str("x")), kSuccess);
    EXPECT_TRUE(fMarkers->IsAnyMarker(fStory.get(), 0));
    InterfacePtr<ITBTagBoundsAttrData> plain(fMarkers->QueryMarkerDataAt(fStory.get(), 0));
    EXPECT_EQ(plain->GetType(), ITBTagBoundsAttrData::eUnspecified);
    EXPECT_FALSE(fMarkers->IsAnyMarker(fStory.get(), 3)) << "a U+FEFF without a marker";
    EXPECT_FALSE(fMarkers->QueryMarkerDataAt(nullptr, 0));
}

// The pair's additional data goes on the start marker only; a specifier at the story's end
// grows it by the name and its two markers and leaves no space.
TEST_F(TBTextMarkersTest, InsertsMarkerPairsAndSpecifiers)
{
    ASSERT_TRUE(
        fMarkers->InsertStartAndEndFieldMarker(fStory.get(), 0, Str("DS"), Str("K1"), Str("Name"), Str("data")));
    EXPECT_EQ(fMarkers->GetAdditionalMarkerData(fStory.get(), 0).GetUTF8String(), "data");
    EXPECT_TRUE(fMarkers->GetAdditionalMarkerData(fStory.get(), 1).IsEmpty());
    const int32 before = fStory->TotalLength();
    ASSERT_TRUE(fMarkers->InsertFieldSpecifier(Definition("Price"), fStory.get(), before - 1));
    EXPECT_EQ(fStory->TotalLength(), before + 7);
    EXPECT_EQ(Drawn(), "[]ab~cd{Price}");
    RangeData range(2, 4);
    ASSERT_TRUE(fMarkers->InsertFieldSpecifierByReplacement(Definition("Name"), fStory.get(), range));
    EXPECT_EQ(Drawn(), "[]{Name}~cd{Price}");
    EXPECT_EQ(range, RangeData(3, 7)) << "the name between the markers";
}

TEST_F(TBTextMarkersTest, TabularIDsTravelAsTheCellCommandInTheAdditionalData)
{
    ASSERT_TRUE(fMarkers->ApplyCharAttribute(fStory.get(), 2, ITBTagBoundsAttrData::eFieldStart, Str("DS"), Str("K1"),
                                             Str("Sizes"), 0, 1));
    PMString command;
    ASSERT_TRUE(fMarkers->SetTabularFieldIDs(fStory.get(), 2, Str("it's"), Str("A"), command));
    EXPECT_EQ(command.GetUTF8String(), "TABLESTR('A','it''s')");
    PMString record, field, read;
    ASSERT_TRUE(fMarkers->GetTabularFieldIDs(fStory.get(), 2, record, field, read));
    EXPECT_EQ(field.GetUTF8String(), "A");
    EXPECT_EQ(record.GetUTF8String(), "it's") << "the ID it was given";
    EXPECT_EQ(read.GetUTF8String(), command.GetUTF8String());
    InterfacePtr<ITBTagBoundsAttrData> marker(fMarkers->QueryMarkerDataAt(fStory.get(), 2));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetType(), ITBTagBoundsAttrData::eFieldStart) << "the marker's data stays";

    PMString untouched("untouched");
    EXPECT_FALSE(fMarkers->GetTabularFieldIDs(fStory.get(), 0, untouched, untouched, untouched));
    ASSERT_EQ(fMarkers->SetAdditionalMarkerData(fStory.get(), 2, Str("a plain note")), kSuccess);
    EXPECT_FALSE(fMarkers->GetTabularFieldIDs(fStory.get(), 2, untouched, untouched, untouched));
    EXPECT_EQ(untouched.GetUTF8String(), "untouched");
}

}  // namespace
