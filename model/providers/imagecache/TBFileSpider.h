#pragma once
// The file spider (see ITBFileSpider).

#include "ITBFileSpider.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>

class TaskProgressBar;

class TBFileSpider : public CPMUnknown<ITBFileSpider> {
public:
    explicit TBFileSpider(IPMUnknown* boss);
    ~TBFileSpider() override;

    void SetupUI(IPMUnknown* uiUtils) override;
    bool16 Scan(const PMString& folder) override;
    const K2Vector<IDFile>& GetFiles() const override { return fFiles; }

private:
    void Visit(const IDFile& folder);

    K2Vector<IDFile> fFiles;
    IPMUnknown* fUIUtils = nullptr;
    std::unique_ptr<TaskProgressBar> fProgressBar;
    bool16 fCancelled = kFalse;
};
