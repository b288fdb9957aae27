#pragma once
// The commands that read files, folder listings and web addresses: LOADFILE, FILESIZE,
// DOESFILEEXIST, IMPORTFILE, FOLDERSEARCH, FOLDERDEEPSEARCH, URLSTR and DEBUG.

#include "TBCommandHandlers.h"

class TBFileCommands {
public:
    TBFileCommands() = delete;
    static void Register(TBCommandHandler* table);
};
