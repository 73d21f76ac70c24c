#pragma once
// A box of text in the embedded typeface: dynamic (set by code) or input
// (typed by the player once it has the focus). The box has an inner margin
// of 2 pixels on every side; line breaks in the text always break lines,
// word wrap breaks them at the box's width too.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Display.h"

namespace pf {

namespace raster {
struct PixelRect;
}

enum class TextFieldType { Dynamic, Input };
enum class TextFieldAutoSize { None, Left, Center, Right };
enum class TextFormatAlign { Left, Center, Right };

// A text style; unset fields leave the field's own value as it is.
struct TextFormat {
  std::optional<std::string> font;  // every name draws with the game face
  std::optional<double> size;
  std::optional<std::uint32_t> color;  // 0xRRGGBB
  std::optional<bool> bold;
  std::optional<TextFormatAlign> align;
  std::optional<double> leading;  // extra pixels between lines

  void merge(const TextFormat& over);
};

class TextField : public DisplayObject {
 public:
  static constexpr double kGutter = 2;
  // How many pictures of fields the stage had painted (tests).
  static inline std::size_t picturesPainted = 0;

  TextField();

  const std::string& text() const { return text_; }
  void setText(std::string_view text);
  void appendText(std::string_view text);
  // In characters.
  int length() const { return int(chars_.size()); }

  // The style the whole text is drawn in (every field set).
  TextFormat getTextFormat() const { return format_; }
  // Applies to the whole text; the field keeps it for text set later.
  void setTextFormat(const TextFormat& format);
  TextFormat defaultTextFormat() const { return format_; }
  void setDefaultTextFormat(const TextFormat& format) { setTextFormat(format); }
  std::uint32_t textColor() const { return *format_.color; }
  void setTextColor(std::uint32_t rgb);
  // Colours the characters begin..end (end not included) of the text shown
  // now; setting the text drops every such colour.
  void setTextColor(std::uint32_t rgb, int begin, int end);
  // The colour a character is drawn in.
  std::uint32_t charColor(int index) const;

  TextFieldType type() const { return type_; }
  void setType(TextFieldType t);
  bool multiline() const { return multiline_; }
  void setMultiline(bool m) {
    if (m != multiline_) MarkDrawChanged();
    multiline_ = m;
  }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool w);
  TextFieldAutoSize autoSize() const { return autoSize_; }
  void setAutoSize(TextFieldAutoSize a);

  bool selectable = true;
  Drawn<bool> background = false;
  Drawn<std::uint32_t> backgroundColor = 0xFFFFFFu;
  Drawn<bool> border = false;
  Drawn<std::uint32_t> borderColor = 0u;
  int maxChars = 0;  // 0: no limit on typed text

  int numLines() const { return int(lines_.size()); }
  // The text's extent without the margins.
  double textWidth() const;
  double textHeight() const;
  std::string getLineText(int line) const;

  int selectionBeginIndex() const { return selBegin_; }
  int selectionEndIndex() const { return selEnd_; }
  int caretIndex() const { return selEnd_; }
  void setSelection(int begin, int end);

  // Copies of the text drawn beneath it (an outline or a shadow made of
  // stacked copies), each through its own matrix in the field's space and in
  // its own colour, clipped to its own box; painted into the field's kept
  // pictures with it.
  struct Echo {
    Matrix at;
    std::uint32_t color = 0;
    bool operator==(const Echo&) const = default;
  };
  void setEchoes(std::vector<Echo> echoes);
  const std::vector<Echo>& echoes() const { return echoes_; }
  // The field's own box, without its echoes.
  Rectangle box() const { return {0, 0, boxW_, boxH_}; }

  // Width and height set the box, not the scale.
  void setWidth(double w) override;
  void setHeight(double h) override;
  Rectangle localBounds(bool withStrokes) const override;
  bool hitTestLocal(double lx, double ly) const override;
  bool isInteractive() const override { return true; }
  void render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) override;

 private:
  struct Line {
    int begin, end;  // characters, the break not included
    double width;
  };
  void writeContentState(DrawState& out) const override;
  void relayout();
  void fitBox();
  // Draws the box and text into target through m, the colours transformed.
  void paint(BitmapData& target, const Matrix& m, const raster::PixelRect& clip,
             const ColorTransform& colour);
  void typeText(const std::u32string& in);
  void eraseSelection(int dir);
  int indexAt(double lx, double ly) const;
  double lineHeight() const;
  double lineX(const Line& l) const;
  double charX(int index) const;
  bool hasFocus() const;
  void changed();

  struct Picture {
    std::shared_ptr<BitmapData> bitmap;
    double a = 0, b = 0, c = 0, d = 0, fx = 0, fy = 0;  // the linear part, the fraction of a pixel
    int x0 = 0, y0 = 0;                                 // its top-left pixel from the whole-pixel origin
    ColorTransform ct;
    bool background = false, border = false;
    std::uint32_t backgroundColor = 0, borderColor = 0;
    std::uint64_t lastUse = 0;
    bool reused = false;  // drawn again: encoded for merged copies
  };
  std::vector<Picture> pictures_;
  std::uint64_t pictureClock_ = 0;
  // The picture the stage shows, kept while the text, the format and the
  // box stay the same: a few of them, for a field an animation scales or
  // fades in a loop. Null when it cannot be kept.
  const Picture* keptPicture(const Matrix& world, const ColorTransform& ct);
  void dropPictures() { pictures_.clear(); }

  std::vector<Echo> echoes_;
  std::string text_;
  std::u32string chars_;
  std::vector<unsigned> glyphs_;
  std::vector<double> advances_;
  std::vector<Line> lines_;
  TextFormat format_;
  struct ColorSpan {
    int begin, end;
    std::uint32_t rgb;
  };
  std::vector<ColorSpan> colorSpans_;
  TextFieldType type_ = TextFieldType::Dynamic;
  bool multiline_ = false, wordWrap_ = false;
  TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
  double boxW_ = 100, boxH_ = 100;
  int selBegin_ = 0, selEnd_ = 0;
};

}  // namespace pf
