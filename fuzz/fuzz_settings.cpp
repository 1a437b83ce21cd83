// The settings record: any "Vanto.dat" loads, its string fields read within their
// capacity, every stored window place fits on a screen, and saving gives the record
// back byte for byte (a short file's missing end as zeros).

#include <cstring>

#include "fuzzsupport.h"
#include "shared/settings.h"
#include "shared/windowplace.h"

namespace {
class TQuietMessenger : public IMessenger {
 public:
  void ShowMessage(MsgIcon, const QString&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Init();
  fuzzsupport::WriteFile(QStringLiteral("Vanto.dat"), std::string_view(reinterpret_cast<const char*>(data), size));
  TSettings settings;
  TQuietMessenger messenger;
  LoadSettings(settings, messenger, QSize(1280, 800));

  FUZZ_CHECK(settings.FontName().Get().size() <= 18);
  FUZZ_CHECK(settings.CharacterFile().Get().size() <= 255);
  FUZZ_CHECK(settings.JpVoiceName().Get().size() <= 15);
  FUZZ_CHECK(settings.EnVoiceName().Get().size() <= 15);
  (void)DrillFontFamily(settings);

  const std::vector<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
  const QMargins frame(1, 20, 1, 1);
  for (const windowplace::TStoredPlace stored :
       {windowplace::TStoredPlace{settings.MainLeft(), settings.MainTop(), settings.MainWidth(), settings.MainHeight()},
        windowplace::TStoredPlace{settings.EditorLeft(), settings.EditorTop(), settings.EditorWidth(), settings.EditorHeight()},
        windowplace::TStoredPlace{settings.MergeLeft(), settings.MergeTop(), settings.MergeWidth(), settings.MergeHeight()}}) {
    const QRect place = windowplace::FitToScreens(stored, screens, QSize(200, 150), frame);
    const QRect outer(place.topLeft(), place.size().grownBy(frame));
    FUZZ_CHECK(screens[0].contains(outer) || screens[1].contains(outer));
  }

  QString error;
  FUZZ_CHECK(SaveSettings(settings, &error));
  std::string expected(reinterpret_cast<const char*>(data), std::min(size, kSettingsRecordSize));
  expected.resize(kSettingsRecordSize, '\0');
  FUZZ_CHECK(fuzzsupport::ReadFile(QStringLiteral("Vanto.dat")) == expected);
  return 0;
}
