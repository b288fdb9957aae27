/*
 * Maps command numbers to handler functions and gives handlers access to their call's parameters
 * and name. The table is built once, on the first lookup of a valid number: default entries first,
 * then the families' Register calls overwrite their own. Get answers a handler without running it,
 * so a number without a family fails only when its handler is called.
 */
#include "TBCommandHandlers.h"

#include "TBBarcodeCommands.h"
#include "TBCommandTable.h"
#include "TBDocumentCommands.h"
#include "TBEmbeddedCommandParser.h"
#include "TBFileCommands.h"
#include "TBGroupCommands.h"
#include "TBModuleCommands.h"
#include "TBNumberCommands.h"
#include "TBPlaceOptionCommands.h"
#include "TBRecordCommands.h"
#include "TBSnippetCommands.h"
#include "TBStringCommands.h"
#include "TBTableCommands.h"
#include "TBTagPositionCommands.h"

#include "TBError.h"
#include "TBID.h"

#include <algorithm>
#include <array>

namespace {

// A command number the table names but no family registers (every family registers all of
// its commands): running it says so instead of answering nothing.
void NoHandler(const TBCommandCall& call)
{
    throw TBError(kTBCmdNoHandlerErr, call.Name());
}

void Literal(const TBCommandCall& call)
{
    // Without a parameter this stores the empty text, so the call still ends as a literal.
    call.SetResult(call.Param(0));
}

using HandlerArray = std::array<TBCommandHandler, kTBCommandCount + 1>;

const HandlerArray& Handlers()
{
    // Initialised once, even when several threads ask first; afterwards the table is only read.
    static const HandlerArray handlers = [] {
        HandlerArray table;
        // Must come before the Register calls, whose entries it would otherwise wipe out. The
        // array has one slot more than there are commands, so a number is its own index: the
        // barcode family's table[8] serves command 8.
        table.fill(&NoHandler);
        // Number 0 marks a literal, which has nothing to run.
        table[0] = nullptr;
        table[36] = &Literal;
        TBStringCommands::Register(table.data());
        TBNumberCommands::Register(table.data());
        TBRecordCommands::Register(table.data());
        TBGroupCommands::Register(table.data());
        TBBarcodeCommands::Register(table.data());
        TBTableCommands::Register(table.data());
        TBFileCommands::Register(table.data());
        TBModuleCommands::Register(table.data());
        TBDocumentCommands::Register(table.data());
        TBTagPositionCommands::Register(table.data());
        TBPlaceOptionCommands::Register(table.data());
        TBSnippetCommands::Register(table.data());
        return table;
    }();
    return handlers;
}

// The commands that get the key copy of their element and no record; their results reach
// the records through the parser's record command map.
constexpr int32 kGroupCommands[] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,  37,  38,  41,  42,  43,  56,
                                    59, 66, 67, 68, 73, 76, 77, 79, 80, 95, 97, 98, 102, 135, 136, 142, 146, 149, 154};

}  // namespace

const PMString& TBCommandCall::Param(int32 index) const
{
    // Static because a reference to it is returned; handlers can thus read an optional parameter
    // without checking Count() first.
    static const PMString kEmpty;
    if (index < 0 || index >= Count()) return kEmpty;
    return fParams[static_cast<size_t>(index)];
}

PMString TBCommandCall::Name() const
{
    return TBCommandTable::GetCommandName(fCommand);
}

TBCommandHandler TBCommandHandlers::Get(int32 number)
{
    // Checked before indexing: 0 and kTBCommandCount + 1 both give nil, while kTBCommandCount is
    // the last valid number.
    if (number < 1 || number > kTBCommandCount) return nullptr;
    return Handlers()[static_cast<size_t>(number)];
}

bool TBCommandHandlers::IsGroupCommand(int32 number)
{
    return std::find(std::begin(kGroupCommands), std::end(kGroupCommands), number) != std::end(kGroupCommands);
}
