// The other vendor's catalogue link and record data: which records are valid, what a reset
// keeps, and the stream order its documents were written in.

#include "LinkData.h"
#include "RecordAttrData.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>

namespace {

WideString W(const char16_t* text) { return WideString(std::u16string_view(text)); }

// A record with every field set apart from its default.
WWLinkData Full()
{
    WWLinkData d;
    d.fKey = W(u"K1");
    d.fKeyCell = 7;
    d.fText2 = W(u"t2");
    d.fNumber2 = 22;
    d.fFieldName = W(u"Price");
    d.fText4 = W(u"t4");
    d.fNumber3 = 33;
    d.fText5 = W(u"t5");
    d.fText6 = W(u"t6");
    d.fNumber4 = 44;
    d.fText7 = W(u"t7");
    d.fNumber5 = 55;
    d.fText8 = W(u"t8");
    d.fFlag1 = kTrue;
    d.fText9 = W(u"t9");
    d.fFlag2 = kTrue;
    d.fFlag3 = kTrue;
    return d;
}

TEST(LinkDataTest, ValidityKeyAndResetFollowTheKeyAndItsCell)
{
    struct Case {
        const char16_t* key;
        int32 keyCell;
        bool valid;
    };
    for (const Case& c : {Case{u"", -1, false}, Case{u"", 0, true}, Case{u"", 3, true}, Case{u"", 0x20000, true},
                          Case{u"K1", -1, true}}) {
        SCOPED_TRACE(c.keyCell);
        LinkData link(nullptr);
        WWLinkData record = Full();
        record.fKey = W(c.key);
        record.fKeyCell = c.keyCell;
        link.SetDefinition(record);
        EXPECT_EQ(link.IsValid(), c.valid);
        EXPECT_EQ(link.GetKey(), W(c.key));
        WWLinkData out = Full();
        EXPECT_EQ(link.GetDefinition(out), c.valid);
        EXPECT_TRUE(out == (c.valid ? record : WWLinkData())) << "an invalid record gives the defaults";
    }
    // Without key or cell the stored record goes back to its defaults, other fields and all.
    LinkData link(nullptr);
    link.SetDefinition(Full());
    WWLinkData emptied = Full();
    emptied.fKey = WideString();
    emptied.fKeyCell = -5;
    link.SetDefinition(emptied);
    LinkData fresh(nullptr);
    EXPECT_TRUE(link.Equals(&fresh));
}

TEST(LinkDataTest, EqualsComparesEveryFieldOfTheRecord)
{
    LinkData a(nullptr), b(nullptr);
    a.SetDefinition(Full());
    b.SetDefinition(Full());
    EXPECT_TRUE(a.Equals(&b));
    WWLinkData other = Full();
    other.fText6 = W(u"other");
    b.SetDefinition(other);
    EXPECT_FALSE(a.Equals(&b)) << "fText6 counts though it is never stored";
}

// The bytes as the other plug-in wrote them, field by field in its order.
std::vector<uint8> WrittenInStreamOrder(const WWLinkData& d, const WideString& extraText, int32 extraNumber)
{
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    auto text = [&](WideString s) { s.ReadWrite(out.get()); };
    auto number = [&](int32 n) { out->XferInt32(n); };
    auto flag = [&](bool16 f) { out->XferBool(f); };
    text(d.fKey), text(d.fText2), text(d.fFieldName), text(d.fText4), text(extraText), text(d.fText5);
    number(extraNumber), number(d.fNumber3), number(d.fKeyCell), number(d.fNumber2), number(d.fNumber4);
    text(d.fText7), number(d.fNumber5), text(d.fText8), flag(d.fFlag1), text(d.fText9), flag(d.fFlag2);
    flag(d.fFlag3);
    return out->GetBytes();
}

TEST(LinkDataTest, AStreamInTheOtherPlugInsOrderReadsBackAndWritesTheSameBytes)
{
    const std::vector<uint8> bytes = WrittenInStreamOrder(Full(), W(u"extra"), 9);
    LinkData link(nullptr);
    InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(bytes));
    link.ReadWrite(in.get(), kWWCatalog_LinkDataImpl_OBSOLETE_);
    WWLinkData read;
    ASSERT_TRUE(link.GetDefinition(read));
    WWLinkData expected = Full();
    expected.fText6 = WideString();
    EXPECT_TRUE(read == expected) << "every field but the never-streamed text";

    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    link.ReadWrite(out.get(), kWWCatalog_LinkDataImpl_OBSOLETE_);
    EXPECT_EQ(out->GetBytes(), bytes) << "the carried extra fields too";
}

TEST(RecordAttrDataTest, ARuleNameAloneIsValidAndBothStringsStream)
{
    RecordAttrData attr(nullptr);
    WWRecordAttrData record{WideString(), W(u"R")};
    WWRecordAttrData out{W(u"kept"), W(u"kept")};
    EXPECT_FALSE(attr.GetData(out));
    EXPECT_TRUE(out == (WWRecordAttrData{W(u"kept"), W(u"kept")}));
    attr.SetData(record);
    ASSERT_TRUE(attr.GetData(out));
    EXPECT_TRUE(out == record);

    InterfacePtr<MemoryStream> written(StreamUtil::CreateMemoryStreamWrite());
    W(u"K7").ReadWrite(written.get());
    W(u"Sale").ReadWrite(written.get());
    RecordAttrData read(nullptr);
    InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(written->GetBytes()));
    read.ReadWrite(in.get(), kWWCatalog_RecordAttrDataImpl_OBSOLETE_);
    ASSERT_TRUE(read.GetData(out));
    EXPECT_TRUE(out == (WWRecordAttrData{W(u"K7"), W(u"Sale")}));
    EXPECT_FALSE(read.Equals(&attr));
    EXPECT_TRUE(read.GetDataSource(nullptr).GetUID() == kInvalidUID);
}

}  // namespace
