#pragma once
// The handlers of the field command language, one per command number. A handler receives
// the call: the element (for the group commands the key copy with its parameters run), the
// rendered parameter texts and the record; it stores exactly one result with SetResult, or
// for a group command one result per record through the parser. A handler that stores
// nothing leaves the call pending, and it renders as its parameters run together.

#include "TBCommandAndParams.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <utility>

class ITBRecord;
class TBEmbeddedCommandParser;

struct TBCommandCall {
    using StringList = K2Vector<PMString, K2Allocator<PMString>>;

    TBEmbeddedCommandParser& fParser;
    ITBRecord* fRecord;
    TBCommandAndParams& fElement;
    const StringList& fParams;
    int32 fCommand;

    int32 Count() const { return static_cast<int32>(fParams.size()); }
    // Parameter `index`, or the empty text past the last one.
    const PMString& Param(int32 index) const;
    void SetResult(const PMString& result) const { fElement.SetResult(result); }
    void SetResult(PMString&& result) const { fElement.SetResult(std::move(result)); }
    // The command's name, for error messages.
    PMString Name() const;
};

using TBCommandHandler = void (*)(const TBCommandCall& call);

class TBCommandHandlers {
public:
    TBCommandHandlers() = delete;

    // The handler of a command number; every command of the table has one, a number no
    // family registers raises the no-handler error naming the command.
    static TBCommandHandler Get(int32 number);
    // Whether the dispatch hands the command a key copy of the element and no record.
    static bool IsGroupCommand(int32 number);
};
