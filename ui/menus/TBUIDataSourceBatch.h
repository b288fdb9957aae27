#pragma once
// One piece of work run for each of several data sources with the host's alerts held back,
// as the main menu's all-data-source updates do. What a data source's turn leaves in the
// global error state is its failure: taken, cleared so that the next one starts clean, and
// named in the one alert that Report shows at the end.

#include "base/PMString.h"

#include <functional>

class ITBProject;

class TBUIDataSourceBatch {
public:
    // `work` runs with alerts off; the alert switch is put back as it was after it.
    void Run(const ITBProject* project, const std::function<void()>& work);
    // One error alert naming every data source that failed (with the failure's text when
    // there is one); nothing when none did.
    void Report() const;
    bool HasFailures() const { return !fFailures.empty(); }

private:
    PMString fFailures;
};
