#pragma once
// The bytes of a database file (a document or a book) for tests that damage one: read and
// written whole, and where each object's stored implementation begins, walked by the layout
// the file states.

#include "base/UID.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

inline std::vector<uint8> BytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Where the stored bytes of each (object, implementation) begin in the file.
inline std::map<std::pair<uint32, uint32>, size_t> SlotOffsets(const std::vector<uint8>& file)
{
    size_t at = 0;
    const auto word = [&]() {
        uint32 value = 0;
        for (int i = 0; i < 4 && at < file.size(); ++i) value = (value << 8) | file[at++];
        return value;
    };
    at = 8;                    // magic and format version
    at += 2 * size_t{word()};  // the name's UTF-16 units
    at += 8;                   // root and next UID
    at += 4 * size_t{word()};  // plug-ins
    std::map<std::pair<uint32, uint32>, size_t> offsets;
    for (uint32 objects = word(); objects > 0 && at < file.size(); --objects) {
        const uint32 uid = word();
        word();  // class
        for (uint32 slots = word(); slots > 0 && at < file.size(); --slots) {
            const uint32 impl = word();
            const uint32 length = word();
            offsets[{uid, impl}] = at;
            at += length;
        }
    }
    return offsets;
}

// A big-endian 32-bit word written over the file's bytes at `at`.
inline void PutWord(std::vector<uint8>& file, size_t at, uint32 value)
{
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8>(value >> (24 - 8 * i));
}
