// The comma text and the integer rule: any text splits, every item converts or not,
// and a number the program writes reads back as itself.

#include <cstring>

#include "fuzzsupport.h"
#include "lesson/lesson.h"
#include "shared/textrules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Init();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> items = textrules::SplitCommaText(text);
  for (const std::string& item : items) (void)textrules::ParseInt(item);
  (void)textrules::ParseInt(text);
  (void)textrules::Trim(text);

  const TFigures figures = ReadFigures(std::string(text));
  if (items.size() >= 5)
    for (std::size_t p = 0; p < 5; ++p) FUZZ_CHECK(figures[p] == textrules::ParseInt(items[p]).value_or(0));

  // The record the program writes gives its figures back.
  TFigures written{};
  for (std::size_t p = 0; p < 5 && (p + 1) * 4 <= size; ++p) std::memcpy(&written[p], data + p * 4, 4);
  const std::string record = FormatFigures(written);
  FUZZ_CHECK(textrules::SplitCommaText(record).size() == 5);
  FUZZ_CHECK(ReadFigures(record) == written);
  return 0;
}
