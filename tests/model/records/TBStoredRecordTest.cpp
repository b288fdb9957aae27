// Records whose values live in a value store behave as records of field objects: the same
// keys, lookups and stream bytes, field objects made on demand that stay valid while their
// record lives, and a queried field that outlives its record.

#include "RecordFixture.h"

#include "TBRecordKeyIndex.h"
#include "TBRecordNumbers.h"
#include "TBRowDigestMemo.h"
#include "TBStreamBlocks.h"
#include "TBNumericOptions.h"
#include "TBValueStore.h"

#include "base/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StoredCell {
    const char* fContent;
    const char* fFormatted;  // nil: not formatted
    double fReal;
};

// The same rows twice: as records of field objects and as rows of one store, with the
// fixture's definitions (SKU is the key, Price a number).
class StoredRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"SKU", "Name", "Price"}) {
            const bool key = std::string(name) == "SKU";
            fColumns.push_back(
                fFixture.Definition({name, "", key, key ? ITBFieldDefinition::kAlpha : ITBFieldDefinition::kNumeric}));
        }
        NewStore();
    }
    void TearDown() override { fStore->Release(); }
    // A record of field objects with fewer fields than the columns: one that does not fit them.
    TBRecord* NewShorterRecord() const
    {
        auto* shorter = new TBRecord;
        shorter->AddRef();
        for (int c = 0; c < 2; ++c) {
            auto* field = new TBField;
            field->SetFieldDefinition(fColumns[static_cast<size_t>(c)]);
            field->SetContent_Raw(PMString("x"));
            shorter->AddField(field);
        }
        return shorter;
    }
    // The rows added next go to a store of their own, with the columns' definitions.
    void NewStore()
    {
        if (fStore) fStore->Release();
        fStore = new TBValueStore(static_cast<int32>(fColumns.size()));
        fStore->AddRef();
        for (size_t c = 0; c < fColumns.size(); ++c) fStore->SetDefinition(static_cast<int32>(c), fColumns[c]);
    }

    void AddRow(const std::vector<StoredCell>& cells)
    {
        auto* objects = new TBRecord;
        objects->AddRef();
        const uint32 row = fStore->AddRow();
        auto* stored = new TBRecord(fStore, row);
        stored->AddRef();
        for (size_t c = 0; c < cells.size(); ++c) {
            const StoredCell& cell = cells[c];
            auto* field = new TBField;
            field->SetFieldDefinition(fColumns[c]);
            field->SetContent_Raw(PMString(cell.fContent));
            if (cell.fFormatted) {
                field->SetFormattedContentAsOK(PMString(cell.fFormatted));
                field->SetFormattedRealContent(PMReal(cell.fReal));
                field->SetFormattedContentValid();
            }
            objects->AddField(field);
            field->SaveToStore(*fStore, row, static_cast<int32>(c));
        }
        objects->BuildUniqueIdentifier();
        stored->BuildUniqueIdentifier();
        fObjects.push_back(objects);
        fStored.push_back(stored);
    }
    // A row as a file gives it, its texts shared with the rows before that hold them, beside its
    // twin of field objects.
    void AddFileRow(const std::vector<std::string>& row)
    {
        auto* stored = new TBRecord(fStore, fStore->AddRowFromUTF8({row.begin(), row.end()}));
        stored->AddRef();
        fStored.push_back(stored);
        auto* objects = new TBRecord;
        objects->AddRef();
        for (size_t c = 0; c < row.size(); ++c) {
            auto* field = new TBField;
            field->SetFieldDefinition(fColumns[c]);
            field->SetContent_Raw(PMString(row[c].c_str()));
            objects->AddField(field);
        }
        fObjects.push_back(objects);
    }
    void ReleaseRecords()
    {
        for (ITBRecord* record : fObjects) record->Release();
        for (ITBRecord* record : fStored) record->Release();
        fObjects.clear();
        fStored.clear();
    }

    RecordFixture fFixture;
    std::vector<ITBFieldDefinition*> fColumns;
    TBValueStore* fStore = nullptr;
    std::vector<TBRecord*> fObjects;
    std::vector<TBRecord*> fStored;
};

std::vector<uint8> WrittenBy(const std::function<void(IPMStream*)>& write)
{
    MemoryStream out;
    write(&out);
    return out.GetBytes();
}

// The formatted cache `stored` writes is the one `objects` write, and the digests the write takes
// are those a later save takes of the same rows.
void ExpectFormattedColumnsAlike(std::vector<ITBRecord*>& stored, std::vector<ITBRecord*>& objects)
{
    TBSharedDigests digests;
    const auto columnsOf = [&digests](std::vector<ITBRecord*>& records) {
        return WrittenBy([&](IPMStream* s) {
            TBStreamBlockWriter writer(s);
            TBRecord::WriteFormattedColumns(records.data(), records.data() + records.size(), writer, &digests);
        });
    };
    const std::vector<uint8> objectsColumns = columnsOf(objects);
    EXPECT_TRUE(columnsOf(stored) == objectsColumns);
    ASSERT_TRUE(digests);
    EXPECT_TRUE(TBSpillableWords::LargeWords(digests->data(), digests->data() + digests->size()) ==
                TBRecord::FormattedColumnDigests(stored.data(), stored.data() + stored.size()));
}

TEST_F(StoredRecordsTest, StoredRowsAnswerAndWriteExactlyAsFieldObjectsDo)
{
    AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", nullptr, 0}, {"12.5", "$12.50", 12.5}});
    AddRow({{"TB-2", nullptr, 0}, {"Caf\xc3\xa9 mug \xe2\x82\xac", "Mug", 0}, {"", nullptr, 0}});
    for (size_t r = 0; r < fObjects.size(); ++r) {
        SCOPED_TRACE(r);
        TBRecord* objects = fObjects[r];
        TBRecord* stored = fStored[r];
        EXPECT_EQ(stored->GetUniqueIdentifier(), objects->GetUniqueIdentifier());
        EXPECT_EQ(stored->GetNumberOfFields(), 3);
        EXPECT_EQ(stored->GetFieldIndexByName(PMString("price")), 2);
        EXPECT_EQ(stored->GetFieldIndexByNameIgnoringWhiteSpace(PMString(" Name ")), 1);
        EXPECT_EQ(stored->HasTabularFields(), kFalse);
        EXPECT_EQ(stored->AllFieldsContainWhitespace(), kFalse);
        const std::vector<std::function<void(TBRecord*, IPMStream*)>> forms = {
            [](TBRecord* record, IPMStream* stream) {
                ITBRecord::DataFieldPositions positions;
                record->Write_V3(stream, 0, positions);
            },
            [](TBRecord* record, IPMStream* stream) { record->Write_V5(stream); },
            [](TBRecord* record, IPMStream* stream) { record->Write_V10(stream); },
        };
        for (size_t f = 0; f < forms.size(); ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(WrittenBy([&](IPMStream* s) { forms[f](stored, s); }),
                      WrittenBy([&](IPMStream* s) { forms[f](objects, s); }));
        }
        // The version-2 form goes through field objects and makes none that stay.
        EXPECT_EQ(WrittenBy([&](IPMStream* s) { stored->ReadWrite(s); }),
                  WrittenBy([&](IPMStream* s) { objects->ReadWrite(s); }));
    }
    ReleaseRecords();
}

// What a data source's character counts add up for a record, cells measured in the store.
TEST_F(StoredRecordsTest, ContentCountsOfStoredRowsAreThoseOfFieldObjectsAndMakeNone)
{
    AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", "OAK LAMP!", 0}, {"12.5", "$12.50", 12.5}});
    AddRow({{"TB-2", "", 0}, {"Caf\xc3\xa9 mug \xe2\x82\xac", "Mug", 0}, {"7", "$7.00", 7}});
    // An erroneous field shows no formatted content.
    for (TBRecord* record : {fObjects[1], fStored[1]})
        TBRecord::SetFlagsAt(record, 2, TBRecord::FlagsAt(record, 2) | ITBField::kErroneous);
    const int64 raw[] = {4 + 8 + 4, 4 + 10 + 1};
    const int64 formatted[] = {4 + 9 + 6, 0 + 3 + 0};
    for (size_t r = 0; r < fObjects.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(TBRecord::ContentUnitsOf(fObjects[r], false), raw[r]);
        EXPECT_EQ(TBRecord::ContentUnitsOf(fStored[r], false), raw[r]);
        EXPECT_EQ(TBRecord::ContentUnitsOf(fObjects[r], true), formatted[r]);
        EXPECT_EQ(TBRecord::ContentUnitsOf(fStored[r], true), formatted[r]);
        EXPECT_TRUE(fStored[r]->HoldsOnlyCells()) << "no field object was made to count";
    }
    ReleaseRecords();
}

TEST_F(StoredRecordsTest, FormattedContentReadBackIntoStoredRowsMatchesFieldObjects)
{
    AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", nullptr, 0}, {"12.5", nullptr, 0}});
    const std::vector<uint8> cache = WrittenBy([](IPMStream* s) {
        TBRecord written;
        const char* texts[] = {"TB-1", "", "$12.50"};
        for (const char* text : texts) {
            auto* field = new TBField;
            field->SetContent_Raw(PMString("x"));
            field->SetFormattedContentAsOK(PMString(text));
            field->SetFormattedRealContent(PMReal(12.5));
            field->SetFormattedContentValid();
            written.AddField(field);
        }
        written.Write_V5(s);
    });
    for (TBRecord* record : {fObjects[0], fStored[0]}) {
        MemoryStream in(cache);
        record->Read_V5(&in);
    }
    EXPECT_EQ(WrittenBy([&](IPMStream* s) { fStored[0]->Write_V5(s); }),
              WrittenBy([&](IPMStream* s) { fObjects[0]->Write_V5(s); }));
    EXPECT_EQ(fStored[0]->GetFieldByName(PMString("Price"))->GetFormattedContent(), PMString("$12.50"));
    ReleaseRecords();
}

TEST_F(StoredRecordsTest, FormattingACellLeavesWhatFormattingItsFieldObjectLeaves)
{
    // The Name column's setup, from plain text (formatted without an object) to the kinds that
    // change or may change the text.
    struct Setup {
        const char* fWhat;
        std::function<void(ITBFieldDefinition*)> fApply;
    };
    const std::vector<Setup> setups = {
        {"text, white space stripped", [](ITBFieldDefinition* d) { d->SetType(ITBFieldDefinition::kAlpha); }},
        {"text, white space kept", [](ITBFieldDefinition* d) { d->SetStripWhiteSpace(kFalse); }},
        {"prefix", [](ITBFieldDefinition* d) { d->GetTextOptionsPtr()->SetPrefix(PMString("Size: ")); }},
        {"cleansed",
         [](ITBFieldDefinition* d) {
             d->GetTextOptionsPtr()->SetPrefix(PMString());
             d->GetTextOptionsPtr()->SetCleansingOptions(PMString("oak=Oak;"));
         }},
        {"number", [](ITBFieldDefinition* d) { d->SetType(ITBFieldDefinition::kNumeric); }},
        // Digits rounded from the content as written.
        {"advanced number",
         [](ITBFieldDefinition* d) {
             d->SetNumericOptions(TBNumericOptions(PMString("t"), PMString("[PRECISION=2][THOUSANDS=.][DECIMAL=,]"),
                                                   TBNumericOptions::kFormatCategoryCustom));
         }},
        {"percentage",
         [](ITBFieldDefinition* d) {
             d->SetNumericOptions(
                 TBNumericOptions(PMString("t"), PMString("#.#%"), TBNumericOptions::kFormatCategoryPercentage));
         }},
        {"custom sets",
         [](ITBFieldDefinition* d) {
             d->SetNumericOptions(TBNumericOptions(PMString("t"), PMString("<^1>[PRECISION=1]<>[PRECISION=3]"),
                                                   TBNumericOptions::kFormatCategoryCustom));
         }},
        {"date from seconds",
         [](ITBFieldDefinition* d) {
             d->SetType(ITBFieldDefinition::kDateTime);
             d->SetDateTimeOutputFormat(PMString("%d.%m.%Y %H:%M:%S"));
         }},
        {"parsed date", [](ITBFieldDefinition* d) { d->SetDateTimeInputFormat(PMString("%Y-%m-%d")); }},
        {"named date", [](ITBFieldDefinition* d) { d->SetDateTimeOutputFormat(PMString("%d %B %Y")); }},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.fWhat);
        setup.fApply(fColumns[1]);
        // Never formatted, formatted as the content, formatted to another text, and empty;
        // white space at either end.
        AddRow({{"TB-1", nullptr, 0}, {" oak lamp", nullptr, 0}, {"1", nullptr, 0}});
        AddRow({{"TB-2", nullptr, 0}, {"12", "12", 0}, {"1", nullptr, 0}});
        AddRow({{"TB-3", nullptr, 0}, {"oak\t", "Earlier", 0}, {"1", nullptr, 0}});
        AddRow({{"TB-5", nullptr, 0}, {"lamp", "Earlier", 0}, {"1", nullptr, 0}});
        AddRow({{"TB-4", nullptr, 0}, {"", "", 0}, {"1", nullptr, 0}});
        // A number whose text rounds otherwise than its binary value, a date, and seconds
        // beyond any date.
        AddRow({{"TB-6", nullptr, 0}, {"0.9949999999999999999", nullptr, 0}, {"1", nullptr, 0}});
        AddRow({{"TB-7", nullptr, 0}, {"2024-02-29", "Earlier", 0}, {"1", nullptr, 0}});
        AddRow({{"TB-8", nullptr, 0}, {"1e300", nullptr, 0}, {"1", nullptr, 0}});
        for (size_t r = 0; r < fObjects.size(); ++r) {
            SCOPED_TRACE(r);
            for (int pass = 0; pass < 2; ++pass) {
                for (TBRecord* record : {fObjects[r], fStored[r]}) {
                    record->SetTimeStamp(1);
                    TBRecord::SetFlagsAt(record, 1, TBRecord::FlagsAt(record, 1) | ITBField::kErroneous);
                    TBRecord::CreateFormattedContentAt(record, 1);
                }
                EXPECT_EQ(WrittenBy([&](IPMStream* s) { fStored[r]->Write_V5(s); }),
                          WrittenBy([&](IPMStream* s) { fObjects[r]->Write_V5(s); }));
                EXPECT_EQ(fStored[r]->FlagsOf(1), fObjects[r]->FlagsOf(1));
                EXPECT_EQ(TBRecord::ContentAsRealAt(fStored[r], 1), TBRecord::ContentAsRealAt(fObjects[r], 1));
                EXPECT_EQ(fStored[r]->GetTimeStamp() == 1, fObjects[r]->GetTimeStamp() == 1) << "pass " << pass;
            }
            EXPECT_EQ(fStored[r]->GetFieldObject(1), nullptr) << "no object is left behind";
            EXPECT_EQ(fStored[r]->GetFieldByIndex(1)->GetFormattedContent().GetUTF8String(),
                      fObjects[r]->GetFieldByIndex(1)->GetFormattedContent().GetUTF8String());
        }
        ReleaseRecords();
    }
}

// A pass that keeps current cells leaves out only the cells formatted since their last change:
// after each change below, it leaves the rows exactly as a pass formatting every cell does.
TEST_F(StoredRecordsTest, APassKeepingCurrentCellsFormatsEveryCellChangedSinceItsFormatting)
{
    fColumns[1]->SetType(ITBFieldDefinition::kAlpha);
    struct Change {
        const char* fWhat;
        std::function<void(TBRecord*)> fApply;
        bool fLeavesCurrent;  // the changed cell (Name, or Price for the number) stays current
    };
    ITBFieldDefinition* other = fFixture.Definition({"Name", "", false, ITBFieldDefinition::kAlpha});
    other->GetTextOptionsPtr()->SetSuffix(PMString(" (other)"));
    const std::vector<Change> changes = {
        {"nothing", [](TBRecord*) {}, true},
        {"the synchronise and user marks",
         [](TBRecord* r) { r->SetFlagsOf(1, r->FlagsOf(1) | ITBField::kUpdatedBySync | ITBField::kUpdatedByUser); },
         true},
        {"content in the cell", [](TBRecord* r) { r->GetStore()->SetContent(r->GetRow(), 1, u"pine desk"); }, false},
        {"formatted text as a cache read sets it",
         [](TBRecord* r) { r->GetStore()->SetFormattedText(r->GetRow(), 1, u"Earlier"); }, false},
        {"a valid bit", [](TBRecord* r) { r->SetFlagsOf(1, r->FlagsOf(1) & ~ITBField::kFormattedValid); }, false},
        {"the number", [](TBRecord* r) { r->GetStore()->SetReal(r->GetRow(), 2, 99.0); }, false},
        {"content through the field object",
         [](TBRecord* r) { r->GetFieldByIndex(1)->SetContent_Raw(PMString("birch stool")); }, false},
        {"the definition's options",
         [this](TBRecord*) { fColumns[1]->GetTextOptionsPtr()->SetPrefix(PMString("Item: ")); }, false},
        {"another definition for the column", [this, other](TBRecord*) { fStore->SetDefinition(1, other); }, false},
    };
    const auto pass = [this](bool keepCurrent) {
        TBRecord::FormattingScratch scratch;
        if (keepCurrent) scratch.KeepCurrentCells();
        for (TBRecord* record : fStored)
            for (int32 c = 0; c < 3; ++c) TBRecord::CreateFormattedContentAt(record, c, scratch);
    };
    const auto rows = [this] {
        std::vector<uint8> bytes;
        for (TBRecord* record : fStored) {
            const std::vector<uint8> row = WrittenBy([&](IPMStream* s) { record->Write_V5(s); });
            bytes.insert(bytes.end(), row.begin(), row.end());
        }
        return bytes;
    };
    const auto current = [this](int32 row, int32 column) {
        const int32 revision = fStore->GetDefinition(column)->GetRevisionNumber();
        return fStore->IsFormatCurrent(row, column, revision);
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.fWhat);
        AddRow({{"TB-1", nullptr, 0}, {"oak lamp", nullptr, 0}, {"12.5", nullptr, 0}});
        AddRow({{"TB-2", nullptr, 0}, {" mug ", nullptr, 0}, {"4", nullptr, 0}});
        fStore->SetDefinition(1, fColumns[1]);
        pass(true);
        for (int32 c = 0; c < 3; ++c) EXPECT_TRUE(current(static_cast<int32>(fStored[1]->GetRow()), c)) << c;
        change.fApply(fStored[0]);
        const int32 row = static_cast<int32>(fStored[0]->GetRow());
        const int32 column = std::string(change.fWhat) == "the number" ? 2 : 1;
        EXPECT_EQ(current(row, column), change.fLeavesCurrent);
        pass(true);
        const std::vector<uint8> kept = rows();
        pass(false);
        EXPECT_EQ(kept, rows());
        if (change.fLeavesCurrent) {
            EXPECT_TRUE(current(row, column));
        }
        ReleaseRecords();
    }
}

// A pass over several columns at once leaves every cell as formatting its field object does:
// cleansed texts whose keys stand at the ends, fill the text or do not occur, keys beyond a
// byte in narrow and wide texts, pairs whose output holds a later key, empty keys and
// expressions.
TEST_F(StoredRecordsTest, APassOverSeveralColumnsLeavesWhatFieldObjectsLeave)
{
    fColumns[1]->SetType(ITBFieldDefinition::kAlpha);
    const char* const cleansings[] = {
        "oak=Oak;", "grey=gray;colour=color;", "a=b;b=c;", " cm= centimetres;", "=none;",
        "REGEX:o+=0;", "\xc3\xa9=e;", "\xe2\x82\xac=EUR;", "stone grey lamp with a long name=x;",
    };
    const char* const contents[] = {
        "", "oak", "Oak lamp", "lamp oak", " oak lamp", "oak\t", "grey colour", "stone grey",
        "45 x 45 cm", "abc", "Caf\xc3\xa9", "Caf\xc3\xa9 \xe2\x82\xac", "\xe2\x82\xac", "x",
    };
    for (const char* cleansing : cleansings) {
        SCOPED_TRACE(cleansing);
        fColumns[1]->GetTextOptionsPtr()->SetCleansingOptions(PMString(cleansing));
        for (const char* content : contents) AddRow({{"TB-1", nullptr, 0}, {content, "Earlier", 0}, {"2.5", nullptr, 0}});
        // Rows of the store and records of objects in one range: the objects format through
        // their fields.
        std::vector<ITBRecord*> range;
        for (size_t r = 0; r < fStored.size(); ++r) {
            range.push_back(fStored[r]);
            range.push_back(fObjects[r]);
        }
        for (bool keepCurrent : {false, true}) {
            TBRecord::FormattingScratch scratch;
            if (keepCurrent) scratch.KeepCurrentCells();
            for (TBRecord* record : fStored) record->SetTimeStamp(1);
            TBRecord::CreateFormattedContentOfRecords(range.data(), range.data() + range.size(), {0, 1, 2}, scratch);
            for (size_t r = 0; r < fObjects.size(); ++r) {
                SCOPED_TRACE(contents[r]);
                fObjects[r]->SetTimeStamp(1);
                for (int32 c = 0; c < 3; ++c) TBRecord::CreateFormattedContentAt(fObjects[r], c);
                EXPECT_EQ(WrittenBy([&](IPMStream* s) { fStored[r]->Write_V5(s); }),
                          WrittenBy([&](IPMStream* s) { fObjects[r]->Write_V5(s); }));
                EXPECT_EQ(fStored[r]->FlagsOf(1), fObjects[r]->FlagsOf(1));
                EXPECT_EQ(fStored[r]->GetTimeStamp() == 1, fObjects[r]->GetTimeStamp() == 1) << keepCurrent;
                EXPECT_EQ(fStored[r]->GetFieldObject(1), nullptr);
            }
        }
        ReleaseRecords();
    }
}

// A long pass keeps what a content gave for when it comes again: each cell still ends as its
// field object does, whatever its mark of error, its number before and the number it gets.
struct FormattingSetup {
    const char* fWhat;
    std::function<void(ITBFieldDefinition*)> fApply;
};

// Definitions whose cells format from their content alone, each in another way.
std::vector<FormattingSetup> FormattingsFromContentAlone()
{
    return {
        {"date from seconds",
         [](ITBFieldDefinition* d) {
             d->SetType(ITBFieldDefinition::kDateTime);
             d->SetDateTimeOutputFormat(PMString("%d.%m.%Y %H:%M:%S"));
         }},
        {"parsed date",
         [](ITBFieldDefinition* d) {
             d->SetType(ITBFieldDefinition::kDateTime);
             d->SetDateTimeInputFormat(PMString("%Y-%m-%d"));
             d->SetDateTimeOutputFormat(PMString("%d %B %Y"));
         }},
        {"masked number",
         [](ITBFieldDefinition* d) {
             d->SetType(ITBFieldDefinition::kNumeric);
             d->SetNumericOptions(TBNumericOptions(PMString("t"), PMString("$###,###.##;-$###,###.##"),
                                                   TBNumericOptions::kFormatCategoryCurrency));
         }},
        {"cleansed text",
         [](ITBFieldDefinition* d) {
             d->SetType(ITBFieldDefinition::kAlpha);
             d->GetTextOptionsPtr()->SetCleansingOptions(PMString("oak=Oak;2024=MMXXIV;"));
         }},
        {"plain text", [](ITBFieldDefinition* d) { d->SetType(ITBFieldDefinition::kAlpha); }},
    };
}

// Contents for them: numbers, dates, texts a cleansing changes or keeps, white space at the
// ends, an empty one and contents none of them reads.
const char* const kRepeatedContents[] = {"86400", "2024-02-29", "12.5", "-0.5", "abc", "", " oak ", "2024-13-01", "1e300"};
constexpr size_t kRepeatedContentCount = sizeof kRepeatedContents / sizeof *kRepeatedContents;

TEST_F(StoredRecordsTest, ContentsThatComeAgainInALongPassAreFormattedAsTheFirstTime)
{
    const char* const* contents = kRepeatedContents;
    constexpr size_t kContents = kRepeatedContentCount;
    for (const FormattingSetup& setup : FormattingsFromContentAlone()) {
        SCOPED_TRACE(setup.fWhat);
        fColumns[1] = fFixture.Definition({"Name", "", false, ITBFieldDefinition::kAlpha});
        setup.fApply(fColumns[1]);
        fStore->SetDefinition(1, fColumns[1]);
        for (size_t r = 0; r < 150; ++r) {
            const bool earlier = r % 4 == 1;
            AddRow({{"TB-1", nullptr, 0}, {contents[r % kContents], earlier ? "Earlier" : nullptr, earlier ? 7.0 : 0.0},
                    {"2.5", nullptr, 0}});
            // Every fifth is in error, so that a content comes again with either mark.
            if (r % 5 == 0)
                for (TBRecord* record : {fObjects.back(), fStored.back()})
                    TBRecord::SetFlagsAt(record, 1, TBRecord::FlagsAt(record, 1) | ITBField::kErroneous);
        }
        std::vector<ITBRecord*> range(fStored.begin(), fStored.end());
        range.insert(range.end(), fObjects.begin(), fObjects.end());
        TBRecord::FormattingScratch scratch;
        TBRecord::CreateFormattedContentOfRecords(range.data(), range.data() + range.size(), {0, 1, 2}, scratch);
        for (size_t r = 0; r < fObjects.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(WrittenBy([&](IPMStream* s) { fStored[r]->Write_V5(s); }),
                      WrittenBy([&](IPMStream* s) { fObjects[r]->Write_V5(s); }));
            EXPECT_EQ(fStored[r]->FlagsOf(1), fObjects[r]->FlagsOf(1));
            EXPECT_EQ(TBRecord::ContentAsRealAt(fStored[r], 1), TBRecord::ContentAsRealAt(fObjects[r], 1));
            // A text's formatting leaves the cell's number as it was.
            if (fColumns[1]->GetType() == ITBFieldDefinition::kAlpha) {
                EXPECT_EQ(fStore->GetReal(fStored[r]->GetRow(), 1), r % 4 == 1 ? 7.0 : 0.0);
            }
        }
        ReleaseRecords();
    }
}

// Content `r` of a column whose values do not repeat, of the kinds kRepeatedContents has.
std::string DistinctContent(size_t r)
{
    const std::string n = std::to_string(r);
    switch (r % 4) {
        case 0:
            return n;
        case 1:
            return std::to_string(1000 + r) + "-02-28";
        case 2:
            return n + ".5";
        default:
            return " oak " + n;
    }
}

// The rows of one store in order, read from a file, are formatted a column at a time from the
// store: the texts they share are formatted once, and each cell still ends as its field object
// does, whatever its mark of error, in a first pass and in one after the definition changed.
// So do the cells of a column whose values do not repeat, and the repeated ones after them,
// once what was kept of earlier cells has stopped finding any, and those of a column of many
// values each repeated, which share a formatted text for each value.
TEST_F(StoredRecordsTest, RowsReadFromAFileAreFormattedAsTheirFieldObjects)
{
    struct Column {
        const char* fWhat;
        size_t fRows;
        size_t fDistinct;  // the rows before the repeated contents
        size_t fCycle = 0;  // else the distinct contents repeated, this many of them
    };
    std::vector<std::pair<Column, FormattingSetup>> cases;
    for (const Column& column : {Column{"repeated", 300, 0}, Column{"distinct, then repeated", 9000, 8500},
                                 Column{"many repeated", 15000, 0, 3000}})
        for (const FormattingSetup& setup : FormattingsFromContentAlone()) cases.emplace_back(column, setup);
    // Named, not bound: clang 14 lets no lambda reach a structured binding.
    for (const auto& entry : cases) {
        const Column& column = entry.first;
        const FormattingSetup& setup = entry.second;
        SCOPED_TRACE(column.fWhat);
        SCOPED_TRACE(setup.fWhat);
        NewStore();
        fColumns[1] = fFixture.Definition({"Name", "", false, ITBFieldDefinition::kAlpha});
        setup.fApply(fColumns[1]);
        fStore->SetDefinition(1, fColumns[1]);
        for (size_t r = 0; r < column.fRows; ++r) {
            AddFileRow({"TB-" + std::to_string(r),
                        column.fCycle         ? DistinctContent(r % column.fCycle)
                        : r < column.fDistinct ? DistinctContent(r)
                                               : kRepeatedContents[r % kRepeatedContentCount],
                        r % 3 ? "2.5" : "x"});
            if (r % 7 == 0)
                for (TBRecord* record : {fObjects.back(), fStored.back()})
                    TBRecord::SetFlagsAt(record, 1, TBRecord::FlagsAt(record, 1) | ITBField::kErroneous);
        }
        const auto formatAndCompare = [&](const char* pass) {
            SCOPED_TRACE(pass);
            for (TBRecord* record : fStored) record->SetTimeStamp(1);
            std::vector<ITBRecord*> range(fStored.begin(), fStored.end());
            TBRecord::FormattingScratch scratch;
            TBRecord::CreateFormattedContentOfRecords(range.data(), range.data() + range.size(), {0, 1, 2}, scratch);
            for (size_t r = 0; r < fObjects.size(); ++r) {
                SCOPED_TRACE(r);
                fObjects[r]->SetTimeStamp(1);
                for (int32 c = 0; c < 3; ++c) TBRecord::CreateFormattedContentAt(fObjects[r], c);
                EXPECT_EQ(WrittenBy([&](IPMStream* s) { fStored[r]->Write_V5(s); }),
                          WrittenBy([&](IPMStream* s) { fObjects[r]->Write_V5(s); }));
                for (int32 c = 0; c < 3; ++c) {
                    EXPECT_EQ(fStored[r]->FlagsOf(c), fObjects[r]->FlagsOf(c)) << c;
                    EXPECT_EQ(TBRecord::ContentAsRealAt(fStored[r], c), TBRecord::ContentAsRealAt(fObjects[r], c));
                }
                EXPECT_EQ(fStored[r]->GetTimeStamp() == 1, fObjects[r]->GetTimeStamp() == 1);
                EXPECT_TRUE(fStored[r]->HoldsOnlyCells());
            }
            // The formatted-content cache's columns read the cells' shared texts as the objects'.
            const auto columnsOf = [](std::vector<ITBRecord*> records) {
                return WrittenBy([&](IPMStream* s) {
                    TBStreamBlockWriter writer(s);
                    TBRecord::WriteFormattedColumns(records.data(), records.data() + records.size(), writer);
                });
            };
            EXPECT_EQ(columnsOf(range), columnsOf(std::vector<ITBRecord*>(fObjects.begin(), fObjects.end())));
            // Cells sharing a content share their formatted text, formatted anew after a change
            // too: a text aside at most for each content and mark of error.
            if (column.fDistinct == 0) {
                std::set<TBTextArena::Ref> refs;
                std::set<std::pair<TBTextArena::Ref, bool>> contents;
                for (size_t r = 0; r < fStored.size(); ++r) {
                    const uint32 row = fStored[r]->GetRow();
                    if (fStore->GetFormattedState(row, 1) != TBValueStore::kFormattedAside) continue;
                    refs.insert(fStore->GetFormattedRef(row, 1));
                    contents.insert({fStore->GetContentRef(row, 1), r % 7 == 0});
                }
                EXPECT_LE(refs.size(), contents.size());
            }
        };
        formatAndCompare("first");
        fColumns[1]->GetTextOptionsPtr()->SetCleansingOptions(PMString("a=A;"));
        fColumns[2]->SetNumericOptions(
            TBNumericOptions(PMString("t"), PMString("###.000"), TBNumericOptions::kFormatCategoryNumber));
        formatAndCompare("after a change");
        ReleaseRecords();
    }
}

// A large file's text columns are formatted on threads, a column whose contents all begin and
// end with printable ASCII (or are empty) without reading its texts: each cell still ends as its
// field object does, and so does the formatted-content cache's column, where some cells are
// empty, in error, or have white space or a character beyond ASCII at an end, and where a cell
// set after the reading holds such a content or an empty text under a reference of its own.
TEST_F(StoredRecordsTest, ALargeFilesColumnsFormattedOnThreadsEndAsTheirFieldObjects)
{
    constexpr size_t kRows = 17000;  // enough rows for the columns' threads
    struct Case {
        const char* fWhat;
        std::function<std::string(size_t)> fName;
        size_t fErroneousEvery = 0;
        // Changes the cell of row 3 in the store after the reading; its object takes `fSet`.
        std::function<void(TBValueStore&, uint32)> fChange;
        const char* fSet = nullptr;
    };
    const auto plain = [](size_t r) { return "oak " + std::to_string(r); };
    const auto someEmpty = [](size_t r) { return r % 5 == 2 ? std::string() : "lamp-" + std::to_string(r % 40); };
    const std::vector<Case> cases = {
        {"plain", plain, 0, nullptr, nullptr},
        {"plain, some empty", someEmpty, 0, nullptr, nullptr},
        {"plain, some in error", someEmpty, 7, nullptr, nullptr},
        {"white space or wide characters at an end",
         [](size_t r) {
             const char* const ends[] = {" oak", "oak\t", "caf\xc3\xa9", "\xc2\xa0pine", "~x!", ""};
             return std::string(ends[r % 6]) + (r % 6 < 3 ? "" : std::to_string(r));
         },
         0, nullptr, nullptr},
        {"plain, then a content set with white space", plain,
         0, [](TBValueStore& store, uint32 row) { store.SetContent(row, 1, u" birch "); }, " birch "},
        {"plain, then an empty text of its own", plain, 0,
         [](TBValueStore& store, uint32 row) {
             // A zero length written in two bytes, as a file may hold it.
             const uint8 form[] = {0x80, 0x00};
             const TBTextArena::Ref ref = store.Texts(1).AddArenaForm(form, sizeof form);
             ASSERT_TRUE(store.Texts(1).Get(ref).IsEmpty());
             ASSERT_NE(ref, TBTextArena::kEmpty);
             store.SetContentRef(row, 1, ref);
         },
         ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fWhat);
        fColumns[1] = fFixture.Definition({"Name", "", false, ITBFieldDefinition::kAlpha});
        NewStore();
        for (size_t r = 0; r < kRows; ++r) {
            AddFileRow({"TB-" + std::to_string(r), test.fName(r), r % 3 ? "2.5" : "x"});
            if (test.fErroneousEvery && r % test.fErroneousEvery == 0)
                for (TBRecord* record : {fObjects.back(), fStored.back()})
                    TBRecord::SetFlagsAt(record, 1, TBRecord::FlagsAt(record, 1) | ITBField::kErroneous);
        }
        if (test.fChange) {
            test.fChange(*fStore, fStored[3]->GetRow());
            fObjects[3]->GetFieldByIndex(1)->SetContent_Raw(PMString(test.fSet));
        }
        std::vector<ITBRecord*> stored(fStored.begin(), fStored.end());
        std::vector<ITBRecord*> objects(fObjects.begin(), fObjects.end());
        TBRecord::FormattingScratch scratch;
        TBRecord::CreateFormattedContentOfRecords(stored.data(), stored.data() + stored.size(), {0, 1, 2}, scratch);
        for (ITBRecord* record : objects)
            for (int32 c = 0; c < 3; ++c) TBRecord::CreateFormattedContentAt(record, c);
        size_t differing = 0;
        for (size_t r = 0; r < kRows; ++r) {
            if (WrittenBy([&](IPMStream* s) { fStored[r]->Write_V5(s); }) !=
                    WrittenBy([&](IPMStream* s) { fObjects[r]->Write_V5(s); }) ||
                fStored[r]->FlagsOf(1) != fObjects[r]->FlagsOf(1)) {
                EXPECT_LT(differing++, 3u) << "row " << r;
            }
        }
        EXPECT_EQ(differing, 0u);
        // An empty content keeps no formatted text, as a cell formatted alone leaves it.
        size_t empty = 0;
        size_t shown = 0;
        for (TBRecord* record : fStored) {
            if (!fStore->GetContent(record->GetRow(), 1).IsEmpty()) continue;
            ++empty;
            shown += fStore->GetFormattedState(record->GetRow(), 1) != TBValueStore::kFormattedNone;
        }
        EXPECT_EQ(empty > 0, test.fName(2).empty() || (test.fSet && !*test.fSet));
        EXPECT_EQ(shown, 0u) << "of " << empty << " empty cells";
        ExpectFormattedColumnsAlike(stored, objects);
        ReleaseRecords();
    }
}

// A large cache's records are told and digested on threads: a file's rows of one store in order,
// with empty contents in columns whose cells share their flags, and the same rows out of order,
// write what their field objects write, with the digests a later save takes of them.
TEST_F(StoredRecordsTest, ALargeCacheWrittenOnThreadsIsWhatItsFieldObjectsWrite)
{
    constexpr size_t kRows = 33000;  // enough rows for the threads, and for the digests to go to a file
    for (size_t r = 0; r < kRows; ++r)
        AddFileRow({"TB-" + std::to_string(r), r % 9 == 4 ? "" : "oak " + std::to_string(r % 50),
                    r % 11 == 3 ? "" : r % 7 == 2 ? "2.5" : std::to_string(r) + ".75"});
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "out of order" : "in order");
        std::vector<ITBRecord*> stored(fStored.begin(), fStored.end());
        std::vector<ITBRecord*> objects(fObjects.begin(), fObjects.end());
        if (swapped) {
            std::swap(stored[100], stored[16500]);
            std::swap(objects[100], objects[16500]);
        }
        ExpectFormattedColumnsAlike(stored, objects);
    }
    ReleaseRecords();
}

// Only definitions whose formatting reads the content and the definition alone are marked.
TEST_F(StoredRecordsTest, OnlyCellsFormattedFromTheirContentAloneAreKeptCurrent)
{
    struct Setup {
        const char* fWhat;
        std::function<void(ITBFieldDefinition*)> fApply;
        bool fAlone;
    };
    const std::vector<Setup> setups = {
        {"text", [](ITBFieldDefinition*) {}, true},
        {"number", [](ITBFieldDefinition* d) { d->SetType(ITBFieldDefinition::kNumeric); }, true},
        {"advanced number",
         [](ITBFieldDefinition* d) {
             d->SetType(ITBFieldDefinition::kNumeric);
             d->SetNumericOptions(TBNumericOptions(PMString("t"), PMString("[PRECISION=2]"),
                                                   TBNumericOptions::kFormatCategoryCustom));
         },
         false},
        {"custom field", [](ITBFieldDefinition* d) { d->SetIsCustomField(kTrue); }, false},
        {"preprocessed", [](ITBFieldDefinition* d) { d->SetPreprocessMethod(ITBFieldDefinition::kPreprocessJMESPath); },
         false},
        {"tabular", [](ITBFieldDefinition* d) { d->SetType(ITBFieldDefinition::kTabular); }, false},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.fWhat);
        ITBFieldDefinition* definition = fFixture.Definition({"Name", "", false, ITBFieldDefinition::kAlpha});
        setup.fApply(definition);
        EXPECT_EQ(TBField::FormatsFromContentAlone(definition), setup.fAlone);
        if (definition->GetType() == ITBFieldDefinition::kTabular) continue;
        AddRow({{"TB-1", nullptr, 0}, {"{\"a\": 1}", nullptr, 0}, {"1", nullptr, 0}});
        fStore->SetDefinition(1, definition);
        TBRecord::FormattingScratch scratch;
        scratch.KeepCurrentCells();
        TBRecord::CreateFormattedContentAt(fStored[0], 1, scratch);
        EXPECT_EQ(fStore->IsFormatCurrent(fStored[0]->GetRow(), 1, definition->GetRevisionNumber()), setup.fAlone);
        ReleaseRecords();
    }
}

// The rows a column's cells are current in, told for 64 rows at a time, are the rows each
// cell alone answers for, in whole words and in the part of a word after them.
TEST_F(StoredRecordsTest, TheRowsFormatCurrentInAColumnAreTheRowsWhoseCellsAre)
{
    constexpr uint32 kRows = 64 * 2 + 37;
    for (uint32 r = 0; r < kRows; ++r) fStore->AddRow();
    const int32 revision = fColumns[1]->GetRevisionNumber();
    for (uint32 r = 0; r < kRows; ++r) {
        if (r % 3 != 1) fStore->MarkFormatCurrent(r, 1, revision);
        // Held by an object: no longer current, even when marked so again afterwards.
        if (r % 7 == 0) fStore->SetHeldByObject(r, 1);
        if (r % 14 == 0) fStore->MarkFormatCurrent(r, 1, revision);
        // A change of flags the formatting reads takes the mark away; a mark beside it does not.
        if (r % 11 == 5) fStore->SetFlags(r, 1, ITBField::kErroneous);
        if (r % 13 == 6) fStore->SetFlags(r, 1, ITBField::kUpdatedBySync);
    }
    const auto expected = [&](int32 askedRevision, const std::vector<uint64>& before) {
        std::vector<uint64> bits(before.size(), 0);
        for (uint32 r = 0; r < kRows; ++r)
            if ((before[r / 64] >> (r % 64) & 1) && fStore->IsFormatCurrent(r, 1, askedRevision))
                bits[r / 64] |= uint64{1} << (r % 64);
        return bits;
    };
    const std::vector<uint64> all((kRows + 63) / 64, ~uint64{0});
    const std::vector<uint64> some = {0xF0F0F0F0F0F0F0F0ULL, ~uint64{0}, 0x0000FFFF0000FFFFULL};
    for (const std::vector<uint64>& before : {all, some}) {
        for (const int32 asked : {revision, revision + 1}) {
            std::vector<uint64> current = before;
            fStore->KeepRowsFormatCurrent(1, asked, current);
            EXPECT_EQ(current, expected(asked, before)) << asked;
        }
    }
    EXPECT_NE(expected(revision, all), std::vector<uint64>(all.size(), 0));
}

// The formatted-content entries of a whole list read aside in one pass: a cut stream leaves
// the rows as they were, a whole one leaves what reading each record's entries leaves.
TEST_F(StoredRecordsTest, FormattedEntriesReadAsideAreTakenWholeOrNotAtAll)
{
    AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", "Lamp", 0}, {"12.5", nullptr, 0}});
    AddRow({{"TB-2", nullptr, 0}, {"Caf\xc3\xa9 mug \xe2\x82\xac", nullptr, 0}, {"", nullptr, 0}});
    // Texts that are the content, aside (narrow and wide) and empty, with and without numbers.
    const char* texts[2][3] = {{"TB-1", "", "$12.50"}, {"TB-2", "Caf\xc3\xa9 mug \xe2\x82\xac", "\xe2\x82\xac 0"}};
    const std::vector<uint8> cache = WrittenBy([&](IPMStream* s) {
        for (const auto& row : texts) {
            TBRecord written;
            for (int c = 0; c < 3; ++c) {
                auto* field = new TBField;
                field->SetContent_Raw(PMString("x"));
                field->SetFormattedContentAsOK(PMString(row[c]));
                field->SetFormattedRealContent(PMReal(c == 2 ? 12.5 : 0.0));
                field->SetFormattedContentValid();
                written.AddField(field);
            }
            written.Write_V5(s);
        }
    });
    std::vector<ITBRecord*> stored(fStored.begin(), fStored.end());
    ITBRecord* const* first = stored.data();
    ITBRecord* const* last = stored.data() + stored.size();
    ASSERT_TRUE(TBRecord::FormattedEntries::Fits(first, last));
    const auto writtenBy = [](const std::vector<TBRecord*>& records) {
        std::vector<std::vector<uint8>> written;
        for (TBRecord* record : records) written.push_back(WrittenBy([&](IPMStream* s) { record->Write_V5(s); }));
        return written;
    };
    const auto before = writtenBy(fStored);

    for (size_t cut : {cache.size() - 1, cache.size() / 2, size_t{3}}) {
        SCOPED_TRACE(cut);
        MemoryStream in(std::vector<uint8>(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(cut)));
        TBRecord::FormattedEntries entries;
        TBStreamBlockReader reader(&in);
        EXPECT_FALSE(entries.Read(reader, first, last));
        EXPECT_EQ(writtenBy(fStored), before);
    }

    {
        MemoryStream in(cache);
        for (TBRecord* record : fObjects) record->Read_V5(&in);
    }
    MemoryStream in(cache);
    TBRecord::FormattedEntries entries;
    {
        TBStreamBlockReader reader(&in);
        ASSERT_TRUE(entries.Read(reader, first, last));
    }
    EXPECT_EQ(writtenBy(fStored), before) << "nothing is taken before Apply";
    entries.Apply();
    EXPECT_EQ(writtenBy(fStored), writtenBy(fObjects));
    EXPECT_EQ(fStored[1]->GetFieldByName(PMString("Price"))->GetFormattedContent().GetUTF8String(), "\xe2\x82\xac 0");
    EXPECT_FALSE(TBRecord::FormattedEntries::Fits(first, last)) << "a field object reads its own entry";
    ReleaseRecords();
}

TEST_F(StoredRecordsTest, AFreshRowReadsEachPlainFormAsANewRecordOfObjectsDoes)
{
    AddRow({{"TB-1", nullptr, 0}, {"Caf\xc3\xa9 \xe2\x82\xac", nullptr, 0}, {"12.5", "$12.50", 12.5}});
    fObjects[0]->GetFieldByIndex(1)->SetDocState(ITBField::kDocStateContentDiffers);
    struct Form {
        const char* fWhat;
        std::function<void(TBRecord*, IPMStream*)> fWrite;
        std::function<void(TBRecord*, IPMStream*)> fRead;
    };
    const Form forms[] = {
        {"version 2", [](TBRecord* r, IPMStream* s) { r->ReadWrite(s); },
         [](TBRecord* r, IPMStream* s) { r->ReadWrite(s); }},
        {"version 2 through a reader", [](TBRecord* r, IPMStream* s) { r->ReadWrite(s); },
         [](TBRecord* r, IPMStream* s) {
             TBStreamBlockReader reader(s);
             r->Read_V2(reader);
         }},
        {"version 3",
         [](TBRecord* r, IPMStream* s) {
             ITBRecord::DataFieldPositions positions;
             r->Write_V3(s, 0, positions);
         },
         [](TBRecord* r, IPMStream* s) { r->Read_V3X(s); }},
    };
    for (const Form& form : forms) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(form.fWhat) + (swapped ? " swapped" : ""));
            MemoryStream out;
            out.SetSwapping(swapped ? kTrue : kFalse);
            form.fWrite(fObjects[0], &out);
            auto objects = Hold(new TBRecord);
            auto stored = Hold(new TBRecord(fStore, fStore->AddRow()));
            for (TBRecord* record : {objects.get(), stored.get()}) {
                MemoryStream in(out.GetBytes());
                in.SetSwapping(swapped ? kTrue : kFalse);
                form.fRead(record, &in);
            }
            EXPECT_NE(stored->GetStore(), nullptr);
            EXPECT_EQ(stored->GetFieldByIndex(1)->GetDocState(), ITBField::kDocStateContentDiffers);
            EXPECT_EQ(WrittenBy([&](IPMStream* s) { form.fWrite(stored.get(), s); }),
                      WrittenBy([&](IPMStream* s) { form.fWrite(objects.get(), s); }));
        }
    }
    ReleaseRecords();
}

// A record keeps its synchronise status in its word and any other value a stream holds in its
// side block: every value reads back and is written as it was read, whether the side block was
// made before or after, and whether the record is a row of a store or a record of objects.
TEST_F(StoredRecordsTest, EveryStoredStatusReadsBackAndIsWrittenAsItWasRead)
{
    AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", nullptr, 0}, {"12.5", nullptr, 0}});
    const int32 statuses[] = {ITBRecord::kDeleted, ITBRecord::eSyncWasNew, -1, -32768, 32767, 32768, 70000,
                              -2147483647 - 1};
    for (const int32 value : statuses) {
        SCOPED_TRACE(value);
        const auto status = static_cast<ITBRecord::eSynchroniseStatus>(value);
        fObjects[0]->SetSynchroniseStatus(status);
        const auto write = [](TBRecord* record, IPMStream* stream) {
            ITBRecord::DataFieldPositions positions;
            record->Write_V3(stream, 0, positions);
        };
        MemoryStream out;
        write(fObjects[0], &out);
        // Read into a fresh row, into a row whose side block was made first (its key's string),
        // and into a record of objects.
        auto fresh = Hold(new TBRecord(fStore, fStore->AddRow()));
        auto made = Hold(new TBRecord(fStore, fStore->AddRow()));
        made->GetUniqueIdentifier();
        auto objects = Hold(new TBRecord);
        for (TBRecord* record : {fresh.get(), made.get(), objects.get()}) {
            MemoryStream in(out.GetBytes());
            record->Read_V3X(&in);
            EXPECT_EQ(record->GetSynchroniseStatus(), status);
            EXPECT_EQ(WrittenBy([&](IPMStream* s) { write(record, s); }), out.GetBytes());
        }
        EXPECT_NE(fresh->GetStore(), nullptr);
        EXPECT_TRUE(fresh->HoldsOnlyCells());
        // The side block made after the status was set aside keeps it, and the store stays.
        fresh->GetFieldByIndex(1);
        EXPECT_EQ(fresh->GetSynchroniseStatus(), status);
        EXPECT_EQ(fresh->GetStore(), fStore);
        EXPECT_EQ(fresh->GetFieldByIndex(1)->GetContent(), fObjects[0]->GetFieldByIndex(1)->GetContent());
        fresh->SetSynchroniseStatus(ITBRecord::kUpdated);
        EXPECT_EQ(fresh->GetSynchroniseStatus(), ITBRecord::kUpdated);
    }
    ReleaseRecords();
}

// A record keeps its store or side block, its synchronise status and its product flags in one
// word: records of several stores and records alone, each given flags of every bit and every
// named status, keep them all through a side block made, a status set aside and back, and
// leaving the store; the store, row and key stay each record's own, and the side blocks go with
// the records.
TEST_F(StoredRecordsTest, AStoreStatusAndFlagsInOneWordEachStayTheirOwnThroughEveryChange)
{
    const uint32 blocksBefore = TBRecord::CountSideBlocks();
    {
        struct Made {
            TBRecord* fRecord;  // one reference
            TBValueStore* fStore;
            uint32 fRow;
            std::string fKey;
            int16 fFlags;
            ITBRecord::eSynchroniseStatus fStatus;
        };
        std::vector<TBValueStore*> stores{fStore};
        fStore->AddRef();
        NewStore();
        stores.push_back(fStore);
        const int16 flags[] = {0, 1, -1, INT16_MIN, INT16_MAX, 0x5A5A};
        const int32 statuses[] = {ITBRecord::kUnchanged, ITBRecord::kDeleted, ITBRecord::eSyncWasDeleted, 8, -1};
        std::vector<Made> made;
        for (size_t i = 0; i < 60; ++i) {
            TBValueStore* store = i % 3 == 2 ? nullptr : stores[i % 2];
            const std::string key = "K" + std::to_string(i);
            uint32 row = 0;
            TBRecord* record = nullptr;
            if (store) {
                const std::vector<std::string> cells{key, "Lamp", "1"};
                row = store->AddRowFromUTF8({cells.begin(), cells.end()});
                record = new TBRecord(store, row);
                record->BuildUniqueIdentifier();
            } else {
                record = new TBRecord(PMString(key.c_str()));
            }
            record->AddRef();
            const auto status = static_cast<ITBRecord::eSynchroniseStatus>(statuses[i % 5]);
            record->SetProductStateFlags(flags[i % 6]);
            record->SetSynchroniseStatus(status);
            made.push_back({record, store, row, key, flags[i % 6], status});
        }
        const auto expectOwn = [&](const char* when) {
            SCOPED_TRACE(when);
            for (const Made& entry : made) {
                ASSERT_EQ(entry.fRecord->GetStore(), entry.fStore) << entry.fKey;
                ASSERT_EQ(entry.fRecord->GetProductStateFlags(), entry.fFlags) << entry.fKey;
                ASSERT_EQ(entry.fRecord->HasGeometry() != kFalse, (entry.fFlags & ITBRecord::kHasGeometryFlag) != 0);
                ASSERT_EQ(entry.fRecord->GetSynchroniseStatus(), entry.fStatus) << entry.fKey;
                if (entry.fStore) {
                    ASSERT_EQ(entry.fRecord->GetRow(), entry.fRow);
                }
                ASSERT_EQ(entry.fRecord->GetUniqueIdentifier().GetUTF8String(), entry.fKey);
            }
        };
        expectOwn("as made");
        // Every record has its side block now (its key's string); half take another status,
        // every fourth sets its geometry bit, and a stored record leaves its store.
        for (size_t i = 0; i < made.size(); i += 2) {
            Made& entry = made[i];
            entry.fStatus = static_cast<ITBRecord::eSynchroniseStatus>(statuses[(i / 2) % 5]);
            entry.fRecord->SetSynchroniseStatus(entry.fStatus);
            if (i % 4 == 0) {
                entry.fRecord->SetHasGeometry(1);
                entry.fFlags = static_cast<int16>(entry.fFlags | ITBRecord::kHasGeometryFlag);
            }
        }
        made[0].fRecord->LeaveStore();
        made[0].fStore = nullptr;
        EXPECT_FALSE(made[0].fRecord->HoldsOnlyCells());
        EXPECT_EQ(made[0].fRecord->GetFieldByIndex(1)->GetContent(), PMString("Lamp"));
        expectOwn("with side blocks");
        EXPECT_EQ(TBRecord::CountSideBlocks(), blocksBefore + made.size());
        for (const Made& entry : made) entry.fRecord->Release();
        stores.front()->Release();
    }
    EXPECT_EQ(TBRecord::CountSideBlocks(), blocksBefore);
}

TEST_F(StoredRecordsTest, AFreshRowReadingAnotherFieldCountHoldsJustTheFieldsRead)
{
    auto written = Hold(new TBRecord);
    for (const char* content : {"TB-9", "Vase"}) {
        auto* field = new TBField;
        field->SetContent_Raw(PMString(content));
        written->AddField(field);
    }
    for (bool version3 : {false, true}) {
        SCOPED_TRACE(version3 ? "version 3" : "version 2");
        const std::vector<uint8> bytes = WrittenBy([&](IPMStream* s) {
            ITBRecord::DataFieldPositions positions;
            version3 ? written->Write_V3(s, 0, positions) : written->ReadWrite(s);
        });
        auto stored = Hold(new TBRecord(fStore, fStore->AddRow()));
        MemoryStream in(bytes);
        version3 ? stored->Read_V3(&in) : stored->ReadWrite(&in);
        EXPECT_EQ(stored->GetStore(), nullptr);
        ASSERT_EQ(stored->GetNumberOfFields(), 2);
        EXPECT_EQ(stored->GetFieldByIndex(1)->GetContent(), PMString("Vase"));
    }
    EXPECT_EQ(fStore->CountLiveRows(), 0u);
}

TEST_F(StoredRecordsTest, AFieldPointerKeepsReadingItsOwnFieldWhileOthersAreReadAndChanged)
{
    for (int32 r = 0; r < 400; ++r) {
        const std::string sku = "TB-" + std::to_string(r);
        AddRow({{sku.c_str(), nullptr, 0}, {"Name", nullptr, 0}, {"1", nullptr, 0}});
    }
    ITBField* name = fStored[7]->GetFieldByName(PMString("Name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(fStored[7]->GetFieldByName(PMString("name")), name);
    int32 touched = 0;
    for (TBRecord* record : fStored) {
        for (int16 i = 0; i < 3 && touched < 1000; ++i, ++touched) {
            ITBField* field = record->GetFieldByIndex(i);
            field->SetContent_Raw(field->GetContent() + PMString("!"));
        }
    }
    name->SetContent_Raw(PMString("Brass lamp"));
    EXPECT_EQ(fStored[7]->GetFieldByName(PMString("Name"))->GetContent(), PMString("Brass lamp"));
    EXPECT_EQ(fStored[8]->GetFieldByName(PMString("Name"))->GetContent(), PMString("Name!"));
    ReleaseRecords();
}

// What a sort reads of every record, its number and whether its formatted text is empty,
// is the same read from the cells as from field objects, and follows a change made through
// a field object of the stored record.
TEST_F(StoredRecordsTest, NumbersAndEmptyFormattedTextsReadFromCellsAreTheFieldObjectsOwn)
{
    const std::vector<StoredCell> prices = {
        {"12.5", "$12.50", 12.5},  // formatted, with its number
        {"7", nullptr, 0},         // not formatted: no number, the content shows
        {"", nullptr, 0},          // nothing at all
        {"3", "", 3},              // formatted to nothing
        {"-4", "-4", -4},          // formatted to its own content
        {"9", "$9.00", 9},         // marked erroneous below: shows nothing
    };
    for (const StoredCell& price : prices) AddRow({{"TB", nullptr, 0}, {"Name", nullptr, 0}, price});
    for (TBRecord* record : {fObjects.back(), fStored.back()})
        TBRecord::SetFlagsAt(record, 2, TBRecord::FlagsAt(record, 2) | ITBField::kErroneous);
    auto read = [](const ITBRecord* record, int32 index) {
        return std::make_pair(TBRecordNumbers::ContentAsReal(record, index),
                              TBRecordNumbers::FormattedContentIsEmpty(record, index));
    };
    for (size_t r = 0; r < prices.size(); ++r) {
        SCOPED_TRACE(r);
        const ITBField* field = fObjects[r]->GetFieldByIndex(2);
        const auto expected = std::make_pair(field->GetContentAsReal().GetValue(), field->GetFormattedContent().IsEmpty() != kFalse);
        EXPECT_EQ(read(fStored[r], 2), expected);
        EXPECT_EQ(read(fObjects[r], 2), expected);
        for (int32 missing : {-1, 3, 40000}) EXPECT_EQ(read(fStored[r], missing), std::make_pair(0.0, true));
    }
    EXPECT_EQ(read(fStored[0], 2), std::make_pair(12.5, false));
    EXPECT_EQ(read(fStored[3], 2), std::make_pair(3.0, true));

    ITBField* price = fStored[1]->GetFieldByIndex(2);
    price->SetFormattedContent(PMString("$70.00"));
    price->SetFormattedRealContent(PMReal(70.0));
    price->SetFormattedContentValid();
    EXPECT_EQ(read(fStored[1], 2), std::make_pair(70.0, false));
    EXPECT_EQ(read(nullptr, 2), std::make_pair(0.0, true));
    ReleaseRecords();
}

TEST_F(StoredRecordsTest, AQueriedFieldOutlivesItsRecordAndTheStore)
{
    AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", nullptr, 0}, {"12.5", nullptr, 0}});
    ITBField* queried = fStored[0]->QueryFieldByName(PMString("Name"));
    ASSERT_NE(queried, nullptr);
    ReleaseRecords();
    fStore->Release();
    fStore = new TBValueStore(0);
    fStore->AddRef();
    EXPECT_EQ(queried->GetContent(), PMString("Oak lamp"));
    EXPECT_EQ(queried->GetName(), PMString("Name"));
    queried->Release();
}

TEST_F(StoredRecordsTest, ChangingTheFieldListMovesTheRecordOutOfItsStore)
{
    AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", nullptr, 0}, {"12.5", nullptr, 0}});
    TBRecord* stored = fStored[0];
    stored->RemoveFieldByIndex(1);
    EXPECT_EQ(stored->GetStore(), nullptr);
    EXPECT_EQ(stored->GetNumberOfFields(), 2);
    EXPECT_EQ(stored->GetUniqueIdentifier(), PMString("TB-1"));
    EXPECT_EQ(stored->GetFieldByIndex(1)->GetContent(), PMString("12.5"));
    EXPECT_EQ(fStore->CountLiveRows(), 0u);
    ReleaseRecords();
}

// What a stored record keeps aside (its key's string, its field objects, the fields added after
// the columns) is made in whichever order it is asked for: the record answers as its twin of
// objects does, its key's string stays where it was handed out and follows a rebuilt key, and a
// clone holds its own copy of it all.
TEST_F(StoredRecordsTest, AStoredRecordAnswersAsItsTwinWhateverItWasAskedFirst)
{
    enum Step { kAskKey, kMakeField, kAddField, kRebuildKey, kLeave };
    auto apply = [this](Step step, TBRecord* record) {
        switch (step) {
        case kAskKey:
            record->GetUniqueIdentifier();
            return;
        case kMakeField:
            record->GetFieldByIndex(1)->SetContent_Raw(PMString("Teak lamp"));
            return;
        case kAddField: {
            auto* field = new TBField;
            field->SetContent_Raw(PMString("extra"));
            record->AddField(field);
            return;
        }
        case kRebuildKey: {
            std::vector<ITBFieldDefinition*> definitions;
            for (int32 f = 0; f < record->GetNumberOfFields(); ++f)
                definitions.push_back(fFixture.Definition(
                    {record->GetFieldByIndex(static_cast<int16>(f))->GetName().GetUTF8String().c_str(), "", f < 2,
                     ITBFieldDefinition::kAlpha}));
            ITBRecord* records[] = {record};
            TBRecord::SetDefinitionsAndBuildKeys(records, records + 1, definitions);
            return;
        }
        case kLeave:
            record->LeaveStore();
            return;
        }
    };
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"nothing asked", {}},
        {"key only", {kAskKey}},
        {"field, then key", {kMakeField, kAskKey}},
        {"key, then field", {kAskKey, kMakeField}},
        {"key, then key rebuilt", {kAskKey, kRebuildKey}},
        {"field, key, key rebuilt", {kMakeField, kAskKey, kRebuildKey}},
        {"key, field added after the columns", {kAskKey, kAddField}},
        {"field added, key rebuilt", {kAddField, kRebuildKey}},
        {"left the store, key rebuilt", {kLeave, kRebuildKey}},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        NewStore();  // a key rebuilt links the columns of a store whose every row it rebuilds
        AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", nullptr, 0}, {"12.5", nullptr, 0}});
        TBRecord* stored = fStored.back();
        TBRecord* objects = fObjects.back();
        const PMString* handedOut = nullptr;
        for (Step step : steps) {
            apply(step, stored);
            apply(step, objects);
            if (step == kAskKey && !handedOut) handedOut = &stored->GetUniqueIdentifier();
        }
        if (handedOut) {
            EXPECT_EQ(&stored->GetUniqueIdentifier(), handedOut);
        }
        const PMString key = objects->GetUniqueIdentifier();
        EXPECT_EQ(stored->GetUniqueIdentifier(), key);
        TBTextArena::Text storedKey;
        if (stored->GetStoredKey(storedKey)) {
            EXPECT_TRUE(storedKey.Equals(key.Units()));
        }
        ASSERT_EQ(stored->GetNumberOfFields(), objects->GetNumberOfFields());
        EXPECT_EQ(WrittenBy([&](IPMStream* s) { stored->Write_V5(s); }),
                  WrittenBy([&](IPMStream* s) { objects->Write_V5(s); }));

        const std::vector<uint8> written = WrittenBy([&](IPMStream* s) { objects->Write_V5(s); });
        ITBRecord* clone = stored->Clone();
        clone->AddRef();
        ReleaseRecords();
        EXPECT_EQ(clone->GetUniqueIdentifier(), key);
        EXPECT_EQ(WrittenBy([&](IPMStream* s) { clone->Write_V5(s); }), written);
        clone->Release();
    }
}

// A store goes with the last of its records, whichever that is and whatever each made aside,
// and a field object asked for outlives them all.
TEST_F(StoredRecordsTest, RecordsReleasedInAnyOrderAfterTheStoreLeaveTheirFieldsReadable)
{
    for (int32 r = 0; r < 6; ++r) {
        const std::string sku = "TB-" + std::to_string(r);
        AddRow({{sku.c_str(), nullptr, 0}, {"Lamp", nullptr, 0}, {"1", nullptr, 0}});
    }
    fStored[1]->GetUniqueIdentifier();
    fStored[2]->GetFieldByIndex(2);
    fStored[3]->LeaveStore();
    fStored[4]->AddField(new TBField);
    ITBField* kept = fStored[5]->QueryFieldByIndex(0);
    for (TBRecord* record : fObjects) record->Release();
    fObjects.clear();
    fStore->Release();
    fStore = new TBValueStore(0);
    fStore->AddRef();
    for (size_t r : {4u, 0u, 5u, 2u, 3u, 1u}) {
        EXPECT_EQ(fStored[r]->GetUniqueIdentifier(), PMString(("TB-" + std::to_string(r)).c_str()));
        fStored[r]->Release();
    }
    fStored.clear();
    EXPECT_EQ(kept->GetContent(), PMString("TB-5"));
    kept->Release();
}

// Rows read from a file and cleansed come out as field objects of the same texts do, whether a
// control character lies in a short cell, a long one or a cell set afterwards: the columns the
// file gave clean are not read again.
TEST_F(StoredRecordsTest, CellsReadFromAFileAreCleansedAsFieldObjectsAre)
{
    const std::vector<std::vector<std::string>> rows = {
        {"TB-1", "Oak\tlamp", "4"},
        {"TB-2", "A mug glazed in a deep blue\x01 by hand", "12.5"},
        {"TB-3", "Caf\xc3\xa9 \xe2\x82\xac", "3"},
    };
    for (const std::vector<std::string>& row : rows) AddFileRow(row);
    EXPECT_FALSE(fStore->MayHoldControlUnits(0));
    EXPECT_TRUE(fStore->MayHoldControlUnits(1));
    EXPECT_FALSE(fStore->MayHoldControlUnits(2));
    // A price with a line break set afterwards is not known clean.
    fStore->SetContent(2, 2, u"3\n");
    fObjects[2]->GetFieldByIndex(2)->SetContent_Raw(PMString("3\n"));
    EXPECT_TRUE(fStore->MayHoldControlUnits(2));
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        bool cleansed = false;
        for (int32 c = 0; c < 3; ++c) cleansed |= TBRecord::CleanseContentAt(fObjects[r], c) == kTrue;
        EXPECT_EQ(TBRecord::CleanseContents(fStored[r]), cleansed);
        for (int32 c = 0; c < 3; ++c)
            EXPECT_EQ(fStored[r]->GetFieldByIndex(static_cast<int16>(c))->GetContent(),
                      fObjects[r]->GetFieldByIndex(static_cast<int16>(c))->GetContent())
                << "column " << c;
    }
    EXPECT_EQ(fStored[1]->GetFieldByIndex(1)->GetContent(), PMString("A mug glazed in a deep blue by hand"));
    ReleaseRecords();
}

// Linked to definitions with other key fields, stored rows get the keys field objects get,
// whether a row has field objects of its own or none.
TEST_F(StoredRecordsTest, LinkingToDefinitionsBuildsTheKeysOfStoredRowsAsOfFieldObjects)
{
    AddRow({{"TB-1", nullptr, 0}, {"Oak lamp", nullptr, 0}, {"12.5", nullptr, 0}});
    AddRow({{"TB-2", nullptr, 0}, {"Mug", nullptr, 0}, {"", nullptr, 0}});
    AddRow({{"", nullptr, 0}, {"Caf\xc3\xa9 \xe2\x82\xac", nullptr, 0}, {"3", nullptr, 0}});
    ASSERT_NE(fStored[1]->GetFieldByIndex(1), nullptr);  // a field object of its own
    struct Case {
        std::vector<bool> fKeys;
        std::vector<const char*> fExpected;
    };
    const std::vector<Case> cases = {
        {{true, false, true}, {"TB-1||12.5", "TB-2||", "||3"}},
        {{false, true, false}, {"Oak lamp", "Mug", "Caf\xc3\xa9 \xe2\x82\xac"}},
        {{false, false, false}, {"", "", ""}},
        {{true, true, true}, {"TB-1||Oak lamp||12.5", "TB-2||Mug||", "||Caf\xc3\xa9 \xe2\x82\xac||3"}},
    };
    for (const Case& c : cases) {
        std::vector<ITBFieldDefinition*> definitions;
        for (size_t f = 0; f < fColumns.size(); ++f)
            definitions.push_back(fFixture.Definition(
                {fColumns[f]->GetName().GetUTF8String().c_str(), "", c.fKeys[f], ITBFieldDefinition::kAlpha}));
        std::vector<ITBRecord*> stored(fStored.begin(), fStored.end());
        std::vector<ITBRecord*> objects(fObjects.begin(), fObjects.end());
        TBRecord::SetDefinitionsAndBuildKeys(stored.data(), stored.data() + stored.size(), definitions);
        TBRecord::SetDefinitionsAndBuildKeys(objects.data(), objects.data() + objects.size(), definitions);
        for (size_t r = 0; r < fStored.size(); ++r) {
            EXPECT_EQ(fStored[r]->GetUniqueIdentifier(), PMString(c.fExpected[r])) << r;
            EXPECT_EQ(fStored[r]->GetUniqueIdentifier(), fObjects[r]->GetUniqueIdentifier()) << r;
        }
    }
    ReleaseRecords();
}

// Rows of cells only, read from a file, take the key field's cell as their key whether the
// list holds every row of their store (nulls among them) or leaves one out; a link that changed
// keys counts a change (once, for a whole store) and one that left them counts none.
TEST_F(StoredRecordsTest, RowsOfCellsOnlyLinkedToTheirDefinitionsTakeTheKeyFieldsCell)
{
    AddFileRow({"TB-1", "Oak lamp", "12.5"});
    AddFileRow({"TB-2", "Mug", ""});
    AddFileRow({"", "Caf\xc3\xa9 \xe2\x82\xac", "3"});
    const auto definitionsKeyedBy = [&](size_t key) {
        std::vector<ITBFieldDefinition*> definitions;
        for (size_t f = 0; f < fColumns.size(); ++f)
            definitions.push_back(fFixture.Definition(
                {fColumns[f]->GetName().GetUTF8String().c_str(), "", f == key, ITBFieldDefinition::kAlpha}));
        return definitions;
    };
    struct Case {
        const char* fName;
        size_t fKey;
        bool fLeaveOneOut;
        bool fChanges;
    };
    const std::vector<Case> cases = {
        {"first link", 0, false, true},        {"linked again alike", 0, false, false},
        {"another key field", 1, false, true}, {"linked again alike", 1, false, false},
        {"a row left out", 0, true, true},     {"linked again alike, a row left out", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const std::vector<ITBFieldDefinition*> definitions = definitionsKeyedBy(c.fKey);
        std::vector<ITBRecord*> list = {nullptr};
        for (size_t r = 0; r < fStored.size(); ++r)
            if (!(c.fLeaveOneOut && r == 1)) list.push_back(fStored[r]);
        std::vector<ITBRecord*> objects(fObjects.begin(), fObjects.end());
        const uint64 before = TBRecord::CountKeyChanges();
        ASSERT_TRUE(TBRecord::SetDefinitionsAndBuildKeys(list.data(), list.data() + list.size(), definitions));
        const uint64 changes = TBRecord::CountKeyChanges() - before;
        EXPECT_EQ(changes > 0, c.fChanges);
        if (!c.fLeaveOneOut) {
            EXPECT_LE(changes, 1u);
        }
        TBRecord::SetDefinitionsAndBuildKeys(objects.data(), objects.data() + objects.size(), definitions);
        for (size_t r = 0; r < fStored.size(); ++r) {
            if (c.fLeaveOneOut && r == 1) continue;
            TBTextArena::Text key;
            ASSERT_TRUE(fStored[r]->GetStoredKey(key));
            EXPECT_EQ(key.Units(), fObjects[r]->GetUniqueIdentifier().Units()) << r;
            EXPECT_EQ(key.Units(), fStore->GetContent(static_cast<uint32>(r), static_cast<int32>(c.fKey)).Units()) << r;
        }
    }
    ReleaseRecords();
}

TEST_F(StoredRecordsTest, TheKeyIndexFindsStoredAndObjectKeysAlikeAndTheFirstOfARepeatedOne)
{
    // Enough rows for the table to grow several times; one key beyond Latin-1 is kept wide.
    for (int32 r = 0; r < 300; ++r) {
        const std::string sku = r == 5 ? "Schlüssel→5" : "TB-" + std::to_string(r);
        AddRow({{sku.c_str(), nullptr, 0}, {"Name", nullptr, 0}, {"1", nullptr, 0}});
    }
    // Record by record, all in one pass (a null left out), and one pass after records added
    // one by one.
    std::vector<ITBRecord*> all(fStored.begin(), fStored.end());
    all.push_back(nullptr);
    all.insert(all.end(), fObjects.begin(), fObjects.end());
    for (int way = 0; way < 3; ++way) {
        TBRecordKeyIndex index;
        if (way == 0) {
            for (ITBRecord* record : all) index.Add(record);
        } else if (way == 1) {
            index.Add(all.data(), all.data() + all.size());
        } else {
            for (TBRecord* record : fStored) index.Add(record);
            index.Add(all.data() + fStored.size(), all.data() + all.size());
        }
        ASSERT_EQ(index.Size(), 600u) << way;
        EXPECT_EQ(index.Records()[300], fObjects[0]) << way;
        for (size_t r = 0; r < fStored.size(); ++r) {
            EXPECT_EQ(index.Find(fStored[r]->GetUniqueIdentifier().Units()), fStored[r]) << way << " " << r;
            EXPECT_EQ(index.Find(fObjects[r]), fStored[r]) << "a record of objects finds the stored one added first";
            EXPECT_EQ(index.PositionOf(fObjects[r], 300 + r), static_cast<int64>(r)) << way << " " << r;
        }
        EXPECT_EQ(index.Find(u"TB-300"), nullptr);
        EXPECT_EQ(index.Find(u"tb-1"), nullptr) << "keys compare exactly";
        // A close takes the records in the order they were added and leaves nothing behind.
        const std::vector<ITBRecord*> taken = index.TakeRecords();
        std::vector<ITBRecord*> added(all);
        added.erase(std::remove(added.begin(), added.end(), nullptr), added.end());
        EXPECT_EQ(taken, added) << way;
        EXPECT_TRUE(index.Empty());
        EXPECT_EQ(index.Find(fStored[0]), nullptr) << way;
        index.Add(fObjects[1]);
        EXPECT_EQ(index.Find(fStored[1]), fObjects[1]) << "an emptied index fills again";
    }

    TBRecordKeyIndex objectsOnly;
    for (TBRecord* record : fObjects) objectsOnly.Add(record);
    EXPECT_EQ(objectsOnly.Find(fStored[5]), fObjects[5]) << "a stored key finds a record of objects";
    fStored[9]->SetUniqueIdentifier(PMString("TB-9b"));
    EXPECT_EQ(objectsOnly.Find(fStored[9]), nullptr);
    ReleaseRecords();
}

// Records enough for one pass to hash their keys on several threads, stored keys and keys of
// records of objects mixed: the index finds what one filled record by record finds.
TEST_F(StoredRecordsTest, AKeyIndexOfManyRecordsFilledInOnePassFindsWhatOneFilledByRecordFinds)
{
    for (int32 r = 0; r < 34000; ++r) {
        const std::string sku = r % 1000 == 5 ? "Schlüssel→" + std::to_string(r) : "TB-" + std::to_string(r);
        AddRow({{sku.c_str(), nullptr, 0}, {"Name", nullptr, 0}, {"1", nullptr, 0}});
    }
    std::vector<ITBRecord*> all;
    for (size_t r = 0; r < fStored.size(); ++r) {
        all.push_back(r % 2 ? fObjects[r] : fStored[r]);
        all.push_back(r % 2 ? fStored[r] : fObjects[r]);
    }
    TBRecordKeyIndex byRecord;
    for (ITBRecord* record : all) byRecord.Add(record);
    TBRecordKeyIndex onePass;
    onePass.Add(all.data(), all.data() + all.size());
    ASSERT_EQ(onePass.Size(), all.size());
    EXPECT_TRUE(onePass.HasRepeatedKeys());
    size_t differing = 0;
    for (size_t r = 0; r < fStored.size(); ++r) {
        const PMString key = fStored[r]->GetUniqueIdentifier();
        ITBRecord* first = all[2 * r];
        differing += onePass.Find(key.Units()) != first || onePass.Find(fObjects[r]) != first ||
                     onePass.Find(fStored[r]) != byRecord.Find(fStored[r]) ||
                     onePass.PositionOf(fStored[r]) != static_cast<int64>(2 * r);
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(onePass.Find(u"TB-34000"), nullptr);
    ReleaseRecords();
}

// A lookup tried first at a guessed position answers what the table answers, whatever the
// guess: right, wrong, past the end, and with a repeated key, whose first record is found
// even where the guess points at a later one.
TEST_F(StoredRecordsTest, ALookupStartedAtAGuessFindsWhatTheTableFinds)
{
    for (int32 r = 0; r < 200; ++r) {
        const std::string sku = "TB-" + std::to_string(r);
        AddRow({{sku.c_str(), nullptr, 0}, {"Name", nullptr, 0}, {"1", nullptr, 0}});
    }
    TBRecordKeyIndex unique;
    for (TBRecord* record : fStored) unique.Add(record);
    TBRecordKeyIndex repeated;
    for (TBRecord* record : fStored) repeated.Add(record);
    for (TBRecord* record : fObjects) repeated.Add(record);
    auto* stranger = new TBRecord;
    stranger->AddRef();
    stranger->SetUniqueIdentifier(PMString("TB-none"));
    for (const TBRecordKeyIndex* index : {&unique, &repeated}) {
        for (const ITBRecord* like : {static_cast<const ITBRecord*>(fStored[7]), static_cast<const ITBRecord*>(fObjects[7]),
                                      static_cast<const ITBRecord*>(stranger)}) {
            for (const size_t guess : {size_t{7}, size_t{8}, size_t{0}, size_t{207}, size_t{400}, index->Size()})
                EXPECT_EQ(index->PositionOf(like, guess), index->PositionOf(like)) << guess;
        }
    }
    EXPECT_EQ(repeated.PositionOf(fObjects[7], 207), 7) << "the first of a repeated key";
    EXPECT_EQ(unique.PositionOf(fObjects[7], 7), 7);
    // Keys asked in the records' order, in its reverse and at random find each its record,
    // the first of a repeated one, and a stranger nothing, wherever the last look ended.
    for (const TBRecordKeyIndex* index : {&unique, &repeated}) {
        for (const int32 r : {0, 1, 2, 199, 198, 197, 57, 0, 199, 3}) {
            EXPECT_EQ(index->Find(fStored[static_cast<size_t>(r)]->GetUniqueIdentifier().Units()),
                      fStored[static_cast<size_t>(r)])
                << r;
            EXPECT_EQ(index->Find(u"TB-none"), nullptr);
        }
    }
    stranger->Release();
    ReleaseRecords();
}

// Records dropped from the index leave what adding the others afresh would make: the kept ones
// found at their new places, a repeated key's later record found once the first went, and a
// stranger nothing.
TEST_F(StoredRecordsTest, RecordsDroppedFromTheIndexLeaveWhatAddingTheOthersMakes)
{
    for (int32 r = 0; r < 100; ++r) {
        const std::string sku = "TB-" + std::to_string(r);
        AddRow({{sku.c_str(), nullptr, 0}, {"Name", nullptr, 0}, {"1", nullptr, 0}});
    }
    std::vector<ITBRecord*> added(fStored.begin(), fStored.end());
    added.push_back(fObjects[7]);
    TBRecordKeyIndex index;
    index.Add(added.data(), added.data() + added.size());
    ASSERT_TRUE(index.HasRepeatedKeys());
    EXPECT_TRUE(index.Remove({}).empty());
    EXPECT_EQ(index.Size(), 101u);

    const std::vector<ITBRecord*> removed = index.Remove({0, 7, 50, 99});
    EXPECT_EQ(removed, (std::vector<ITBRecord*>{fStored[0], fStored[7], fStored[50], fStored[99]}));
    TBRecordKeyIndex afresh;
    for (ITBRecord* record : index.Records()) afresh.Add(record);
    ASSERT_EQ(index.Size(), 97u);
    EXPECT_EQ(index.Records().back(), fObjects[7]);
    EXPECT_EQ(index.HasRepeatedKeys(), afresh.HasRepeatedKeys());
    EXPECT_FALSE(index.HasRepeatedKeys()) << "the first TB-7 went";
    for (int32 r = 0; r < 100; ++r) {
        const std::u16string key = fStored[static_cast<size_t>(r)]->GetUniqueIdentifier().Units();
        EXPECT_EQ(index.Find(key), afresh.Find(key)) << r;
        EXPECT_EQ(index.PositionOf(fObjects[static_cast<size_t>(r)]), afresh.PositionOf(fObjects[static_cast<size_t>(r)]))
            << r;
    }
    EXPECT_EQ(index.Find(u"TB-0"), nullptr);
    EXPECT_EQ(index.Find(u"TB-7"), fObjects[7]);
    EXPECT_EQ(index.Find(u"TB-98"), fStored[98]);
    EXPECT_EQ(index.PositionOf(fStored[98], 95), 95);
    EXPECT_EQ(index.Find(u"TB-none"), nullptr);
    ReleaseRecords();
}

// The same for keys each once, whose slots are emptied where they lie: runs of neighbours,
// the first and the last records and scattered ones, in a table small enough that runs of
// slots meet and wrap past its end. Alike for an index of its own records and for one that
// reads a list which lost them first, as a purge takes them out.
TEST_F(StoredRecordsTest, RecordsOfKeysOnceDroppedFromTheIndexLeaveWhatAddingTheOthersMakes)
{
    constexpr int32 kRecords = 4000;
    for (int32 r = 0; r < kRecords; ++r) {
        const std::string sku = "TB-" + std::to_string(r);
        AddRow({{sku.c_str(), nullptr, 0}, {"Name", nullptr, 0}, {"1", nullptr, 0}});
    }
    // Sets of keys from several places of the file and tables of many lengths, so that runs of
    // slots wrap past the table's end where records are dropped.
    std::vector<int32> counts;
    for (int32 count = 7; count <= 300; count += count < 100 ? 1 : 7) counts.push_back(count);
    counts.push_back(kRecords);
    for (int32 first = 0; first < 3000; first += 499)
    for (const int32 count : counts)
    for (uint32 every = 2; every <= 40; every += 2)
    for (const bool reads : {false, true}) {
        if (first + count > kRecords) continue;
        SCOPED_TRACE(std::to_string(count) + " records from " + std::to_string(first) + ", a run of every " +
                     std::to_string(every) + (reads ? ", read from a list" : ""));
        const std::vector<ITBRecord*> added(fStored.begin() + first, fStored.begin() + first + count);
        TBRefCountedList<ITBRecord> list;
        TBRecordKeyIndex index;
        if (reads) {
            for (ITBRecord* record : added) list.Append(record);
            index.AddList(list);
            ASSERT_TRUE(index.Borrows());
        } else {
            index.Add(added.data(), added.data() + added.size());
        }
        ASSERT_FALSE(index.HasRepeatedKeys());
        std::vector<uint32> dropped = {0, 1, 2, 3, static_cast<uint32>(count - 1)};
        for (uint32 r = 5; r < static_cast<uint32>(count) - 1; r += 1 + r % every) dropped.push_back(r);
        std::sort(dropped.begin(), dropped.end());
        dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
        std::vector<ITBRecord*> removed;
        if (reads) {
            TBRefCountedList<ITBRecord> gone;
            for (auto d = dropped.rbegin(); d != dropped.rend(); ++d) list.Remove(*d);
            for (const uint32 d : dropped) gone.Append(added[d]);
            ASSERT_TRUE(index.RemoveFromList(dropped, gone));
            removed.assign(gone.begin(), gone.end());
            EXPECT_TRUE(index.HoldsList(list));
        } else {
            removed = index.Remove(dropped);
        }
        ASSERT_EQ(removed.size(), dropped.size());
        std::vector<ITBRecord*> left;
        std::vector<int64> at(added.size(), -1);
        for (size_t r = 0, d = 0; r < added.size(); ++r) {
            if (d < dropped.size() && dropped[d] == r) {
                EXPECT_EQ(removed[d++], added[r]);
                continue;
            }
            at[r] = static_cast<int64>(left.size());
            left.push_back(added[r]);
        }
        EXPECT_EQ(std::vector<ITBRecord*>(index.Records().begin(), index.Records().end()), left);
        EXPECT_FALSE(index.HasRepeatedKeys());
        for (size_t r = 0; r < added.size(); ++r) {
            const std::u16string key = added[r]->GetUniqueIdentifier().Units();
            EXPECT_EQ(index.PositionOf(fObjects[first + r]), at[r]) << r;
            EXPECT_EQ(index.Find(key), at[r] < 0 ? nullptr : added[r]) << r;
        }
        // Added to again, it finds the new record and the old ones alike.
        if (reads) list.Append(fObjects[first]);
        index.Add(fObjects[first]);
        EXPECT_EQ(index.Find(fObjects[first]->GetUniqueIdentifier().Units()), fObjects[first]);
        EXPECT_EQ(index.Find(added[4]->GetUniqueIdentifier().Units()), left[0]);
    }
    ReleaseRecords();
}

// Purge after purge from an index, each followed by records appended and, for an index that
// reads its list, some rounds by the list rearranged: the slots the dropped records leave fill
// the table until it is laid out again, and through every round each record held is found at
// its place, each dropped one nowhere (until its key comes back), and a stranger nothing. Alike
// for an index of its own records and for one that reads a list.
TEST_F(StoredRecordsTest, AnIndexFindsItsRecordsPurgeAfterPurge)
{
    constexpr int32 kKeys = 600;
    for (int32 r = 0; r < kKeys; ++r) {
        const std::string sku = "TB-" + std::to_string(r);
        AddRow({{sku.c_str(), nullptr, 0}, {"Name", nullptr, 0}, {"1", nullptr, 0}});
    }
    const auto number = [](const ITBRecord* record) {
        return static_cast<size_t>(std::stoi(record->GetUniqueIdentifier().GetUTF8String().substr(3)));
    };
    for (const bool reads : {true, false}) {
        SCOPED_TRACE(reads ? "read from a list" : "of its own records");
        // The records in the index's order: the list read, or a copy kept beside.
        TBRefCountedList<ITBRecord> list;
        int32 next = 0;  // the next record to append
        for (; next < 100; ++next) list.Append(fStored[static_cast<size_t>(next)]);
        TBRecordKeyIndex index;
        if (reads)
            index.AddList(list);
        else
            index.Add(list.begin(), list.end());
        ASSERT_EQ(index.Borrows(), reads);
        std::mt19937 random(17);
        for (int32 round = 0; round < 60; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // A few records, now and then one from every end, and in some rounds a third of them.
            std::vector<uint32> dropped;
            const uint32 held = static_cast<uint32>(list.Length());
            const uint32 count = round % 7 == 6 ? held / 3 : 1 + static_cast<uint32>(random() % 9);
            for (uint32 d = 0; d < count; ++d) dropped.push_back(static_cast<uint32>(random() % held));
            if (round % 5 == 0) dropped.insert(dropped.end(), {0, held - 1});
            std::sort(dropped.begin(), dropped.end());
            dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
            TBRefCountedList<ITBRecord> gone;
            for (const uint32 d : dropped) gone.Append(list.GetAt(d));
            for (auto d = dropped.rbegin(); d != dropped.rend(); ++d) list.Remove(*d);
            if (reads) {
                ASSERT_TRUE(index.RemoveFromList(dropped, gone));
                ASSERT_TRUE(index.HoldsList(list));
            } else {
                ASSERT_EQ(index.Remove(dropped), std::vector<ITBRecord*>(gone.begin(), gone.end()));
            }
            // A record comes back under a key once dropped, the others are new.
            const int32 appended = 1 + static_cast<int32>(random() % 12);
            for (int32 a = 0; a < appended; ++a) {
                if (a == 3)
                    list.Append(fObjects[number(gone.GetAt(0))]);
                else if (next < kKeys)
                    list.Append(fStored[static_cast<size_t>(next++)]);
            }
            if (reads && round % 3 == 0) {
                ASSERT_TRUE(index.AddListTail());
            } else {
                for (int32 r = static_cast<int32>(index.Size()); r < list.Length(); ++r)
                    index.Add(list.GetAt(static_cast<uint32>(r)));
            }
            if (reads && round % 4 == 1) {
                std::vector<size_t> order(static_cast<size_t>(list.Length()));
                for (size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;
                ASSERT_TRUE(list.Permute(0, order));
                ASSERT_TRUE(index.FollowReorder(order));
            }
            ASSERT_EQ(index.Size(), static_cast<size_t>(list.Length()));
            ASSERT_FALSE(index.HasRepeatedKeys());
            std::vector<int64> at(kKeys, -1);
            for (int32 i = 0; i < list.Length(); ++i) at[number(list.GetAt(static_cast<uint32>(i)))] = i;
            size_t wrong = 0;
            for (int32 r = 0; r < kKeys; ++r) {
                const auto k = static_cast<size_t>(r);
                const std::u16string key = fStored[k]->GetUniqueIdentifier().Units();
                ITBRecord* found = index.Find(key);
                wrong += index.PositionOf(fStored[k]) != at[k] ||
                         (at[k] < 0 ? found != nullptr : found != list.GetAt(static_cast<uint32>(at[k])));
            }
            EXPECT_EQ(wrong, 0u);
            EXPECT_EQ(index.Find(u"TB-none"), nullptr);
        }
    }
    ReleaseRecords();
}

}  // namespace

// A column whose cells all came to one state and the same flags keeps one byte of each instead
// of a byte a row: every change from there on reads as it reads in a twin column that kept a
// byte a row.
TEST_F(StoredRecordsTest, AColumnOfOneStateReadsAsOneWithAByteARowThroughEveryChange)
{
    constexpr uint32 kRows = 64 * 2 + 37;
    auto* twin = new TBValueStore(static_cast<int32>(fColumns.size()));
    twin->AddRef();
    for (size_t c = 0; c < fColumns.size(); ++c) twin->SetDefinition(static_cast<int32>(c), fColumns[c]);
    const int32 revision = fColumns[1]->GetRevisionNumber();
    for (TBValueStore* store : {fStore, twin}) {
        store->AddRows(kRows);
        for (uint32 r = 0; r < kRows; ++r)
            store->SetFormattedCell(r, 1, TBValueStore::kFormattedIsContent, TBTextArena::kEmpty,
                                    ITBField::kFormattedValid, nullptr, revision);
    }
    const size_t before = fStore->CapacityBytes();
    fStore->ShareEqualCells(1);
    EXPECT_LE(fStore->CapacityBytes() + 2 * kRows, before) << "the states and flags went";
    const auto same = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(fStore->CountRows(), twin->CountRows());
        const uint32 rows = fStore->CountRows();
        for (uint32 r = 0; r < rows; ++r) {
            ASSERT_EQ(fStore->GetFormattedState(r, 1), twin->GetFormattedState(r, 1)) << r;
            ASSERT_EQ(fStore->IsHeldByObject(r, 1), twin->IsHeldByObject(r, 1)) << r;
            ASSERT_EQ(fStore->GetFlags(r, 1), twin->GetFlags(r, 1)) << r;
            for (const int32 asked : {revision, revision + 1})
                ASSERT_EQ(fStore->IsFormatCurrent(r, 1, asked), twin->IsFormatCurrent(r, 1, asked)) << r;
        }
        for (const int32 asked : {revision, revision + 1}) {
            std::vector<uint64> shared((rows + 63) / 64 + 1, ~uint64{0});
            std::vector<uint64> kept = shared;
            fStore->KeepRowsFormatCurrent(1, asked, shared);
            twin->KeepRowsFormatCurrent(1, asked, kept);
            EXPECT_EQ(shared, kept) << asked;
        }
        for (const ITBField::Flags flag : {ITBField::kFormattedValid, ITBField::kErroneous, ITBField::kDataField})
            EXPECT_EQ(fStore->AnyCellFlagged(1, flag), twin->AnyCellFlagged(1, flag)) << int{flag};
    };
    same("shared");
    EXPECT_TRUE(fStore->IsFormatCurrent(kRows - 1, 1, revision));
    // Each change on a fresh pair, so that every one meets the column of one state.
    struct Change {
        const char* fWhat;
        std::function<void(TBValueStore&)> fApply;
    };
    const std::vector<Change> changes = {
        {"a flag the formatting reads", [](TBValueStore& s) { s.SetFlags(5, 1, ITBField::kErroneous); }},
        {"a mark beside the formatting", [](TBValueStore& s) { s.SetFlags(6, 1, ITBField::kFormattedValid | ITBField::kUpdatedBySync); }},
        {"a content", [](TBValueStore& s) { s.SetContent(7, 1, u"Lamp"); }},
        {"a number", [](TBValueStore& s) { s.SetReal(8, 1, 2.5); }},
        {"an object", [](TBValueStore& s) { s.SetHeldByObject(9, 1); }},
        {"a state aside", [](TBValueStore& s) { s.SetFormattedState(10, 1, TBValueStore::kFormattedAside, TBTextArena::kEmpty); }},
        {"the same state", [](TBValueStore& s) { s.SetFormattedState(11, 1, TBValueStore::kFormattedIsContent, TBTextArena::kEmpty); }},
        {"a row added", [](TBValueStore& s) { s.AddRow(); }},
        {"rows added", [](TBValueStore& s) { s.AddRows(70); }},
        {"another revision", [revision](TBValueStore& s) { s.MarkFormatCurrent(3, 1, revision + 1); }},
        {"a snapshot's cells",
         [](TBValueStore& s) {
             const std::vector<ITBField::Flags> flags(4, ITBField::kFormattedValid);
             const std::vector<TBTextArena::Ref> refs(4, TBTextArena::kEmpty);
             s.SetColumnCells(1, 60, flags.data(), refs.data(), 4);
         }},
        {"a snapshot's whole column of one flag byte",
         [](TBValueStore& s) {
             const std::vector<ITBField::Flags> flags(s.CountRows(), ITBField::kFormattedValid | ITBField::kDataField);
             const std::vector<TBTextArena::Ref> refs(s.CountRows(), TBTextArena::kEmpty);
             s.SetColumnCells(1, 0, flags.data(), refs.data(), s.CountRows());
         }},
        {"a snapshot's whole column with one cell's flags apart",
         [](TBValueStore& s) {
             std::vector<ITBField::Flags> flags(s.CountRows(), ITBField::kFormattedValid);
             flags[kRows - 2] = ITBField::kErroneous;
             const std::vector<TBTextArena::Ref> refs(s.CountRows(), TBTextArena::kEmpty);
             s.SetColumnCells(1, 0, flags.data(), refs.data(), s.CountRows());
         }},
        {"a cache's formatting",
         [](TBValueStore& s) {
             TBValueStore::FormattingColumn taken;
             taken.fState.assign(s.CountRows(), TBValueStore::kFormattedNone);
             taken.fFlags.assign(s.CountRows(), 0);
             ASSERT_TRUE(s.TakeFormatting(1, taken, ITBField::kDataField));
         }},
        {"a data field's mark kept through a cache's formatting",
         [](TBValueStore& s) {
             s.SetFlags(12, 1, ITBField::kFormattedValid | ITBField::kDataField);
             TBValueStore::FormattingColumn taken;
             taken.fState.assign(s.CountRows(), TBValueStore::kFormattedIsContent);
             taken.fFlags.assign(s.CountRows(), ITBField::kFormattedValid);
             ASSERT_TRUE(s.TakeFormatting(1, taken, ITBField::kDataField));
         }},
    };
    twin->Release();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.fWhat);
        NewStore();
        twin = new TBValueStore(static_cast<int32>(fColumns.size()));
        twin->AddRef();
        for (size_t c = 0; c < fColumns.size(); ++c) twin->SetDefinition(static_cast<int32>(c), fColumns[c]);
        for (TBValueStore* store : {fStore, twin}) {
            store->AddRows(kRows);
            for (uint32 r = 0; r < kRows; ++r)
                store->SetFormattedCell(r, 1, TBValueStore::kFormattedIsContent, TBTextArena::kEmpty,
                                        ITBField::kFormattedValid, nullptr, revision);
        }
        fStore->ShareEqualCells(1);
        change.fApply(*fStore);
        change.fApply(*twin);
        same(change.fWhat);
        twin->Release();
    }
}

// After a purge the records are no longer the store's rows in order, and a synchronise changed
// a few of them: the digests a save finds in its memo for the others, with those it takes anew,
// are the digests taken of every record's cells, so the changes appended to the cache are those
// a save reading every cell would append.
TEST_F(StoredRecordsTest, DigestsFoundAfterAPurgeAndChangesAreThoseTakenOfEveryCell)
{
    for (int i = 0; i < 300; ++i) {
        const std::string sku = "S" + std::to_string(i);
        const std::string price = std::to_string(i % 13) + ".5";
        const std::string shown = "$ " + price;
        AddRow({{sku.c_str(), nullptr, 0},
                {i % 5 ? "Name" : "", nullptr, 0},
                {price.c_str(), i % 3 ? shown.c_str() : nullptr, i % 13 + 0.5}});
    }
    std::vector<ITBRecord*> all(fStored.begin(), fStored.end());
    TBRowDigestMemo memo;
    TBSharedDigests written;
    WrittenBy([&](IPMStream* s) {
        TBStreamBlockWriter writer(s);
        TBRecord::WriteFormattedColumns(all.data(), all.data() + all.size(), writer, &written, &memo);
    });
    ASSERT_TRUE(written);
    // Every seventh record goes; some of the others change, each in another way.
    std::vector<ITBRecord*> kept;
    for (size_t r = 0; r < all.size(); ++r)
        if (r % 7 != 3) kept.push_back(all[r]);
    fStore->SetContent(11, 1, u"Other name");
    fStore->SetFormattedText(20, 2, u"$ 99.00");
    fStore->SetReal(40, 2, 99.0);
    fStore->SetFlags(50, 0, ITBField::kUpdatedBySync);
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        const TBSpillableWords::LargeWords found =
            TBRecord::FormattedColumnDigests(kept.data(), kept.data() + kept.size(), &memo);
        EXPECT_TRUE(found == TBRecord::FormattedColumnDigests(kept.data(), kept.data() + kept.size()));
        // The unchanged records keep the digests the whole write took; the changed ones do not.
        size_t same = 0;
        for (size_t p = 0; p < kept.size(); ++p) {
            const uint32 row = TBRecord::PlainOf(kept[p])->GetRow();
            const bool changed = row == 11 || row == 20 || row == 40 || row == 50;
            EXPECT_EQ(found[p] == (*written)[row], !changed) << "row " << row;
            same += found[p] == (*written)[row];
        }
        EXPECT_EQ(same, kept.size() - 4);
    }
    ReleaseRecords();
}

// A save's digests over several blocks of records of two stores, out of their rows' order and
// mixed with records of field objects, are those the cache's write takes of the same list,
// whether found in the memo or taken anew; a record of another field count among them leaves
// the list without the column form, and no digests.
TEST_F(StoredRecordsTest, DigestsAskedWithTheirFitAreTheWritesOwnOrNoneForRecordsThatDoNotFit)
{
    const auto addRows = [this](int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::string sku = "S" + std::to_string(i);
            const std::string price = std::to_string(i % 17) + ".25";
            const std::string shown = "$ " + price;
            AddRow({{sku.c_str(), nullptr, 0},
                    {i % 4 ? "Name" : "", nullptr, 0},
                    {price.c_str(), i % 5 ? shown.c_str() : nullptr, i % 17 + 0.25}});
        }
    };
    addRows(0, 3000);
    NewStore();
    addRows(3000, 4500);
    std::vector<ITBRecord*> list;
    for (size_t r = 0; r < fStored.size(); ++r) {
        // Rows of the first store from its end, the second's in order, and every 97th an object's.
        const size_t at = r < 3000 ? 2999 - r : r;
        list.push_back(r % 97 == 5 ? static_cast<ITBRecord*>(fObjects[at]) : fStored[at]);
    }
    TBSharedDigests written;
    WrittenBy([&](IPMStream* s) {
        TBStreamBlockWriter writer(s);
        TBRecord::WriteFormattedColumns(list.data(), list.data() + list.size(), writer, &written);
    });
    ASSERT_TRUE(written);
    const TBSpillableWords::LargeWords expected(written->data(), written->data() + written->size());
    TBRowDigestMemo memo;
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        bool fit = false;
        EXPECT_TRUE(TBRecord::FormattedColumnDigests(list.data(), list.data() + list.size(), &memo, &fit) == expected);
        EXPECT_TRUE(fit);
    }
    EXPECT_TRUE(TBRecord::FormattedColumnDigests(list.data(), list.data() + list.size()) == expected);
    // Given a block at a time, the same digests in turn; a pass stopped after its first block
    // leaves the memo giving the next pass the digests of every row.
    for (const size_t blocks : {size_t{1}, SIZE_MAX}) {
        SCOPED_TRACE(blocks);
        TBSpillableWords::LargeWords given;
        size_t taken = 0;
        bool fit = false;
        const bool done = TBRecord::FormattedColumnDigestBlocks(
            list.data(), list.data() + list.size(), &memo, &fit, [&](const uint64* digests, size_t count) {
                given.insert(given.end(), digests, digests + count);
                return ++taken < blocks;
            });
        EXPECT_EQ(done, blocks == SIZE_MAX);
        EXPECT_TRUE(fit);
        ASSERT_LE(given.size(), expected.size());
        EXPECT_TRUE(std::equal(given.begin(), given.end(), expected.begin()));
        EXPECT_EQ(given.size() == expected.size(), done);
        EXPECT_TRUE(TBRecord::FormattedColumnDigests(list.data(), list.data() + list.size(), &memo, &fit) == expected);
    }

    TBRecord* shorter = NewShorterRecord();
    list.insert(list.begin() + 4100, shorter);
    bool fit = true;
    EXPECT_TRUE(TBRecord::FormattedColumnDigests(list.data(), list.data() + list.size(), &memo, &fit).empty());
    EXPECT_FALSE(fit);
    EXPECT_FALSE(TBRecord::FormattedEntries::ColumnsFit(list.data(), list.data() + list.size()));
    shorter->Release();
    ReleaseRecords();
}

// Where each record lies, told by a pass before (as the snapshot's save tells it), spares the
// cache's digests reading the records it names: over two stores, with rows left out as a purge
// leaves them, records of field objects among them and one that does not fit, the digests are
// those of the records read, with the memo and without; records too scattered for runs are read.
TEST_F(StoredRecordsTest, DigestsOfRecordsWhosePlacesAreToldAreThoseOfTheRecordsRead)
{
    for (int i = 0; i < 4500; ++i) {
        if (i == 3000) NewStore();
        const std::string sku = "S" + std::to_string(i);
        const std::string price = std::to_string(i % 11) + ".75";
        const std::string shown = "$ " + price;
        AddRow({{sku.c_str(), nullptr, 0},
                {i % 3 ? "Name" : "", nullptr, 0},
                {price.c_str(), i % 4 ? shown.c_str() : nullptr, i % 11 + 0.75}});
    }
    const auto digestsOf = [](const std::vector<ITBRecord*>& list, TBRowDigestMemo* memo,
                              const TBRecordStoreRuns* places, bool& fit) {
        TBSpillableWords::LargeWords given;
        TBRecord::FormattedColumnDigestBlocks(
            list.data(), list.data() + list.size(), memo, &fit,
            [&](const uint64* digests, size_t count) {
                given.insert(given.end(), digests, digests + count);
                return true;
            },
            places);
        return given;
    };
    struct Layout {
        const char* fName;
        // Record r of the list is row at(r) of the rows added, of field objects where objects(r).
        std::function<int(int)> fAt;
        std::function<bool(int)> fObjects;
        bool fRuns;
        bool fFits = true;
    };
    const std::vector<Layout> layouts{
        {"in order", [](int r) { return r; }, [](int r) { return r % 97 == 5; }, true},
        {"purged", [](int r) { return r + r / 60; }, [](int r) { return r % 97 == 5; }, true},
        {"one that does not fit", [](int r) { return r; }, [](int) { return false; }, true, false},
        {"scattered", [](int r) { return r < 3000 ? 2999 - r : r; }, [](int) { return false; }, false},
    };
    TBRecord* shorter = NewShorterRecord();
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.fName);
        std::vector<ITBRecord*> list;
        for (int r = 0; layout.fAt(r) < 4500; ++r) {
            const auto at = static_cast<size_t>(layout.fAt(r));
            list.push_back(layout.fObjects(r) ? static_cast<ITBRecord*>(fObjects[at]) : fStored[at]);
        }
        if (!layout.fFits) list.insert(list.begin() + 3100, shorter);
        TBRecordStoreRuns places;
        places.Begin(list.data(), list.size());
        for (ITBRecord* record : list) {
            const TBRecord* plain = TBRecord::PlainOf(record);
            places.Add(plain->HoldsOnlyCells() ? plain->GetStore() : nullptr, plain->GetRow());
        }
        places.End();
        EXPECT_EQ(places.Knows(list.data(), list.size()), layout.fRuns);
        bool fit = false;
        const TBSpillableWords::LargeWords read = digestsOf(list, nullptr, nullptr, fit);
        EXPECT_EQ(fit, layout.fFits);
        TBRowDigestMemo memo;
        for (TBRowDigestMemo* given : {static_cast<TBRowDigestMemo*>(nullptr), &memo, &memo}) {
            bool told = !layout.fFits;
            EXPECT_TRUE(digestsOf(list, given, places.Knows(list.data(), list.size()) ? &places : nullptr, told) ==
                        read);
            EXPECT_EQ(told, layout.fFits);
        }
    }
    shorter->Release();
    ReleaseRecords();
}
