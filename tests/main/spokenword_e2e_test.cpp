// End to end: the main window on the program's own speech (flite's and espeak-ng's
// English voices, the sound output in real time) reads a ten-word sentence, and the
// light in the English row moves forward through its words in order, then goes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <cstring>
#include <functional>

#include "browser/librarybrowser.h"
#include "drill/drill.h"
#include "drill/drillview.h"
#include "main/ufmain.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "speech/spokenword.h"
#include "speech/uuagentclass.h"
#include "support/test_services.h"
#include "support/tempdatafolder.h"
#include "support/mainwindowparts.h"

namespace {

// Passes the wrapper's reports on to the window and notes the lit word after each
// bookmark, so that no word goes unseen however late the test gets to look.
class TLightRecorder : public ISpeechProgress {
 public:
  TLightRecorder(ISpeechProgress& inner, const TDrillView& view) : inner_(inner), view_(view) {}
  void TextQueued(bool english, const std::string& joined) override { inner_.TextQueued(english, joined); }
  void BookmarkReached(int bookmarkId) override {
    inner_.BookmarkReached(bookmarkId);
    const auto& word = view_.SpokenWord();
    if (word.Row != TDrillView::TSpokenRow::English) {
      if (!starts.empty()) gone = true;
      return;
    }
    if (starts.empty() || starts.back() != word.Start) starts.push_back(word.Start);
  }
  void SpeechStopped(bool paused) override { inner_.SpeechStopped(paused); }
  void SpeechResumed(int bookmarkId) override { inner_.SpeechResumed(bookmarkId); }
  std::vector<int> starts;  // the starts of the lit word, each time it changes
  bool gone = false;        // the light went after it had been on

 private:
  ISpeechProgress& inner_;
  const TDrillView& view_;
};

// The voice of a new settings file (flite's Peter) and espeak-ng's Eric.
class SpokenWordEndToEnd : public ::testing::TestWithParam<const char*> {
 protected:
  // A new settings file with the row's voice at `speed` after a short lead pause.
  void UseRowsVoice(TSettings& settings, int speed) {
    settings.SetRecord(TSettingsRecord{});
    SetDefaultSettings(settings, QSize(1024, 768));
    if (*GetParam()) settings.SetEnVoiceName(GetParam());
    settings.SetEnSpeed(speed);
    settings.SetLeadPause(100);
  }
};

INSTANTIATE_TEST_SUITE_P(BothEngines, SpokenWordEndToEnd, ::testing::Values("", "Eric"),
                         [](const auto& param) { return std::string(*param.param ? param.param : "Default"); });

TEST_P(SpokenWordEndToEnd, TheLightMovesThroughATenWordSentenceAsItIsHeard) {
  TempDataFolder folder;
  TTestServices services;
  TSettings& settings = services.settings;
  UseRowsVoice(settings, 220);
  settings.SetReadMode(TReadMode::English);
  ASSERT_TRUE(SaveSettings(settings));
  TfrmMain w(services.Services());
  ASSERT_NE(w.Speech(), nullptr) << "the program's own speech is needed here";
  QSignalSpy startupReport(Library(w)->ChangeTimer(), &QTimer::timeout);
  ASSERT_TRUE(startupReport.wait(5000));
  w.show();

  const std::string sentence = "We read the words of this sentence one by one.";
  w.LoadLesson(folder.write(QStringLiteral("ten.txt"),
                            codepage::FromUnicode(QStringLiteral("十語の文です。")).value() + "\r\n" + sentence + "\r\n\r\n"));
  ASSERT_TRUE(w.Drill().HasLesson());
  std::vector<int> wordStarts;
  for (const TSpokenItem& item : CommaItems(QString::fromLatin1(sentence.c_str()))) wordStarts.push_back(item.Span.Start);
  ASSERT_EQ(wordStarts.size(), 10u);

  ASSERT_NE(w.Speech()->Progress, nullptr);
  TLightRecorder recorder(*w.Speech()->Progress, *View(w));
  w.Speech()->Progress = &recorder;

  w.SpeakCurrent();
  QElapsedTimer timer;
  timer.start();
  while (!recorder.gone && timer.elapsed() < 30000) QTest::qWait(10);
  EXPECT_TRUE(recorder.gone);
  EXPECT_EQ(View(w)->SpokenWord().Row, TDrillView::TSpokenRow::None);
  EXPECT_EQ(recorder.starts, wordStarts);
}

// Notes every bookmark the wrapper reports, passing it on.
class TBookmarkRecorder : public ISpeechProgress {
 public:
  explicit TBookmarkRecorder(ISpeechProgress& inner) : inner_(inner) {}
  void TextQueued(bool english, const std::string& joined) override { inner_.TextQueued(english, joined); }
  void BookmarkReached(int bookmarkId) override {
    inner_.BookmarkReached(bookmarkId);
    marks.push_back(bookmarkId);
  }
  void SpeechStopped(bool paused) override { inner_.SpeechStopped(paused); }
  void SpeechResumed(int bookmarkId) override { inner_.SpeechResumed(bookmarkId); }
  std::vector<int> marks;

 private:
  ISpeechProgress& inner_;
};

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 30000) QTest::qWait(5);
  return done();
}

TEST_P(SpokenWordEndToEnd, ListenAndReadFromTheCaretPausesAndResumesTwoWordsBack) {
  TempDataFolder folder;
  TTestServices services;
  TSettings& settings = services.settings;
  UseRowsVoice(settings, 200);
  settings.SetActivePage(TPage::ListenRead);
  ASSERT_TRUE(SaveSettings(settings));
  TfrmMain w(services.Services());
  ASSERT_NE(w.Speech(), nullptr) << "the program's own speech is needed here";
  QSignalSpy startupReport(Library(w)->ChangeTimer(), &QTimer::timeout);
  ASSERT_TRUE(startupReport.wait(5000));
  w.show();
  ASSERT_EQ(w.Speech()->RewindAmount, 2);

  Memo(w)->setPlainText(QStringLiteral("Skipped words here. We listen to the story of a small town by the sea, "
                                       "and we read every word of it as we hear it."));
  QTextCursor cursor = Memo(w)->textCursor();
  cursor.setPosition(22);  // inside "We"
  Memo(w)->setTextCursor(cursor);
  ASSERT_NE(w.Speech()->Progress, nullptr);
  TBookmarkRecorder recorder(*w.Speech()->Progress);
  w.Speech()->Progress = &recorder;

  Button(w, "ToolButton35")->trigger();
  EXPECT_EQ(codepage::ToUnicode(w.LastReadText()).left(9), QStringLiteral("We listen"));
  ASSERT_TRUE(WaitFor([&] { return !recorder.marks.empty() && recorder.marks.back() >= 6; }));
  Button(w, "ToolButton24")->trigger();  // down: pause
  const int reached = w.Speech()->LastBookmark;
  QTest::qWait(400);
  const std::size_t heardBeforeResume = recorder.marks.size();
  EXPECT_EQ(w.Speech()->LastBookmark, reached) << "nothing is heard while paused";

  Button(w, "ToolButton24")->trigger();  // up: resume two words back
  ASSERT_TRUE(WaitFor([&] { return !recorder.marks.empty() && recorder.marks.back() == 10000; }));
  const std::vector<int> after(recorder.marks.begin() + static_cast<std::ptrdiff_t>(heardBeforeResume),
                               recorder.marks.end());
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), reached - 2) << "the rest starts with the word two before the last heard";
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
  EXPECT_EQ(after.size(), static_cast<std::size_t>(23 - (reached - 2) + 2)) << "every word of the rest, then the end";
}

}  // namespace
