#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>

#include "platform/core/FloatText.h"

namespace platform {

namespace {

struct NamedColor {
  const char* name;
  Color color;
};

constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 1}},        {"white", {1, 1, 1, 1}},        {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}},
};

// The caller must make sure that from + count stays inside the string. On failure, out keeps the
// digits read so far.
bool hex_digits(const std::string& s, std::size_t from, std::size_t count, std::vector<int>& out) {
  for (std::size_t i = from; i < from + count; ++i) {
    const char c = s[i];
    int v = 0;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else return false;
    out.push_back(v);
  }
  return true;
}

std::string lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

struct Style {
  Color color;
  float size;
  bool bold;
  bool italic;
};

// Open tags at the current point. Bold and italic are depths, so the text after the first close in
// <b><b>x</b>y</b> is still bold; colours and sizes are stacks, so a close brings back the outer
// value.
struct Stacks {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;
};

// One tag between '<' and '>'; false when it is not markup this reads.
bool apply_tag(const std::string& tag, Stacks& st, float base_size) {
  const std::string t = lower(tag);
  if (t == "b" || t == "i") {
    ++(t == "b" ? st.bold : st.italic);
    return true;
  }
  if (t == "/b" || t == "/i") {
    int& depth = t == "/b" ? st.bold : st.italic;
    depth = std::max(0, depth - 1);
    return true;
  }
  if (t == "/color") {
    if (!st.colors.empty()) st.colors.pop_back();
    return true;
  }
  if (t == "/size") {
    if (!st.sizes.empty()) st.sizes.pop_back();
    return true;
  }
  if (t.rfind("color=", 0) == 0) {
    auto c = parse_color(unquote(tag.substr(6)));
    if (!c) return false;
    st.colors.push_back(*c);
    return true;
  }
  if (t.rfind("size=", 0) == 0) {
    std::string v = unquote(t.substr(5));
    const bool percent = !v.empty() && v.back() == '%';
    if (percent) v.pop_back();
    float n = 0.0f;
    if (!float_from_text(v, n) || !(n >= 0.0f)) return false;
    const float current = st.sizes.empty() ? base_size : st.sizes.back();
    st.sizes.push_back(percent ? current * n / 100.0f : n);
    return true;
  }
  return false;
}

}  // namespace

std::optional<Color> parse_color(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') {
    const std::size_t n = text.size() - 1;
    std::vector<int> d;
    if ((n != 3 && n != 4 && n != 6 && n != 8) || !hex_digits(text, 1, n, d)) return std::nullopt;
    // Alpha starts at 1, so forms without alpha digits are opaque.
    Color c{0, 0, 0, 1};
    if (n <= 4) {
      // Times 17 doubles the digit: f is 15 * 17 = 255 and 8 is 136, the same as ff and 88.
      for (std::size_t i = 0; i < n; ++i) c[static_cast<int>(i)] = static_cast<float>(d[i] * 17) / 255.0f;
    } else {
      for (std::size_t i = 0; i < n / 2; ++i)
        c[static_cast<int>(i)] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    }
    return c;
  }
  const std::string name = lower(text);
  for (const auto& nc : kNamedColors)
    if (name == nc.name) return nc.color;
  return std::nullopt;
}

std::vector<TextRun> parse_rich_text(const std::string& text, const Color& color, float size) {
  std::vector<TextRun> runs;
  Stacks st;
  auto style = [&] {
    return Style{st.colors.empty() ? color : st.colors.back(), st.sizes.empty() ? size : st.sizes.back(), st.bold > 0,
                 st.italic > 0};
  };
  auto append = [&](const std::string& piece) {
    if (piece.empty()) return;
    const Style s = style();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      // Equal neighbours are joined, so "a<b></b>b" gives the single run "ab".
      if (last.color == s.color && last.size == s.size && last.bold == s.bold && last.italic == s.italic) {
        last.text += piece;
        return;
      }
    }
    runs.push_back({piece, s.color, s.size, s.bold, s.italic});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string::npos) {
      append(text.substr(i));
      break;
    }
    append(text.substr(i, open - i));
    const std::size_t close = text.find('>', open + 1);
    const std::size_t next_open = text.find('<', open + 1);
    // Another '<' before the '>' means this one is plain text: in "1 < 2 <b>x</b>" the first stays
    // and the second still opens bold. apply_tag() comes last because it needs a valid close; when
    // it refuses, the stacks are unchanged.
    if (close == std::string::npos || (next_open != std::string::npos && next_open < close) ||
        !apply_tag(text.substr(open + 1, close - open - 1), st, size)) {
      append("<");  // not markup: the '<' is text
      i = open + 1;
      continue;
    }
    i = close + 1;
  }
  return runs;
}

std::string strip_rich_text(const std::string& text) {
  std::string out;
  // The colour and size passed are placeholders, as only the text is kept.
  for (const auto& r : parse_rich_text(text, Color(1.0f), 1.0f)) out += r.text;
  return out;
}

}  // namespace platform
