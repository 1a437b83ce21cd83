/*
 * Checks three things about program start: how arguments become an exit decision, code and text,
 * what form error lines take, and which display platform an environment leads to. The first and
 * last are tables of cases run through one loop, with SCOPED_TRACE naming the failing row. Each
 * call gets its input as arguments or through a lookup, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <map>

#include "main/commandline.h"

TEST(CommandLine, OptionsAndUsageErrors) {
  struct TCase {
    const char* name;
    QStringList arguments;
    bool exit;
    int code;
    bool toError;
    const char* outputStart;
  };
  // Exit code 2 goes with the error stream, 0 with standard output. A Qt option that takes a value
  // uses up the next argument: "offscreen" is no stray argument and --help after it still counts,
  // while a final "-platform" is an error.
  const TCase cases[] = {
      {"no options", {"/usr/bin/Vantolo"}, false, 0, false, ""},
      {"help", {"/usr/bin/Vantolo", "--help"}, true, 0, false, "Usage: Vantolo [options]\n"},
      {"short help", {"Vantolo", "-h"}, true, 0, false, "Usage: Vantolo [options]\n"},
      {"version", {"Vantolo", "--version"}, true, 0, false, "Vantolo " VANTOLO_VERSION "\nLicense GPL-3.0-or-later"},
      {"short version", {"Vantolo", "-v"}, true, 0, false, "Vantolo " VANTOLO_VERSION "\nLicense GPL-3.0-or-later"},
      {"unknown option", {"Vantolo", "--bogus"}, true, 2, true, "Vantolo: unknown option 'bogus'\n"},
      {"unknown short option", {"Vantolo", "-x"}, true, 2, true, "Vantolo: unknown option 'x'\n"},
      {"argument", {"Vantolo", "lesson.txt"}, true, 2, true, "Vantolo: unexpected argument 'lesson.txt'\n"},
      {"missing value", {"Vantolo", "-platform"}, true, 2, true, "Vantolo: missing value after '-platform'\n"},
      // The window system's options belong to the application object.
      {"qt options", {"Vantolo", "-platform", "xcb", "-style", "Fusion", "-reverse"}, false, 0, false, ""},
      {"help after a qt option", {"Vantolo", "-platform", "offscreen", "--help"}, true, 0, false, "Usage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const commandline::TParsed parsed = commandline::Parse(c.arguments);
    EXPECT_EQ(parsed.Exit, c.exit);
    EXPECT_EQ(parsed.ExitCode, c.code);
    EXPECT_EQ(parsed.ToStandardError, c.toError);
    // Every string starts with an empty one, so startsWith would pass on any output here; an empty
    // expectation needs its own check.
    if (*c.outputStart == '\0') {
      EXPECT_TRUE(parsed.Output.isEmpty());
    } else {
      EXPECT_TRUE(parsed.Output.startsWith(QString::fromUtf8(c.outputStart))) << parsed.Output.toStdString();
    }
    // A usage error shows the usage after its reason.
    if (c.code == 2) {
      EXPECT_TRUE(parsed.Output.contains(QStringLiteral("\nUsage: Vantolo [options]\n")));
    }
  }
}

// Every error line on the terminal has one form, whatever caused it.
TEST(CommandLine, ErrorLinesShareOneForm) {
  const QString lines[] = {
      commandline::Parse({"Vantolo", "--bogus"}).Output.section(QLatin1Char('\n'), 0, 0),
      commandline::AlreadyRunningText(QStringLiteral("Vantolo"), 4242).chopped(1),
      commandline::AlreadyRunningText(QStringLiteral("Vantolo"), 0).chopped(1),
  };
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    ASSERT_TRUE(line.startsWith(QStringLiteral("Vantolo: ")));
    // The prefix "Vantolo: " is 9 characters long, so the reason starts at index 9; the assertion
    // above makes that cut valid.
    const QString reason = line.mid(9);
    EXPECT_TRUE(reason.at(0).isLower());
    EXPECT_FALSE(reason.endsWith(QLatin1Char('.')));
  }
  // A process number of 0 must leave the process out of the message.
  EXPECT_TRUE(lines[1].contains(QStringLiteral("(process 4242)")));
  EXPECT_FALSE(lines[2].contains(QStringLiteral("process")));
}

TEST(CommandLine, WaylandSessionsRunOnXWayland) {
  using TEnv = std::map<std::string, QString>;
  struct TCase {
    const char* name;
    TEnv env;
    const char* platform;
  };
  // "xcb" is expected only when a Wayland sign (WAYLAND_DISPLAY or the session type) meets a
  // DISPLAY and QT_QPA_PLATFORM is unset.
  const TCase cases[] = {
      {"x11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, ""},
      {"wayland with xwayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb"},
      {"wayland session type only", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, "xcb"},
      {"wayland without xwayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, ""},
      {"explicit platform kept", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString platform = commandline::ChoosePlatform([&](const char* name) {
      const auto it = c.env.find(name);
      // An unset variable is reported as a null QString.
      return it == c.env.end() ? QString() : it->second;
    });
    EXPECT_EQ(platform, QString::fromLatin1(c.platform));
  }
}
