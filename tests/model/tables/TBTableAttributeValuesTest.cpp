// The values of the table option attributes as documents keep them: the merge option and the
// yes/no flag, their stream forms and the order the host joins attribute runs by.

#include "ModelHostTest.h"

#include "TBID.h"
#include "TBMergeCellsCellAttrib.h"
#include "TBTableAttrBoolData.h"

#include "base/MemoryStream.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableAttrReport.h"
#include "text/IAttrCompare.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The attribute objects are created on their own, without a document. Write and Read run an
// implementation's ReadWrite against memory, and the Stream helpers build the expected bytes by
// hand, so the format is checked against something other than the code that writes it.
class TBTableAttributeValuesTest : public ModelHostTest {
protected:
    TBTableAttributeValuesTest() : ModelHostTest("attrvalues") {}

    // Gives an empty pointer when the object cannot be created, so that the caller can assert on
    // it.
    static InterfacePtr<ITBMergeCellsCellAttrib> NewMerge(ClassID cls, int32 option)
    {
        InterfacePtr<ITBMergeCellsCellAttrib> merge(
            static_cast<ITBMergeCellsCellAttrib*>(CreateObject(cls, IID_ITBMERGECELLSCELLATTRIB)));
        if (merge) merge->Set(option);
        return merge;
    }
    // ReadWrite belongs to the implementation class, so the interface pointer is cast to it. Impl
    // must be the class behind the value, because the cast result is used without a check.
    template <class Impl>
    static std::vector<uint8> Write(IPMUnknown* value, ImplementationID impl)
    {
        MemoryStream stream;
        dynamic_cast<Impl*>(value)->ReadWrite(&stream, impl);
        return stream.GetBytes();
    }
    // The same ReadWrite serves both directions: a stream made from bytes is read, while the empty
    // one in Write is filled.
    template <class Impl>
    static void Read(IPMUnknown* value, ImplementationID impl, std::vector<uint8> bytes)
    {
        MemoryStream stream(std::move(bytes));
        dynamic_cast<Impl*>(value)->ReadWrite(&stream, impl);
    }
    // The type of the second argument chooses between the two overloads, one writing 32 bits and
    // the other a single byte. Callers therefore spell out int32 or uchar, as a flag given as a
    // plain int would be written in the long form.
    static std::vector<uint8> Stream(int16 version, int32 option)
    {
        MemoryStream stream;
        stream.XferInt16(version);
        stream.XferInt32(option);
        return stream.GetBytes();
    }
    static std::vector<uint8> Stream(int16 version, uchar flag)
    {
        MemoryStream stream;
        stream.XferInt16(version);
        stream.XferByte(flag);
        return stream.GetBytes();
    }
};

}  // namespace

TEST_F(TBTableAttributeValuesTest, MergeOptionStreamsVersionThenOptionAndOrdersByOption)
{
    InterfacePtr<ITBMergeCellsCellAttrib> none = NewMerge(kTBCellHorizMergeAttrBoss, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Get(), TBTableCellOptions::eDontMerge);
    EXPECT_EQ(Write<TBMergeCellsCellAttrib>(none.get(), kTBMergeCellsCellAttribImpl), Stream(1, int32{0}));

    // Any version reads the option all the same.
    InterfacePtr<ITBMergeCellsCellAttrib> read = NewMerge(kTBCellHorizMergeAttrBoss, 0);
    // Version 7 is not the version that is written, which is 1, and the option 2 after it is still
    // taken.
    Read<TBMergeCellsCellAttrib>(read.get(), kTBMergeCellsCellAttribImpl, Stream(7, int32{2}));
    EXPECT_EQ(read->Get(), TBTableCellOptions::eMergeIfPopulatedContentMatches);

    InterfacePtr<ITBMergeCellsCellAttrib> one = NewMerge(kTBCellHorizMergeAttrBoss, 1);
    // The interface is queried from a temporary pointer. The reference it holds keeps the object
    // alive once that temporary is gone.
    InterfacePtr<IAttrCompare> two(NewMerge(kTBCellHorizMergeAttrBoss, 2), IID_IATTRCOMPARE);
    InterfacePtr<IAttrCompare> oneCompare(one, IID_IATTRCOMPARE);
    ASSERT_TRUE(two && oneCompare);
    // The sign follows the object asked: 2 against 1 gives 1, and the reverse gives -1. The option
    // read from the stream is 2, so comparing with it gives 0.
    EXPECT_EQ(two->MemCmp(nullptr, one.get()), 1);
    EXPECT_EQ(oneCompare->MemCmp(nullptr, two.get()), -1);
    EXPECT_EQ(two->MemCmp(nullptr, read.get()), 0);
    EXPECT_TRUE(oneCompare->Compare(nullptr, one.get()));
    EXPECT_FALSE(oneCompare->Compare(nullptr, two.get()));
    // An attribute that holds no merge option is not told apart.
    InterfacePtr<IIntData> rowType(static_cast<IIntData*>(CreateObject(kTBRowTypeAttrBoss, IID_IINTDATA)));
    ASSERT_TRUE(rowType);
    // Zero here means only that no difference could be found, not that the two attributes hold the
    // same value.
    EXPECT_EQ(two->MemCmp(nullptr, rowType.get()), 0);
}

TEST_F(TBTableAttributeValuesTest, AYesNoFlagNeverSetStreamsAsNotSetAndReadsYes)
{
    InterfacePtr<ITBAllowSingleInstanceData> flag(static_cast<ITBAllowSingleInstanceData*>(
        CreateObject(kTBRowAllowSingleInstanceAttrBoss, IID_ITBALLOWSINGLEINSTANCEDATA)));
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->GetBool(), kTrue);
    // The state never set has its own stored value, 0xFF, although it reads as yes. It can
    // therefore be told from a flag that somebody set.
    EXPECT_EQ(Write<TBTableAttrBoolData>(flag.get(), kTBTableAttrBoolDataImpl), Stream(1, uchar{0xFF}));
    flag->Set(kFalse);
    EXPECT_EQ(flag->GetBool(), kFalse);
    // Get gives the stored number and GetBool the answer drawn from it.
    EXPECT_EQ(flag->Get(), 0);
    EXPECT_EQ(Write<TBTableAttrBoolData>(flag.get(), kTBTableAttrBoolDataImpl), Stream(1, uchar{0}));
    flag->Set(kTrue);
    // The flag is set to yes before a no is read from the stream, so that the read has something
    // to change.
    EXPECT_EQ(flag->GetBool(), kTrue);
    Read<TBTableAttrBoolData>(flag.get(), kTBTableAttrBoolDataImpl, Stream(1, uchar{0}));
    EXPECT_EQ(flag->GetBool(), kFalse);
    // Reading 0xFF over a stored no brings the answer back to yes, again whatever the version in
    // front of it.
    Read<TBTableAttrBoolData>(flag.get(), kTBTableAttrBoolDataImpl, Stream(3, uchar{0xFF}));
    EXPECT_EQ(flag->GetBool(), kTrue);
}

// Every column option is a column attribute of the table that damages the layout and adds no
// words of its own; row and cell options are no table attributes.
TEST_F(TBTableAttributeValuesTest, ColumnOptionsReportThemselvesAsColumnAttributes)
{
    for (ClassID cls : {kTBColumnWidthAttrBoss, kTBColumnDeleteAttrBoss, kTBColumnAlignAttrBoss,
                        kTBColumnWidthFieldNameAttrBoss, kTBColumnMinWidthAttrBoss, kTBColumnMaxWidthAttrBoss}) {
        InterfacePtr<ITableAttrReport> report(
            static_cast<ITableAttrReport*>(CreateObject(cls, IID_ITABLEATTRREPORT)));
        ASSERT_TRUE(report) << cls.Get();
        EXPECT_EQ(report->GetType(), ITableAttrReport::kColumnAttr);
        EXPECT_EQ(report->GetDamageNotification(), ITableAttrReport::kLayoutDamage);
        // The description starts with text in it, because an empty one could not show whether
        // existing words were kept. It must come back exactly as it was.
        PMString description("width 3", PMString::kDontTranslateDuringCall);
        report->AppendDescription(description, nullptr);
        EXPECT_EQ(description.GetUTF8String(), "width 3");
    }
    // These classes do not carry the report interface at all, so creating them through it gives a
    // null pointer, which the InterfacePtr turns into false.
    for (ClassID cls : {kTBRowTypeAttrBoss, kTBCellHorizMergeAttrBoss})
        EXPECT_FALSE(InterfacePtr<ITableAttrReport>(
            static_cast<ITableAttrReport*>(CreateObject(cls, IID_ITABLEATTRREPORT))));
}
