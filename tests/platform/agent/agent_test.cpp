// The Agent control: character windows, moves, and speech with bookmarks
// through the real engine and SDL's dummy driver.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QMovie>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "platform/agent/agentcontrol.h"
#include "platform/agent/speechfactory.h"
#include "platform/speechengine/voicecatalog.h"

namespace {

using agent::AgentCharacter;
using agent::AgentControl;

// Runs the event loop until `done` holds or `ms` have passed; returns `done()`.
template <typename F>
bool ProcessUntil(F done, int ms = 10000) {
  // The condition is evaluated at least twice, in the loop and again for the result, so it must
  // bear repeated calls. The last evaluation also counts a condition that came true in the final
  // round. Each round handles events for up to 20 ms, then sleeps briefly so that waiting does not
  // keep a processor busy.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return done();
}

void ProcessFor(int ms) {
  // The condition never holds, so the loop runs for the whole time.
  ProcessUntil([] { return false; }, ms);
}

// A 1x1 GIF of two frames, red then blue, looping.
QByteArray TwoFrameGif() {
  const unsigned char bytes[] = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
      0xFF, 0, 0, 0, 0, 0xFF,
      0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
      0x21, 0xF9, 4, 0, 5, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
      0x21, 0xF9, 4, 0, 5, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
      0x3B};
  // The length is passed explicitly because the data contains zero bytes, where a plain C string
  // would end.
  return QByteArray(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// Each test gets its own control, whose events are recorded in moves_ and marks_. Those events
// come through the event loop, so a test must run ProcessUntil or ProcessFor before it can see
// them.
class AgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    agent_ = factory_->CreateAgent(nullptr);
    agent_->OnMove = [this](const QString& id, std::int16_t x, std::int16_t y, std::int16_t cause) {
      moves_.push_back({id, x, y, cause});
    };
    agent_->OnBookmark = [this](int id) {
      marks_.push_back(id);
      // Once one bookmark has arrived on another thread the flag stays false, whatever thread the
      // later ones use.
      onGuiThread_ = onGuiThread_ && QThread::currentThread() == qApp->thread();
    };
  }
  void TearDown() override {
    // The control is null here when a test has already destroyed it. The catch covers tests that
    // end with no character loaded under this name, for which Character throws.
    if (agent_) {
      try {
        agent_->Character(QStringLiteral("MyChara"))->StopAll(QString());
      } catch (const ControlError&) {
      }
    }
  }
  // Loads under the one name all tests share, replacing any character already there. character_
  // keeps the returned object alive, so the reference is meant for use only until the next call.
  // The cast relies on the real factory, whose characters are AgentCharacter objects.
  AgentCharacter& Loaded(const QString& file = QString()) {
    agent_->LoadCharacter(QStringLiteral("MyChara"), file);
    character_ = agent_->Character(QStringLiteral("MyChara"));
    return static_cast<AgentCharacter&>(*character_);
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    // EXPECT is used because ASSERT returns without a value, which a function returning a string
    // does not allow. The file is flushed and closed when f goes out of scope, before the caller
    // opens the path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  struct Move {
    QString id;
    std::int16_t x, y, cause;
  };
  QTemporaryDir dir_;
  std::unique_ptr<ISpeechControlFactory> factory_ = MakeSpeechControlFactory();
  std::unique_ptr<IAgentControl> agent_;
  std::shared_ptr<IAgentCharacter> character_;
  std::vector<Move> moves_;
  std::vector<int> marks_;
  bool onGuiThread_ = true;
};

TEST_F(AgentTest, BuiltInCharacterIsARoundFigureOnATransparentGround) {
  AgentCharacter& c = Loaded();
  agent::CharacterWindow* w = c.Window();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(c.Visible());
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
  const QImage image = w->CurrentFrame().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0) << "corner is transparent";
  EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << "the body is opaque";
  EXPECT_FALSE(w->Animated());
}

TEST_F(AgentTest, WithoutACompositorTheWindowIsCutToThePicture) {
  // Opaque on the left half, clear on the right.
  QImage png(40, 30, QImage::Format_ARGB32);
  png.fill(Qt::transparent);
  // Columns 0 to 19 are opaque, so the checks at x = 19 and x = 20 test both sides of the mask's
  // edge.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 20; ++x) png.setPixelColor(x, y, QColor(200, 40, 40));
  const QString path = dir_.filePath("half.png");
  ASSERT_TRUE(png.save(path));
  agent::CharacterWindow* w = Loaded(path).Window();
  w->SetComposited(false);
  EXPECT_FALSE(w->testAttribute(Qt::WA_TranslucentBackground));
  const QRegion mask = w->mask();
  EXPECT_TRUE(mask.contains(QPoint(5, 15)));
  EXPECT_TRUE(mask.contains(QPoint(19, 0)));
  EXPECT_FALSE(mask.contains(QPoint(20, 0)));
  EXPECT_FALSE(mask.contains(QPoint(35, 15)));
  // Going back to a compositor must also remove the mask, or the window would stay cut.
  w->SetComposited(true);
  EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(w->mask().isEmpty());
}

TEST_F(AgentTest, ShowAndHideFade) {
  AgentCharacter& c = Loaded();
  agent::CharacterWindow* w = c.Window();
  // The argument chooses between fading (false) and changing at once (true). Visible() follows the
  // call immediately in both cases, while the window itself lags behind during a fade.
  c.Show(false);
  EXPECT_TRUE(c.Visible());
  EXPECT_TRUE(w->isVisible());
  EXPECT_LT(w->windowOpacity(), 1.0) << "fading in starts transparent";
  EXPECT_TRUE(ProcessUntil([&] { return w->windowOpacity() >= 1.0; }));
  c.Hide(false);
  EXPECT_FALSE(c.Visible());
  EXPECT_TRUE(w->isVisible()) << "still fading out";
  EXPECT_TRUE(ProcessUntil([&] { return !w->isVisible(); }));
  c.Show(true);
  EXPECT_TRUE(w->isVisible());
  EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
  c.Hide(true);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(AgentTest, ClosedByTheWindowManagerCountsAsHidden) {
  AgentCharacter& c = Loaded();
  agent::CharacterWindow* w = c.Window();
  c.Show(true);
  ASSERT_TRUE(c.Visible());
  // The learner closes the character's window (Alt+F4, a window menu).
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(c.Visible()) << "off screen, so the next utterance shows it again";
  c.Show(false);
  EXPECT_TRUE(c.Visible());
  EXPECT_TRUE(w->isVisible());
}

TEST_F(AgentTest, LoadsPngSvgAndAnimatedGif) {
  QImage png(40, 30, QImage::Format_ARGB32);
  png.fill(QColor(10, 200, 30, 255));
  const QString pngPath = dir_.filePath("c.png");
  ASSERT_TRUE(png.save(pngPath));
  EXPECT_EQ(Loaded(pngPath).Window()->size(), QSize(40, 30));

  const QString svg = Write("c.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"50\">"
                                     "<rect width=\"60\" height=\"50\" fill=\"#f00\"/></svg>");
  AgentCharacter& s = Loaded(svg);
  EXPECT_EQ(s.Window()->size(), QSize(60, 50));
  EXPECT_EQ(s.Window()->CurrentFrame().toImage().pixelColor(5, 5), QColor(255, 0, 0));

  AgentCharacter& g = Loaded(Write("c.gif", TwoFrameGif()));
  ASSERT_TRUE(g.Window()->Animated());
  // Collects the distinct colours of the one pixel. The condition gathers and tests in the same
  // call, and polling ends as soon as a second colour turns up or the default ten seconds are
  // over.
  std::set<QRgb> seen;
  ProcessUntil([&] {
    seen.insert(g.Window()->CurrentFrame().toImage().pixel(0, 0));
    return seen.size() >= 2;
  });
  EXPECT_EQ(seen.size(), 2u) << "both frames are shown";
}

TEST_F(AgentTest, CharactersCollection) {
  EXPECT_THROW(agent_->Character(QStringLiteral("MyChara")), ControlError);
  EXPECT_THROW(agent_->LoadCharacter(QStringLiteral("MyChara"), dir_.filePath("none.png")), ControlError);
  EXPECT_THROW(agent_->Character(QStringLiteral("MyChara")), ControlError) << "a failed load leaves nothing";
  EXPECT_THROW(agent_->LoadCharacter(QStringLiteral("MyChara"), Write("bad.png", "not a picture")), ControlError);
  // Loading twice under one name is allowed and replaces the character. It is not counted: the
  // single unload below removes the name, and a second unload throws.
  Loaded();
  Loaded();
  EXPECT_NO_THROW(agent_->Character(QStringLiteral("MyChara")));
  agent_->UnloadCharacter(QStringLiteral("MyChara"));
  EXPECT_THROW(agent_->Character(QStringLiteral("MyChara")), ControlError);
  EXPECT_THROW(agent_->UnloadCharacter(QStringLiteral("MyChara")), ControlError);
}

TEST_F(AgentTest, APlaceOffEveryScreenBringsTheCharacterWhollyOntoOne) {
  AgentCharacter& c = Loaded();
  // Both values fit the 16-bit coordinates that OnMove reports, yet lie far outside an ordinary
  // screen.
  c.SetTop(-30000);
  c.SetLeft(32000);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(c.Window()->geometry())) << c.Window()->x() << "," << c.Window()->y();
  // The place reported is the one taken, so the settings keep a reachable place.
  ASSERT_TRUE(ProcessUntil([&] { return moves_.size() >= 2; }));
  // Each setter raises a move of its own, so the last one holds the final corrected place.
  EXPECT_EQ(QPoint(moves_.back().x, moves_.back().y), c.Window()->pos());
}

TEST_F(AgentTest, EveryMoveRaisesOnMoveWithTheScreenPosition) {
  AgentCharacter& c = Loaded();
  c.SetTop(120);
  c.SetLeft(300);
  EXPECT_TRUE(moves_.empty()) << "events come through the event loop";
  // The two setters give two moves. Only the last has both coordinates in place, so that is the
  // one checked.
  ASSERT_TRUE(ProcessUntil([&] { return moves_.size() >= 2; }));
  EXPECT_EQ(moves_.back().id, QStringLiteral("MyChara"));
  EXPECT_EQ(moves_.back().x, 300);
  EXPECT_EQ(moves_.back().y, 120);
  EXPECT_EQ(c.Window()->pos(), QPoint(300, 120));

  // The learner drags it 30 right and 40 down.
  c.Show(true);
  agent::CharacterWindow* w = c.Window();
  // The window stands at (300, 120), so the press is at (310, 130) on the screen. The drag ends at
  // (340, 170), and keeping the grabbed point under the pointer puts the window at (330, 160).
  const QPoint local(10, 10);
  const QPoint global = w->pos() + local;
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent drag(QEvent::MouseMove, local, global + QPoint(30, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drag);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global + QPoint(30, 40), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
  // Drops the moves made by the setters. Those from the drag are still waiting for the event loop,
  // so clearing after the release does not lose them.
  moves_.clear();
  ASSERT_TRUE(ProcessUntil([&] { return !moves_.empty(); }));
  EXPECT_EQ(moves_.back().x, 330);
  EXPECT_EQ(moves_.back().y, 160);
  EXPECT_EQ(moves_.back().cause, agent::CharacterWindow::kUserMoved);
  // A move without the button held does nothing.
  QMouseEvent hover(QEvent::MouseMove, local, global + QPoint(90, 90), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &hover);
  EXPECT_EQ(w->pos(), QPoint(330, 160));
}

TEST_F(AgentTest, SpeaksWithBookmarksOnTheGuiThread) {
  AgentCharacter& c = Loaded();
  c.SetBalloonStyle(0);
  EXPECT_EQ(c.BalloonStyle(), 0);
  EXPECT_THROW(c.SetTTSModeID(QStringLiteral("{00000000-0000-0000-0000-000000000000}")), ControlError);
  // The character takes the mode id in braces, while ModeIdForName gives it without them.
  c.SetTTSModeID("{" + speechengine::ModeIdForName(QStringLiteral("Peter")) + "}");
  ASSERT_NE(c.Mode(), nullptr);
  EXPECT_EQ(c.Mode()->name, QStringLiteral("Peter"));
  c.Speak(QStringLiteral("\\Spd=200\\\\Pit=130\\"));
  // Marks stand before, between and after the words, and the last two follow each other with no
  // text between. Each must still arrive singly and in order.
  c.Speak(QStringLiteral("\\Pau=50\\\\Mrk=0\\Hello\\Mrk=1\\there.\\Mrk=2\\\\Mrk=10000\\"));
  ASSERT_TRUE(ProcessUntil([&] { return !marks_.empty() && marks_.back() == 10000; }, 20000));
  EXPECT_EQ(marks_, (std::vector<int>{0, 1, 2, 10000}));
  EXPECT_TRUE(onGuiThread_);
}

TEST_F(AgentTest, StopAllEndsSpeechAndItsLateBookmarks) {
  AgentCharacter& c = Loaded();
  QString text = QStringLiteral("\\Spd=150\\");
  // Puts a numbered mark after every word, so the marks show how far the speech has come.
  for (int i = 1; i <= 40; ++i) text += QStringLiteral("word\\Mrk=%1\\").arg(i);
  c.Speak(text);
  ASSERT_TRUE(ProcessUntil([&] { return !marks_.empty(); }, 20000));
  c.StopAll(QStringLiteral("Play"));  // another type: speech goes on
  // Further marks after this count prove that the stop for another type left the speech running.
  const std::size_t before = marks_.size();
  ASSERT_TRUE(ProcessUntil([&] { return marks_.size() > before; }, 20000));
  c.StopAll(QStringLiteral("Speak"));
  // Taken before the event loop runs again, so a mark already queued at the stop would raise the
  // count during the wait below.
  const std::size_t stopped = marks_.size();
  ProcessFor(1500);
  EXPECT_EQ(marks_.size(), stopped);
  ASSERT_FALSE(marks_.empty());
  // The last mark is 40. Without this check, speech that had simply finished would pass as speech
  // that was stopped.
  EXPECT_LT(marks_.back(), 40);
}

TEST_F(AgentTest, MarksOnTheirWayWhenTheControlGoesAreDropped) {
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance();
  ASSERT_NE(engine, nullptr);
  // Atomic because the listener raises it on the sound thread while the test reads it on the GUI
  // thread.
  std::atomic<int> raised{0};  // marks the sound thread has handed on
  const int listener = engine->AddMarkListener([&](const speechengine::MarkEvent&) { ++raised; });
  AgentCharacter& c = Loaded();
  QString text = QStringLiteral("\\Spd=300\\");
  for (int i = 1; i <= 60; ++i) text += QStringLiteral("go\\Mrk=%1\\").arg(i);
  c.Speak(text);
  ASSERT_TRUE(ProcessUntil([&] { return !marks_.empty(); }, 20000));
  // Without the event loop, the next marks wait in the GUI thread's queue.
  const int delivered = static_cast<int>(marks_.size());
  QElapsedTimer waited;
  waited.start();
  while (raised.load() < delivered + 3 && waited.elapsed() < 20000) QThread::msleep(5);
  // The listener has counted at least three marks more than the control has delivered. With one
  // delivered, for example, four must have been raised, so some are certainly on their way when
  // the control is destroyed.
  ASSERT_GE(raised.load(), delivered + 3);
  // The character is released first, so that this reference does not keep it alive beyond the
  // control.
  character_.reset();
  agent_.reset();
  // Runs the queue that held the waiting marks. Without this step the count below would stay the
  // same even if they were still delivered.
  ProcessFor(300);
  EXPECT_EQ(static_cast<int>(marks_.size()), delivered) << "no mark reaches a control that is gone";
  // The engine is shared and goes on after the control is gone. The listener refers to a local
  // counter, so it must be removed before the test returns. The remaining speech is then stopped
  // so that it does not run into later tests.
  engine->RemoveMarkListener(listener);
  engine->StopAll();
}

TEST(SpeechControlFactory, TextToSpeechListsTheModes) {
  auto tts = MakeSpeechControlFactory()->CreateTextToSpeech(nullptr);
  ASSERT_GE(tts->ModeCount(), 2);
  // Modes are counted from 1, not from 0.
  EXPECT_EQ(tts->ModeName(1), QStringLiteral("Naoko"));
  EXPECT_EQ(tts->ModeName(2), QStringLiteral("Peter"));
  EXPECT_EQ(tts->ModeId(1), speechengine::ModeIdForName(QStringLiteral("Naoko")));
}

}  // namespace
