// The tamper-resistant store: typed values, persistence, and every kind of bad file.
#include "platform/services/SignedFileStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/services/StoreKey.h"
#include "platform/services/StoreTestSupport.h"
#include "support/SignedEnvelope.h"

namespace zv {
namespace {
using testing::ErrorsSince;
using ::testing::HasSubstr;
using testing::ReadAll;
using testing::ScratchFolder;
using ::testing::SizeIs;
using testing::WriteAll;

// Exercises SignedFileStore on real files in a scratch folder. Most tests write through one store
// and read through a second one opened on the same path, so the values checked have gone through
// the disk and not just memory. A mark taken with Log::Next() before a step lets ErrorsSince count
// the error lines that step caused, so the order of mark and step matters. Damaged files are built
// by editing the bytes of a valid one, and a shared helper checks that each is refused, kept aside
// and replaced.
class SignedFileStoreTest : public ::testing::Test {
 protected:
  std::string path() const { return folder_ / "secure.store"; }
  SignedFileStore Open() const { return SignedFileStore(path(), key_); }
  // A file holding one int, as a previous run would have left it.
  std::string ValidFile() const {
    // The tests rely on these two entries: they look for the rank 42 after reopening, and they
    // edit its digits in the raw bytes. The check is EXPECT because a gtest ASSERT cannot be used
    // in a function that returns a value.
    SignedFileStore store = Open();
    store.SetInt("Rank_none_com.zelvora.game", 42);
    store.SetString("Name_none_com.zelvora.game", "Ann");
    EXPECT_TRUE(store.Save());
    return ReadAll(path());
  }
  std::string SignedWithAnotherKey() const {
    // The other store gets its own file name, so a file already at path() is left alone, and its
    // random key is dropped on return: callers get bytes that no key they hold can verify.
    SignedFileStore other(folder_ / "other.store", StoreKey::Random());
    other.SetInt("Rank_none_com.zelvora.game", 42);
    EXPECT_TRUE(other.Save());
    const std::string bytes = ReadAll(folder_ / "other.store");
    std::filesystem::remove(folder_ / "other.store");
    return bytes;
  }
  // The same body as the earlier format wrote it: no key fingerprint, signed with `key`.
  static std::string AsVersionOne(const std::string& file, const StoreKey& key) {
    // The inner find gives the first newline and the outer one the second, so the substring starts
    // at the body, after both header lines. For "A\nB\nbody" the finds give 1 and 3, and the body
    // starts at 4.
    return testing::SignedVersionOne(file.substr(file.find('\n', file.find('\n') + 1) + 1), key);
  }

  ScratchFolder folder_;
  // Drawn once for each test and shared by every Open() in it, so a reopened store can verify what
  // an earlier one wrote.
  StoreKey key_ = StoreKey::Random();
};

TEST_F(SignedFileStoreTest, EveryTypeSurvivesAReopenWithoutShutdown) {
  const float kInf = std::numeric_limits<float>::infinity();
  SignedFileStore writer = Open();
  writer.SetInt("int_min", std::numeric_limits<std::int32_t>::min());
  writer.SetInt("int_max", std::numeric_limits<std::int32_t>::max());
  writer.SetFloat("float", 0.1f);
  writer.SetFloat("float_inf", -kInf);
  // Neither 1/3 nor 0.1f is exact in binary, so the exact comparisons below fail if saving or
  // loading drops even the last bit.
  writer.SetDouble("double", 1.0 / 3.0);
  writer.SetDouble("double_nan", std::nan(""));
  writer.SetBool("bool", true);
  writer.SetString("text", "quote \" backslash \\ newline \n tab \t nul \0 end");
  writer.SetString("Käse_ümlaut_ключ_キー", "värde");
  writer.SetInt("a_b__c_", 7);
  // The empty string is a key like any other and must come back with its own value.
  writer.SetInt("", 8);
  ASSERT_TRUE(writer.Save());

  const std::int64_t mark = Log::Next();
  SignedFileStore reader = Open();  // the writer is still alive: nothing was flushed at exit
  EXPECT_THAT(ErrorsSince(mark), SizeIs(0));
  EXPECT_EQ(reader.GetInt("int_min", 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(reader.GetInt("int_max", 0), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(reader.GetFloat("float", 0), 0.1f);
  EXPECT_EQ(reader.GetFloat("float_inf", 0), -kInf);
  EXPECT_EQ(reader.GetDouble("double", 0), 1.0 / 3.0);
  // NaN is unequal to itself, so EXPECT_EQ could not pass here even for a correct round trip.
  EXPECT_TRUE(std::isnan(reader.GetDouble("double_nan", 0)));
  EXPECT_TRUE(reader.GetBool("bool", false));
  EXPECT_EQ(reader.GetString("text", ""), "quote \" backslash \\ newline \n tab \t nul \0 end");
  EXPECT_EQ(reader.GetString("Käse_ümlaut_ключ_キー", ""), "värde");
  EXPECT_EQ(reader.GetInt("a_b__c_", 0), 7);
  EXPECT_EQ(reader.GetInt("", 0), 8);
  // The stored type is checked apart from the value: a float must not come back widened to a
  // double.
  EXPECT_EQ(TypeOf(*reader.Find("float")), PrefType::Float);
  EXPECT_EQ(TypeOf(*reader.Find("double")), PrefType::Double);
}

TEST_F(SignedFileStoreTest, MissingKeysGiveTheDefaultAndWriteNothing) {
  SignedFileStore store = Open();
  EXPECT_EQ(store.GetInt("Rank", 900), 900);
  EXPECT_EQ(store.GetString("s", "dflt"), "dflt");
  EXPECT_FALSE(store.HasKey("Rank"));
  // Opening a store and reading defaults must not create a file; only a save does.
  EXPECT_TRUE(folder_.FilesWith("secure").empty());
}

TEST_F(SignedFileStoreTest, DeleteReadsAsDefaultAndReachesDiskWithTheNextSave) {
  SignedFileStore store = Open();
  store.SetInt("k", 5);
  store.SetInt("other", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(store.DeleteKey("k"));
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_EQ(store.GetInt("k", -1), -1);
  // Open() reads what is on disk while `store` holds the newer state, so the same key gives 5 here
  // and the default -1 above.
  EXPECT_EQ(Open().GetInt("k", -1), 5) << "a delete alone does not save";
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(Open().HasKey("k"));
  EXPECT_TRUE(Open().HasKey("other"));
}

TEST_F(SignedFileStoreTest, AValueOfAnotherTypeReadsAsTheDefaultWithOneErrorLine) {
  SignedFileStore store = Open();
  store.SetString("Music", "on");
  const std::int64_t mark = Log::Next();
  EXPECT_EQ(store.GetInt("Music", 1), 1);
  EXPECT_EQ(store.GetInt("Music", 1), 1);
  // Two identical wrong reads give a single line, so code that reads a setting every frame cannot
  // flood the log.
  ASSERT_THAT(ErrorsSince(mark), SizeIs(1));
  EXPECT_THAT(ErrorsSince(mark)[0], HasSubstr("\"Music\" is stored as string, not as int"));

  store.SetBool("Music", true);  // a new value replaces the old one with its type
  EXPECT_TRUE(store.GetBool("Music", false));
  // Reading the new bool as a string is a fresh mismatch on the same key, so the count since the
  // same mark rises from 1 to 2.
  EXPECT_EQ(store.GetString("Music", "x"), "x");
  EXPECT_THAT(ErrorsSince(mark), SizeIs(2));
}

TEST_F(SignedFileStoreTest, TextThatIsNotUtf8IsRefusedWithAnErrorLine) {
  SignedFileStore store = Open();
  const std::int64_t mark = Log::Next();
  // The byte 0xFF cannot occur in UTF-8, and "\xe2\x82" below is a three-byte character missing
  // its last byte. One case has the bad text in the key, the other in the value.
  EXPECT_FALSE(store.SetInt("bad\xff", 1));
  EXPECT_FALSE(store.SetString("good", "half \xe2\x82"));
  EXPECT_FALSE(store.HasKey("bad\xff"));
  EXPECT_FALSE(store.HasKey("good"));
  const auto errors = ErrorsSince(mark);
  ASSERT_THAT(errors, SizeIs(2));
  EXPECT_THAT(errors[0], HasSubstr("\"bad\\xFF\" is not valid UTF-8"));
  // A refused entry leaves nothing behind that could spoil the save, which succeeds without a
  // further error line.
  EXPECT_TRUE(store.Save());
  EXPECT_THAT(ErrorsSince(mark), SizeIs(2));
}

// What must happen to any file the store cannot trust: one error line naming the file
// and the reason, the file kept aside byte for byte, every value missing, and the next
// save writing a valid file again.
void ExpectRefusedAndRecovered(const std::string& path, const StoreKey& key, const ScratchFolder& folder,
                               const std::string& bytes, const std::string& reason) {
  WriteAll(path, bytes);
  // The mark is taken before the constructor runs, because opening the store is what reads the
  // file, reports it and moves it aside.
  const std::int64_t mark = Log::Next();
  {
    SignedFileStore store(path, key);
    const auto errors = ErrorsSince(mark);
    // A failed ASSERT returns from this helper only, so a caller looping over cases still goes on
    // to the next one.
    ASSERT_THAT(errors, SizeIs(1)) << reason;
    EXPECT_THAT(errors[0], HasSubstr(path + ": ")) << reason;
    EXPECT_THAT(errors[0], HasSubstr(reason));
    EXPECT_THAT(errors[0], HasSubstr("moved aside to " + path + ".bad-"));
    EXPECT_EQ(store.GetInt("Rank_none_com.zelvora.game", 900), 900);
    EXPECT_FALSE(store.HasKey("Name_none_com.zelvora.game"));

    const auto aside = folder.FilesWith(".bad-");
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(ReadAll(folder / aside[0]), bytes);
    // Removed so that the next case run in the same folder again finds exactly one file set aside.
    std::filesystem::remove(folder / aside[0]);

    store.SetInt("after", 1);
    ASSERT_TRUE(store.Save());
  }
  SignedFileStore reopened(path, key);
  // Still the one line from the first open: the file just saved verifies without complaint.
  EXPECT_THAT(ErrorsSince(mark), SizeIs(1));
  EXPECT_EQ(reopened.GetInt("after", 0), 1);
}

TEST_F(SignedFileStoreTest, BadFilesAreReportedKeptAsideAndReplacedOnTheNextSave) {
  const std::string valid = ValidFile();
  const std::size_t bodyStart = valid.find('\n', valid.find('\n') + 1) + 1;
  // Turns 42 into 52 without changing the length, so the length check passes and only the
  // signature can reveal the edit.
  std::string flippedDigit = valid;
  flippedDigit[valid.find("42", bodyStart)] = '5';  // in the body: the header's fingerprint may hold "42" too

  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Each reason is a part of the expected error line, so a file refused at the wrong step fails
  // too. Cutting at bodyStart - 10 drops the signature line's newline and the nine characters
  // before it. The binary case passes its length, 3 + 7 + 3 = 13, because its first byte is a NUL
  // that would otherwise end the string at once.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"cut in the first line", valid.substr(0, 6), "truncated (its first line"},
      {"cut in the signature line", valid.substr(0, bodyStart - 10), "truncated (its signature line"},
      {"cut in the body", valid.substr(0, valid.size() - 5), "truncated ("},
      {"bytes appended", valid + "x", "1 bytes after its body"},
      {"not the format", "{\"Rank_none_com.zelvora.game\": 1}\n", "not a store file"},
      {"binary junk", std::string("\x00\xff\x10garbage\n\n\n", 13), "not a store file"},
      {"a later format", "ZVSTORE 3 0\nHMAC-SHA256 00\n", "unknown format version"},
      {"no fingerprint", "ZVSTORE 2 0\nHMAC-SHA256 00\n", "no body length and key fingerprint"},
      {"signature line malformed",
       valid.substr(0, valid.find('\n') + 1) + "HMAC-SHA256 xyz\n" + valid.substr(bodyStart),
       "signature line is malformed"},
      {"one digit edited", flippedDigit, "signature does not match"},
      // Without a fingerprint, another key cannot be told from an edit.
      {"earlier format, another key", AsVersionOne(SignedWithAnotherKey(), StoreKey::Random()),
       "signature does not match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The helper leaves a valid store at path(), which the next case overwrites with its own
    // bytes.
    ExpectRefusedAndRecovered(path(), key_, folder_, c.bytes, c.reason);
  }
}

TEST_F(SignedFileStoreTest, AStoreOfTheEarlierFormatOpensAndGainsTheKeyFingerprintAtItsNextSave) {
  WriteAll(path(), AsVersionOne(ValidFile(), key_));
  // Makes sure the starting file really has the earlier format; otherwise the fingerprint check
  // below would prove nothing.
  ASSERT_TRUE(ReadAll(path()).starts_with("ZVSTORE 1 "));
  const std::int64_t mark = Log::Next();
  SignedFileStore store = Open();
  EXPECT_EQ(store.GetInt("Rank_none_com.zelvora.game", 0), 42);
  EXPECT_TRUE(store.lockedOut().empty());
  // No value was set since opening, so the save by itself is enough to bring the file to the
  // current format.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(SignedFileStore::SealedWith(ReadAll(path())), SignedFileStore::Fingerprint(key_));
  EXPECT_THAT(ErrorsSince(mark), SizeIs(0));
}

// Sealed with another key: not damaged, so kept byte for byte, every save refused (one line),
// until the store is opened with its own key again; StartOver alone gives it up.
TEST_F(SignedFileStoreTest, AStoreSealedWithAnotherKeyIsKeptUntilThatKeyIsBack) {
  const std::string sealed = ValidFile();
  const StoreKey other = StoreKey::Random();
  const std::int64_t mark = Log::Next();
  {
    SignedFileStore store(path(), other);
    EXPECT_THAT(store.lockedOut(), HasSubstr("sealed with another key"));
    // The stored rank is 42, but a locked-out store reads as empty and gives the caller's default.
    EXPECT_EQ(store.GetInt("Rank_none_com.zelvora.game", 0), 0);
    store.SetInt("meanwhile", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    // Opening with the wrong key and both refused saves together log one line.
    EXPECT_THAT(ErrorsSince(mark), SizeIs(1));
  }
  EXPECT_EQ(ReadAll(path()), sealed);
  EXPECT_TRUE(folder_.FilesWith(".bad-").empty());
  {
    SignedFileStore store = Open();
    EXPECT_EQ(store.GetInt("Rank_none_com.zelvora.game", 0), 42);
    EXPECT_TRUE(store.lockedOut().empty());
    EXPECT_FALSE(store.StartOver()) << "nothing to give up";
  }
  // Opening again with the wrong key locks this store out too. StartOver then moves the sealed
  // file aside and lifts the lock, and the save after it writes a new file under `other`.
  SignedFileStore store(path(), other);
  ASSERT_TRUE(store.StartOver());
  EXPECT_TRUE(store.lockedOut().empty());
  store.SetInt("after", 2);
  EXPECT_TRUE(store.Save());
  const auto aside = folder_.FilesWith(".bad-");
  ASSERT_THAT(aside, SizeIs(1));
  EXPECT_EQ(ReadAll(folder_ / aside[0]), sealed);
  EXPECT_EQ(SignedFileStore(path(), other).GetInt("after", 0), 2);
}

TEST_F(SignedFileStoreTest, FilesMovedAsideInTheSameSecondNeverReplaceEachOther) {
  // Neither text is a store file, so merely opening the store moves it aside. The two opens run
  // back to back, normally within one second, so a name built from the time alone would clash.
  WriteAll(path(), "first");
  { SignedFileStore store = Open(); }
  WriteAll(path(), "second");
  { SignedFileStore store = Open(); }
  const auto aside = folder_.FilesWith(".bad-");
  ASSERT_THAT(aside, SizeIs(2));
  // A set makes the comparison independent of the order in which the files are listed.
  std::set<std::string> contents{ReadAll(folder_ / aside[0]), ReadAll(folder_ / aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST_F(SignedFileStoreTest, EditingAnySingleByteIsDetected) {
  const std::string valid = ValidFile();
  for (std::size_t i = 0; i < valid.size(); ++i) {
    std::string edited = valid;
    // Adding one always changes the byte, and the loop covers the header, signature, newlines and
    // body alike. The static Open checks the bytes in memory, so no file is needed for each
    // position.
    edited[i] = static_cast<char>(edited[i] + 1);
    std::string reason;
    EXPECT_FALSE(SignedFileStore::Open(edited, key_, reason)) << "byte " << i;
    EXPECT_FALSE(reason.empty());
  }
}

// The signature is valid here, so the refusal must come from reading the body: 3.5 is not an int
// although its entry says so.
TEST_F(SignedFileStoreTest, AWellSignedBodyThatIsNotATableIsRefused) {
  // Only a holder of the key can write this: it guards against a writer of another build.
  ExpectRefusedAndRecovered(path(), key_, folder_,
                            testing::SignedVersionOne("{\"k\": [\"int\", 3.5]}\n", key_),
                            "the entry \"k\" is not a [type, value] pair");
}

TEST_F(SignedFileStoreTest, WithoutAPathValuesLiveInMemoryOnly) {
  const std::int64_t mark = Log::Next();
  SignedFileStore store("", key_);
  store.SetInt("k", 3);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetInt("k", 0), 3);
  EXPECT_THAT(ErrorsSince(mark), SizeIs(0));
  // The notice that nothing will reach the disk is the last log line and is not an error, as the
  // check above shows.
  EXPECT_THAT(Log::Since(mark).back().text, HasSubstr("kept in memory only"));
}

TEST_F(SignedFileStoreTest, ASaveLargerThanAStoreMayBeIsRefusedSoTheGameNeverWritesWhatItWouldRefuse) {
  const std::string before = ValidFile();
  SignedFileStore store = Open();
  // The value alone is as long as a whole file may be, so the key, quotes and header push the
  // total over the limit.
  store.SetString("Huge", std::string(PrefFile::kMaxFileBytes, 'a'));
  const std::int64_t mark = Log::Next();
  EXPECT_FALSE(store.Save());
  ASSERT_THAT(ErrorsSince(mark), SizeIs(1));
  EXPECT_THAT(ErrorsSince(mark)[0], HasSubstr("more than the 16777216 a store file may have"));
  // The refused save must leave the previous file untouched, not cut short or emptied.
  EXPECT_EQ(ReadAll(path()), before);
  store.DeleteKey("Huge");
  EXPECT_TRUE(store.Save()) << "the store goes on once it fits again";
  EXPECT_EQ(Open().GetInt("Rank_none_com.zelvora.game", 0), 42);
}

}  // namespace
}  // namespace zv
