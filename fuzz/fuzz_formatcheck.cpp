// The editor's format check: any text of lines is marked line for line, the count is
// the number of failed marks, and the check agrees with the drill's own line rules.

#include "editor/formatcheck.h"
#include "fuzzsupport.h"
#include "shared/textrules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Init();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const textrules::Lines lines = textrules::SplitLines(bytes);
  std::vector<TCheckedLine> checked;
  checked.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    checked.push_back({lines[i], size == 0 || data[0] % 7 != 0 || i % 5 != 0});
  const TFormatResult result = CheckFormat(checked);
  FUZZ_CHECK(result.Marks.size() == checked.size());
  int failed = 0;
  for (std::size_t i = 0; i < checked.size(); ++i) {
    FUZZ_CHECK(result.Marks[i] == JudgeLine(i, checked[i]));
    if (IsFailedMark(result.Marks[i])) ++failed;
    (void)FormatMarkText(result.Marks[i]);
    // A line that cannot be written fails whatever its role.
    if (!checked[i].Encodable) FUZZ_CHECK(IsFailedMark(result.Marks[i]));
  }
  FUZZ_CHECK(failed == result.ErrorCount);
  return 0;
}
