// The tamper-resistant store's file reader: any bytes as the store file, and any bytes as the
// body of a correctly signed file (so that the table reader behind the signature check is
// reached too). Whatever opens must seal and open again to the same table.
#include <sodium.h>

#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/services/PrefTable.h"
#include "platform/services/SignedFileStore.h"
#include "platform/services/StoreKey.h"
#include "support/SignedEnvelope.h"

namespace {

const zv::StoreKey& Key() {
  static const zv::StoreKey key = *zv::StoreKey::FromHex(std::string(64, 'a'));
  return key;
}

void CheckRoundTrip(const zv::PrefTable& table) {
  std::string reason;
  const auto again = zv::SignedFileStore::Open(zv::SignedFileStore::Seal(table, Key()), Key(), reason);
  if (!again || again->Encode() != table.Encode()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (sodium_init() < 0) std::abort();
  const std::string_view bytes = zv::fuzz::Bytes(data, size);
  std::string reason;
  if (const auto table = zv::SignedFileStore::Open(bytes, Key(), reason)) CheckRoundTrip(*table);
  if (const auto table =
          zv::SignedFileStore::Open(zv::testing::SignedVersionOne(bytes, Key()), Key(), reason))
    CheckRoundTrip(*table);
  return 0;
}
