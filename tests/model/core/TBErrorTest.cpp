/*
 * Checks that error objects built through the different constructors carry the expected code and a
 * finished, readable message. The main test is a table: each row holds a lambda that builds one
 * error, and a single loop compares its code and text. The later tests look at whether a text may
 * still be translated, at thrown copies, at a model running without the error utilities, and at
 * the two parameter types. Message texts are looked up through the object model, so those tests
 * use the fixture; the parameter types are tested without it.
 */
#include "ModelCoreFixture.h"
#include "TBError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class TBErrorTest : public ModelCoreFixture {};

// The constructors take different argument lists, so a row stores a callable that runs one of
// them. The error is then built inside the loop, under the trace that names its row.
struct ConstructorCase {
    const char* fName;
    std::function<TBError()> fMake;
    int32 fCode;
    const char* fMessage;
};

TEST_F(TBErrorTest, ConstructorsFillCodeAndMessage)
{
    // A file path is cut after its last separator: "/a/b/Widget.cpp" gives "Widget.cpp", and
    // "src/" gives an empty name, which leaves the two spaces in the expected text. With kFailure
    // the parameter is itself the message, so neither a "~1" nor a translation key in it is
    // touched. A surplus third parameter is dropped when the text has tags for two only.
    const ConstructorCase cases[] = {
        {"internal error names file and line", [] { return TBError("/a/b/Widget.cpp", 74); },
         kTBUnhandledExceptionErr, "An internal error has occurred in Widget.cpp at line 74."},
        {"path without folders", [] { return TBError("Widget.cpp", 1); }, kTBUnhandledExceptionErr,
         "An internal error has occurred in Widget.cpp at line 1."},
        {"path ending in a folder separator", [] { return TBError("src/", -3); }, kTBUnhandledExceptionErr,
         "An internal error has occurred in  at line -3."},
        {"code alone", [] { return TBError(kTBNotEnoughMemoryErr); }, kTBNotEnoughMemoryErr,
         "There is not enough memory to complete the operation."},
        {"code alone, no text", [] { return TBError(kSuccess); }, kSuccess, ""},
        {"general failure keeps its parameter", [] { return TBError(kFailure, PMString("Could not ~1 open")); },
         kFailure, "Could not ~1 open"},
        {"general failure does not translate", [] { return TBError(kFailure, PMString("0x53500kTBInternalErrTextKey")); },
         kFailure, "0x53500kTBInternalErrTextKey"},
        {"one parameter", [] { return TBError(kTBUnknownProviderErr, PMString("ODBC")); }, kTBUnknownProviderErr,
         "The data provider \"ODBC\" is not known."},
        {"byte-string parameter", [] { return TBError(kTBFileNotFoundErr, TBErrorTextParameter("x.txt")); },
         kTBFileNotFoundErr, "File 'x.txt' Not Found"},
        {"two parameters", [] { return TBError(kTBErrorCreatingStorageErr, PMString("Shoes"), PMString("/w/Shoes")); },
         kTBErrorCreatingStorageErr, "The storage of the data source \"Shoes\" could not be created at \"/w/Shoes\"."},
        {"number parameter",
         [] { return TBError(kTBUnhandledExceptionErr, TBErrorTextParameter("x.cpp"), TBErrorNumberParameter(-12)); },
         kTBUnhandledExceptionErr, "An internal error has occurred in x.cpp at line -12."},
        {"three parameters, text with two tags",
         [] { return TBError(kTBErrorReadingXMLErr, PMString("a.xml"), PMString("bad"), PMString("unused")); },
         kTBErrorReadingXMLErr, "The XML file \"a.xml\" could not be read: bad"},
        {"silent code with parameters", [] { return TBError(kTBSilentErr, PMString("x"), PMString("y")); }, kTBSilentErr,
         ""},
        {"cancel", [] { return TBError(kCancel, PMString("x")); }, kCancel, ""},
        {"message in the parameter", [] { return TBError(kTBUnexpectedErr, PMString("Disk full")); }, kTBUnexpectedErr,
         "Disk full"},
        {"message code without message", [] { return TBError(kTBUnexpectedErr); }, kTBUnexpectedErr,
         "An unexpected error has occurred."},
        {"ready message is not looked up",
         [] { return TBError(kTBUnknownProviderErr, PMString("Already said ~1"), kTrue); }, kTBUnknownProviderErr,
         "Already said ~1"},
        {"ready message, flag 0 alike", [] { return TBError(kCancel, PMString("kept"), kFalse); }, kCancel, "kept"},
        {"message with file and line", [] { return TBError(9, PMString("Bad"), "x/y.cpp", 5); }, 9,
         "Bad\r\rFile: y.cpp at line 5"},
    };
    for (const ConstructorCase& c : cases) {
        SCOPED_TRACE(c.fName);
        const TBError error = c.fMake();
        EXPECT_EQ(error.GetErrorCode(), c.fCode);
        EXPECT_EQ(error.GetErrorText().GetUTF8String(), c.fMessage);
    }
}

TEST_F(TBErrorTest, LookedUpMessagesAreFinalTexts)
{
    // Shown as they are: an alert must not take a message for a key and translate it again.
    EXPECT_FALSE(TBError(kTBNotEnoughMemoryErr).GetErrorText().IsTranslatable());
    // This text looks like a key but came from the caller, so it too must be marked as final.
    EXPECT_FALSE(TBError(kFailure, PMString("0x53500kTBInternalErrTextKey")).GetErrorText().IsTranslatable());
    EXPECT_FALSE(TBError("a.cpp", 1).GetErrorText().IsTranslatable());
}

TEST_F(TBErrorTest, ThrownCopiesKeepCodeAndMessage)
{
    try {
        try {
            throw TBError(kTBUnknownProviderErr, PMString("ODBC"));
        } catch (const TBError& error) {
            // Leaving the inner handler destroys the first exception, so the outer handler can
            // only rely on a code and text that outlive it in the copy.
            throw TBError(error);
        }
    } catch (const TBError& copy) {
        EXPECT_EQ(copy.GetErrorCode(), kTBUnknownProviderErr);
        EXPECT_EQ(copy.GetErrorText().GetUTF8String(), "The data provider \"ODBC\" is not known.");
    }
}

TEST_F(TBErrorTest, WithoutTheErrorUtilitiesTheMessageStaysEmpty)
{
    // The model is stopped and started again without the service that supplies the texts. The code
    // must survive the failed lookup, while the text stays empty instead of showing a key.
    StopObjectModel();
    StartModel(/*withErrorUtils=*/false);

    const TBError coded(kTBUnknownProviderErr, PMString("ODBC"));
    EXPECT_EQ(coded.GetErrorCode(), kTBUnknownProviderErr);
    EXPECT_TRUE(coded.GetErrorText().IsEmpty());
    EXPECT_EQ(TBError("a/b.cpp", 3).GetErrorCode(), kTBUnhandledExceptionErr);
    // Forms that carry their own message do not need the service.
    EXPECT_EQ(TBError(kFailure, PMString("direct")).GetErrorText().GetUTF8String(), "direct");
}

TEST(TBErrorParameters, AreUntranslatedTexts)
{
    const TBErrorTextParameter text("0x53500kTBInternalErrTextKey");
    EXPECT_EQ(text.GetUTF8String(), "0x53500kTBInternalErrTextKey");
    EXPECT_FALSE(text.IsTranslatable());

    // The smallest int32 is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    const TBErrorNumberParameter number(-2147483647 - 1);
    EXPECT_EQ(number.GetUTF8String(), "-2147483648");
    EXPECT_FALSE(number.IsTranslatable());
}

}  // namespace
