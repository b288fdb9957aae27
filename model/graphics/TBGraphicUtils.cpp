#include "TBGraphicUtils.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "links/ILink.h"
#include "links/LinkUtils.h"
#include "objectmodel/InterfacePtr.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

uint32 BigEndian16(const uint8* p)
{
    return (uint32(p[0]) << 8) | p[1];
}

uint32 BigEndian32(const uint8* p)
{
    return (uint32(p[0]) << 24) | (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
}

uint32 LittleEndian16(const uint8* p)
{
    return (uint32(p[1]) << 8) | p[0];
}

bool ReadBytes(std::ifstream& in, uint8* into, size_t count)
{
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<size_t>(in.gcount()) == count;
}

// PNG: the signature, then the IHDR chunk, whose data begins with width and height.
bool ReadPNGSize(std::ifstream& in, int32& width, int32& height)
{
    static constexpr std::array<uint8, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::array<uint8, 24> header{};
    in.seekg(0);
    if (!ReadBytes(in, header.data(), header.size())) return false;
    if (std::memcmp(header.data(), kSignature.data(), kSignature.size()) != 0) return false;
    if (std::memcmp(header.data() + 12, "IHDR", 4) != 0) return false;
    width = static_cast<int32>(BigEndian32(header.data() + 16));
    height = static_cast<int32>(BigEndian32(header.data() + 20));
    return true;
}

// GIF: the logical screen size follows the six-byte signature, little-endian.
bool ReadGIFSize(std::ifstream& in, int32& width, int32& height)
{
    std::array<uint8, 10> header{};
    in.seekg(0);
    if (!ReadBytes(in, header.data(), header.size())) return false;
    if (std::memcmp(header.data(), "GIF87a", 6) != 0 && std::memcmp(header.data(), "GIF89a", 6) != 0) return false;
    width = static_cast<int32>(LittleEndian16(header.data() + 6));
    height = static_cast<int32>(LittleEndian16(header.data() + 8));
    return true;
}

// A start-of-frame marker: C0-CF except C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic coding conditioning).
bool IsStartOfFrame(uint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: step from segment to segment up to the first start-of-frame segment, which
// holds the height and then the width.
bool ReadJPEGSize(std::ifstream& in, int32& width, int32& height)
{
    std::array<uint8, 2> soi{};
    in.seekg(0);
    if (!ReadBytes(in, soi.data(), soi.size()) || soi[0] != 0xFF || soi[1] != 0xD8) return false;
    for (;;) {
        uint8 byte = 0;
        if (!ReadBytes(in, &byte, 1)) return false;
        if (byte != 0xFF) return false;
        uint8 marker = 0xFF;
        while (marker == 0xFF) {  // fill bytes may precede a marker
            if (!ReadBytes(in, &marker, 1)) return false;
        }
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return false;  // end of image, or scan data before any frame
        std::array<uint8, 2> lengthBytes{};
        if (!ReadBytes(in, lengthBytes.data(), lengthBytes.size())) return false;
        const uint32 length = BigEndian16(lengthBytes.data());
        if (length < 2) return false;
        if (IsStartOfFrame(marker)) {
            std::array<uint8, 5> frame{};  // precision, height, width
            if (length < 2 + frame.size() || !ReadBytes(in, frame.data(), frame.size())) return false;
            height = static_cast<int32>(BigEndian16(frame.data() + 1));
            width = static_cast<int32>(BigEndian16(frame.data() + 3));
            return true;
        }
        in.seekg(static_cast<std::streamoff>(length - 2), std::ios::cur);
        if (!in) return false;
    }
}

}  // namespace

bool16 TBGraphicUtils::GetImageSize(const IDFile& file, int32& width, int32& height)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return kFalse;
    int32 w = 0;
    int32 h = 0;
    const bool read =
        ReadPNGSize(in, w, h) || (in.clear(), ReadGIFSize(in, w, h)) || (in.clear(), ReadJPEGSize(in, w, h));
    if (!read) return kFalse;
    width = w;
    height = h;
    return kTrue;
}

bool16 TBGraphicUtils::GetAspectRatio(IDFile& file, PMReal& ratio)
{
    int32 width = 0;
    int32 height = 0;
    if (!GetImageSize(file, width, height) || width <= 0 || height <= 0) return kFalse;
    ratio = PMReal(double(width) / double(height));
    return kTrue;
}

bool16 TBGraphicUtils::GetContentUIDRef(const UIDRef& frame, UIDRef& content)
{
    const UIDRef found = FrameUtils::GetGraphicContent(frame);
    if (!found.GetDataBase() || found.GetUID() == kInvalidUID) return kFalse;
    content = found;
    return kTrue;
}

bool16 TBGraphicUtils::DeleteGraphic(const UIDRef& frame)
{
    UIDRef content;
    if (!GetContentUIDRef(frame, content)) return kTrue;
    InterfacePtr<ICommand> command(PageItemCommandUtils::CreateDeleteCmd(UIDList(content)));
    if (!command) return kFalse;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The failure is answered here; the host's error state is left clean for the caller.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result == kSuccess && !GetContentUIDRef(frame, content) ? kTrue : kFalse;
}

bool16 TBGraphicUtils::ImportGraphic(const UIDRef& frame, const IDFile& file, int16, ITBProductGroupWrapper*)
{
    const UIDRef image = LinkUtils::PlaceFile(frame, file);
    const bool placed = image.GetDataBase() && image.GetUID() != kInvalidUID;
    if (!placed) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return placed ? kTrue : kFalse;
}

ILink* TBGraphicUtils::QueryLink(const UIDRef& content)
{
    const UID link = LinkUtils::GetLinkOf(content);
    if (link == kInvalidUID || !content.GetDataBase()) return nullptr;
    InterfacePtr<ILink> found(content.GetDataBase(), link, IID_ILINK);
    return found.forget();
}
