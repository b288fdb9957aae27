/*
 * Opens a book's chapters, converting them where the book allows it, and saves and closes them
 * again. Both save entry points end in one routine, whose flag chooses between idle time and at
 * once.
 */
#pragma once

#include "ITBBookUtils.h"

#include "objectmodel/CPMUnknown.h"

class TBBookUtils : public CPMUnknown<ITBBookUtils> {
public:
    explicit TBBookUtils(IPMUnknown* boss) : CPMUnknown<ITBBookUtils>(boss) {}

    ErrorCode OpenAndConvertBookDocument(IBook* book, UID contentUID, UIDRef& document) override;
    void ScheduleSaveAndCloseCmd(const IDFile& contentFile, const UIDRef& document, IBook* book) override;
    void ProcessSaveAndCloseCmd(const IDFile& contentFile, const UIDRef& document, IBook* book) override;

    void ScheduleOrProcessSaveAndCloseCmd(const IDFile& contentFile, const UIDRef& document, IBook* book,
                                          bool16 schedule);
};
