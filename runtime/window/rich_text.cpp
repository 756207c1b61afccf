/*
 * Breaks a text with escape commands into placed pieces and lines in one forward pass, drawing
 * nothing itself. The main loop sorts what it meets into line feeds, commands, blank runs and
 * words, and goes on from the index behind them. Commands reach the measuring callback as they are
 * met, so later widths and heights are taken in the new look. Pieces hold offsets into the
 * caller's text, not characters, so that text is needed again to draw them.
 */
#include "runtime/window/rich_text.h"

#include <algorithm>

namespace wdx {

namespace {

constexpr wchar_t kFirstEscape = L'\\';
constexpr wchar_t kLineFeed = 10;
constexpr wchar_t kQuote = L'"';

bool is_blank(wchar_t c) { return c <= L' ' && c != kLineFeed; }

class Layout {
 public:
  Layout(const wchar_t* text, std::size_t length, std::int32_t width, RichTextMeasure& measure)
      : text_(text), length_(length), width_(width), measure_(measure) {}

  RichLayout run() {
    start_line();
    std::size_t i = 0;
    while (i < length_) {
      const wchar_t c = text_[i];
      if (c == kLineFeed) {
        new_line(false);
        ++i;
      } else if (c == escape_) {
        i = command(i);
      } else if (is_blank(c)) {
        std::size_t end = i;
        while (end < length_ && is_blank(text_[end])) ++end;
        place_blanks(i, end - i);
        i = end;
      } else {
        i = word(i);
      }
    }
    // No line feed closes the last line, so even an empty text gives one line of the font's
    // height.
    end_line();
    return std::move(out_);
  }

 private:
  // The characters of a word up to a blank, a line feed or the escape character (an escaped
  // escape character stays in the word).
  std::size_t word(std::size_t i) {
    std::size_t end = i;
    while (end < length_) {
      const wchar_t c = text_[end];
      // The escape character may be any character, a blank too: it is looked at first.
      if (c == escape_) {
        if (end + 1 >= length_ || text_[end + 1] != escape_) break;
        // The piece so far with the escape character itself; the word goes on behind the pair.
        place_word(i, end - i + 1);
        i = end + 2;
        end = i;
        continue;
      }
      if (is_blank(c) || c == kLineFeed) break;
      ++end;
    }
    if (end > i) place_word(i, end - i);
    return end;
  }

  std::size_t command(std::size_t i) {
    if (i + 1 >= length_) return length_;
    const wchar_t letter = text_[i + 1];
    // Tested before the letters, so an escape character changed to n or f can still be written by
    // doubling it.
    if (letter == escape_) return word(i);
    switch (letter) {
      case L'n':
        new_line(false);
        return i + 2;
      case L's':
        if (i + 2 >= length_) return length_;
        escape_ = text_[i + 2];
        return i + 3;
      case L'f':
      case L'c': {
        if (i + 4 >= length_) return length_;
        std::int16_t number = 0;
        for (std::size_t k = i + 2; k < i + 5; ++k) {
          // Other characters are skipped: 007 gives 7, 1x2 gives 12. Three digits cannot overflow
          // 16 bits.
          if (text_[k] >= L'0' && text_[k] <= L'9') number = static_cast<std::int16_t>(number * 10 + (text_[k] - L'0'));
        }
        RichCommand cmd;
        cmd.kind = letter == L'f' ? RichCommand::Kind::font : RichCommand::Kind::colour;
        cmd.number = number;
        apply(cmd);
        return i + 5;
      }
      case L'a': {
        // Without an opening quote only these two characters are dropped; without a closing one
        // the rest of the text is.
        if (i + 2 >= length_ || text_[i + 2] != kQuote) return i + 2;
        std::size_t close = i + 3;
        while (close < length_ && text_[close] != kQuote) ++close;
        if (close >= length_) return length_;
        RichCommand cmd;
        cmd.kind = RichCommand::Kind::style_class;
        cmd.name_first = i + 3;
        cmd.name_length = close - (i + 3);
        apply(cmd);
        return close + 1;
      }
      default:
        // Not a command: the escape character is drawn as it stands.
        place_word(i, 1);
        return i + 1;
    }
  }

  void apply(const RichCommand& cmd) {
    // Applied before the height is noted, so the line grows to a new font even when no word
    // follows.
    measure_.apply(cmd);
    RichPiece piece;
    piece.is_command = true;
    piece.command = cmd;
    piece.line = out_.lines.size();
    out_.pieces.push_back(piece);
    note_font_height();
  }

  void place_blanks(std::size_t first, std::size_t length) {
    // Only a wrap drops leading blanks; after a line feed or at the text's start they stay as
    // indentation.
    if (wrapped_ && x_ == 0) return;
    const std::int32_t w = measure_.text_width(text_ + first, length);
    // Blanks that do not fit are used up by the wrap and placed on neither line.
    if (x_ > 0 && x_ + w > width_) {
      new_line(true);
      return;
    }
    add_piece(first, length, w, true);
  }

  void place_word(std::size_t first, std::size_t length) {
    std::int32_t w = measure_.text_width(text_ + first, length);
    if (x_ > 0 && x_ + w > width_) new_line(true);
    // Seven characters of 30 in a width of 100 become pieces of 3, 3 and 1. A single character is
    // placed even when too wide, which ends the loop for any width.
    while (w > width_ - x_ && length > 1) {
      // Wider than what is left of the line: the longest part that fits, one character at least.
      const std::size_t fits = longest_fitting(first, length, width_ - x_);
      const std::int32_t part = measure_.text_width(text_ + first, fits);
      add_piece(first, fits, part, false);
      first += fits;
      length -= fits;
      new_line(true);
      w = measure_.text_width(text_ + first, length);
    }
    add_piece(first, length, w, false);
  }

  std::size_t longest_fitting(std::size_t first, std::size_t length, std::int32_t room) {
    std::size_t low = 1, high = length - 1;  // the whole does not fit
    while (low < high) {
      // Rounded up, since low = mid would otherwise repeat without end once high is low + 1. A
      // length of 1 is returned unmeasured.
      const std::size_t mid = low + (high - low + 1) / 2;
      if (measure_.text_width(text_ + first, mid) <= room) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    return low;
  }

  void add_piece(std::size_t first, std::size_t length, std::int32_t w, bool blank) {
    RichPiece piece;
    piece.first = first;
    piece.length = length;
    piece.x = x_;
    piece.y = top_;
    piece.width = w;
    // The index this line gets once end_line adds it.
    piece.line = out_.lines.size();
    piece.blank = blank;
    out_.pieces.push_back(piece);
    x_ += w;
    out_.right = std::max(out_.right, x_);
  }

  void note_font_height() { height_ = std::max(height_, measure_.line_height()); }

  void start_line() {
    x_ = 0;
    height_ = 0;
    note_font_height();
  }

  void end_line() {
    out_.lines.push_back(RichLine{top_, height_, x_});
    out_.bottom = std::max(out_.bottom, top_ + height_);
  }

  // The order matters: the line is stored with its top and height, then top_ moves down by that
  // height, and only then does start_line reset it.
  void new_line(bool wrapped) {
    end_line();
    top_ += height_;
    wrapped_ = wrapped;
    start_line();
  }

  const wchar_t* text_;
  std::size_t length_;
  std::int32_t width_;
  RichTextMeasure& measure_;
  RichLayout out_;
  wchar_t escape_ = kFirstEscape;
  std::int32_t x_ = 0, top_ = 0, height_ = 0;
  bool wrapped_ = false;
};

}  // namespace

RichLayout lay_out_rich_text(const wchar_t* text, std::size_t length, std::int32_t width, RichTextMeasure& measure) {
  if (text == nullptr) length = 0;
  return Layout(text, length, width, measure).run();
}

std::int32_t rich_line_shift(std::uint16_t alignment, std::int32_t width, std::int32_t line_end) {
  // With width 100 and line end 40, right gives 59 and centred 30; a line wider than the width
  // gives a negative shift.
  if (alignment == 'r') return width - line_end - 1;
  if (alignment == 'c' || alignment == 'v') return (width - line_end) / 2;
  return 0;
}

}  // namespace wdx
