#include "TBStringCommands.h"

#include <algorithm>

namespace {

PMString Part(const PMString& text, int32 start, int32 length)
{
    const int32 size = text.CharCount();
    if (start < 0 || start >= size || length <= 0) return PMString();
    return text.Substring(start, std::min(length, size - start));
}

void HandleSUBSTR(const TBCommandCall& call)
{
    call.SetResult(Part(call.Param(0), call.Param(1).GetAsNumber(), call.Param(2).GetAsNumber()));
}

void HandleLEFTSTR(const TBCommandCall& call)
{
    call.SetResult(Part(call.Param(0), 0, call.Param(1).GetAsNumber()));
}

void HandleLOWER(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    text.ToLower();
    call.SetResult(text);
}

void HandleUPPER(const TBCommandCall& call)
{
    PMString text = call.Param(0);
    text.ToUpper();
    call.SetResult(text);
}

void HandleCONCAT(const TBCommandCall& call)
{
    PMString joined;
    for (const PMString& part : call.fParams) joined.Append(part);
    call.SetResult(joined);
}

}  // namespace

void TBStringCommands::Register(TBCommandHandler* table)
{
    table[1] = &HandleSUBSTR;
    table[2] = &HandleLEFTSTR;
    table[10] = &HandleLOWER;
    table[11] = &HandleUPPER;
    table[35] = &HandleCONCAT;
}
