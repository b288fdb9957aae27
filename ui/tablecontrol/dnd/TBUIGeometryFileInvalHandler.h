#pragma once
// A record's stored geometry is a file, which no undo step journals: a drop that replaced it
// would be undone in the record's flag alone. This handler, one on the database of each
// project that took a drop, keeps the file's other version beside it for as long as the
// drop's step is in the history, and swaps the two when the step is undone or redone.

#include "database/IInvalHandler.h"

#include <filesystem>
#include <vector>

class IDataBase;

class TBUIGeometryFileInvalHandler : public IInvalHandler {
public:
    // The handler of `db`, attached on first use; nil without a database.
    static TBUIGeometryFileInvalHandler* Get(IDataBase* db);

    // While a step is open on the database: `file` was just written, and `earlier` holds
    // what it was (a path that does not exist when there was no file). The step takes
    // `earlier` over; false, and nothing taken, when no step collects.
    bool KeepEarlier(IDataBase* db, const std::filesystem::path& file, const std::filesystem::path& earlier);

    struct Versions {
        std::filesystem::path fFile;
        std::filesystem::path fOther;  // the version not in place; gone when there is none
    };

    IInvalCookie* EndCollectingInvals() override;
    uint32 GetID() const override;
    void BeforeRevert_InvalAll() override {}
    // The step given up never happened: its files go back as an undo puts them.
    void AfterRevert_InvalAll() override;

private:
    bool fCollecting = false;
    std::vector<Versions> fFiles;
};
