#pragma once
// The commands that bring files and snippets into a working document: IMPORTFILE answers a
// file's text as the host's importers read it; SNIPPETDEPTH, SNIPPETWIDTH, SNIPPETDIMENSIONS
// and their GROUP forms place a snippet filled with the record, or with the records of its
// group, and answer its size.

#include "TBCommandHandlers.h"

class TBSnippetCommands {
public:
    TBSnippetCommands() = delete;
    static void Register(TBCommandHandler* table);
};
