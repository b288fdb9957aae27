/*
 * Checks how an error code and up to four parameters become the text shown to the user. The
 * fixture adds its own codes and strings to the model, and its helper asks the registered error
 * utilities for a message, so those tests run the whole way from code to key, from key to
 * translated text, and on to the tags ~1 to ~4 being filled. Other tests call the tag replacement
 * and the error string service directly on objects made without a boss, and the last one checks
 * how the implementations are registered.
 */
#include "ITBErrorUtils.h"
#include "ModelCoreFixture.h"
#include "TBErrorStringService.h"
#include "TBErrorUtils.h"
#include "base/PMString.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Codes of the tests only, whose texts come from the host's error strings.
constexpr int32 kTwiceCode = 0x7001;     // "~1 and ~1"
constexpr int32 kThreeCode = 0x7002;     // "~1, ~2, ~3"
constexpr int32 kUnlistedCode = 0x7003;  // in no table at all

class ErrorUtilsTest : public ModelCoreFixture {
protected:
    void SetUp() override
    {
        ModelCoreFixture::SetUp();
        // Two tables work together: the error table leads from a code to a key, the en_US table
        // from the key to a text. kTwiceCode thus gives "TestTwiceKey", which gives "~1 and ~1".
        RegisterPlugInResources({PluginID{0xFE0000},
                                 "Test strings",
                                 {},
                                 {},
                                 {{"en_US", {{"TestTwiceKey", "~1 and ~1"}, {"TestThreeKey", "~1, ~2, ~3"}}}},
                                 {{RsrcID{1}, {{kTwiceCode, "TestTwiceKey"}, {kThreeCode, "TestThreeKey"}}}}});
    }

    // The text of `code` as the error utilities on the utility boss give it.
    static PMString ErrorString(int32 code, std::optional<PMString> p1 = {}, std::optional<PMString> p2 = {},
                                std::optional<PMString> p3 = {}, std::optional<PMString> p4 = {})
    {
        // The check below is EXPECT_TRUE because gtest's fatal ASSERT forms can only be used in
        // functions that return void.
        Utils<ITBErrorUtils> errorUtils;
        EXPECT_TRUE(errorUtils);
        // Starting with some text proves that the old content is cleared even for codes whose
        // message is empty.
        PMString message("left over");
        // The optional is taken by reference so that the pointer aims at the helper's own
        // parameter, which lives until the call is done. An absent value becomes null and leaves
        // its tag in the text, whereas an empty string replaces the tag with nothing.
        auto arg = [](const std::optional<PMString>& p) { return p ? &*p : nullptr; };
        EXPECT_EQ(errorUtils->GetErrorString(code, message, arg(p1), arg(p2), arg(p3), arg(p4)), code);
        return message;
    }
};

struct ErrorStringCase {
    const char* fName;
    int32 fCode;
    std::optional<PMString> fP1;
    std::optional<PMString> fP2;
    std::optional<PMString> fP3;
    const char* fExpected;
};

TEST_F(ErrorUtilsTest, MessageSourcesAndParameters)
{
    // The rows with tags inside values rule out replacing one tag after the other. Going from ~1
    // to ~3, the values "~2", "B", "C" would turn "~1, ~2, ~3" into "B, B, C"; going backwards,
    // "A", "~1", "C" would end as "A, A, C". Inserted text must not be searched for other tags.
    const ErrorStringCase cases[] = {
        {"key, translated", kTBNotEnoughMemoryErr, {}, {}, {}, "There is not enough memory to complete the operation."},
        {"key with parameter", kTBUnknownProviderErr, PMString("ODBC"), {}, {}, "The data provider \"ODBC\" is not known."},
        {"key with two parameters", kTBErrorCopyingStorageErr, PMString("/a"), PMString("/b"), {},
         "\"/a\" could not be copied to \"/b\"."},
        {"host paths shown as the file system's", kTBErrorCopyingStorageErr, PMString("Volume:home:shop:a b"),
         PMString("Volume:"), {}, "\"/home/shop/a b\" could not be copied to \"/\"."},
        {"a name like a host path of another volume stays", kTBUnknownProviderErr, PMString("Disk:a"), {}, {},
         "The data provider \"Disk:a\" is not known."},
        {"fixed text", kTBFileNotFoundErr, PMString("x.txt"), {}, {}, "File 'x.txt' Not Found"},
        {"fixed text without parameter keeps its tag", kTBFileNotFoundErr, {}, {}, {}, "File '~1' Not Found"},
        {"fixed text, no tags", kTBXMLModuleNotAvailableErr, {}, {}, {}, "XML module not available"},
        {"cancel is silent", kCancel, PMString("ignored ~1"), {}, {}, ""},
        {"silent code", kTBSilentErr, PMString("ignored"), PMString("too"), {}, ""},
        {"message in first parameter", kTBUnexpectedErr, PMString("Disk full"), {}, {}, "Disk full"},
        {"first parameter is not translated", kTBMessageErr, PMString("0x53500kTBInternalErrTextKey"), {}, {},
         "0x53500kTBInternalErrTextKey"},
        {"first parameter holding its own tag", kTBUnexpectedErr, PMString("50~1 off"), {}, {}, "50~1 off"},
        {"no first parameter", kTBUnexpectedErr, {}, {}, {}, "An unexpected error has occurred."},
        {"no first parameter, other code", kTBMessageErr, {}, {}, {}, "An unexpected error has occurred."},
        {"host text, tag twice", kTwiceCode, PMString("ab"), {}, {}, "ab and ab"},
        {"value holding the tag", kTwiceCode, PMString("~1"), {}, {}, "~1 and ~1"},
        {"value holding a later tag", kThreeCode, PMString("~2"), PMString("B"), PMString("C"), "~2, B, C"},
        {"value holding an earlier tag", kThreeCode, PMString("A"), PMString("~1"), PMString("C"), "A, ~1, C"},
        {"missing third parameter", kThreeCode, PMString("A"), PMString("B"), {}, "A, B, ~3"},
        {"parameter is not translated", kThreeCode, PMString("0x53500kTBInternalErrTextKey"), PMString(""),
         PMString("3"), "0x53500kTBInternalErrTextKey, , 3"},
        {"code in no table", kUnlistedCode, PMString("x"), {}, {}, ""},
    };
    for (const ErrorStringCase& c : cases) {
        SCOPED_TRACE(c.fName);
        const PMString message = ErrorString(c.fCode, c.fP1, c.fP2, c.fP3);
        EXPECT_EQ(message.GetUTF8String(), c.fExpected);
        EXPECT_FALSE(message.IsTranslatable());
    }
}

TEST_F(ErrorUtilsTest, FourthParameterFillsItsTag)
{
    // The plug-in and resource IDs differ from those registered in SetUp. The text has its tags in
    // falling order, so "4321" shows that a value goes by the number of its tag and not by its
    // place.
    RegisterPlugInResources({PluginID{0xFE0002},
                             "Four",
                             {},
                             {},
                             {{"en_US", {{"TestFourKey", "~4~3~2~1"}}}},
                             {{RsrcID{2}, {{0x7004, "TestFourKey"}}}}});
    EXPECT_EQ(ErrorString(0x7004, PMString("1"), PMString("2"), PMString("3"), PMString("4")).GetUTF8String(), "4321");
}

TEST_F(ErrorUtilsTest, EveryCodeOfTheErrorTableHasItsEnglishText)
{
    // The texts the plug-in gives its codes and those the host shows for them must agree,
    // and none may fall back to showing its key.
    for (const ErrorStringEntry& entry : TBErrorStringTable().fEntries) {
        SCOPED_TRACE(entry.fKey);
        PMString text(entry.fKey);
        text.Translate();
        EXPECT_NE(text.GetUTF8String(), entry.fKey);
        // No parameters are passed, so tags stay in both texts and whole strings can be compared.
        EXPECT_EQ(ErrorString(entry.fCode).GetUTF8String(), text.GetUTF8String());
    }
}

struct ReplaceCase {
    const char* fTag;
    const char* fValue;
    const char* fMessage;
    const char* fExpected;
};

TEST(ErrorUtilsReplaceParameter, ReplacesEveryTagAndNeverTheInsertedValue)
{
    // The search resumes behind the inserted value. In "~11" the tag becomes "X~", which gives
    // "X~1"; searching from the start again would find a new ~1 and give "XX~". With the value
    // "~1~1" such a search would never end.
    const ReplaceCase cases[] = {
        {"~1", "X", "a ~1 b ~1", "a X b X"},
        {"~1", "X", "~1~1", "XX"},
        {"~1", "~1~1", "[~1]", "[~1~1]"},
        // The tag formed by the value's end and the following text is not searched again.
        {"~1", "X~", "~11", "X~1"},
        {"~1", "", "a~1b", "ab"},
        {"~2", "X", "no tag ~1", "no tag ~1"},
        {"~1", "X", "", ""},
    };
    // Stateless: the implementation works on its own, without its boss.
    const TBErrorUtils errorUtils(nullptr);
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.fMessage);
        PMString message(c.fMessage);
        errorUtils.ReplaceParameter(c.fTag, PMString(c.fValue), message);
        EXPECT_EQ(message.GetUTF8String(), c.fExpected);
    }
}

TEST_F(ErrorUtilsTest, ErrorStringServiceAnswersForTheCodesOfItsTable)
{
    const TBErrorStringService service(nullptr);
    EXPECT_EQ(service.GetPluginID(), kTBPluginID);
    EXPECT_EQ(service.GetTableID(), RsrcID{650});
    EXPECT_TRUE(service.HasUserErrorString(kTBUnknownProviderErr));
    // The service answers with the key, not with the translated text.
    EXPECT_EQ(service.GetUserErrorString(kTBUnknownProviderErr).GetUTF8String(), "0x53500kTBUnknownProviderErrTextKey");
    // These two codes are not in the service's table: one shows its parameter or a general text,
    // the other shows nothing.
    EXPECT_FALSE(service.HasUserErrorString(kTBUnexpectedErr));
    EXPECT_FALSE(service.HasUserErrorString(kTBSilentErr));
}

}  // namespace

namespace {

TEST_F(ErrorUtilsTest, ImplementationsAreRegisteredWithoutStreaming)
{
    for (ImplementationID impl : {kTBErrorUtilsImpl, kTBErrorStringServiceImpl, kTBRefCountedObjectHolderImpl}) {
        SCOPED_TRACE(impl.Get());
        const InterfaceFactory* record = ObjectModel::Get().FindFactory(impl);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->IsPersistent());
        EXPECT_EQ(ObjectModel::Get().GetOwningPlugIn(impl), kTBPluginID);
    }
}

}  // namespace
