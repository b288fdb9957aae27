#pragma once
// Finishes at idle time the formatted content that could not be built while the host was
// starting up (its fields use commands that need the running host): the fields that use
// embedded functions are built, records and formatted content saved and the panels redrawn.
// Queued by the project's content builder; it keeps the project alive until it ran once.

#include "ITBIdleProcess.h"

class TBProject;

class TBUpdateFormattedContentIdler : public ITBIdleProcess {
public:
    explicit TBUpdateFormattedContentIdler(TBProject* project);
    ~TBUpdateFormattedContentIdler() override;
    TBUpdateFormattedContentIdler(const TBUpdateFormattedContentIdler&) = delete;
    TBUpdateFormattedContentIdler& operator=(const TBUpdateFormattedContentIdler&) = delete;

    bool16 Process() override;

private:
    TBProject* fProject;  // one reference
};
