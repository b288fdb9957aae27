/*
 * Makes file replacements follow undo and redo by exchanging two files on disk. KeepEarlier
 * gathers pairs of paths while a step is open; when collecting ends, the pairs move into a cookie
 * that swaps them after undo and redo and deletes the spare versions when it is destroyed. A
 * reverted step gets no cookie: the handler swaps its pairs back itself.
 */
#include "TBUIGeometryFileInvalHandler.h"

#include "TBUIID.h"
#include "database/DBUtils.h"

#include <system_error>
#include <utility>

namespace {

using GeometryVersions = std::vector<TBUIGeometryFileInvalHandler::Versions>;

// The version in place and the other change places; a missing version is a missing file.
void GeometrySwap(const TBUIGeometryFileInvalHandler::Versions& versions)
{
    // Swapping twice restores the start. With both files present they trade places through the
    // third name; with only fFile present it moves to fOther and leaves no file in place, which is
    // how a first drop is undone. The error-code overloads keep file system errors from throwing.
    std::error_code error;
    const std::filesystem::path swap = versions.fOther.string() + ".swap";
    const bool placed = std::filesystem::exists(versions.fFile, error);
    const bool other = std::filesystem::exists(versions.fOther, error);
    if (placed) std::filesystem::rename(versions.fFile, swap, error);
    if (other) std::filesystem::rename(versions.fOther, versions.fFile, error);
    if (placed) std::filesystem::rename(swap, versions.fOther, error);
}

class TBUIGeometryFileInvalCookie : public IInvalCookie {
public:
    explicit TBUIGeometryFileInvalCookie(GeometryVersions files) : fFiles(std::move(files)) {}
    // The version no step can bring back any more goes with the step.
    ~TBUIGeometryFileInvalCookie() override
    {
        std::error_code error;
        for (const auto& versions : fFiles) std::filesystem::remove(versions.fOther, error);
    }
    void Merge(IInvalCookie* later) override
    {
        auto* other = dynamic_cast<TBUIGeometryFileInvalCookie*>(later);
        if (!other) return;
        fFiles.insert(fFiles.end(), other->fFiles.begin(), other->fFiles.end());
        // Without this the later cookie's destructor would delete files that this one now needs.
        other->fFiles.clear();
    }
    void InvalBeforeUndo() override {}
    void InvalAfterUndo() override
    {
        // Newest first, because one step may replace a file twice. With v1 kept in e1, v2 in e2
        // and v3 in place, undo swaps e2 and then e1 and arrives at v1; redo runs forward and
        // arrives at v3 again.
        for (auto at = fFiles.rbegin(); at != fFiles.rend(); ++at) GeometrySwap(*at);
    }
    void InvalBeforeRedo() override {}
    void InvalAfterRedo() override
    {
        for (const auto& versions : fFiles) GeometrySwap(versions);
    }

private:
    GeometryVersions fFiles;
};

}  // namespace

TBUIGeometryFileInvalHandler* TBUIGeometryFileInvalHandler::Get(IDataBase* db)
{
    if (!db) return nullptr;
    IInvalHandler* attached = DBUtils::GetInvalHandler(db, kTBUIGeometryFileInvalHandlerID);
    if (auto* handler = dynamic_cast<TBUIGeometryFileInvalHandler*>(attached)) return handler;
    // The ID is already taken by a handler of another type, which is left attached.
    if (attached) return nullptr;
    auto* handler = new TBUIGeometryFileInvalHandler;
    DBUtils::AttachInvalHandler(db, handler, kTBUIGeometryFileInvalHandlerID);
    return handler;
}

bool TBUIGeometryFileInvalHandler::KeepEarlier(IDataBase* db, const std::filesystem::path& file,
                                                const std::filesystem::path& earlier)
{
    if (!fCollecting) {
        // The first file of a step starts the collecting; later ones join the same list until the
        // step ends or is reverted.
        fCollecting = DBUtils::StartCollectingInvals(db, this);
        if (!fCollecting) return false;
        fFiles.clear();
    }
    fFiles.push_back({file, earlier});
    return true;
}

IInvalCookie* TBUIGeometryFileInvalHandler::EndCollectingInvals()
{
    fCollecting = false;
    GeometryVersions files = std::exchange(fFiles, {});
    // A step without files gets no cookie. The exchange has already emptied the list for the next
    // step.
    return files.empty() ? nullptr : new TBUIGeometryFileInvalCookie(std::move(files));
}

uint32 TBUIGeometryFileInvalHandler::GetID() const
{
    return kTBUIGeometryFileInvalHandlerID;
}

void TBUIGeometryFileInvalHandler::AfterRevert_InvalAll()
{
    fCollecting = false;
    const GeometryVersions files = std::exchange(fFiles, {});
    std::error_code error;
    for (auto at = files.rbegin(); at != files.rend(); ++at) {
        // After the swap fOther holds the version that was given up, which no redo can ask for, so
        // it is deleted at once.
        GeometrySwap(*at);
        std::filesystem::remove(at->fOther, error);
    }
}
