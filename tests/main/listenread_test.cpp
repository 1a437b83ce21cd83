// The Listen & Read page: read all, from the caret, the word at the caret, pause and
// resume, stop, and switching pages.
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QWindow>

#include "main/speechwindow.h"
#include "support/mainwindowparts.h"

namespace {

class ListenReadTest : public SpeechWindowTest {
 protected:
  void ConfigureSettings() override { settings.SetActivePage(TPage::ListenRead); }
  void SetText(const QString& plain) { Memo(*w)->setPlainText(plain); }
  void SetCaret(int position) {
    QTextCursor cursor = Memo(*w)->textCursor();
    cursor.setPosition(position);
    Memo(*w)->setTextCursor(cursor);
  }
  QString ReadText() const { return codepage::ToUnicode(w->LastReadText()); }
};

TEST_F(ListenReadTest, ReadAllSpeaksTheWholeTextAsEnglishAndPutsThePauseAndWordButtonsUp) {
  SetText(QStringLiteral("  One two.\nThree four.  \n\n"));
  Button(*w, "ToolButton24")->setChecked(true);
  Button(*w, "ToolButton40")->setChecked(true);
  Button(*w, "ToolButton33")->trigger();
  EXPECT_FALSE(Button(*w, "ToolButton24")->isChecked());
  EXPECT_FALSE(Button(*w, "ToolButton40")->isChecked());
  EXPECT_EQ(ReadText(), QStringLiteral("One two.\r\nThree four."));
  ASSERT_EQ(FullTexts().size(), 1);
  // The two lines are two pieces, joined by a line break; every word has its mark.
  EXPECT_TRUE(FullTexts()[0].endsWith(
      QStringLiteral("\\Mrk=0\\One\\Mrk=1\\two.\\Mrk=2\\Three\\Mrk=3\\four.\\Mrk=4\\\\Mrk=10000\\")));
  EXPECT_EQ(Character()->TTSModeID, QStringLiteral("{EN}"));
}

TEST_F(ListenReadTest, ReadFromTheCaretStartsAtTheBlankBeforeTheWord) {
  SetText(QStringLiteral("one two\nthree four"));
  SetCaret(10);  // inside "three"
  Button(*w, "ToolButton24")->setChecked(true);
  Button(*w, "ToolButton35")->trigger();
  EXPECT_FALSE(Button(*w, "ToolButton24")->isChecked());
  EXPECT_EQ(ReadText(), QStringLiteral("two\r\nthree four"));
  ASSERT_EQ(FullTexts().size(), 1);
}

struct WordCase {
  const char* name;
  QString text;
  int caret;
  QString read;
};

TEST_F(ListenReadTest, MousePressReadsTheWordAtTheCaret) {
  const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
  const std::vector<WordCase> cases = {
      {"first word", QStringLiteral("Hello world foo"), 2, QStringLiteral("Hello ")},
      {"middle word", QStringLiteral("Hello world foo"), 8, QStringLiteral(" world")},
      {"last word", QStringLiteral("Hello world foo"), 13, QStringLiteral("foo")},
      {"first word of a later line", QStringLiteral("one two\nthree four"), 10, QStringLiteral(" two\r\nthree")},
      {"19 letters", QStringLiteral("x ") + twenty.left(19) + QStringLiteral(" y"), 5, QStringLiteral(" ") + twenty.left(19)},
  };
  Button(*w, "ToolButton40")->setChecked(true);
  for (const auto& c : cases) {
    SetText(c.text);
    SetCaret(c.caret);
    speech.State.ClearLog();
    Q_EMIT Memo(*w)->mousePressed();  // as a press on the text reports it
    EXPECT_EQ(ReadText(), c.read) << c.name;
    EXPECT_EQ(FullTexts().size(), 1) << c.name;
  }
  EXPECT_TRUE(messenger.texts.isEmpty());
}

// The point of the text box's viewport where the character at position lies.
QPoint PointOf(TReadingMemo* memo, int position) {
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(position);
  return memo->cursorRect(cursor).center() + QPoint(2, 0);
}

TEST_F(ListenReadTest, ClicksReadTheClickedWordOnceForEveryButton) {
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  SetText(QStringLiteral("Hello world foo bar"));
  Button(*w, "ToolButton40")->setChecked(true);
  // Through the window, as the window system delivers clicks: a double click is press,
  // release, press (which Qt follows with the double-click event), release.
  QWindow* window = w->windowHandle();
  auto at = [this](int position) { return Memo(*w)->viewport()->mapTo(w.get(), PointOf(Memo(*w), position)); };
  const struct {
    const char* name;
    Qt::MouseButton button;
    bool twice;
    int at;
    QString read;
  } cases[] = {
      {"left", Qt::LeftButton, false, 8, QStringLiteral(" world")},
      {"double click", Qt::LeftButton, true, 13, QStringLiteral(" foo")},
      {"right, caret elsewhere", Qt::RightButton, false, 17, QStringLiteral("bar")},
      {"middle", Qt::MiddleButton, false, 8, QStringLiteral(" world")},
  };
  for (const auto& c : cases) {
    SetCaret(0);
    speech.State.ClearLog();
    if (c.twice) {
      QTest::mouseDClick(window, c.button, Qt::NoModifier, at(c.at));
    } else {
      QTest::mouseClick(window, c.button, Qt::NoModifier, at(c.at));
    }
    EXPECT_EQ(ReadText(), c.read) << c.name;
    EXPECT_EQ(FullTexts().size(), 1) << c.name;
    // The right button's context menu goes before the next click.
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  }
  // Two single clicks read twice.
  speech.State.ClearLog();
  for (int i = 0; i < 2; ++i) QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(8));
  EXPECT_EQ(FullTexts().size(), 2);
}

TEST_F(ListenReadTest, ADoubleClickThatArrivesAsTwoPressesReadsOnce) {
  // Some event paths hand the second press of a double click over as a press of its
  // own before the double-click event.
  SetText(QStringLiteral("Hello world foo bar"));
  Button(*w, "ToolButton40")->setChecked(true);
  QWidget* viewport = Memo(*w)->viewport();
  const QPointF point = PointOf(Memo(*w), 8);
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  auto send = [&](QEvent::Type type, quint64 time) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(time);
    QApplication::sendEvent(viewport, &event);
  };
  const quint64 start = 100000;
  send(QEvent::MouseButtonPress, start);
  send(QEvent::MouseButtonRelease, start + 10);
  send(QEvent::MouseButtonPress, start + 20);
  send(QEvent::MouseButtonDblClick, start + 20);
  send(QEvent::MouseButtonRelease, start + 30);
  EXPECT_EQ(ReadText(), QStringLiteral(" world"));
  EXPECT_EQ(FullTexts().size(), 1);
  // A press after the double-click time is a click of its own.
  send(QEvent::MouseButtonPress, start + 40 + static_cast<quint64>(interval));
  send(QEvent::MouseButtonRelease, start + 50 + static_cast<quint64>(interval));
  EXPECT_EQ(FullTexts().size(), 2);
}

TEST_F(ListenReadTest, TooLongWordIsRefused) {
  Button(*w, "ToolButton40")->setChecked(true);
  SetText(QStringLiteral("x abcdefghijklmnopqrst y"));
  SetCaret(5);
  Q_EMIT Memo(*w)->mousePressed();  // as a press on the text reports it
  EXPECT_EQ(messenger.texts, QStringList{QStringLiteral("指定した単語が長すぎます。")});
  EXPECT_TRUE(FullTexts().isEmpty());
}

TEST_F(ListenReadTest, WordButtonUpMeansAPressReadsNothing) {
  SetText(QStringLiteral("Hello world"));
  SetCaret(8);
  Q_EMIT Memo(*w)->mousePressed();  // as a press on the text reports it
  Button(*w, "ToolButton40")->setChecked(true);
  Button(*w, "ToolButton40")->setEnabled(false);
  Q_EMIT Memo(*w)->mousePressed();  // as a press on the text reports it
  EXPECT_TRUE(FullTexts().isEmpty());
}

TEST_F(ListenReadTest, PauseStopsOnceAndResumeGoesBackTwoWords) {
  SetText(QStringLiteral("one two three four five six seven eight nine"));
  Button(*w, "ToolButton33")->trigger();
  for (int mark = 0; mark <= 7; ++mark) speech.State.RaiseBookmark(mark);
  speech.State.ClearLog();
  Button(*w, "ToolButton24")->trigger();  // down: pause
  EXPECT_EQ(speech.State.Log, std::vector<std::string>{"StopAll:Speak"});
  speech.State.ClearLog();
  Button(*w, "ToolButton24")->trigger();  // up: resume after word 7 with word 6
  ASSERT_EQ(speech.State.Spoken.size(), 2);
  EXPECT_EQ(speech.State.Spoken[1],
            QStringLiteral("\\Spd=120\\\\Pit=130\\\\Mrk=5\\six\\Mrk=6\\seven\\Mrk=7\\eight\\Mrk=8\\nine\\Mrk=9\\\\Mrk=10000\\"));
}

TEST_F(ListenReadTest, StopEndsSpeechAndLeavesThePauseButtonAlone) {
  SetText(QStringLiteral("one two"));
  Button(*w, "ToolButton33")->trigger();
  Button(*w, "ToolButton24")->setChecked(true);
  speech.State.ClearLog();
  Button(*w, "ToolButton34")->trigger();
  EXPECT_EQ(speech.State.Log, (std::vector<std::string>{"StopAll:Speak", "StopAll:Speak"}));
  EXPECT_TRUE(Button(*w, "ToolButton24")->isChecked());
  // Nothing is left to resume.
  speech.State.ClearLog();
  Button(*w, "ToolButton24")->trigger();  // up: resume
  ASSERT_EQ(speech.State.Spoken.size(), 2);
  EXPECT_FALSE(speech.State.Spoken[1].contains(QStringLiteral("one")));
}

TEST_F(ListenReadTest, SwitchingPagesEmptiesTheMemoAndStopsSpeech) {
  SetText(QStringLiteral("one two"));
  Button(*w, "ToolButton33")->trigger();
  speech.State.ClearLog();
  Pages(*w)->setCurrentWidget(Page(*w, "TabSheet1"));
  EXPECT_TRUE(Memo(*w)->toPlainText().isEmpty());
  EXPECT_TRUE(w->LastReadText().empty());
  EXPECT_EQ(Count("StopAll"), 2);
  Pages(*w)->setCurrentWidget(Page(*w, "TabSheet2"));
  EXPECT_TRUE(Memo(*w)->toPlainText().isEmpty());
}

// Without speech a page switch leaves the speech-unavailable entry alone in the memo.
TEST(ListenReadWithoutSpeech, SwitchingPagesLeavesTheNoteAlone) {
  TTestServices testServices;
  TSettings& settings = testServices.settings;
  settings.SetRecord(TSettingsRecord{});
  TempDataFolder folder;
  TRecordingMessenger messenger;
  fakespeech::FakeSpeechControls noSpeech;
  noSpeech.State.FailAgent = true;
  TMainServices services;
  services.Messenger = &messenger;
  services.SpeechFactory = &noSpeech;
  TfrmMain w(testServices.Services(services));
  Memo(w)->setPlainText(QStringLiteral("some text"));
  Pages(w)->setCurrentWidget(Page(w, "TabSheet2"));
  const QString note =
      QStringLiteral("音声読み上げは使用できません。\n音声読み上げには、サウンド出力と音声合成エンジン（espeak-ng）が必要です。");
  EXPECT_EQ(Memo(w)->toPlainText(), note);
  Pages(w)->setCurrentWidget(Page(w, "TabSheet1"));
  EXPECT_EQ(Memo(w)->toPlainText(), note);
  // Reading asks for the engine only when a read mode is chosen; 読まない is down here.
  messenger.Clear();
  w.SpeakCurrent();
  EXPECT_TRUE(messenger.texts.isEmpty());
  // With a read mode chosen, the message names what speech needs.
  Button(w, "ToolButton9")->setEnabled(true);
  Button(w, "ToolButton9")->trigger();
  w.SpeakCurrent();
  EXPECT_EQ(messenger.texts,
            QStringList{QStringLiteral("読み上げには、サウンド出力と音声合成エンジン（espeak-ng）が必要です。")});
}

}  // namespace
