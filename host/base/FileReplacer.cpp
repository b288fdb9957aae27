#include "base/FileReplacer.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"

#include <system_error>

FileReplacer::FileReplacer(const IDFile& file) : fTarget(file.GetPath())
{
    if (fTarget.empty()) return;
    std::error_code error;
    if (std::filesystem::is_symlink(fTarget, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(fTarget, error);
        if (error) return;
        fTarget = resolved;
    }
    if (std::filesystem::is_directory(fTarget, error)) return;
    fTemporary = fTarget;
    fTemporary += ".tztmp";
    fStream = StreamUtil::CreateFileStreamWrite(fTemporary);
}

FileReplacer::~FileReplacer()
{
    if (!fDone) Discard();
}

void FileReplacer::Discard()
{
    fDone = true;
    if (!fStream) return;
    fStream->Close();
    fStream->Release();
    fStream = nullptr;
    std::error_code error;
    std::filesystem::remove(fTemporary, error);
}

ErrorCode FileReplacer::Commit()
{
    if (fDone) return fResult;
    if (!fStream) {
        fDone = true;
        return fResult;
    }
    fStream->Close();
    if (fStream->GetStreamState() != IPMStream::kStreamStateGood) {
        Discard();
        return fResult;
    }
    fStream->Release();
    fStream = nullptr;
    fDone = true;
    std::error_code error;
    const auto status = std::filesystem::status(fTarget, error);
    if (!error && std::filesystem::is_regular_file(status))
        std::filesystem::permissions(fTemporary, status.permissions(), error);
    std::filesystem::rename(fTemporary, fTarget, error);
    if (error) {
        std::filesystem::remove(fTemporary, error);
        return fResult;
    }
    fResult = kSuccess;
    return fResult;
}
