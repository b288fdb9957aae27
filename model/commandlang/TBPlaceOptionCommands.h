#pragma once
// The commands that steer how the host places PDF files and documents: PDFIMPORTPAGE,
// PDFCROPTO, PDFTRANSPARENTBACKGROUND and DOCUMENTIMPORTPAGE set the place preferences of the
// session's workspace and answer the empty text; what they cannot set stays unanswered, so the
// command shows its parameter.

#include "TBCommandHandlers.h"

class TBPlaceOptionCommands {
public:
    TBPlaceOptionCommands() = delete;
    static void Register(TBCommandHandler* table);
};
