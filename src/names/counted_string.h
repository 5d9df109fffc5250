#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillet::names {

// A string of CP437 bytes with a declared capacity of 1 to 255 characters. Every assignment
// and append cuts the text at the capacity, the way the tafel formats count their fields
// (tafel lines 100, header lines written with 40, surname lines with 80).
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
    text_.append(more.substr(0, Capacity - text_.size()));
    return *this;
  }
  CountedString& operator+=(char c) {
    if (text_.size() < Capacity) text_.push_back(c);
    return *this;
  }

  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }  // NOLINT: reads as a plain string
  operator std::string_view() const { return text_; }    // NOLINT
  const char* c_str() const { return text_.c_str(); }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  char operator[](std::size_t i) const { return text_[i]; }
  void clear() { text_.clear(); }

  friend bool operator==(const CountedString& a, const CountedString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CountedString& a, std::string_view b) { return a.text_ == b; }
  friend auto operator<=>(const CountedString& a, const CountedString& b) { return a.text_ <=> b.text_; }

 private:
  void Assign(std::string_view text) { text_.assign(text.substr(0, std::min(text.size(), Capacity))); }

  std::string text_;
};

}  // namespace quillet::names
