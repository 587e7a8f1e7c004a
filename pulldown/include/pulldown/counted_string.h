/*
 * Keeps a short text inside the object itself, as a length and an array of characters.
 * Construction from text and assignment go through Assign, which cuts to the capacity, while
 * comparison and conversion read through View.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pulldown {

// A string of fixed capacity; storing a longer text keeps its first Capacity characters.
template <std::size_t Capacity>
class CountedString {
  // The length is kept in one byte, which holds at most 255.
  static_assert(Capacity <= 255);

 public:
  CountedString() = default;
  CountedString(std::string_view text) { Assign(text); }  // NOLINT: stored like any text
  CountedString(const char* text) { Assign(text); }       // NOLINT
  CountedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  CountedString& operator=(const char* text) {
    Assign(text);
    return *this;
  }

  // The view points into this object, so it must not outlive it, and no null ends the text.
  std::string_view View() const { return {chars_.data(), length_}; }
  operator std::string_view() const { return View(); }  // NOLINT
  int Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  static constexpr int MaxLength() { return static_cast<int>(Capacity); }

  friend bool operator==(const CountedString& a, std::string_view b) { return a.View() == b; }

 private:
  void Assign(std::string_view text) {
    // With a capacity of 80, a text of 100 characters is stored with length 80.
    length_ = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
    text.copy(chars_.data(), length_);
  }

  std::uint8_t length_ = 0;
  std::array<char, Capacity> chars_{};
};

}  // namespace pulldown
