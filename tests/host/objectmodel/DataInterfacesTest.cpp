#include "ObjectModelTestSupport.h"

#include "objectmodel/IBoolData.h"
#include "objectmodel/IClassIDData.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IIntListData.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Resources.h"

namespace {

// A command-like boss that declares every generic data interface, and one that declares none.
constexpr ClassID kDataClass{0x7D01};
constexpr ClassID kBareClass{0x7D02};

class DataInterfacesTest : public ObjectModelFixture {
protected:
    void SetUp() override
    {
        ObjectModelFixture::SetUp();
        PlugInResources resources{PluginID{0x7D00}, "Data", {}, {}, {}, {}};
        resources.fClasses = {
            {kDataClass,
             kInvalidClass,
             {{IID_IINTDATA, kIntDataImpl},
              {IID_IBOOLDATA, kBoolDataImpl},
              {IID_IUIDDATA, kUIDDataImpl},
              {IID_IUIDLISTDATA, kUIDListDataImpl},
              {IID_ISTRINGDATA, kStringDataImpl},
              {IID_IREALNUMBERDATA, kRealNumberDataImpl},
              {IID_IPOINTERDATA, kPointerDataImpl},
              {IID_ISTRINGLISTDATA, kStringListDataImpl},
              {IID_IWIDESTRINGDATA, kWideStringDataImpl},
              {IID_IINTLISTDATA, kIntListDataImpl},
              {IID_IFILEDATA, kFileDataImpl},
              {IID_ICLASSIDDATA, kClassIDDataImpl}}},
            {kBareClass, kInvalidClass, {}},
        };
        RegisterPlugInResources(resources);
        fBoss.reset(CreateObject(kDataClass, IID_IBOSS));
        ASSERT_TRUE(fBoss);
    }
    void TearDown() override
    {
        fBoss.reset();
        ObjectModelFixture::TearDown();
    }
    template <class I>
    InterfacePtr<I> Data()
    {
        return InterfacePtr<I>(fBoss.get(), I::kDefaultIID);
    }

    InterfacePtr<IPMUnknown> fBoss;
};

TEST_F(DataInterfacesTest, EveryDataInterfaceStartsEmpty)
{
    EXPECT_EQ(Data<IIntData>()->Get(), 0);
    EXPECT_EQ(Data<IBoolData>()->Get(), kFalse);
    EXPECT_EQ(Data<IUIDData>()->Get(), UIDRef::gNull);
    EXPECT_EQ(Data<IUIDListData>()->Get(), nullptr);
    EXPECT_TRUE(Data<IStringData>()->Get().IsEmpty());
    EXPECT_EQ(Data<IRealNumberData>()->Get(), PMReal(0.0));
    EXPECT_EQ(Data<IPointerData>()->Get(), nullptr);
    EXPECT_TRUE(Data<IStringListData>()->Get().empty());
    EXPECT_TRUE(Data<IWideStringData>()->Get().empty());
    EXPECT_TRUE(Data<IIntListData>()->Get().empty());
    EXPECT_TRUE(Data<IFileData>()->Get().IsEmpty());
    EXPECT_EQ(Data<IClassIDData>()->Get(), kInvalidClass);
}

TEST_F(DataInterfacesTest, EachDataInterfaceAnswersWhatWasSetLast)
{
    int32 pointee = 0;
    PMString untranslated("0x53500kKey", PMString::kDontTranslateDuringCall);
    untranslated.SetTranslatable(kFalse);
    const UIDRef ref(nullptr, UID(12));

    Data<IIntData>()->Set(5);
    Data<IIntData>()->Set(-3);
    Data<IBoolData>()->Set(kTrue);
    Data<IUIDData>()->Set(ref);
    Data<IStringData>()->Set(untranslated);
    Data<IRealNumberData>()->Set(2.25);
    Data<IPointerData>()->Set(&pointee);
    Data<IStringListData>()->Set(K2Vector<PMString>{"b", "a"});
    Data<IWideStringData>()->Set(WideString("wide"));
    Data<IIntListData>()->Set(K2Vector<int32>{3, 1, 2});
    Data<IFileData>()->Set(IDFile("/first.xml"));
    Data<IFileData>()->Set(IDFile("/panels/view.xml"));
    Data<IClassIDData>()->Set(ClassID{0x2C3B});

    EXPECT_EQ(Data<IIntData>()->Get(), -3);
    EXPECT_EQ(Data<IBoolData>()->Get(), kTrue);
    EXPECT_EQ(Data<IUIDData>()->Get(), ref);
    EXPECT_EQ(Data<IStringData>()->Get(), untranslated);
    EXPECT_FALSE(Data<IStringData>()->Get().IsTranslatable());
    EXPECT_EQ(Data<IRealNumberData>()->Get(), PMReal(2.25));
    EXPECT_EQ(Data<IPointerData>()->Get(), &pointee);
    EXPECT_EQ(Data<IStringListData>()->Get(), (K2Vector<PMString>{"b", "a"}));
    EXPECT_EQ(Data<IWideStringData>()->Get(), WideString("wide"));
    EXPECT_EQ(Data<IIntListData>()->Get(), (K2Vector<int32>{3, 1, 2}));
    EXPECT_EQ(Data<IFileData>()->Get(), IDFile("/panels/view.xml"));
    EXPECT_EQ(Data<IClassIDData>()->Get(), ClassID{0x2C3B});
}

TEST_F(DataInterfacesTest, UIDListDataOwnsAHandedOverListAndCopiesAGivenOne)
{
    InterfacePtr<IUIDListData> data = Data<IUIDListData>();
    auto* handedOver = new UIDList(UIDRef(nullptr, UID(4)));
    data->Set(handedOver);
    EXPECT_EQ(data->Get(), handedOver);

    UIDList given(UIDRef(nullptr, UID(7)));
    data->Set(given);  // frees the handed-over list
    given.Append(UID(8));
    ASSERT_NE(data->Get(), nullptr);
    EXPECT_EQ(data->Get()->Length(), 1);
    EXPECT_EQ(data->Get()->At(0), UID(7));

    data->Set(nullptr);
    EXPECT_EQ(data->Get(), nullptr);
}

TEST_F(DataInterfacesTest, DataInterfacesAreOnlyWhereAClassDeclaresThem)
{
    EXPECT_EQ(CreateObject(kBareClass, IID_IINTDATA), nullptr);
    EXPECT_EQ(ObjectModel::Get().GetOwningPlugIn(kIntDataImpl), kHostPluginID);
    // Each boss has its own values.
    InterfacePtr<IIntData> other(static_cast<IIntData*>(CreateObject(kDataClass, IID_IINTDATA)));
    ASSERT_TRUE(other);
    Data<IIntData>()->Set(9);
    EXPECT_EQ(other->Get(), 0);
}

}  // namespace
