// The small pick list from which a one-character code is chosen: a bar over the entries that
// wraps round at both ends, Enter for the entry under it, or a hot key for its entry at once.

#include <algorithm>

#include "screens/editor/form_frame.h"
#include "screens/editor/line_forms.h"
#include "tui/keys.h"
#include "tui/pick_bar.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::editor {
namespace {

constexpr std::size_t kMaxHotKeys = 10;

// The bar over the n entries of the list's window (from column x, row y to column x + w, row
// y + n + 1): the entry chosen (1 to n), the number of the hot key typed (1 to hotKeys.size(),
// compared after upper-casing), or 0 for Esc.
int RunPickList(tui::Toolkit& tk, int x, int y, int w, int n, std::string_view hotKeys) {
  const tui::ColourScheme& c = tk.scheme;
  hotKeys = hotKeys.substr(0, std::min(hotKeys.size(), kMaxHotKeys));
  tui::CursorHidden(tk);
  const tui::PickBar bar{
      .count = n,
      .start = 1,
      .sideKeysMove = false,
      .draw =
          [&](int entry, bool on) {
            tui::ColourArea(tk, x + 1, y + entry, x + w - 1, y + entry, on ? c.White : c.LightGray,
                            on ? c.Black : c.Red);
          },
      .other = [&](tui::KeyCode key, int) {
        if (key == tui::KeyEsc) return tui::PickKey{tui::PickKey::cancel};
        const auto hot = tui::IsTypedText(key) ? hotKeys.find(static_cast<char>(key)) : std::string_view::npos;
        if (hot == std::string_view::npos) return tui::PickKey{};
        return tui::PickKey{tui::PickKey::choose, static_cast<int>(hot) + 1};
      }};
  return bar.Run(tk).value_or(0);
}

}  // namespace

int PickFromList(tui::Toolkit& tk, int x, int y, int w, std::string_view title, std::span<const std::string> entries,
                 std::string_view hotKeys) {
  const tui::ColourScheme& c = tk.scheme;
  const int n = static_cast<int>(entries.size());
  // Closed on the way out, which also puts the cursor back.
  const tui::ScopedWindow window(tk, x, y, x + w, y + n + 1, c.White, c.Red, tui::kFrameSingle);
  tui::WriteCentredBetween(tk, x, x + w, y, c.Black, c.LightGray, title);
  for (int k = 0; k < n; ++k) tui::WriteAt(tk, x + 4, y + 1 + k, c.LightGray, c.Red, entries[k]);
  return RunPickList(tk, x, y, w, n, hotKeys);
}

}  // namespace quillet::editor
