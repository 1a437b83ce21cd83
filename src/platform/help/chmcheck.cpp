#include "platform/help/chmcheck.h"

#include <chm_lib.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Little-endian fields of a byte range that knows its bounds.
class TBytes {
 public:
  TBytes(const QByteArray& data, std::uint64_t offset, std::uint64_t length) : data_(data) {
    const auto size = static_cast<std::uint64_t>(data.size());
    ok_ = offset <= size && length <= size - offset;
    begin_ = offset;
    end_ = ok_ ? offset + length : offset;
  }
  bool Ok() const { return ok_; }
  std::uint64_t Size() const { return end_ - begin_; }
  std::optional<std::uint64_t> Unsigned(std::uint64_t at, int bytes) const {
    if (!ok_ || at > Size() || static_cast<std::uint64_t>(bytes) > Size() - at) return std::nullopt;
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
      v = (v << 8) | static_cast<unsigned char>(data_[static_cast<qsizetype>(begin_ + at + static_cast<std::uint64_t>(i))]);
    return v;
  }
  bool Has(std::uint64_t at, const char* signature) const {
    for (std::uint64_t i = 0; i < 4; ++i) {
      const std::optional<std::uint64_t> b = Unsigned(at + i, 1);
      if (!b || *b != static_cast<unsigned char>(signature[i])) return false;
    }
    return true;
  }
  // The 7-bit groups of a directory number; nullopt past the end or beyond 63 bits.
  std::optional<std::uint64_t> EncInt(std::uint64_t& at, std::uint64_t end) const {
    std::uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
      if (at >= end) return std::nullopt;
      const std::optional<std::uint64_t> b = Unsigned(at++, 1);
      if (!b) return std::nullopt;
      v = (v << 7) | (*b & 0x7F);
      if (!(*b & 0x80)) return v;
    }
    return std::nullopt;
  }
  QByteArray Mid(std::uint64_t at, std::uint64_t length) const {
    return data_.mid(static_cast<qsizetype>(begin_ + at), static_cast<qsizetype>(length));
  }

 private:
  const QByteArray& data_;
  std::uint64_t begin_ = 0, end_ = 0;
  bool ok_ = false;
};

struct TEntry {
  QByteArray Name;
  std::uint64_t Space = 0, Start = 0, Length = 0;
};

constexpr std::uint64_t kItspLength = 0x54;
constexpr std::uint64_t kPmglHeader = 0x14;
constexpr std::uint64_t kPmgiHeader = 0x08;
constexpr std::uint64_t kMaxBlockLength = 0x10000;
constexpr std::uint64_t kMax32 = 0xFFFFFFFF;
// The output of one LZX frame, and what the library's buffer for a compressed block
// holds beyond it.
constexpr std::uint64_t kLzxFrame = 0x8000;
constexpr std::uint64_t kCompressedRoom = 6144;

bool Fail(QString* why, const char* reason) {
  if (why) *why = QString::fromUtf8(reason);
  return false;
}

// A page number as chmlib follows it: -1 for none, else a chunk of the directory.
bool ValidPage(std::uint64_t raw, std::uint64_t chunks, bool noneAllowed) {
  const auto page = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
  if (page == -1) return noneAllowed;
  return page >= 0 && static_cast<std::uint64_t>(page) < chunks;
}

}  // namespace

bool CheckChmStructure(const QByteArray& file, QString* why) {
  const TBytes whole(file, 0, static_cast<std::uint64_t>(file.size()));
  if (!whole.Has(0, "ITSF")) return Fail(why, "not a compiled help file");
  const std::optional<std::uint64_t> version = whole.Unsigned(4, 4), headerLength = whole.Unsigned(8, 4);
  if (!version || !headerLength || !((*version == 2 && *headerLength == 0x58) || (*version == 3 && *headerLength == 0x60)))
    return Fail(why, "unknown file header");
  const std::optional<std::uint64_t> dirOffset = whole.Unsigned(0x48, 8), dirLength = whole.Unsigned(0x50, 8);
  if (!dirOffset || !dirLength) return Fail(why, "short file header");
  const std::optional<std::uint64_t> dataOffset =
      *version == 3 ? whole.Unsigned(0x58, 8) : std::optional<std::uint64_t>(*dirOffset + *dirLength);
  if (!dataOffset || *dataOffset > whole.Size()) return Fail(why, "content outside the file");

  const TBytes itsp(file, *dirOffset, kItspLength);
  if (!itsp.Ok() || !itsp.Has(0, "ITSP") || itsp.Unsigned(4, 4) != 1u || itsp.Unsigned(8, 4) != kItspLength)
    return Fail(why, "damaged directory header");
  const std::uint64_t blockLength = *itsp.Unsigned(0x10, 4);
  const std::uint64_t indexRoot = *itsp.Unsigned(0x1C, 4), indexHead = *itsp.Unsigned(0x20, 4);
  // The chunks the directory's length holds; its count field is not always written.
  if (blockLength < kPmglHeader + 1 || blockLength > kMaxBlockLength || *dirLength < kItspLength)
    return Fail(why, "damaged directory header");
  const std::uint64_t chunkCount = (*dirLength - kItspLength) / blockLength;
  if (chunkCount == 0) return Fail(why, "damaged directory header");
  const std::uint64_t chunksAt = *dirOffset + kItspLength;
  if (chunkCount > (whole.Size() - std::min(whole.Size(), chunksAt)) / blockLength)
    return Fail(why, "directory outside the file");
  if (!ValidPage(indexHead, chunkCount, false) || !ValidPage(indexRoot, chunkCount, true))
    return Fail(why, "damaged directory header");

  // Every chunk the lookups could visit: its entries end inside it, its links lead to chunks.
  std::vector<TEntry> entries;
  std::vector<std::vector<std::uint64_t>> indexLinks(chunkCount);
  std::vector<std::uint64_t> nextListing(chunkCount, ~std::uint64_t{0});
  std::vector<bool> isListing(chunkCount, false), isIndex(chunkCount, false);
  for (std::uint64_t c = 0; c < chunkCount; ++c) {
    const TBytes chunk(file, chunksAt + c * blockLength, blockLength);
    const bool listing = chunk.Has(0, "PMGL");
    const bool index = chunk.Has(0, "PMGI");
    if (!listing && !index) continue;
    const std::uint64_t header = listing ? kPmglHeader : kPmgiHeader;
    const std::uint64_t freeSpace = *chunk.Unsigned(4, 4);
    if (freeSpace > blockLength - header) return Fail(why, "damaged directory chunk");
    const std::uint64_t end = blockLength - freeSpace;
    if (listing) {
      isListing[c] = true;
      const std::uint64_t prev = *chunk.Unsigned(0x0C, 4), next = *chunk.Unsigned(0x10, 4);
      if (!ValidPage(prev, chunkCount, true) || !ValidPage(next, chunkCount, true))
        return Fail(why, "damaged directory chunk");
      nextListing[c] = next;
    } else {
      isIndex[c] = true;
    }
    for (std::uint64_t at = header; at < end;) {
      const std::optional<std::uint64_t> nameLength = chunk.EncInt(at, end);
      if (!nameLength || *nameLength > CHM_MAX_PATHLEN || *nameLength > end - at)
        return Fail(why, "damaged directory entry");
      TEntry entry;
      entry.Name = chunk.Mid(at, *nameLength);
      at += *nameLength;
      if (listing) {
        const std::optional<std::uint64_t> space = chunk.EncInt(at, end), start = chunk.EncInt(at, end),
                                           length = chunk.EncInt(at, end);
        if (!space || !start || !length || *space > 1) return Fail(why, "damaged directory entry");
        entry.Space = *space;
        entry.Start = *start;
        entry.Length = *length;
        entries.push_back(entry);
      } else {
        const std::optional<std::uint64_t> page = chunk.EncInt(at, end);
        if (!page || !ValidPage(*page, chunkCount, false)) return Fail(why, "damaged directory index");
        indexLinks[c].push_back(*page);
      }
    }
  }
  const auto root = static_cast<std::int32_t>(static_cast<std::uint32_t>(indexRoot));
  const std::uint64_t start = root == -1 ? indexHead : indexRoot;
  if (!isListing[indexHead] || !(isListing[start] || isIndex[start])) return Fail(why, "damaged directory header");
  // The listing chain and the index tree must end: no chunk is reached twice.
  std::vector<bool> seen(chunkCount, false);
  for (std::uint64_t c = indexHead;;) {
    if (seen[c] || !isListing[c]) return Fail(why, "damaged directory chain");
    seen[c] = true;
    const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(nextListing[c]));
    if (next == -1) break;
    c = static_cast<std::uint64_t>(next);
  }
  std::vector<int> state(chunkCount, 0);  // 0 unvisited, 1 on the path, 2 done
  std::vector<std::pair<std::uint64_t, std::size_t>> path{{start, 0}};
  state[start] = 1;
  while (!path.empty()) {
    auto& [chunk, next] = path.back();
    if (next < indexLinks[chunk].size()) {
      const std::uint64_t to = indexLinks[chunk][next++];
      if (state[to] == 1) return Fail(why, "damaged directory index");
      if (!isListing[to] && !isIndex[to]) return Fail(why, "damaged directory index");
      if (state[to] == 0) {
        state[to] = 1;
        path.emplace_back(to, 0);
      }
    } else {
      state[chunk] = 2;
      path.pop_back();
    }
  }

  // Uncompressed objects lie inside the file; compressed ones need sound tables.
  const TEntry* resetTable = nullptr;
  const TEntry* content = nullptr;
  const TEntry* control = nullptr;
  bool anyCompressed = false;
  for (const TEntry& e : entries) {
    if (e.Space == 0 && (e.Start > whole.Size() - *dataOffset || e.Length > whole.Size() - *dataOffset - e.Start))
      return Fail(why, "object outside the file");
    anyCompressed |= e.Space == 1;
    if (e.Name == "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable")
      resetTable = &e;
    else if (e.Name == "::DataSpace/Storage/MSCompressed/Content")
      content = &e;
    else if (e.Name == "::DataSpace/Storage/MSCompressed/ControlData")
      control = &e;
  }
  if (!anyCompressed) return true;
  if (!resetTable || !content || !control || resetTable->Space || content->Space || control->Space)
    return Fail(why, "compressed objects without their tables");

  const TBytes lzxc(file, *dataOffset + control->Start, control->Length);
  if (lzxc.Size() < 0x18 || !lzxc.Has(4, "LZXC")) return Fail(why, "damaged compression data");
  std::uint64_t resetInterval = *lzxc.Unsigned(0x0C, 4), windowSize = *lzxc.Unsigned(0x10, 4);
  const std::uint64_t windowsPerReset = *lzxc.Unsigned(0x14, 4);
  if (*lzxc.Unsigned(8, 4) == 2) {
    resetInterval *= 0x8000;
    windowSize *= 0x8000;
  }
  const bool powerOfTwo = windowSize != 0 && (windowSize & (windowSize - 1)) == 0;
  if (!powerOfTwo || windowSize < (1u << 15) || windowSize > (1u << 21) || resetInterval == 0 ||
      resetInterval % (windowSize / 2) != 0 || windowsPerReset == 0)
    return Fail(why, "damaged compression data");
  // The library works these out in 32 bits and divides by the blocks between resets.
  if (resetInterval > kMax32 || resetInterval / (windowSize / 2) > kMax32 / windowsPerReset)
    return Fail(why, "damaged compression data");

  const TBytes table(file, *dataOffset + resetTable->Start, resetTable->Length);
  if (table.Size() < 0x28 || table.Unsigned(0, 4) != 2u) return Fail(why, "damaged compression table");
  const std::uint64_t blockCount = *table.Unsigned(4, 4), tableOffset = *table.Unsigned(0x0C, 4);
  const std::uint64_t uncompressed = *table.Unsigned(0x10, 8), compressed = *table.Unsigned(0x18, 8);
  const std::uint64_t compressedBlock = *table.Unsigned(0x20, 8);
  // The library decompresses into buffers of the block length and reads each compressed
  // block into one of kCompressedRoom bytes more, unchecked: the block length must be the
  // compressor's frame, and every block (up to the next address, the last up to the
  // compressed length) must fit.
  if (blockCount == 0 || compressedBlock != kLzxFrame || compressed > content->Length || tableOffset > table.Size() ||
      blockCount > (table.Size() - tableOffset) / 8 || uncompressed > blockCount * compressedBlock)
    return Fail(why, "damaged compression table");
  std::uint64_t previous = 0;
  for (std::uint64_t b = 0; b <= blockCount; ++b) {
    const std::uint64_t at = b < blockCount ? *table.Unsigned(tableOffset + b * 8, 8) : compressed;
    if (at < previous || at > compressed) return Fail(why, "damaged compression table");
    if (b > 0 && at - previous > compressedBlock + kCompressedRoom) return Fail(why, "damaged compression table");
    previous = at;
  }
  for (const TEntry& e : entries)
    if (e.Space == 1 && (e.Start > uncompressed || e.Length > uncompressed - e.Start))
      return Fail(why, "object outside the compressed content");
  return true;
}
