// Readable class names for components ("GameController", not a mangled or
// namespace-qualified name): used for bare singleton objects and by the driver.
#pragma once
#include <string>
#include <typeinfo>

namespace zv {

// The unqualified class name of `type` (namespaces and template arguments kept out).
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace zv
