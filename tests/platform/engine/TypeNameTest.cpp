// Component names from type information: the class's own name, without namespaces, enclosing
// classes or template arguments, for every shape of class a component can be; checked against
// the C++ library's full demangler, cut the same way.
#include "platform/engine/TypeName.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace zv {

struct PlainInZv {};
template <class T>
struct Boxed {
  struct Inner {};
};
struct Outer {
  struct Nested {};
};

namespace {

struct Hidden {};
struct Digits2d {};

// The unqualified name, as the full demangler gives it.
std::string Demangled(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string name = status == 0 && text ? text.get() : type.name();
  if (const auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace

}  // namespace zv

struct AtGlobalScope {};

namespace zv {
namespace {

TEST(TypeNameTest, GivesTheClassNameForEveryShapeOfClass) {
  struct LocalOne {};
  struct Local_2 {};
  const std::type_info* twins[12];
  // Local classes of one name in one function: all but the first carry a number after it.
#define ZV_TWIN(i)            \
  do {                        \
    struct Twin {};           \
    twins[i] = &typeid(Twin); \
  } while (false)
  ZV_TWIN(0);
  ZV_TWIN(1);
  ZV_TWIN(2);
  ZV_TWIN(3);
  ZV_TWIN(4);
  ZV_TWIN(5);
  ZV_TWIN(6);
  ZV_TWIN(7);
  ZV_TWIN(8);
  ZV_TWIN(9);
  ZV_TWIN(10);
  ZV_TWIN(11);
#undef ZV_TWIN
  std::vector<std::pair<const std::type_info*, std::string>> cases = {
      {&typeid(PlainInZv), "PlainInZv"},     {&typeid(Hidden), "Hidden"},
      {&typeid(Digits2d), "Digits2d"},       {&typeid(AtGlobalScope), "AtGlobalScope"},
      {&typeid(Outer::Nested), "Nested"},    {&typeid(Boxed<PlainInZv>), "Boxed"},
      {&typeid(Boxed<int>::Inner), "Boxed"}, {&typeid(std::string), "basic_string"},
      {&typeid(LocalOne), "LocalOne"},       {&typeid(Local_2), "Local_2"},
  };
  for (const std::type_info* twin : twins) cases.emplace_back(twin, "Twin");
  for (const auto& [type, expected] : cases) {
    EXPECT_EQ(TypeName(*type), expected) << type->name();
    EXPECT_EQ(TypeName(*type), Demangled(*type)) << type->name();
  }
}

}  // namespace
}  // namespace zv
