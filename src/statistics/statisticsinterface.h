#pragma once
// What the program sees of the statistics window. The window and Qt Charts live in a
// module of their own that the program opens when the window is first asked for
// ("vantolo-statistics.so"); across that boundary the program holds none of the
// window's code, only this header: the services it hands over, the virtual calls it
// makes and the module's one entry.

#include <QDate>
#include <QString>
#include <functional>

class IFileDialogs;
class IMessenger;
class IStatisticsHost;
class QWidget;
class THistoryStore;

namespace statisticstexts {
inline const QString kCannotOpen = QStringLiteral("学習記録のウィンドウを開けません。\r\n");
}  // namespace statisticstexts

// The window's own settings file, which the program places in the data folder.
inline QString StatisticsSettingsName() { return QStringLiteral("Statistics.ini"); }

struct TStatisticsServices {
  IStatisticsHost* Host = nullptr;
  THistoryStore* Store = nullptr;
  IFileDialogs* FileDialogs = nullptr;
  IMessenger* Messenger = nullptr;
  QString SettingsFile;  // the window's own settings file
  QString DataFolder;    // lesson names in the history are relative to it
  std::function<QDate()> Today = [] { return QDate::currentDate(); };
};

class IStatisticsWindow {
 public:
  virtual ~IStatisticsWindow() = default;
  virtual QWidget* Widget() = 0;
  // Reads the history afresh and redraws everything.
  virtual void Refresh() = 0;
};

inline constexpr char kStatisticsModuleFile[] = "vantolo-statistics.so";
inline constexpr char kMakeStatisticsWindowSymbol[] = "VantoloMakeStatisticsWindow";
using TMakeStatisticsWindow = IStatisticsWindow*(TStatisticsServices* services, QWidget* parent);
