#include "platform/engine/TypeName.h"

#include <cctype>
#include <string_view>

namespace zv {

namespace {

// Reads one length-prefixed identifier ("10BallTierE" → "BallTier") at `at`, advancing it;
// empty when there is none.
std::string_view SourceName(std::string_view mangled, std::size_t& at) {
  std::size_t length = 0;
  const std::size_t start = at;
  while (at < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[at])) && at - start < 6)
    length = length * 10 + static_cast<std::size_t>(mangled[at++] - '0');
  if (at == start || length == 0 || length > mangled.size() - at) return {};
  const std::string_view name = mangled.substr(at, length);
  at += length;
  return name;
}

// The first identifier of `mangled` after its first character that runs exactly to its end;
// empty when there is none.
std::string_view FinalName(std::string_view mangled) {
  for (std::size_t start = 1; start < mangled.size(); ++start) {
    if (!std::isdigit(static_cast<unsigned char>(mangled[start])) ||
        std::isdigit(static_cast<unsigned char>(mangled[start - 1])))
      continue;
    std::size_t at = start;
    const std::string_view name = SourceName(mangled, at);
    if (!name.empty() && at == mangled.size()) return name;
  }
  return {};
}

// A class declared in a function is "Z<function>E<name>", and the second and later ones of one
// name in it carry "_<digit>" or "__<number>_" after the name: its name is the identifier that
// ends the string, then. The mangled name when there is none.
std::string_view LocalName(std::string_view mangled) {
  if (const std::string_view name = FinalName(mangled); !name.empty()) return name;
  std::string_view rest = mangled;
  if (rest.size() > 2 && rest.back() == '_') rest.remove_suffix(1);
  const std::size_t digits = rest.find_last_not_of("0123456789");
  if (digits != std::string_view::npos && digits + 1 < rest.size() && rest[digits] == '_') {
    rest = rest.substr(0, digits);
    if (!rest.empty() && rest.back() == '_' && mangled.back() == '_') rest.remove_suffix(1);
    if (const std::string_view name = FinalName(rest); !name.empty()) return name;
  }
  return mangled;
}

}  // namespace

// The type's name as the Itanium ABI writes it: a class is "3Foo", or "N2zv3FooE" inside
// namespaces and classes ("St" for std::), template arguments from an "I" on. The last
// identifier before the arguments is the class's own name, so this reads only that much,
// without the C++ library's whole demangler (some 50 KB of the page's program).
std::string TypeName(const std::type_info& type) {
  const std::string_view mangled = type.name();
  if (!mangled.empty() && mangled[0] == 'Z') return std::string(LocalName(mangled));
  std::size_t at = 0;
  if (at < mangled.size() && mangled[at] == 'N') {
    ++at;
    if (mangled.substr(at, 2) == "St") at += 2;
  }
  std::string_view last;
  while (at < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[at]))) {
    const std::string_view name = SourceName(mangled, at);
    if (name.empty()) break;
    last = name;
  }
  return std::string(last.empty() ? mangled : last);
}

}  // namespace zv
