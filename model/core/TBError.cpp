#include "TBError.h"

#include "ITBErrorUtils.h"
#include "TBID.h"
#include "objectmodel/Utils.h"

#include <cstring>

namespace {

// The message of a coded error, from the error utilities on the utility boss, where the UI
// plug-in finds them too. Without them (the model plug-in is not loaded) the message stays
// empty rather than being read from a missing service.
PMString MessageOf(int32 code, const PMString* p1 = nullptr, const PMString* p2 = nullptr,
                   const PMString* p3 = nullptr)
{
    PMString message;
    Utils<ITBErrorUtils> errorUtils;
    if (errorUtils) errorUtils->GetErrorString(code, message, p1, p2, p3);
    return message;
}

// Internal errors name the source file without its folders.
const char* FileNameOf(const char* path)
{
    if (!path) return "";
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

PMString InternalErrorMessage(const char* sourceFile, int32 line)
{
    const TBErrorTextParameter fileName(FileNameOf(sourceFile));
    const TBErrorNumberParameter lineNumber(line);
    return MessageOf(kTBUnhandledExceptionErr, &fileName, &lineNumber);
}

}  // namespace

TBError::TBError(const char* sourceFile, int32 line)
    : fCode(kTBUnhandledExceptionErr), fMessage(InternalErrorMessage(sourceFile, line))
{
}

TBError::TBError(int32 code) : fCode(code), fMessage(MessageOf(code)) {}

TBError::TBError(int32 code, const PMString& p1) : fCode(code)
{
    if (code != kFailure) {
        fMessage = MessageOf(code, &p1);
        return;
    }
    fMessage = p1;
    fMessage.SetTranslatable(kFalse);
}

TBError::TBError(int32 code, const PMString& p1, const PMString& p2) : fCode(code), fMessage(MessageOf(code, &p1, &p2))
{
}

TBError::TBError(int32 code, const PMString& p1, const PMString& p2, const PMString& p3)
    : fCode(code), fMessage(MessageOf(code, &p1, &p2, &p3))
{
}

TBError::TBError(int32 code, const PMString& message, bool16) : fCode(code), fMessage(message) {}

TBError::TBError(int32 code, const PMString& message, const char* sourceFile, int32 line)
    : fCode(code), fMessage(message)
{
    fMessage.Append("\r\rFile: ");
    fMessage.Append(FileNameOf(sourceFile));
    fMessage.Append(" at line ");
    fMessage.AppendNumber(line);
}

TBErrorTextParameter::TBErrorTextParameter(const char* text) : PMString(text)
{
    SetTranslatable(kFalse);
}

TBErrorNumberParameter::TBErrorNumberParameter(int32 value)
{
    AppendNumber(value);
    SetTranslatable(kFalse);
}
