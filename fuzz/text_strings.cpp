// The text-strings document reader on any text, and the fitting of its texts
// onto a one-line label.
#include <algorithm>
#include <string>

#include "core/TextStrings.h"
#include "support/FuzzSupport.h"

namespace {

// A field that wraps every 40 characters at its starting size, fewer as the
// font shrinks.
class Field : public FittedText {
 public:
  std::string text() const override { return text_; }
  void setText(const std::string& t) override { text_ = t; }
  int numLines() const override {
    int perLine = std::max(1, int(40 * 20 / std::max(size_, 1.0)));
    int lines = 1 + int(std::count(text_.begin(), text_.end(), '\n'));
    return std::max(lines, int(text_.size()) / perLine + 1);
  }
  double fontSize() const override { return size_; }
  void setFontSize(double s) override { size_ = s; }

 private:
  std::string text_;
  double size_ = 20;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextStrings::LoadFromText(fuzz_support::Text(data, size));
  fuzz_support::Check(TextStrings::initialised, "a loaded table is live");
  for (const TextString& row : TextStrings::list) {
    for (std::int32_t lang = 0; lang < std::int32_t(TextStrings::languageLabels.size()); lang++) {
      TextStrings::currentLanguage = lang;
      TextStrings::GetLocalisedText(row.name);
    }
    TextStrings::currentLanguage = TextStrings::LANGUAGE_EN;
    Field f;
    f.setText(row.name);
    TextStrings::ReplaceTextFieldText(f);
    TextStrings::SetAnimatedButtonText(&f, row.name);
  }
  TextStrings::Unload();
  return 0;
}
