// Sealing the table into the signed file format and opening it again, refusing any change.
#include "platform/services/SignedFileStore.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/services/AtomicFile.h"

namespace zv {
namespace {
// Keeps the table in memory and turns it into one checked text on each save. A keyed store first
// peeks at the fingerprint in the file's header: a foreign one locks the store and leaves the file
// alone, otherwise the text goes through Open, which checks structure, key, lengths and signature
// before decoding. Save and SaveSoon run the other way, through Seal. Key, lock reason and the
// file's refusal state must agree, so StartOver replaces them together.
constexpr std::string_view kMagicV1 = "ZVSTORE 1 ";  // read only: no key fingerprint
constexpr std::string_view kMagic = "ZVSTORE 2 ";
constexpr std::string_view kMacTag = "HMAC-SHA256 ";
constexpr std::size_t kMacHex = 2 * crypto_auth_hmacsha256_BYTES;
constexpr std::size_t kFingerprintHex = 16;
constexpr const char* kLabel = "SecurePrefs";

bool IsLowerHex(std::string_view text) {
  return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The first line's fields after the format name: the body length and, in version 2, the
// key fingerprint. False when they are malformed.
bool ParseHeader(std::string_view line1, std::size_t& declared, std::string_view& fingerprint) {
  // The line must already start with one of the two format names, since the else branch cuts off
  // the version 2 name unchecked. "ZVSTORE 2 17 0123456789abcdef" gives the count "17" and the 16
  // digits as fingerprint; a further space would land in the fingerprint and fail its digit check.
  std::string_view count;
  fingerprint = {};
  if (line1.starts_with(kMagicV1)) {
    count = line1.substr(kMagicV1.size());
  } else {
    const std::string_view rest = line1.substr(kMagic.size());
    const auto space = rest.find(' ');
    if (space == std::string_view::npos) return false;
    count = rest.substr(0, space);
    fingerprint = rest.substr(space + 1);
    if (fingerprint.size() != kFingerprintHex || !IsLowerHex(fingerprint)) return false;
  }
  // The number must fill the whole field: "17x" stops at the x and fails, as do an empty field, a
  // sign and a value too large for size_t.
  const auto parsed = std::from_chars(count.data(), count.data() + count.size(), declared);
  return !count.empty() && parsed.ec == std::errc() && parsed.ptr == count.data() + count.size();
}

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

// Feeding the two parts in turn gives the same code as signing them joined, without building the
// joined text. The header is covered too, so a changed length or fingerprint breaks the signature.
Mac Sign(std::string_view header, std::string_view body, const StoreKey& key) {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key.bytes().data(), key.bytes().size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(header.data()), header.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(body.data()), body.size());
  Mac mac{};
  crypto_auth_hmacsha256_final(&state, mac.data());
  // The hash state is derived from the key, so it is wiped before its stack memory is reused.
  sodium_memzero(&state, sizeof state);
  return mac;
}
}  // namespace

SignedFileStore::SignedFileStore(std::string path, StoreKey key)
    : SecurePrefs(kLabel), key_(std::move(key)), file_(kLabel, std::move(path)) {
  if (sodium_init() < 0) std::abort();
  Load();
}

// Sets no lockedOut_, so StartOver returns false for a store opened this way.
SignedFileStore::SignedFileStore(std::string path, const std::string& keyError)
    : SecurePrefs(kLabel), file_(kLabel, std::move(path)) {
  if (file_.memoryOnly())
    Log::Info("SecurePrefs: no data folder is set; values are kept in memory only");
  else
    file_.Refuse(keyError);
}

SignedFileStore::SignedFileStore(std::string path, std::string keyPath, const std::string& reason)
    : SecurePrefs(kLabel), keyPath_(std::move(keyPath)), file_(kLabel, std::move(path)), lockedOut_(reason) {
  file_.Refuse(reason);
}

// Needs key_ to be set, so only the constructor that receives a key calls it.
void SignedFileStore::Load() {
  if (!file_.memoryOnly()) {
    // A file sealed with another key is not damaged: it waits, untouched, for its key.
    const AtomicFile::ReadResult read = AtomicFile::Read(file_.path(), PrefFile::kMaxFileBytes);
    const std::string sealedWith =
        read.status == AtomicFile::ReadStatus::Ok ? SealedWith(read.bytes) : std::string();
    const std::string ours = Fingerprint(*key_);
    if (!sealedWith.empty() && sealedWith != ours) {
      lockedOut_ = "it was sealed with another key (fingerprint " + sealedWith + ") than this install's (" +
                   ours + ")";
      file_.Refuse(lockedOut_);
      // Returning here keeps the file away from Open, whose rejection would have it moved aside as
      // damaged. A missing or unreadable file, or one of version 1, has no fingerprint to compare
      // and goes on to the normal load.
      return;
    }
  }
  table_ =
      file_.Load([this](std::string_view bytes, std::string& reason) { return Open(bytes, *key_, reason); });
}

bool SignedFileStore::StartOver() {
  if (lockedOut_.empty()) return false;
  std::string error;
  std::optional<StoreKey> key = key_;
  // A store locked by a foreign fingerprint keeps the key it has; one locked for lack of a key
  // file loads or makes one at keyPath_. This comes before the move, so without a key the store
  // file stays in place.
  if (!key) key = StoreKey::LoadOrCreate(keyPath_, error);
  std::optional<std::string> aside;
  if (key && AtomicFile::Exists(file_.path())) aside = AtomicFile::MoveAside(file_.path(), error);
  // An empty `aside` is a failure only while the file still exists; with no file there was nothing
  // to move.
  if (!key || (!aside && AtomicFile::Exists(file_.path()))) {
    Log::Error(std::string(kLabel) + ": cannot start over: " + error);
    return false;
  }
  key_ = std::move(key);
  // A new PrefFile on the same path drops the refusal set when the store was locked, so saves can
  // go through again.
  file_ = PrefFile(kLabel, file_.path());
  table_ = PrefTable();
  lockedOut_.clear();
  Log::Info(std::string(kLabel) + ": started over at the player's request" +
            (aside ? "; the earlier values are kept in " + *aside : std::string()));
  return true;
}

std::string SignedFileStore::Fingerprint(const StoreKey& key) {
  // Part of the file format: another text would give every key a new fingerprint, and existing
  // version 2 files would look sealed with a foreign key.
  static constexpr std::string_view kContext = "zelvora store key fingerprint";
  unsigned char hash[crypto_generichash_BYTES_MIN];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(kContext.data()),
                     kContext.size(), key.bytes().data(), key.bytes().size());
  char hex[kFingerprintHex + 1];
  // Half of kFingerprintHex is 8, so the first 8 hash bytes become 16 digits, plus the terminating
  // zero that sodium_bin2hex writes.
  sodium_bin2hex(hex, sizeof hex, hash, kFingerprintHex / 2);
  return hex;
}

std::string SignedFileStore::SealedWith(std::string_view text) {
  // Without a newline the whole text counts as the first line, so a file cut off right after its
  // fingerprint still names its key.
  const std::string_view line1 = text.substr(0, text.find('\n'));
  std::size_t declared = 0;
  std::string_view fingerprint;
  if (!line1.starts_with(kMagic) || !ParseHeader(line1, declared, fingerprint)) return {};
  return std::string(fingerprint);
}

// Without a key the file refuses the save before looking at the bytes.
bool SignedFileStore::Save() { return file_.Store(key_ ? Seal(table_, *key_) : std::string()); }
// The table is sealed at the moment of the call; values put afterwards need another call.
bool SignedFileStore::SaveSoon() { return file_.StoreLater(key_ ? Seal(table_, *key_) : std::string()); }

std::string SignedFileStore::Seal(const PrefTable& table, const StoreKey& key) {
  // Encoded first because the header states its length in bytes. A 17-byte body gives a 30-byte
  // header, a 77-byte signature line and 124 bytes in all.
  const std::string body = table.Encode();
  const std::string header =
      std::string(kMagic) + std::to_string(body.size()) + " " + Fingerprint(key) + "\n";
  const Mac mac = Sign(header, body, key);
  char hex[kMacHex + 1];
  sodium_bin2hex(hex, sizeof hex, mac.data(), mac.size());
  std::string out;
  out.reserve(header.size() + kMacTag.size() + kMacHex + 1 + body.size());
  out += header;
  out += kMacTag;
  out += hex;
  out += '\n';
  out += body;
  return out;
}

std::optional<PrefTable> SignedFileStore::Open(std::string_view text, const StoreKey& key,
                                               std::string& reason) {
  const std::size_t end1 = text.find('\n');
  if (end1 == std::string_view::npos) {
    // Compares at most the 8 characters "ZVSTORE ", leaving out the version, and fewer when the
    // text is shorter: "ZVS" counts as truncated, "ABC" as a foreign file. Empty text matches
    // trivially and is reported as truncated.
    const bool startsLikeStore = kMagic.substr(0, std::min(text.size(), kMagic.size() - 2)) ==
                                 text.substr(0, std::min(text.size(), kMagic.size() - 2));
    reason = startsLikeStore ? "the file is truncated (its first line is incomplete)"
                             : "the file is not a store file";
    return std::nullopt;
  }
  // Keeps the newline, because Seal signed the line with it.
  const std::string_view header = text.substr(0, end1 + 1);
  const std::string_view line1 = text.substr(0, end1);
  if (!line1.starts_with(kMagic) && !line1.starts_with(kMagicV1)) {
    reason = line1.substr(0, 8) == "ZVSTORE " ? "the file has an unknown format version"
                                              : "the file is not a store file";
    return std::nullopt;
  }
  std::size_t declared = 0;
  std::string_view fingerprint;
  if (!ParseHeader(line1, declared, fingerprint)) {
    reason = "the file's first line has no body length and key fingerprint";
    return std::nullopt;
  }
  // Version 1 has no fingerprint and passes; with a wrong key it fails at the signature instead.
  if (!fingerprint.empty() && fingerprint != Fingerprint(key)) {
    reason = "the file was sealed with another key (fingerprint " + std::string(fingerprint) + ")";
    return std::nullopt;
  }
  const std::size_t end2 = text.find('\n', end1 + 1);
  if (end2 == std::string_view::npos) {
    reason = "the file is truncated (its signature line is incomplete)";
    return std::nullopt;
  }
  const std::string_view line2 = text.substr(end1 + 1, end2 - end1 - 1);
  Mac stored{};
  std::size_t macBytes = 0;
  // The length is tested first so that the decoder has exactly 64 characters to read. With no
  // ignore set and no end pointer, it fails on any character that is not a hexadecimal digit.
  if (line2.size() != kMacTag.size() + kMacHex || line2.substr(0, kMacTag.size()) != kMacTag ||
      sodium_hex2bin(stored.data(), stored.size(), line2.data() + kMacTag.size(), kMacHex, nullptr, &macBytes,
                     nullptr) != 0 ||
      macBytes != stored.size()) {
    reason = "the file's signature line is malformed";
    return std::nullopt;
  }
  const std::string_view body = text.substr(end2 + 1);
  // Checking lengths before the signature gives a more exact reason: 25 bytes present of 40
  // declared reads "25 of 40 body bytes".
  if (body.size() < declared) {
    reason = "the file is truncated (" + std::to_string(body.size()) + " of " + std::to_string(declared) +
             " body bytes)";
    return std::nullopt;
  }
  if (body.size() > declared) {
    reason = "the file has " + std::to_string(body.size() - declared) + " bytes after its body";
    return std::nullopt;
  }
  const Mac expected = Sign(header, body, key);
  // sodium_memcmp takes the same time wherever the bytes differ, so timing does not show how much
  // of a signature was right.
  if (sodium_memcmp(expected.data(), stored.data(), expected.size()) != 0) {
    reason = "the signature does not match (the file was edited, or signed with another key)";
    return std::nullopt;
  }
  // Decoding waits until the signature has matched; it can still fail, giving its own reason.
  return PrefTable::Decode(body, reason);
}

}  // namespace zv
