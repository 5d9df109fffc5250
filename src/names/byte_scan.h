#pragma once

// Searches over the bytes of a text sixteen at a time (eight where the processor has no vector
// registers), for the scans that every line of a long collection goes through: a line is
// looked at once, without the setup cost of a library search for each character sought.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillet::names {

#if defined(__SSE2__)
// Two characters sought sixteen bytes at a time: the bits of a block's bytes (from at) that equal
// the first, the second, or either.
struct SoughtPair {
  SoughtPair(char first, char second) : a(_mm_set1_epi8(first)), b(_mm_set1_epi8(second)) {}
  static __m128i Block(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  static unsigned Bits(__m128i equal) { return static_cast<unsigned>(_mm_movemask_epi8(equal)); }
  unsigned First(__m128i block) const { return Bits(_mm_cmpeq_epi8(block, a)); }
  unsigned Second(__m128i block) const { return Bits(_mm_cmpeq_epi8(block, b)); }
  unsigned Either(const char* at) const {
    const __m128i block = Block(at);
    return Bits(_mm_or_si128(_mm_cmpeq_epi8(block, a), _mm_cmpeq_epi8(block, b)));
  }
  __m128i a, b;
};
#endif

// True when a character of the text is above 127.
inline bool HasHighAscii(std::string_view text) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  if (size >= 16) {
    const auto block = [data](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)); };
    if (size <= 64) {
      // A line of the usual length in four blocks, the later ones moved back to end with the
      // text, without a branch on what they hold.
      const std::size_t last = size - 16;
      const __m128i any = _mm_or_si128(_mm_or_si128(block(0), block(std::min<std::size_t>(16, last))),
                                       _mm_or_si128(block(std::min<std::size_t>(32, last)), block(last)));
      return _mm_movemask_epi8(any) != 0;
    }
    // Four blocks at a time, then whole blocks, then the last sixteen characters, overlapping
    // what was looked at.
    for (; i + 64 <= size; i += 64) {
      const __m128i any =
          _mm_or_si128(_mm_or_si128(block(i), block(i + 16)), _mm_or_si128(block(i + 32), block(i + 48)));
      if (_mm_movemask_epi8(any) != 0) return true;
    }
    for (; i + 16 <= size; i += 16) {
      if (_mm_movemask_epi8(block(i)) != 0) return true;
    }
    return i < size && _mm_movemask_epi8(block(size - 16)) != 0;
  }
#endif
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    if ((word & 0x8080808080808080ULL) != 0) return true;
  }
  for (; i < size; ++i) {
    if ((data[i] & 0x80) != 0) return true;
  }
  return false;
}

// The high bit of each byte of word that equals c (and perhaps of bytes above one that does,
// through a borrow: the lowest bit set is exact, and a word without an equal byte gives 0).
inline std::uint64_t BytesEqual(std::uint64_t word, char c) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
  const std::uint64_t x = word ^ (kEveryByte * static_cast<unsigned char>(c));
  return (x - kEveryByte) & ~x & 0x8080808080808080ULL;
}

// True when the text holds an a or a b.
inline bool ContainsEither(std::string_view text, char a, char b) {
  const char* const data = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  if (size >= 16) {
    const SoughtPair sought(a, b);
    // Whole blocks, then the last sixteen characters, overlapping what was looked at.
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      if (sought.Either(data + i) != 0) return true;
    }
    return i < size && sought.Either(data + size - 16) != 0;
  }
#endif
  if (size >= 8) {
    // A short text as two words, overlapping when it is shorter than sixteen.
    std::uint64_t first;
    std::uint64_t last;
    std::memcpy(&first, data, 8);
    std::memcpy(&last, data + size - 8, 8);
    return (BytesEqual(first, a) | BytesEqual(first, b) | BytesEqual(last, a) | BytesEqual(last, b)) != 0 ||
           (size > 16 && ContainsEither(text.substr(8, size - 16), a, b));
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == a || data[i] == b) return true;
  }
  return false;
}

// Where the first a or b of a text lies, npos when it holds neither.
[[gnu::always_inline]] inline std::size_t FindFirstOfEither(std::string_view text, char a, char b) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const SoughtPair sought(a, b);
  // Four blocks at a time: a line or a place mostly ends within the first four, found without
  // a branch on which of them.
  for (; i + 64 <= size; i += 64) {
    const std::uint64_t mask =
        std::uint64_t{sought.Either(data + i)} | std::uint64_t{sought.Either(data + i + 16)} << 16 |
        std::uint64_t{sought.Either(data + i + 32)} << 32 | std::uint64_t{sought.Either(data + i + 48)} << 48;
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
  for (; i + 16 <= size; i += 16) {
    const unsigned mask = sought.Either(data + i);
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    const std::uint64_t found = BytesEqual(word, a) | BytesEqual(word, b);
    if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
  }
  for (; i < size; ++i) {
    if (data[i] == a || data[i] == b) return i;
  }
  return std::string_view::npos;
}

// Where the first a and the first b of a text lie, npos for one that is absent.
struct FirstPositions {
  std::size_t a = std::string_view::npos;
  std::size_t b = std::string_view::npos;
};

inline FirstPositions FindFirstOfEach(std::string_view text, char a, char b) {
  FirstPositions found;
  const char* const data = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  if (size >= 16) {
    const SoughtPair sought(a, b);
    // Whole blocks, then the last sixteen characters, which overlap what was searched: a
    // character in the overlap was not the one still sought.
    for (std::size_t i = 0;; i += 16) {
      if (i + 16 > size) i = size - 16;
      const __m128i block = SoughtPair::Block(data + i);
      if (found.a == std::string_view::npos) {
        const unsigned at = sought.First(block);
        if (at != 0) found.a = i + static_cast<std::size_t>(std::countr_zero(at));
      }
      if (found.b == std::string_view::npos) {
        const unsigned at = sought.Second(block);
        if (at != 0) found.b = i + static_cast<std::size_t>(std::countr_zero(at));
      }
      if (i + 16 == size || (found.a != std::string_view::npos && found.b != std::string_view::npos)) return found;
    }
  }
#endif
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == a && found.a == std::string_view::npos) found.a = i;
    if (data[i] == b && found.b == std::string_view::npos) found.b = i;
  }
  return found;
}

// True when every character of the text is a capital A-Z, a comma, an apostrophe or a hyphen,
// which no cleaning of surnames changes. `readable` characters from text.data() may be read
// (at least text.size()): a short text inside a longer one is looked at in one block.
inline bool OnlyCapitals(std::string_view text, std::size_t readable) {
  const char* const data = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  if (readable >= 16) {
    // The bit of each character of a block that is one of those.
    const auto plain = [](const char* at) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i fromA = _mm_sub_epi8(block, _mm_set1_epi8('A'));
      __m128i ok = _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8(25)), fromA);
      ok = _mm_or_si128(ok, _mm_cmpeq_epi8(block, _mm_set1_epi8(',')));
      ok = _mm_or_si128(ok, _mm_cmpeq_epi8(block, _mm_set1_epi8('\'')));
      ok = _mm_or_si128(ok, _mm_cmpeq_epi8(block, _mm_set1_epi8('-')));
      return static_cast<unsigned>(_mm_movemask_epi8(ok));
    };
    if (size < 16) {
      const unsigned wanted = (1u << size) - 1;
      return (plain(data) & wanted) == wanted;
    }
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      if (plain(data + i) != 0xFFFFu) return false;
    }
    return i == size || plain(data + size - 16) == 0xFFFFu;  // the last block overlaps
  }
#endif
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (!((c >= 'A' && c <= 'Z') || c == ',' || c == '\'' || c == '-')) return false;
  }
  return true;
}

#if defined(__SSE2__)
// The bits of bits(block) for the first 32 characters of a text, in two blocks: a shorter text is
// read in the 32 characters that end with it (so readableBefore + size must reach 32), and the
// bits past its end are clear. No branch depends on the text's length.
template <typename Bits>
[[gnu::always_inline]] inline std::uint32_t FirstThirtyTwoBits(const char* data, std::size_t size, Bits bits) {
  const std::size_t shown = std::min<std::size_t>(size, 32);
  const char* const start = data + shown - 32;
  const std::uint32_t both = bits(start) | static_cast<std::uint32_t>(bits(start + 16)) << 16;
  return shown == 0 ? 0 : both >> (32 - shown);
}
#endif

// Where the first c of a text lies, npos when it holds none. `readableBefore` characters before
// text.data() may be read: the end of a line (a place, say) is looked at without a loop.
[[gnu::always_inline]] inline std::size_t FindFirstReadingBack(std::string_view text, char c,
                                                               std::size_t readableBefore) {
#if defined(__SSE2__)
  if (text.size() + readableBefore >= 32) {
    const __m128i sought = _mm_set1_epi8(c);
    const auto equal = [&sought](const char* at) {
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), sought)));
    };
    const std::uint32_t found = FirstThirtyTwoBits(text.data(), text.size(), equal);
    if (found != 0) return static_cast<std::size_t>(std::countr_zero(found));
    if (text.size() <= 32) return std::string_view::npos;
    const std::size_t further = FindFirstOfEither(text.substr(32), c, c);
    return further == std::string_view::npos ? further : 32 + further;
  }
#endif
  return FindFirstOfEither(text, c, c);
}

// How many characters at the start of the text are capitals A-Z, commas, apostrophes, hyphens
// or blanks, the characters of the usual surname text; blanks tells whether a blank is among
// them. `readableBefore` characters before text.data() may be read: a short text at the end of
// a longer one is looked at in one go.
[[gnu::always_inline]] inline std::size_t LeadingSurnameRun(std::string_view text, std::size_t readableBefore,
                                                            bool& blanks) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  blanks = false;
  std::size_t i = 0;
#if defined(__SSE2__)
  if (size + readableBefore >= 32) {
    // The bits of a block's surname characters (blanks included), and of its blanks.
    const auto bytes = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    const auto blankBits = [&bytes](const char* at) {
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes(at), _mm_set1_epi8(' '))));
    };
    const auto surnameBits = [&bytes](const char* at) {
      const __m128i block = bytes(at);
      const __m128i fromA = _mm_sub_epi8(block, _mm_set1_epi8('A'));
      __m128i ok = _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8(25)), fromA);
      ok = _mm_or_si128(ok, _mm_cmpeq_epi8(block, _mm_set1_epi8(',')));
      ok = _mm_or_si128(ok, _mm_cmpeq_epi8(block, _mm_set1_epi8('\'')));
      ok = _mm_or_si128(ok, _mm_cmpeq_epi8(block, _mm_set1_epi8('-')));
      ok = _mm_or_si128(ok, _mm_cmpeq_epi8(block, _mm_set1_epi8(' ')));
      return static_cast<unsigned>(_mm_movemask_epi8(ok));
    };
    // The first 32 characters mostly hold the whole surname text and what ends it.
    const std::uint32_t stop = ~FirstThirtyTwoBits(data, size, surnameBits);
    const std::uint32_t blank = FirstThirtyTwoBits(data, size, blankBits);
    if (stop != 0) {  // always for a text of fewer than 32 characters
      const unsigned length = static_cast<unsigned>(std::countr_zero(stop));
      blanks = (blank & ((std::uint32_t{1} << length) - 1)) != 0;
      return std::min<std::size_t>(size, length);
    }
    blanks = blank != 0;
    i = 32;  // a long surname text goes on character by character
  }
#endif
  for (; i < size; ++i) {
    const char c = data[i];
    if (c == ' ') {
      blanks = true;
      continue;
    }
    if (!((c >= 'A' && c <= 'Z') || c == ',' || c == '\'' || c == '-')) break;
  }
  return i;
}

}  // namespace quillet::names
