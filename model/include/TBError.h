#pragma once
// The exception of both plug-ins: an error code and the message the user will see. Thrown
// by value, caught by reference; turned into the host's global error code or an error
// alert at command and entry-point boundaries, never let through a host call.
//
// Coded constructors take their message from the error utilities (ITBErrorUtils), so the
// text is already in the user's language with the parameters filled in.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class TBError {
public:
    // An internal fault that must never happen: code kTBUnhandledExceptionErr naming the
    // source file (without its folders) and line. Throw as TBError(__FILE__, __LINE__).
    TBError(const char* sourceFile, int32 line);

    explicit TBError(int32 code);
    // The general failure code 1 takes the parameter itself as its message.
    TBError(int32 code, const PMString& p1);
    TBError(int32 code, const PMString& p1, const PMString& p2);
    TBError(int32 code, const PMString& p1, const PMString& p2, const PMString& p3);

    // A ready message, kept as given: re-raises an error that travelled as code and text.
    // The flag only tells this form apart from the one-parameter form.
    TBError(int32 code, const PMString& message, bool16 messageIsReady);

    // A ready message followed by the source file (without its folders) and line.
    TBError(int32 code, const PMString& message, const char* sourceFile, int32 line);

    TBError(const TBError& other) = default;
    TBError& operator=(const TBError& other) = default;

    int32 GetErrorCode() const { return fCode; }
    const PMString& GetErrorText() const { return fMessage; }

private:
    int32 fCode;
    PMString fMessage;
};

// A message parameter made from a byte string, inserted as it is.
class TBErrorTextParameter : public PMString {
public:
    explicit TBErrorTextParameter(const char* text);
};

// A message parameter holding the decimal text of an integer.
class TBErrorNumberParameter : public PMString {
public:
    explicit TBErrorNumberParameter(int32 value);
};
