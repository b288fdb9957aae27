// The global error state and error strings from error-string services.

#include "CommandsTestSupport.h"

#include "commands/CErrorStringService.h"
#include "commands/ErrorStringServiceRegistry.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"

namespace {

using ErrorUtilsTest = CommandsTest;

constexpr ErrorCode kKnownErr = 0x7180;

TEST_F(ErrorUtilsTest, GlobalCodeCarriesItsMessageUntilCleared)
{
    // The same text is compared below, so what comes back has to be the message itself and not a
    // text looked up for the code.
    const PMString message("Disk full", PMString::kDontTranslateDuringCall);
    ErrorUtils::PMSetGlobalErrorCode(kKnownErr, &message);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kKnownErr);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString(), message);

    ErrorUtils::PMSetGlobalErrorCode(kCancel);  // a new code without a message drops the old one
    EXPECT_TRUE(ErrorUtils::PMGetGlobalErrorString().empty());
    // Success carries no message, even when one is passed along with it.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess, &message);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_TRUE(ErrorUtils::PMGetGlobalErrorString().empty());
}

TEST_F(ErrorUtilsTest, APreserverPutsTheCodeAndItsMessageBackAtTheEndOfItsScope)
{
    const PMString message("Disk full", PMString::kDontTranslateDuringCall);
    ErrorUtils::PMSetGlobalErrorCode(kKnownErr, &message);
    {
        // Two changes follow inside the scope; what comes back is the state at this line, not the
        // one before the last change.
        GlobalErrorStatePreserver preserver;
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        ErrorUtils::PMSetGlobalErrorCode(kCancel);
    }
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kKnownErr);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString(), message);

    // A success stays one: a failure inside is gone, message and all.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    {
        GlobalErrorStatePreserver preserver;
        ErrorUtils::PMSetGlobalErrorCode(kKnownErr, &message);
        {
            // The outer preserver holds success, this one kKnownErr. Leaving the scopes in turn
            // gives kKnownErr first and success after it.
            GlobalErrorStatePreserver inner;
            ErrorUtils::PMSetGlobalErrorCode(kCancel);
        }
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kKnownErr) << "the inner scope restores its own start";
    }
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_TRUE(ErrorUtils::PMGetGlobalErrorString().empty());
}

// The resource number has to match that of the ErrorStringTable registered in the test below, or
// the service finds no strings.
class TestErrorStrings : public CErrorStringService {
public:
    explicit TestErrorStrings(IPMUnknown* boss) : CErrorStringService(boss, kCommandsTestPlugin, RsrcID{650}) {}
};

// Its reference counting does nothing, so the service can live on the stack. fBoss has to be
// declared before fService, which is built with its address.
struct StandaloneService {
    struct : IPMUnknown {
        IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
        void AddRef() const override {}
        void Release() const override {}
    } fBoss;
    TestErrorStrings fService{&fBoss};
};

TEST_F(ErrorUtilsTest, ErrorStringComesFromTheRegisteredServices)
{
    PlugInResources resources{kCommandsTestPlugin, "Error strings", {}, {}, {},
                              {ErrorStringTable{RsrcID{650}, {{kKnownErr, "0x53500kTBKnownErrKey"}}}}};
    // The table alone answers nothing: a lookup goes through registered services.
    RegisterPlugInResources(resources);
    EXPECT_TRUE(ErrorUtils::PMGetErrorString(kKnownErr).empty());  // no service yet

    StandaloneService strings;
    ErrorStringServiceRegistry::Get().Register(&strings.fService);
    EXPECT_EQ(strings.fService.HasUserErrorString(kKnownErr), kTrue);
    const PMString key = ErrorUtils::PMGetErrorString(kKnownErr);
    EXPECT_EQ(key, PMString("0x53500kTBKnownErrKey"));
    // What comes back is the key, still to be translated, not a finished text.
    EXPECT_TRUE(key.IsTranslatable());
    // A code that no table lists and success both give an empty string.
    EXPECT_TRUE(ErrorUtils::PMGetErrorString(12345).empty());
    EXPECT_TRUE(ErrorUtils::PMGetErrorString(kSuccess).empty());

    // Has to happen before `strings` leaves its scope, as the registry was given a plain pointer
    // to its member.
    ErrorStringServiceRegistry::Get().Unregister(&strings.fService);
    EXPECT_TRUE(ErrorUtils::PMGetErrorString(kKnownErr).empty());
}

}  // namespace
