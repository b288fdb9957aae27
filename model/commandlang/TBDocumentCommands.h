#pragma once
// The commands that answer about a record's images, PDF files and scratch documents:
// DOESIMAGEEXIST, IMAGEPATH, IMAGEASPECT, PDFPAGECOUNT, GETSCRATCHDOCUMENTID and RTF2TXT.

#include "TBCommandHandlers.h"

class TBDocumentCommands {
public:
    TBDocumentCommands() = delete;
    static void Register(TBCommandHandler* table);
};
