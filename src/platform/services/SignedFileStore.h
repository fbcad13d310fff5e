// The shipped tamper-resistant store: every value in memory, the whole table written to
// one file signed with HMAC-SHA-256 (libsodium) on each Save.
//
// File format (text, UTF-8):
//   line 1  "ZVSTORE 2 <n> <16 hex>" format name, version 2, n = byte length of the body,
//                                    and the fingerprint of the key that sealed it
//   line 2  "HMAC-SHA256 <64 hex>"   HMAC-SHA-256 under the store key of line 1 (with its
//                                    newline) followed by the body
//   rest    the body: the JSON table of PrefTable.h, exactly n bytes
// Version 1 ("ZVSTORE 1 <n>", no fingerprint) is still read, checked with the present key,
// and written as version 2 at the next Save. A file whose fingerprint names another key is
// left untouched and the store is locked out (see SecurePrefs::lockedOut) until that key is
// back. Any other file that is empty, truncated, not in this format, or whose signature does
// not match (edited) is reported on one error line, moved aside and read as empty; the next
// Save writes a new valid file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/PrefFile.h"
#include "platform/services/PrefTable.h"
#include "platform/services/SecurePrefs.h"
#include "platform/services/StoreKey.h"

namespace zv {

class SignedFileStore final : public SecurePrefs {
 public:
  // Loads and verifies `path` when it exists. An empty `path` keeps the values in
  // memory only (one information line says so).
  SignedFileStore(std::string path, StoreKey key);
  // The store at `path` when its key cannot be had (`keyError` says why): the file is not
  // opened, so it stays as it is for a later launch; every value reads as missing and every
  // Save is refused with an error line.
  SignedFileStore(std::string path, const std::string& keyError);
  // The store at `path`, locked out because its key file `keyPath` is missing (`reason`): the
  // file stays as it is until the key is back or StartOver makes a new key there.
  SignedFileStore(std::string path, std::string keyPath, const std::string& reason);

  bool Save() override;
  bool SaveSoon() override;
  const PrefValue* Find(std::string_view key) const override { return table_.Find(key); }
  void ForEach(const std::function<void(const std::string&, const PrefValue&)>& visit) const override {
    table_.ForEach(visit);
  }
  const std::string& path() const { return file_.path(); }
  std::string lockedOut() const override { return lockedOut_; }
  bool StartOver() override;

  // The signed file text of `table` under `key`, and its inverse (null with `reason`).
  static std::string Seal(const PrefTable& table, const StoreKey& key);
  static std::optional<PrefTable> Open(std::string_view text, const StoreKey& key, std::string& reason);
  // The key fingerprint a version 2 file names (16 hexadecimal digits), or "" for any other
  // text. It tells keys apart without revealing them (a keyed BLAKE2b of a fixed text).
  static std::string SealedWith(std::string_view text);
  static std::string Fingerprint(const StoreKey& key);

 protected:
  void Put(std::string_view key, PrefValue value) override { table_.Put(key, std::move(value)); }
  bool Erase(std::string_view key) override { return table_.Erase(key); }

 private:
  // Opens the file, unless its fingerprint names another key than key_.
  void Load();

  std::optional<StoreKey> key_;  // null: saves are refused
  std::string keyPath_;          // where StartOver makes a key, when key_ is null
  PrefFile file_;
  PrefTable table_;
  std::string lockedOut_;
};

}  // namespace zv
