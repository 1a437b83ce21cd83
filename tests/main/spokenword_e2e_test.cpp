// End to end: the main window on the program's own speech (espeak-ng, the sound
// output in real time) reads a ten-word sentence, and the light in the English row
// moves forward through its words in order, then goes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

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

TEST(SpokenWordEndToEnd, TheLightMovesThroughATenWordSentenceAsItIsHeard) {
  TempDataFolder folder;
  std::memset(&Settings, 0, sizeof Settings);
  SetDefaultSettings(QSize(1024, 768));
  Settings.ReadMode = TReadMode::English;
  Settings.EnSpeed = 220;
  Settings.LeadPause = 100;
  ASSERT_TRUE(SaveSettings());
  TTestServices services;
  TfrmMain w(services.Services());
  ASSERT_NE(w.FSpeech, nullptr) << "the program's own speech is needed here";
  QSignalSpy startupReport(w.Browser->ChangeTimer(), &QTimer::timeout);
  ASSERT_TRUE(startupReport.wait(5000));
  w.show();

  const std::string sentence = "We read the words of this sentence one by one.";
  w.LoadLesson(folder.write(QStringLiteral("ten.txt"),
                            codepage::FromUnicode(QStringLiteral("十語の文です。")).value() + "\r\n" + sentence + "\r\n\r\n"));
  ASSERT_TRUE(w.FDrill->HasLesson());
  std::vector<int> wordStarts;
  for (const TSpokenItem& item : CommaItems(QString::fromLatin1(sentence.c_str()))) wordStarts.push_back(item.Span.Start);
  ASSERT_EQ(wordStarts.size(), 10u);

  ASSERT_NE(w.FSpeech->Progress, nullptr);
  TLightRecorder recorder(*w.FSpeech->Progress, *w.PaintBox1);
  w.FSpeech->Progress = &recorder;

  w.SpeakCurrent();
  QElapsedTimer timer;
  timer.start();
  while (!recorder.gone && timer.elapsed() < 30000) QTest::qWait(10);
  EXPECT_TRUE(recorder.gone);
  EXPECT_EQ(w.PaintBox1->SpokenWord().Row, TDrillView::TSpokenRow::None);
  EXPECT_EQ(recorder.starts, wordStarts);
}

}  // namespace
