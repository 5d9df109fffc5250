#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quillet::names {

// A string of CP437 bytes with a declared capacity of 1 to 255 characters. Every assignment
// and append cuts the text at the capacity, the way the tafel formats count their fields
// (tafel lines 100, header lines written with 40, surname lines with 80).
//
// The characters are held in the value itself, with their count, and ended by a '\0' for
// c_str(): an assignment is one copy, with no allocation and no heap, which counts when every
// line of a long collection fills eight fields. str() gives a view of the characters.
template <std::size_t Capacity>
class CountedString {
  static_assert(Capacity >= 1 && Capacity <= 255, "a counted string holds 1 to 255 characters");

 public:
  static constexpr std::size_t capacity = Capacity;

  CountedString() = default;
  CountedString(std::string_view text) { Assign(text); }  // NOLINT: cuts like an assignment
  CountedString(const char* text) { Assign(text); }       // NOLINT
  CountedString(const std::string& text) { Assign(text); }  // NOLINT

  CountedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  CountedString& operator=(const char* text) { return *this = std::string_view(text); }
  CountedString& operator=(const std::string& text) { return *this = std::string_view(text); }

  CountedString& operator+=(std::string_view more) {
    const std::size_t added = std::min(more.size(), Capacity - size_);
    if (added > 0) std::memmove(text_ + size_, more.data(), added);
    size_ += added;
    text_[size_] = '\0';
    return *this;
  }
  CountedString& operator+=(char c) {
    if (size_ < Capacity) {
      text_[size_++] = c;
      text_[size_] = '\0';
    }
    return *this;
  }

  std::string_view str() const { return {text_, size_}; }
  operator std::string_view() const { return str(); }  // NOLINT: reads as a plain text
  explicit operator std::string() const { return std::string(str()); }
  const char* c_str() const { return text_; }
  const char* data() const { return text_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return text_[i]; }
  void clear() {
    size_ = 0;
    text_[0] = '\0';
  }

  // Writes the text in place: write is given the room (Capacity characters) and returns how
  // many of them it filled. For texts built character by character without a copy.
  template <typename Write>
  void Overwrite(Write write) {
    const std::size_t size = write(static_cast<char*>(text_));
    size_ = std::min(size, Capacity);
    text_[size_] = '\0';
  }

  friend bool operator==(const CountedString& a, const CountedString& b) { return a.str() == b.str(); }
  friend bool operator==(const CountedString& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const CountedString& a, const char* b) { return a.str() == std::string_view(b); }
  friend bool operator==(const CountedString& a, const std::string& b) { return a.str() == std::string_view(b); }
  friend std::strong_ordering operator<=>(const CountedString& a, const CountedString& b) {
    return a.str().compare(b.str()) <=> 0;
  }

 private:
  void Assign(std::string_view text) {
    size_ = std::min(text.size(), Capacity);
    // The text may be a part of this one. A short field (a code, a year, a mark) mostly
    // receives its full width, which is copied without a call.
    if (Capacity <= 8 && size_ == Capacity) {
      std::memmove(text_, text.data(), Capacity);
    } else if (size_ > 0) {  // an empty view may hold no pointer at all
      std::memmove(text_, text.data(), size_);
    }
    text_[size_] = '\0';
  }

  char text_[Capacity + 1] = {};
  // A full word, not a byte: a copy of the characters whose length the compiler knows to be
  // short is made with a string instruction that is slow to start; of any length, with the
  // library's copy, which is quick for short texts.
  std::size_t size_ = 0;
};

}  // namespace quillet::names
