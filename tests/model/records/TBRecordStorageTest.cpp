/*
 * Writes records and proxy records in each of their stored forms, reads them back and checks what
 * survives, then checks the two XML forms. Most stream tests go through RoundTrip, which also
 * requires that the reader stops exactly where the writer did. The older forms lose some state,
 * such as the key, the time stamp or the kind of a field, and the tests pin down which. Proxy
 * records store references into a list of backing records, so the same numbering must hold when
 * they are written and when they are read. Streams no writer would produce are put together from
 * raw values, and there the readers must throw a TBError.
 */
#include "RecordFixture.h"

#include "ITBRecordList.h"
#include "TBComboCustomField.h"
#include "TBDataField.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPlaceHolderField.h"
#include "TBProxyRecord.h"
#include "TBRecordList.h"
#include "TBXMLNode.h"

#include "base/MemoryStream.h"
#include "base/WideString.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Both validity bits together. The forms differ in whether these survive reading, so tests set
// them along with kUpdatedByUser, which does survive.
constexpr ITBField::Flags kValid = ITBField::kFormattedValid | ITBField::kRealValid;

// Writes with `write`, then reads the bytes back into a new record with `read`.
template <class R, class W, class Rd>
TBRefCountedPtr<R> RoundTrip(W write, Rd read)
{
    MemoryStream out;
    write(&out);
    MemoryStream in(out.GetBytes());
    auto* record = new R;
    TBRefCountedPtr<R> held(record, kTrue);
    read(&in, record);
    // A good state alone is not enough. Records are stored one after another, so a reader that
    // stops short or runs on would spoil whatever follows; the position must equal the number of
    // bytes written.
    EXPECT_EQ(in.GetStreamState(), IPMStream::kStreamStateGood);
    EXPECT_EQ(in.GetPosition(), static_cast<int64>(out.GetBytes().size()));
    // The returned pointer takes its own reference before held lets go of its one, so the record
    // outlives this function.
    return TBRefCountedPtr<R>(held.get(), kTrue);
}

std::string ContentsOf(ITBRecord* record)
{
    // Every field ends with a bar, so one string shows number, order and content: two fields give
    // alpha|beta|, and an empty field would still show as a bare bar.
    std::string contents;
    for (ITBField* field : *record) contents += field->GetContent().GetUTF8String() + "|";
    return contents;
}

class TBRecordStorageTest : public ::testing::Test {
protected:
    // Status 2, flags 5, stamp 77, index 4; field A valid, B placed with differing content.
    TBRecord* Sample()
    {
        // Returned as a raw pointer; callers wrap it in Hold, which keeps it alive for the test.
        // The values all differ from one another, so two swapped members would show.
        TBRecord* record = fFixture.Record("K1", {{"A", "alpha"}, {"B", "beta"}});
        record->SetSynchroniseStatus(ITBRecord::kInserted);
        record->SetProductStateFlags(5);
        record->SetTimeStamp(77);
        record->SetIndex(4);
        record->GetFieldByIndex(0)->SetFormattedFlags(kValid | ITBField::kUpdatedByUser);
        record->GetFieldByIndex(1)->SetDocState(ITBField::kDocStateContentDiffers);
        return record;
    }

    RecordFixture fFixture;
};

TEST_F(TBRecordStorageTest, Version2RoundTripWithoutKeyOrStamp)
{
    auto original = Hold(Sample());
    auto copy = RoundTrip<TBRecord>([&](IPMStream* s) { original->ReadWrite(s); },
                                    [](IPMStream* s, TBRecord* r) { r->ReadWrite(s); });
    EXPECT_EQ(ContentsOf(copy.get()), "alpha|beta|");
    EXPECT_EQ(copy->GetSynchroniseStatus(), ITBRecord::kInserted);
    EXPECT_EQ(copy->GetProductStateFlags(), 5);
    EXPECT_EQ(copy->GetIndex(), 4);
    // The key and the time stamp are not part of this form. The copy keeps the defaults of a new
    // record, an empty key and 0, although the original has K1 and 77.
    EXPECT_EQ(copy->GetUniqueIdentifier(), PMString(""));
    EXPECT_EQ(copy->GetTimeStamp(), 0u);
    EXPECT_EQ(copy->GetFieldByIndex(1)->GetDocState(), ITBField::kDocStateContentDiffers);
    // Both bits were set in the same flags value. The validity bit is dropped on the way and the
    // user's mark is kept.
    EXPECT_FALSE(copy->GetFieldByIndex(0)->IsFormattedValid());
    EXPECT_TRUE(copy->GetFieldByIndex(0)->UpdatedByUser());
}

TEST_F(TBRecordStorageTest, Version1FormHasNoIndex)
{
    MemoryStream out;
    // The stream is laid out by hand: version, status, flags and a field count of 0, which is 2 +
    // 4 + 2 + 4 = 12 bytes.
    int16 version = 1;
    int32 status = 1;
    int16 flags = 0;
    int32 count = 0;
    out.XferInt16(version);
    out.XferInt32(status);
    out.XferInt16(flags);
    out.XferInt32(count);
    MemoryStream in(out.GetBytes());
    TBRecord record;
    record.ReadWrite(&in);
    // With no index in the stream the record keeps -1. The position check below shows that the
    // reader did not look for an index past the count.
    EXPECT_EQ(record.GetIndex(), -1);
    EXPECT_EQ(record.GetSynchroniseStatus(), ITBRecord::kUpdated);
    EXPECT_EQ(in.GetPosition(), static_cast<int64>(out.GetBytes().size()));
}

TEST_F(TBRecordStorageTest, Version3ClearsValidBitsAndCollectsDataFields)
{
    auto original = Hold(Sample());
    // Added after the two sample fields, so the data field is at position 2, the number expected
    // in positions below.
    auto* data = new TBDataField;
    data->SetContent_Raw("table");
    original->AddField(data);
    ITBRecord::DataFieldPositions positions;
    // The 9 is the record number to note for data fields and has nothing to do with the record's
    // own index. The copy still comes back with index 4.
    auto write = [&](IPMStream* s) { original->Write_V3(s, 9, positions); };

    auto plain = RoundTrip<TBRecord>(write, [](IPMStream* s, TBRecord* r) { r->Read_V3(s); });
    EXPECT_EQ(ContentsOf(plain.get()), "alpha|beta|table|");
    EXPECT_EQ(plain->GetTimeStamp(), 77u);
    EXPECT_EQ(plain->GetIndex(), 4);
    EXPECT_EQ(plain->GetProductStateFlags(), 5);
    EXPECT_FALSE(plain->GetFieldByIndex(0)->IsFormattedValid());
    EXPECT_FALSE(plain->GetFieldByIndex(0)->IsRealValid());
    EXPECT_TRUE(plain->GetFieldByIndex(0)->UpdatedByUser());
    // The data field comes back plain, its data-field bit still set.
    ITBField* table = plain->GetFieldByIndex(2);
    EXPECT_EQ(dynamic_cast<TBDataField*>(table), nullptr);
    EXPECT_TRUE(table->IsDataField());
    // One data field gives one pair of record number and field position, here 9 and 2. This is
    // checked before the second round trip, which calls the same lambda with the same positions
    // object.
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0], std::make_pair(int32{9}, int32{2}));

    // The same writer is used, so the validity bits are in the stream and it is Read_V3 that
    // clears them. Read_V3X keeps what was stored: field 0 is valid, while field 1 was not and
    // stays so.
    auto kept = RoundTrip<TBRecord>(write, [](IPMStream* s, TBRecord* r) { r->Read_V3X(s); });
    EXPECT_TRUE(kept->GetFieldByIndex(0)->IsFormattedValid());
    EXPECT_TRUE(kept->GetFieldByIndex(0)->IsRealValid());
    EXPECT_FALSE(kept->GetFieldByIndex(1)->IsFormattedValid());
}

TEST_F(TBRecordStorageTest, FormattedContentFormReplacesAllFlagBits)
{
    auto original = Hold(fFixture.Record("K", {{"A", "1"}, {"B", "2"}}));
    ITBField* a = original->GetFieldByIndex(0);
    a->SetFormattedContentAsOK("$1.00");
    a->SetFormattedRealContent(PMReal(1.0));
    a->SetFormattedFlags(kValid | ITBField::kUpdatedByUser);

    // RoundTrip does not fit here, because it reads into a new record without fields. This form
    // holds formatted content and flags for fields that must already exist, so the target is built
    // with the same fields first.
    MemoryStream out;
    original->Write_V5(&out);
    auto target = Hold(fFixture.Record("K", {{"A", "1"}, {"B", "2"}}));
    // A mark that the stream does not have for field B. It must be gone after reading, which shows
    // that the stored flags replace the old ones and are not merged into them.
    target->GetFieldByIndex(1)->SetUpdatedBySync(kTrue);
    MemoryStream in(out.GetBytes());
    target->Read_V5(&in);
    EXPECT_EQ(in.GetPosition(), static_cast<int64>(out.GetBytes().size()));

    ITBField* readA = target->GetFieldByIndex(0);
    EXPECT_EQ(readA->GetFormattedContent(), PMString("$1.00"));
    EXPECT_EQ(readA->GetContentAsReal(), PMReal(1.0));
    EXPECT_TRUE(readA->UpdatedByUser());
    EXPECT_TRUE(readA->IsFormattedValid());
    EXPECT_FALSE(target->GetFieldByIndex(1)->UpdatedBySync());
}

TEST_F(TBRecordStorageTest, Version10KeepsKindsAndKey)
{
    auto original = Hold(Sample());
    // The order matters: a plain field follows the data field and the placeholder. If either were
    // read with the wrong length, the last field would not come back as last.
    auto* data = new TBDataField;
    data->SetTabularDataStream("bytes");
    data->SetTabularDataFormat(0);
    original->AddField(data);
    original->AddField(new TBPlaceHolderField);
    original->AddField(fFixture.Field({"Z", "last"}));

    auto copy = RoundTrip<TBRecord>([&](IPMStream* s) { original->Write_V10(s); },
                                    [](IPMStream* s, TBRecord* r) { r->Read_V10(s); });
    EXPECT_EQ(copy->GetUniqueIdentifier(), PMString("K1"));
    EXPECT_EQ(copy->GetTimeStamp(), 77u);
    ASSERT_EQ(copy->GetNumberOfFields(), 5);
    // Here the field is a real TBDataField again and has its tabular data, where the version 3
    // form gives back a plain field that merely carries the bit.
    auto* readData = dynamic_cast<TBDataField*>(copy->GetFieldByIndex(2));
    ASSERT_NE(readData, nullptr);
    EXPECT_EQ(readData->GetTabularDataStream(), "bytes");
    EXPECT_TRUE(copy->GetFieldByIndex(3)->IsPlaceHolderField());
    EXPECT_EQ(copy->GetFieldByIndex(4)->GetContent(), PMString("last"));
}

TEST_F(TBRecordStorageTest, FieldsCarryingTheDataFieldBitKeepTheStreamReadable)
{
    // Read_V3 and Clone leave plain fields with the data-field bit set; a later version-10 or
    // proxy write must still give a stream whose next entries read back.
    auto original = Hold(fFixture.Record("K", {{"A", "alpha"}}));
    auto* data = new TBDataField;
    data->SetContent_Raw("table");
    data->SetTabularDataStream("tbl");
    original->AddField(data);
    ITBRecord::DataFieldPositions positions;
    auto plain = RoundTrip<TBRecord>([&](IPMStream* s) { original->Write_V3(s, 0, positions); },
                                     [](IPMStream* s, TBRecord* r) { r->Read_V3(s); });
    // The starting point of the test: the field says it is a data field but has no tabular data
    // behind it. The plain field added next is what a misread entry would damage.
    ASSERT_TRUE(plain->GetFieldByIndex(1)->IsDataField());
    plain->AddField(fFixture.Field({"Z", "last"}));

    auto v10 = RoundTrip<TBRecord>([&](IPMStream* s) { plain->Write_V10(s); },
                                   [](IPMStream* s, TBRecord* r) { r->Read_V10(s); });
    ASSERT_EQ(v10->GetNumberOfFields(), 3);
    // The middle entry keeps its content and its bit, and the field behind it is read from the
    // right place.
    EXPECT_EQ(ContentsOf(v10.get()), "alpha|table|last|");
    EXPECT_TRUE(v10->GetFieldByIndex(1)->IsDataField());

    auto proxy = Hold(new TBProxyRecord);
    // The fields are shared with the plain record, not copied. They are added as the proxy's own,
    // so none is borrowed and an empty backing list is enough for writing and reading.
    for (ITBField* field : *plain) proxy->AddField(field);
    TBRecordList none(nullptr);
    auto copy = RoundTrip<TBProxyRecord>([&](IPMStream* s) { proxy->Write(s, &none); },
                                         [&](IPMStream* s, TBProxyRecord* r) { r->Read(s, &none); });
    ASSERT_EQ(copy->GetNumberOfFields(), 3);
    EXPECT_EQ(ContentsOf(copy.get()), "alpha|table|last|");
}

TEST_F(TBRecordStorageTest, FormattedContentFormNeverChangesAFieldsKind)
{
    // A formatted-content file that no longer matches the records (fields added or reordered
    // since it was written) must not turn a data field into a plain one or the reverse: the
    // kind decides whether the tabular data is stored at all.
    auto original = Hold(new TBRecord);
    auto* data = new TBDataField;
    // The original has the data field first and the plain one second, and the target has them the
    // other way round. Since this form goes by position, each target field receives the flags of
    // the opposite kind.
    original->AddField(data);
    original->AddField(fFixture.Field({"B", "b"}));
    original->GetFieldByIndex(1)->SetFormattedContentAsOK("shown");
    original->GetFieldByIndex(1)->SetUpdatedByUser(kTrue);
    MemoryStream out;
    original->Write_V5(&out);

    auto target = Hold(new TBRecord);
    target->AddField(fFixture.Field({"A", "a"}));
    auto* targetData = new TBDataField;
    target->AddField(targetData);
    MemoryStream in(out.GetBytes());
    target->Read_V5(&in);
    // Position 0 gets flags from a data field and must stay plain. Position 1 gets flags from a
    // plain field: it keeps its kind but takes over the user's mark and the formatted text.
    EXPECT_FALSE(target->GetFieldByIndex(0)->IsDataField());
    EXPECT_TRUE(targetData->IsDataField());
    EXPECT_TRUE(targetData->UpdatedByUser());
    EXPECT_EQ(targetData->GetFormattedContent(), PMString("shown"));
}

TEST_F(TBRecordStorageTest, Version10ReadsUnknownKindsAsPlainFields)
{
    MemoryStream out;
    TBRecord header;
    header.SetUniqueIdentifier("K");
    header.Write_V10(&out);  // no fields: header, key and count 0
    std::vector<uint8> bytes = out.GetBytes();
    // Cuts off the 4-byte field count, 0, so that a count of 2 and handmade entries can follow the
    // genuine header and key.
    bytes.resize(bytes.size() - 4);
    MemoryStream entries;
    int32 count = 2;
    // A kind the reader does not know. Its entry has the layout of a plain field, and the reader
    // is expected to treat it as one.
    int16 kind = 5;
    entries.XferInt32(count);
    entries.XferInt16(kind);
    auto field = Hold(static_cast<ITBField*>(new TBField("X", "five")));
    MemoryStream entry;
    {
        TBRecord one;
        one.AddField(field.get());
        ITBRecord::DataFieldPositions none;
        one.Write_V3(&entry, 0, none);  // header and count, then the entry
    }
    const std::vector<uint8>& entryBytes = entry.GetBytes();
    // Skips status, flags, time stamp, index and field count, 18 bytes in all, leaving the bare
    // field entry. Any change to the version 3 header has to be followed here.
    const size_t entryStart = 4 + 2 + 4 + 4 + 4;
    std::vector<uint8> all = bytes;
    all.insert(all.end(), entries.GetBytes().begin(), entries.GetBytes().end());
    all.insert(all.end(), entryBytes.begin() + entryStart, entryBytes.end());
    // The placeholder kind has no data after it, so the stream ends with these two bytes. The
    // reader gets to them only if it took the unknown entry at its full length.
    kind = 2;
    MemoryStream last;
    last.XferInt16(kind);
    all.insert(all.end(), last.GetBytes().begin(), last.GetBytes().end());

    MemoryStream in(all);
    TBRecord record;
    record.Read_V10(&in);
    ASSERT_EQ(record.GetNumberOfFields(), 2);
    EXPECT_EQ(record.GetFieldByIndex(0)->GetContent(), PMString("five"));
    EXPECT_FALSE(record.GetFieldByIndex(0)->IsPlaceHolderField());
    EXPECT_TRUE(record.GetFieldByIndex(1)->IsPlaceHolderField());
    EXPECT_EQ(in.GetPosition(), static_cast<int64>(all.size()));
}

// A combined project's snapshot: backing records in the version-10 form, each indexed by its
// position, then proxies against that list.
class TBProxyStorageTest : public TBRecordStorageTest {
protected:
    void SetUp() override
    {
        fBacking.Append(fFixture.Record("R0", {{"A", "a0"}, {"B", "b0"}}));
        fBacking.Append(fFixture.Record("R1", {{"A", "a1"}, {"B", "b1"}}));
        // Keeps each record's index equal to its place in the list, so that the record number in a
        // proxy entry means the same record either way.
        for (int32 i = 0; i < fBacking.Length(); ++i) fBacking.GetAt(i)->SetIndex(i);
    }

    TBProxyRecord* Proxy()
    {
        // Covers each sort of entry: two borrowed fields, a plain one, a combo, a placeholder
        // field and a data field. The borrowed ones come from record 1 first and then record 0, so
        // a reader that ignored the stored record number would pick the wrong ones.
        auto* proxy = new TBProxyRecord;
        proxy->SetIndex(3);
        proxy->SetTimeStamp(11);
        // Field i of a proxy is field i of its backing record.
        proxy->AddProxyField(fBacking.GetAt(1), fBacking.GetAt(1)->GetFieldByIndex(0));
        proxy->AddProxyField(fBacking.GetAt(0), fBacking.GetAt(0)->GetFieldByIndex(1));
        proxy->AddField(fFixture.Field({"Own", "mine"}));
        auto* combo = new TBComboCustomField;
        combo->SetContent_Raw("combo");
        // Marks the combo as a placeholder through a flag, which is separate from the
        // TBPlaceHolderField kind added next. The round trip must bring back both.
        combo->SetPlaceHolder(1);
        proxy->AddField(combo);
        proxy->AddField(new TBPlaceHolderField);
        auto* data = new TBDataField;
        data->SetTabularDataStream("tbl");
        proxy->AddField(data);
        return proxy;
    }

    TBRecordList fBacking{nullptr};
};

TEST_F(TBProxyStorageTest, ProxyRoundTripBorrowsFromTheBackingStore)
{
    auto original = Hold(Proxy());
    auto copy = RoundTrip<TBProxyRecord>([&](IPMStream* s) { original->Write(s, &fBacking); },
                                         [&](IPMStream* s, TBProxyRecord* r) { r->Read(s, &fBacking); });
    ASSERT_EQ(copy->GetNumberOfFields(), 6);
    EXPECT_EQ(copy->GetIndex(), 3);
    EXPECT_EQ(copy->GetTimeStamp(), 11u);
    // Compares pointers, not content: a borrowed field must be the very object in the backing
    // record. A copy with equal content would fail.
    EXPECT_EQ(copy->GetFieldByIndex(0), fBacking.GetAt(1)->GetFieldByIndex(0));
    EXPECT_EQ(copy->GetBackingRecord(0), fBacking.GetAt(1));
    EXPECT_EQ(copy->GetFieldByIndex(1), fBacking.GetAt(0)->GetFieldByIndex(1));
    EXPECT_TRUE(copy->UsesBackingRecord(fBacking.GetAt(0)));
    EXPECT_EQ(copy->GetFieldByIndex(2)->GetContent(), PMString("mine"));
    // A field the proxy holds itself has no backing record, which shows as null.
    EXPECT_EQ(copy->GetBackingRecord(2), nullptr);
    EXPECT_TRUE(copy->GetFieldByIndex(3)->IsComboCustomField());
    EXPECT_TRUE(copy->GetFieldByIndex(3)->IsPlaceHolder());
    EXPECT_EQ(copy->GetFieldByIndex(3)->GetContent(), PMString("combo"));
    EXPECT_TRUE(copy->GetFieldByIndex(4)->IsPlaceHolderField());
    auto* data = dynamic_cast<TBDataField*>(copy->GetFieldByIndex(5));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTabularDataStream(), "tbl");
}

TEST_F(TBProxyStorageTest, BackingRecordsRoundTripInVersion10AndProxiesFindThem)
{
    TBRecordList stored(nullptr);
    // Makes a second backing list from stored copies, in the same order. The proxy below is
    // written against the first list and read against this one, so the numbers in the stream are
    // the only link.
    for (ITBRecord* record : fBacking) {
        auto copy = RoundTrip<TBRecord>([&](IPMStream* s) { record->Write_V10(s); },
                                        [](IPMStream* s, TBRecord* r) { r->Read_V10(s); });
        stored.Append(copy.get());
    }
    auto original = Hold(Proxy());
    auto copy = RoundTrip<TBProxyRecord>([&](IPMStream* s) { original->Write(s, &fBacking); },
                                         [&](IPMStream* s, TBProxyRecord* r) { r->Read(s, &stored); });
    // The borrowed field resolves to the copy in the new list, not to the record it was written
    // from.
    EXPECT_EQ(copy->GetBackingRecord(0), stored.GetAt(1));
    EXPECT_EQ(copy->GetFieldByIndex(0)->GetContent(), PMString("a1"));
    EXPECT_EQ(copy->GetBackingRecord(1), stored.GetAt(0));  // read fields get their names from the project later
}

// A proxy stream with the given header and entries written by `entries`.
std::vector<uint8> ProxyStream(int32 count, const std::function<void(IPMStream*)>& entries)
{
    MemoryStream out;
    TBRecord header;
    header.SetIndex(0);
    ITBRecord::DataFieldPositions none;
    header.Write_V3(&out, 0, none);  // same header as the proxy form, count 0
    std::vector<uint8> bytes = out.GetBytes();
    // Drops the count of 0 so that the caller's count and entries take its place. The count is not
    // checked against the entries.
    bytes.resize(bytes.size() - 4);
    MemoryStream rest;
    rest.XferInt32(count);
    entries(&rest);
    bytes.insert(bytes.end(), rest.GetBytes().begin(), rest.GetBytes().end());
    return bytes;
}

void Borrowed(IPMStream* stream, int32 fieldIndex, int32 recordIndex)
{
    // A borrowed entry is the origin as 16 bits, then the field index, then the record index. The
    // order is easy to confuse, since AddProxyField takes the record first.
    int16 origin = TBProxyRecord::kBorrowedField;
    stream->XferInt16(origin);
    stream->XferInt32(fieldIndex);
    stream->XferInt32(recordIndex);
}

TEST_F(TBProxyStorageTest, LookupFailuresNameTheMissingIndex)
{
    struct Case {
        int32 fFieldIndex;
        int32 fRecordIndex;
        const char* fMessage;
    };
    // The list has two records with two fields each, so index 2 is the first one out of range for
    // both. The value 70000 needs more than 16 bits: cut down to 16 it would be reported as 4464.
    const Case cases[] = {
        {0, 2, "failed to lookup record in backing record store 2"},
        {0, -1, "failed to lookup record in backing record store -1"},
        {2, 1, "failed to lookup field in backing record store 2"},
        {70000, 1, "failed to lookup field in backing record store 70000"},
    };
    for (const Case& c : cases) {
        // A good entry comes before the bad one, which is why one field is expected in the proxy
        // after the failure.
        MemoryStream in(ProxyStream(2, [&](IPMStream* s) {
            Borrowed(s, 0, 0);
            Borrowed(s, c.fFieldIndex, c.fRecordIndex);
        }));
        auto proxy = Hold(new TBProxyRecord);
        try {
            proxy->Read(&in, &fBacking);
            ADD_FAILURE() << c.fMessage << ": no failure";
        } catch (const TBError& error) {
            EXPECT_EQ(error.GetErrorCode(), 1);
            EXPECT_EQ(error.GetErrorText(), PMString(c.fMessage));
        }
        EXPECT_EQ(proxy->GetNumberOfFields(), 1) << "fields read before the failure stay";
    }
}

TEST_F(TBProxyStorageTest, AnUnknownOriginIsADamagedSnapshot)
{
    MemoryStream in(ProxyStream(2, [&](IPMStream* s) {
        // An origin the reader does not know leaves the length of its entry unknown. The good
        // entry behind it would still read correctly if these two bytes were simply skipped, so
        // only an error shows that they were not.
        int16 origin = 0;
        s->XferInt16(origin);
        Borrowed(s, 0, 0);
    }));
    TBProxyRecord proxy;
    try {
        proxy.Read(&in, &fBacking);
        ADD_FAILURE() << "an entry of origin 0 was skipped";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBBadFileFormatErr);
    }
    // The stream is left in a failed state as well, so code that looks only at the stream state
    // also learns of the damage.
    EXPECT_NE(in.GetStreamState(), IPMStream::kStreamStateGood);
}

TEST_F(TBRecordStorageTest, CountsBeyondTheBytesLeftAreADamagedSnapshot)
{
    // Each reader with a stream that claims far more fields than it holds, or a negative number.
    using Reader = std::function<void(IPMStream*)>;
    TBRecordList noBacking(nullptr);
    struct Case {
        const char* fForm;
        std::vector<uint8> fBytes;
        Reader fRead;
    };
    // Passing 0 leaves the version number out, as the forms other than version 2 start directly
    // with the status.
    auto header = [](int16 version) {
        MemoryStream out;
        int32 status = 0;
        int16 flags = 0;
        if (version) out.XferInt16(version);
        out.XferInt32(status);
        out.XferInt16(flags);
        return out.GetBytes();
    };
    auto withCount = [](std::vector<uint8> bytes, bool stampAndIndex, int32 count) {
        MemoryStream out;
        int32 zero = 0;
        if (stampAndIndex) {
            out.XferInt32(zero);
            out.XferInt32(zero);
        }
        out.XferInt32(count);
        out.XferInt32(zero);  // a few bytes of "entries"
        bytes.insert(bytes.end(), out.GetBytes().begin(), out.GetBytes().end());
        return bytes;
    };
    // The first count is far too large and the last is negative. The middle one equals the 4 bytes
    // left after the count, so a check of one byte per field would let it pass.
    for (int32 count : {0x7FFFFFFF, 4, -1}) {
        std::vector<uint8> v10 = header(0);
        {
            // Version 10 has the key between the index and the count. Stamp, index and key are
            // therefore added here, and withCount is told not to add the first two again.
            MemoryStream tail;
            int32 zero = 0;
            tail.XferInt32(zero);
            tail.XferInt32(zero);
            PMString key("K");
            key.ReadWrite(&tail);
            v10.insert(v10.end(), tail.GetBytes().begin(), tail.GetBytes().end());
            v10 = withCount(v10, false, count);
        }
        std::vector<Case> cases = {
            {"version 2", withCount(header(2), false, count), [](IPMStream* s) { TBRecord r; r.ReadWrite(s); }},
            {"version 3", withCount(header(0), true, count), [](IPMStream* s) { TBRecord r; r.Read_V3(s); }},
            {"version 3X", withCount(header(0), true, count), [](IPMStream* s) { TBRecord r; r.Read_V3X(s); }},
            {"version 10", v10, [](IPMStream* s) { TBRecord r; r.Read_V10(s); }},
            {"proxy", withCount(header(0), true, count),
             [&](IPMStream* s) { TBProxyRecord r; r.Read(s, &noBacking); }},
        };
        for (const Case& c : cases) {
            MemoryStream in(c.fBytes);
            try {
                c.fRead(&in);
                ADD_FAILURE() << c.fForm << " accepted the count " << count;
            } catch (const TBError& error) {
                EXPECT_EQ(error.GetErrorCode(), kTBBadFileFormatErr) << c.fForm;
            }
        }
    }
}

// XML forms.

TEST_F(TBRecordStorageTest, RecordElementHoldsEveryFieldThatIsNotCustom)
{
    // Chosen to cover three outcomes: a name usable as an element name, a name with a space, and a
    // custom field that must be left out.
    auto record = Hold(fFixture.Record("K12", {{"Name", "Lamp <b> & co"}, {"Unit Price", "9"}, {"Calc", "x", false,
                                                                                                   ITBFieldDefinition::kAlpha, true}}));
    auto root = Hold(static_cast<ITBXMLNode*>(new TBXMLNode(PMString("records"))));
    record->WriteToXML(root.get());
    ASSERT_EQ(root->NoOfChildren(), 1);
    ITBXMLNode* element = root->GetNthChild(0);
    EXPECT_EQ(element->GetName(), PMString("record"));
    PMString key;
    EXPECT_TRUE(element->GetAttributeValueByName("key", key));
    EXPECT_EQ(key, PMString("K12"));
    ASSERT_EQ(element->NoOfChildren(), 2);
    EXPECT_EQ(element->GetNthChild(0)->GetName(), PMString("Name"));
    // Unit Price contains a space and cannot be an element name, so the element is called field
    // and the name goes into an attribute.
    EXPECT_EQ(element->GetNthChild(1)->GetName(), PMString("field"));

    MemoryStream out;
    root->WriteToStream(&out, kTrue);
    const std::string xml(out.GetBytes().begin(), out.GetBytes().end());
    // The markup characters in the content must come out escaped, or the text would be read as
    // another element.
    EXPECT_NE(xml.find("<Name>Lamp &lt;b&gt; &amp; co</Name>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<field name=\"Unit Price\">9</field>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Calc"), std::string::npos) << xml;
}

TEST_F(TBRecordStorageTest, TaggedTextIsAppendedWithCarriageReturnsAndEscapedContent)
{
    auto record = Hold(fFixture.Record("K12", {{"Name", "Lamp"}, {"Calc", "x", false, ITBFieldDefinition::kAlpha, true}}));
    PMString text("before");
    record->WriteToXML(text);
    // Text already in the string stays in front. K12 works as an element name and is used as the
    // tag itself, whereas the node form above has a record element with a key attribute. The
    // custom field is left out here too.
    EXPECT_EQ(text, PMString("before<K12>\r<Name>\rLamp</Name>\r</K12>\r"));

    // A key that starts with a digit and contains bars cannot be a tag, so the form with a key
    // attribute is used. The field name is escaped inside its attribute just as the content is.
    auto awkward = Hold(fFixture.Record("1||2", {{"Size & Fit", "a<b"}}));
    PMString escaped;
    awkward->WriteToXML(escaped);
    EXPECT_EQ(escaped, PMString("<record key=\"1||2\">\r<field name=\"Size &amp; Fit\">\ra&lt;b</field>\r</record>\r"));
}

}  // namespace
