/*
 * Turns the argument list into a TParsed and builds the terminal texts, while printing and ending
 * are left to the caller. Parse sends each kind of bad input through one local helper, so those
 * results share exit code 2, standard error and the usage text. The last two functions deal with
 * environment variables that Qt reads while the application object is being built, so their work
 * has to be done before that.
 */
#include "main/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace commandline {
namespace {

// Options of Qt's application object: accepted here, never shown in the usage.
QList<QCommandLineOption> WindowSystemOptions() {
  QList<QCommandLineOption> options;
  // Options with a value are kept apart from plain flags: without that, the "xcb" of "-platform
  // xcb" would count as a positional argument, which Parse rejects.
  const char* withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "qwindowgeometry",
                             "geometry", "qwindowtitle", "title", "qwindowicon", "style", "stylesheet", "session"};
  const char* flags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};
  for (const char* name : withValue) {
    // The non-empty value name is what makes the parser expect a value after the option.
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    options.append(option);
  }
  for (const char* name : flags) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    options.append(option);
  }
  return options;
}

}  // namespace

QString UsageText(const QString& program) {
  return QStringLiteral(
             "Usage: %1 [options]\n"
             "Vantolo: English typing drill, speech and Listen & Read for Japanese-speaking learners.\n"
             "\n"
             "Options:\n"
             "  -h, --help     Print this help and exit.\n"
             "  -v, --version  Print the version and exit.\n"
             "\n"
             "Without options the main window opens. A copy started from a folder it may\n"
             "write into keeps its data there; an installed copy keeps them in\n"
             "$XDG_DATA_HOME/Vantolo (~/.local/share/Vantolo).\n")
      .arg(program);
}

QString VersionText() {
  return QStringLiteral("Vantolo " VANTOLO_VERSION "\n"
                        "License GPL-3.0-or-later: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>\n");
}

QString ErrorLine(const QString& program, const QString& reason) {
  return program + QStringLiteral(": ") + reason + QLatin1Char('\n');
}

QString AlreadyRunningText(const QString& program, qint64 pid) {
  QString reason = QStringLiteral("already running");
  // Pid 412 gives "already running (process 412); its window ..."; with 0 the brackets are left
  // out.
  if (pid > 0) reason += QStringLiteral(" (process %1)").arg(pid);
  return ErrorLine(program, reason + QStringLiteral("; its window is brought to the front"));
}

TParsed Parse(const QStringList& arguments) {
  TParsed parsed;
  // Messages show the bare file name: "/usr/bin/vantolo" becomes "vantolo".
  const QString program = arguments.isEmpty() ? QStringLiteral("Vantolo") : QFileInfo(arguments.first()).fileName();
  QCommandLineParser parser;
  // Qt's own options are written with one dash ("-platform xcb").
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
  parser.addOptions(WindowSystemOptions());

  // Fills the captured result and returns a copy, so a caller can return it directly.
  auto usageError = [&](const QString& reason) {
    parsed.Exit = true;
    parsed.ExitCode = 2;
    parsed.ToStandardError = true;
    parsed.Output = ErrorLine(program, reason) + UsageText(program);
    return parsed;
  };
  // parse() only reports a failure; process() would print its own text and end the program.
  if (!parser.parse(arguments)) {
    // Worded as the program's other errors, not as the parser's sentences.
    if (!parser.unknownOptionNames().isEmpty())
      return usageError(QStringLiteral("unknown option '%1'").arg(parser.unknownOptionNames().first()));
    QString reason = parser.errorText();
    // "Missing value after ..." with a closing full stop becomes "missing value after ...", to fit
    // behind "program: ". The empty test protects reason[0].
    if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
    if (!reason.isEmpty()) reason[0] = reason[0].toLower();
    return usageError(reason);
  }
  if (!parser.positionalArguments().isEmpty())
    return usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
  // Errors were handled above, so "--help --bogus" is a usage error. With both options set, help
  // wins over version.
  if (parser.isSet(help)) {
    parsed.Exit = true;
    parsed.Output = UsageText(program);
  } else if (parser.isSet(version)) {
    parsed.Exit = true;
    parsed.Output = VersionText();
  }
  return parsed;
}

// Replaces a value already set in the environment, unlike ChoosePlatform, which yields to
// QT_QPA_PLATFORM.
void UsePlainImageRequests() { qputenv("QT_XCB_NO_MITSHM", "1"); }

QString ChoosePlatform(const std::function<QString(const char*)>& environment) {
  if (!environment("QT_QPA_PLATFORM").isEmpty()) return QString();
  // Either sign of Wayland is enough. With WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0 the answer is
  // "xcb"; with DISPLAY empty there is no X server to connect to, so Qt chooses.
  const bool wayland = !environment("WAYLAND_DISPLAY").isEmpty() ||
                       environment("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
  if (wayland && !environment("DISPLAY").isEmpty()) return QStringLiteral("xcb");
  return QString();
}

}  // namespace commandline
