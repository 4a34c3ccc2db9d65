// A compound document (the structured storage Excel 5.0 and later save in), read with every
// sector, chain and count checked against the file before it is followed: a damaged file is
// refused (kDamagedDatabase), never followed in circles. Streams below the document's cutoff
// lie in its mini stream (64-byte blocks) and are read from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao {

class CompoundDocument {
public:
    // bytes: the whole file, which must outlive the document.
    explicit CompoundDocument(std::string_view bytes);

    struct Stream {
        std::string Name;
        std::string Bytes;
        bool InMiniStream = false;
    };
    // The first stream whose directory entry has one of the (ASCII) names; nullopt when none has.
    std::optional<Stream> Find(std::initializer_list<std::string_view> names) const;

private:
    std::string_view Sector(uint32_t id) const;
    std::string MiniStream(const std::string& directory) const;

    std::string_view bytes_;
    size_t sectorSize_ = 512;
    size_t sectors_ = 0;
    bool wideSizes_ = false;   // 4096-byte sectors: stream sizes of 64 bits
    std::vector<uint32_t> table_;
    std::vector<uint32_t> miniTable_;
};

// A compound document of 512-byte sectors holding `stream` as the one regular stream `name`
// (zeros after it make it as long as the cutoff when it is shorter).
std::string CompoundDocumentOf(const std::string& name, std::string stream);

}  // namespace dao
