// The saved run's text: one JSON object, checked field by field when it is read back, so
// that a saved run from another version or an edited one never reaches the scene.
#include "game/RunState.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/Tier.h"

namespace zv {
namespace {

using Json = nlohmann::json;

// A refusal of the text, with the reason.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A missing key is thrown as Refused, like the failures of the readers below, and FromText turns
// it into its error text. The result refers into the parsed tree and lives as long as that does.
const Json& Field(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw Refused(std::string("no \"") + key + "\"");
  return *it;
}

// Both bounds are inclusive, and 5.0 is refused because it parses as a floating-point number.
// Callers pass a min of 0, which also stops unsigned values above the signed range, since they
// turn negative in the conversion.
std::int64_t Whole(const Json& object, const char* key, std::int64_t min, std::int64_t max) {
  const Json& v = Field(object, key);
  if (!v.is_number_integer()) throw Refused(std::string("\"") + key + "\" is not a whole number");
  const auto n = v.get<std::int64_t>();
  if (n < min || n > max) throw Refused(std::string("\"") + key + "\" is out of range");
  return n;
}

float Real(const Json& object, const char* key, float limit) {
  // Whole numbers must pass too: to_chars writes 3.0f as 3, which parses back as an integer.
  const Json& v = Field(object, key);
  if (!v.is_number()) throw Refused(std::string("\"") + key + "\" is not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > limit)
    throw Refused(std::string("\"") + key + "\" is out of range");
  return static_cast<float>(d);
}

bool Flag(const Json& object, const char* key) {
  const Json& v = Field(object, key);
  if (!v.is_boolean()) throw Refused(std::string("\"") + key + "\" is not true or false");
  return v.get<bool>();
}

int TierNumber(const Json& object, const char* key, bool droppableOnly) {
  // The upper bound makes the cast to int below lossless.
  const auto n = Whole(object, key, 0, 1 << 20);
  const Tier* tier = FindTier(static_cast<int>(n));
  if (!tier || (droppableOnly && !tier->Has(kDroppable)))
    throw Refused(std::string("\"") + key + "\" is no tier a ball can have there");
  return tier->number;
}

// A delay: negative (none pending) or up to kMaxDelay seconds.
float Delay(const Json& object, const char* key) {
  // The limit holds in both directions: -3 becomes -1, but -11 is refused although it is negative.
  const float d = Real(object, key, RunState::kMaxDelay);
  return d < 0 ? -1 : d;
}

// The generator's words use all 64 bits, so they cannot go through Whole, whose signed result
// would lose the upper half of the range.
std::uint64_t Word(const Json& object, const char* key) {
  const Json& v = Field(object, key);
  if (!v.is_number_unsigned()) throw Refused(std::string("\"") + key + "\" is not a 64-bit word");
  return v.get<std::uint64_t>();
}

// The text is written by hand rather than through a JSON tree: it is made at every save, between
// two frames, and a tree of a full field costs ten times as much.
class Writer {
 public:
  // Open marks a new level as empty and Close marks the outer one as used, which decides the
  // comma: {"tier":2 is followed by ,"x":0. Keys are written unescaped and must contain no quotes
  // or backslashes.
  void Key(std::string_view key) {
    out_ += first_ ? "\"" : ",\"";
    first_ = false;
    out_ += key;
    out_ += "\":";
  }
  template <class Number>
  void Put(std::string_view key, Number value) {
    Key(key);
    if constexpr (std::is_floating_point_v<Number>)
      if (!std::isfinite(value)) value = 0;  // JSON has no infinities; no field has them either
    // The longest value written here, a 64-bit word, needs 20 digits, so the buffer suffices and
    // the error code of to_chars is not examined.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
  }
  // For a bool this overload wins over the template, giving the true or false that Flag insists
  // on.
  void Put(std::string_view key, bool value) {
    Key(key);
    out_ += value ? "true" : "false";
  }
  void Open(char bracket) {
    out_ += bracket;
    first_ = true;
  }
  void Close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  std::string& text() { return out_; }

 private:
  std::string out_;
  bool first_ = true;
};

// The keys must match those in BallOf, which refuses a ball that lacks one.
void PutBall(Writer& w, const RunState::Ball& b) {
  w.Open('{');
  w.Put("tier", b.tier);
  w.Put("x", b.x);
  w.Put("y", b.y);
  w.Put("angle", b.angle);
  w.Put("vx", b.vx);
  w.Put("vy", b.vy);
  w.Put("spin", b.spin);
  w.Put("isAddForce", b.isAddForce);
  w.Put("landed", b.landed);
  w.Put("reward", b.reward);
  w.Close('}');
}

RunState::Ball BallOf(const Json& j) {
  if (!j.is_object()) throw Refused("a ball is not an object");
  RunState::Ball b;
  // Tiers that cannot be dropped are accepted, since merging can put them on the field.
  b.tier = TierNumber(j, "tier", false);
  b.x = Real(j, "x", RunState::kMaxPosition);
  b.y = Real(j, "y", RunState::kMaxPosition);
  b.angle = Real(j, "angle", 360 * 1000);
  b.vx = Real(j, "vx", RunState::kMaxSpeed);
  b.vy = Real(j, "vy", RunState::kMaxSpeed);
  b.spin = Real(j, "spin", RunState::kMaxSpeed * 100);
  b.isAddForce = Flag(j, "isAddForce");
  b.landed = Flag(j, "landed");
  b.reward = Flag(j, "reward");
  return b;
}

RunState Read(const Json& j) {
  if (!j.is_object()) throw Refused("not an object");
  // Checked before the other fields, so that a text in another format is reported as such and not
  // as one with a missing key.
  if (Whole(j, "version", 0, 1 << 30) != RunState::kVersion) throw Refused("another version");
  RunState s;
  const Json& balls = Field(j, "balls");
  if (!balls.is_array() || balls.size() > RunState::kMaxBalls)
    throw Refused("\"balls\" is not a list of balls");
  for (const Json& b : balls) s.balls.push_back(BallOf(b));
  s.spawnBallIn = Delay(j, "spawnBallIn");
  s.previewIn = Delay(j, "previewIn");
  s.dropperX = Real(j, "dropperX", RunState::kMaxPosition);
  s.run.numberBall = TierNumber(j, "numberBall", true);
  s.run.scorce = static_cast<int>(Whole(j, "scorce", 0, INT32_MAX));
  s.run.achieve = static_cast<int>(Whole(j, "achieve", 0, 16));
  // Whole leaves 0 to 16, of which just the two ends are valid: 8 is refused here.
  if (s.run.achieve != 0 && s.run.achieve != 16) throw Refused("\"achieve\" is neither 0 nor 16");
  s.run.count = static_cast<int>(Whole(j, "count", 0, 6));
  s.run.bestAtStart = static_cast<int>(Whole(j, "bestAtStart", 0, INT32_MAX));
  s.random.state = Word(j, "randomState");
  s.random.inc = Word(j, "randomInc");
  if (s.random.inc % 2 == 0) throw Refused("\"randomInc\" is even");
  return s;
}

}  // namespace

std::string RunState::ToText() const {
  Writer w;
  // An estimate that spares regrowth: 20 balls reserve 3264 bytes. A longer text still fits, as
  // the string grows.
  w.text().reserve(64 + balls.size() * 160);
  w.Open('{');
  w.Put("version", kVersion);
  w.Key("balls");
  w.Open('[');
  for (std::size_t i = 0; i < balls.size(); ++i) {
    // Writer puts commas before keys alone, so those between array elements are added here.
    if (i > 0) w.text() += ',';
    PutBall(w, balls[i]);
  }
  w.Close(']');
  w.Put("held", held);
  w.Put("spawnBallIn", spawnBallIn);
  w.Put("previewIn", previewIn);
  w.Put("dropperX", dropperX);
  w.Put("numberBall", run.numberBall);
  w.Put("scorce", run.scorce);
  w.Put("achieve", run.achieve);
  w.Put("count", run.count);
  w.Put("bestAtStart", run.bestAtStart);
  w.Put("randomState", random.state);
  w.Put("randomInc", random.inc);
  w.Close('}');
  // text() returns a reference, so without the move the whole string would be copied.
  return std::move(w.text());
}

std::optional<RunState> RunState::FromText(std::string_view text, std::string& error) {
  // The last argument turns parse exceptions off; malformed text comes back as a discarded value
  // instead.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  try {
    RunState s = Read(j);
    // The held ball is one the dropper can carry; it and a pending placement exclude each other.
    if (Whole(j, "held", 0, 1 << 20) != 0) s.held = TierNumber(j, "held", true);
    // Held 4 with spawnBallIn 0.3 is refused, because the placement would add a second ball to the
    // dropper. Held 0 with nothing pending is accepted, and RunSaver::Apply then schedules the
    // placement.
    if (s.held != 0 && s.spawnBallIn >= 0) throw Refused("a held ball and a pending one");
    return s;
  } catch (const Refused& r) {
    error = r.what();
  } catch (const Json::exception& e) {
    // Covers errors the JSON library raises while the fields are read, so they too end as a null
    // result with a reason.
    error = e.what();
  }
  return std::nullopt;
}

}  // namespace zv
