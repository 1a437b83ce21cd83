/*
 * Runs a real drill against a recording host, player and messenger, on lesson files written to a
 * temporary folder. Load writes the problems, opens them and clears the log and the played sounds,
 * so a test sees only what its own actions cause; messages are kept. Type then feeds keys one by
 * one, and Record reads back the stored figures.
 */
#pragma once
// A drill with recording fakes and lesson files in a temporary data folder.

#include <gtest/gtest.h>

#include <QString>
#include <cstring>
#include <string>
#include <vector>

#include "drill/drill.h"
#include "lesson/lesson.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"
#include "recordinghost.h"

struct TProblemText {
  QString japanese;
  std::string english;
  std::string record;
};

inline std::string Sjis(const QString& text) { return codepage::FromUnicode(text).value(); }

class DrillFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    settings.SetMaskChar(u'\u3000');
    settings.SetSoundOn(1);
    host.drill = &drill;
    LessonRandom().Reset();
  }

  QString WriteLesson(const std::vector<TProblemText>& problems, const QString& name = QStringLiteral("lesson.txt")) {
    std::string bytes;
    for (const auto& p : problems) bytes += Sjis(p.japanese) + "\r\n" + p.english + "\r\n" + p.record + "\r\n";
    return folder.write(name, bytes);
  }
  // Loads the problems and forgets what loading logged.
  QString Load(const std::vector<TProblemText>& problems) {
    const QString path = WriteLesson(problems);
    drill.LoadLesson(path);
    EXPECT_TRUE(drill.HasLesson()) << messenger.texts.join(QStringLiteral("|")).toStdString();
    log.clear();
    player.played.clear();
    return path;
  }
  void Type(std::string_view keys) {
    for (char c : keys) drill.TypeCharacter(c);
  }
  // The practice record of the problem at position index of the drill order.
  std::string Record(std::size_t index = 0) const {
    return drill.FLesson.FLines[static_cast<std::size_t>(drill.FLesson.FOrder[index].LineIndex) + 2];
  }

  // Declaration order matters: host and player hold the log, and the drill is built from the
  // members above it, so it comes last and is destroyed first. The host's pointer back to the
  // drill can therefore only be set in SetUp.
  TempDataFolder folder;
  QStringList log;
  TRecordingHost host{log};
  TRecordingWavePlayer player{log};
  TRecordingMessenger messenger;
  TSettings settings;
  TDrill drill{host, messenger, player, settings};
};
