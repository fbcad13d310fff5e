// The engine's secure store: its key (setting or per-install file) and its data folder.
#include "platform/services/SecureStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/services/StoreKey.h"
#include "platform/services/StoreTestSupport.h"

namespace zv {
namespace {
using testing::ErrorsSince;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadAll;
using testing::ScratchFolder;
using ::testing::SizeIs;
using testing::WriteAll;

// Sets the key variable for one test and puts the old value back.
class KeyVariable {
 public:
  // Saves the old value before changing anything. A null value removes the variable for the test.
  // Declare it ahead of the engine, so that the engine is destroyed while the variable still has
  // the test's value.
  explicit KeyVariable(const char* value) {
    if (const char* old = std::getenv(SecureStore::kKeyVariable)) old_ = old;
    if (value)
      ::setenv(SecureStore::kKeyVariable, value, 1);
    else
      ::unsetenv(SecureStore::kKeyVariable);
  }
  // Puts back a variable that was set, even to an empty string, and removes one that was not set
  // before.
  ~KeyVariable() {
    if (old_)
      ::setenv(SecureStore::kKeyVariable, old_->c_str(), 1);
    else
      ::unsetenv(SecureStore::kKeyVariable);
  }

 private:
  // Empty means the variable did not exist, which is not the same as an empty value.
  std::optional<std::string> old_;
};

// A configuration with only the data folder set, which is the one setting these tests vary.
EngineConfig InFolder(const std::string& dir) {
  EngineConfig config;
  config.app.dataDir = dir;
  return config;
}

// 64 digits with both small and capital letters, so both cases have to be accepted.
const char* kHexKey = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

TEST(StoreKeyTest, HexKeysAreExactly64Digits) {
  EXPECT_TRUE(StoreKey::FromHex(kHexKey));
  // Blanks and a line end around the digits are ignored, as a key read from a text file may have
  // them.
  EXPECT_TRUE(StoreKey::FromHex(std::string(" ") + kHexKey + "\n"));
  // The next three are close misses: 62 digits, 66 digits, and 64 characters of which one is not a
  // hexadecimal digit.
  EXPECT_FALSE(StoreKey::FromHex(std::string(kHexKey).substr(2)));
  EXPECT_FALSE(StoreKey::FromHex(std::string(kHexKey) + "00"));
  EXPECT_FALSE(StoreKey::FromHex(std::string(kHexKey).replace(5, 1, "g")));
  EXPECT_FALSE(StoreKey::FromHex(""));
}

TEST(StoreKeyTest, ThePerInstallKeyIsMadeOncePrivateAndKept) {
  ScratchFolder folder;
  std::string error;
  const auto first = StoreKey::LoadOrCreate(folder / "store.key", error);
  ASSERT_TRUE(first) << error;
  struct stat st {};
  ASSERT_EQ(::stat((folder / "store.key").c_str(), &st), 0);
  // The mask leaves the permission bits: the owner may read and write, and nobody else has access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto second = StoreKey::LoadOrCreate(folder / "store.key", error);
  ASSERT_TRUE(second);
  // The second call has to read the file, since a newly made key would differ.
  EXPECT_EQ(first->bytes(), second->bytes());
  EXPECT_NE(first->bytes(), StoreKey::Random().bytes());

  WriteAll(folder / "store.key", "not a key\n");
  // A damaged key file is an error and is not answered with a new key, under which values signed
  // before could no longer be read.
  EXPECT_FALSE(StoreKey::LoadOrCreate(folder / "store.key", error));
  EXPECT_THAT(error, HasSubstr("does not hold 64 hexadecimal digits"));
}

// The first engine is destroyed at the end of its block, so the second one can only get the value
// from the disk.
TEST(SecureStoreTest, ValuesPersistAcrossEnginesUnderThePerInstallKey) {
  KeyVariable unset(nullptr);
  ScratchFolder folder;
  const std::string dir = folder / "data";  // created on first use
  {
    Engine engine(InFolder(dir));
    SecurePrefs& store = SecureStore::Of(engine);
    // One engine has one store, so separate parts of the game that ask for it share the same
    // values.
    EXPECT_EQ(&store, &SecureStore::Of(engine));
    store.SetInt("k", 11);
    ASSERT_TRUE(store.Save());
  }
  const std::int64_t mark = Log::Next();
  Engine engine(InFolder(dir));
  EXPECT_EQ(SecureStore::Of(engine).GetInt("k", 0), 11);
  EXPECT_THAT(ErrorsSince(mark), SizeIs(0));
  EXPECT_FALSE(ReadAll(dir + "/store.key").empty());
  EXPECT_FALSE(ReadAll(dir + "/" + SecureStore::kFileName).empty());
}

// Four engines open the same folder in turn: the first writes with the key setting, the second
// reads with it, the third has no key, and the fourth has the setting again and shows that the
// third did no harm.
TEST(SecureStoreTest, TheKeySettingSignsAndAnotherKeyRefusesTheFile) {
  ScratchFolder folder;
  {
    KeyVariable set(kHexKey);
    Engine engine(InFolder(folder.path()));
    SecureStore::Of(engine).SetInt("k", 11);
    ASSERT_TRUE(SecureStore::Of(engine).Save());
    EXPECT_TRUE(folder.FilesWith("store.key").empty()) << "a key setting needs no key file";
  }
  {
    KeyVariable set(kHexKey);
    Engine engine(InFolder(folder.path()));
    EXPECT_EQ(SecureStore::Of(engine).GetInt("k", 0), 11);
  }
  {
    // Without the setting the install's key is missing beside the store: no key is made
    // (it would lock the values out for good), nothing is saved, the store is kept.
    KeyVariable unset(nullptr);
    const std::int64_t mark = Log::Next();
    Engine engine(InFolder(folder.path()));
    // Without a key the store still answers, with the caller's default.
    EXPECT_EQ(SecureStore::Of(engine).GetInt("k", 0), 0);
    EXPECT_FALSE(SecureStore::Of(engine).Save());
    const auto errors = ErrorsSince(mark);
    // One line for the whole episode: neither the read nor the failed save adds another.
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr("store.key is missing"));
    EXPECT_TRUE(folder.FilesWith("store.key").empty());
  }
  KeyVariable set(kHexKey);
  Engine engine(InFolder(folder.path()));
  // Reading 11 again shows that the failed save left the signed file as it was.
  EXPECT_EQ(SecureStore::Of(engine).GetInt("k", 0), 11);
}

// A bad setting counts as no setting: the store makes its own key file and can save. The folder is
// new here, so no store exists that this new key could lock out.
TEST(SecureStoreTest, AMalformedKeySettingFallsBackWithAnErrorLineThatHidesIt) {
  ScratchFolder folder;
  KeyVariable set("secret-but-not-hex");
  const std::int64_t mark = Log::Next();
  Engine engine(InFolder(folder.path()));
  SecureStore::Of(engine).SetInt("k", 1);
  EXPECT_TRUE(SecureStore::Of(engine).Save());
  const auto errors = ErrorsSince(mark);
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr("ZELVORA_STORE_KEY is not 64 hexadecimal digits"));
  // The message names the variable but not its content, because a mistyped key is still close to
  // the real one.
  EXPECT_THAT(errors[0], Not(HasSubstr("secret-but-not-hex")));
  EXPECT_FALSE(folder.FilesWith("store.key").empty());
}

// A default engine has no data folder. Saving still reports success, so callers need no special
// case for it.
TEST(SecureStoreTest, WithoutADataFolderTheStoreLivesInMemory) {
  Engine engine;
  SecurePrefs& store = SecureStore::Of(engine);
  store.SetBool("b", true);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.GetBool("b", false));
}

}  // namespace
}  // namespace zv
