// The JSON value every stored file, configuration file and driver line is read into and
// written from: objects keep their keys in the order read or inserted (so files and answers
// come out in a stable, readable order), and a key is found in logarithmic time, so that
// an object of a hundred thousand keys costs no more than its size to read.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zv {

// nlohmann's insertion-ordered object (a vector of pairs, searched from the front) with an
// index from key to position beside it once the object is larger than kLinearKeys. Every
// member nlohmann's basic_json calls on its object type is one of the members below, each
// keeping the index true. The template parameters are the ones basic_json passes.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedObject : public nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
  using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;

 public:
  using typename Base::const_iterator;
  using typename Base::iterator;
  using typename Base::key_type;
  using typename Base::size_type;
  using typename Base::value_type;
  // Transparent, so basic_json hands string views and literals through without copies.
  using key_compare = std::equal_to<>;
  // Up to this many keys a scan from the front is as quick as the index, and costs no memory.
  static constexpr std::size_t kLinearKeys = 16;

  IndexedObject() = default;
  template <class It>
  IndexedObject(It first, It last) {
    insert(first, last);
  }
  IndexedObject(std::initializer_list<value_type> init) { insert(init.begin(), init.end()); }

  iterator find(std::string_view key) { return this->begin() + static_cast<std::ptrdiff_t>(IndexOf(key)); }
  const_iterator find(std::string_view key) const {
    return this->begin() + static_cast<std::ptrdiff_t>(IndexOf(key));
  }
  size_type count(std::string_view key) const { return IndexOf(key) < this->size() ? 1 : 0; }

  T& at(std::string_view key) { return const_cast<T&>(std::as_const(*this).at(key)); }
  const T& at(std::string_view key) const {
    const std::size_t at = IndexOf(key);
    if (at == this->size()) throw std::out_of_range("key not found");
    return Element(at).second;
  }
  T& operator[](std::string_view key) { return emplace(key, T{}).first->second; }
  const T& operator[](std::string_view key) const { return at(key); }

  // Adds `key` at the end unless it is there already; the element with `key` either way.
  template <class K>
  std::pair<iterator, bool> emplace(K&& key, T&& value) {
    const std::string_view name(key);
    if (const std::size_t at = IndexOf(name); at < this->size())
      return {this->begin() + static_cast<std::ptrdiff_t>(at), false};
    this->Base::Container::emplace_back(Key(std::forward<K>(key)), std::move(value));
    Indexed(this->size() - 1);
    return {std::prev(this->end()), true};
  }
  std::pair<iterator, bool> insert(value_type&& element) {
    return emplace(element.first, std::move(element.second));
  }
  std::pair<iterator, bool> insert(const value_type& element) {
    return emplace(element.first, T(element.second));
  }
  template <class It>
  void insert(It first, It last) {
    for (; first != last; ++first) insert(*first);
  }

  size_type erase(std::string_view key) {
    const auto at = find(key);
    if (at == this->end()) return 0;
    erase(at);
    return 1;
  }
  iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
  iterator erase(iterator first, iterator last) {
    const auto offset = first - this->begin();
    Base::erase(first, last);
    Reindex();
    return this->begin() + offset;
  }
  void clear() {
    Base::clear();
    index_.clear();
  }

 private:
  // The position of `key`, or size() when it is absent.
  std::size_t IndexOf(std::string_view key) const {
    if (this->size() > kLinearKeys) {
      const auto found = index_.find(key);
      return found == index_.end() ? this->size() : found->second;
    }
    std::size_t at = 0;
    while (at < this->size() && std::string_view(Element(at).first) != key) ++at;
    return at;
  }
  // Notes the element just added at `at`; builds the whole index when the object outgrows a scan.
  void Indexed(std::size_t at) {
    if (this->size() == kLinearKeys + 1)
      Reindex();
    else if (this->size() > kLinearKeys)
      index_.emplace(std::string(Element(at).first), at);
  }
  void Reindex() {
    index_.clear();
    if (this->size() <= kLinearKeys) return;
    for (std::size_t at = 0; at < this->size(); ++at) index_.emplace(std::string(Element(at).first), at);
  }
  // The elements as a vector: positional access without the map-like operator[] above.
  const value_type& Element(std::size_t at) const {
    return *(this->begin() + static_cast<std::ptrdiff_t>(at));
  }

  std::map<std::string, std::size_t, std::less<>> index_;  // empty while size() <= kLinearKeys
};

using OrderedJson = nlohmann::basic_json<IndexedObject>;

}  // namespace zv
