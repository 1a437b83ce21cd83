/*
 * Opens the about box from the main window's tool bar, compares its layout with fixed numbers, and
 * closes it in both possible ways. The fixture builds a main window on test services with a speech
 * factory set to fail. OpenAboutBox finds the box among the application's top level windows, and
 * Part reaches its children by object name. A separate test compares the box's tagline with the
 * help's first page.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "help/ufversion.h"
#include "main/ufmain.h"
#include "shared/settings.h"
#include "support/fake_speech_controls.h"
#include "support/test_services.h"
#include "support/tempdatafolder.h"
#include "support/mainwindowparts.h"

namespace {

// The box has no parent, so it is looked for among all top level windows. Only a visible one
// counts: a closed box lives on until its deferred deletion runs.
TfrmVersion* OpenAboutBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<TfrmVersion*>(w); box && box->isVisible()) return box;
  return nullptr;
}

// The box's parts, found by their designer names.
template <class T>
T* Part(TfrmVersion* box, const char* name) {
  T* part = box->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(part, nullptr) << name;
  return part;
}

// Called on each opening, so a box that came back changed after a close would be caught.
void ExpectLayout(TfrmVersion* box) {
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Vantolo のバージョン情報"));
  EXPECT_EQ(box->size(), QSize(327, 143));
  // Equal minimum and maximum sizes mean that the user cannot resize the box.
  EXPECT_EQ(box->minimumSize(), box->maximumSize());
  EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(box->isModal());
  EXPECT_EQ(box->parent(), nullptr);
  EXPECT_EQ(box->font().pixelSize(), 16);
  EXPECT_EQ(Part<QFrame>(box, "Bevel1")->geometry(), QRect(0, 0, 327, 105));
  EXPECT_NE(Part<QFrame>(box, "Bevel1")->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(Part<QLabel>(box, "Image1")->geometry(), QRect(16, 16, 32, 32));
  EXPECT_TRUE(Part<QLabel>(box, "Image1")->hasScaledContents());
  EXPECT_FALSE(Part<QLabel>(box, "Image1")->pixmap().isNull());
  EXPECT_EQ(Part<QLabel>(box, "Image2")->geometry(), QRect(72, 12, 220, 36));
  EXPECT_FALSE(Part<QLabel>(box, "Image2")->pixmap().isNull());
  EXPECT_EQ(Part<QLabel>(box, "Label2")->text(), QStringLiteral("Vantolo  Ver. 2.2"));
  EXPECT_EQ(Part<QLabel>(box, "Label2")->pos(), QPoint(72, 55));
  EXPECT_EQ(Part<QLabel>(box, "Label3")->pos(), QPoint(72, 80));
  EXPECT_FALSE(Part<QLabel>(box, "Label3")->text().isEmpty());
  EXPECT_LE(Part<QLabel>(box, "Label3")->geometry().right(), 327) << "one line inside the box";
  EXPECT_EQ(Part<QLabel>(box, "Label3")->text(), AboutTagline());
  EXPECT_TRUE(Part<QLabel>(box, "LicenceLabel")->text().contains(QStringLiteral("GPL")));
  EXPECT_TRUE(Part<QLabel>(box, "LicenceLabel")->isVisibleTo(box));
  // The label shares the strip below the bevel with the button, which starts at x 184, so its
  // right edge must stay left of that.
  EXPECT_LT(Part<QLabel>(box, "LicenceLabel")->geometry().right(), Part<QPushButton>(box, "Button1")->x())
      << "beside the button, not under it";
  EXPECT_GE(Part<QLabel>(box, "LicenceLabel")->y(), 105) << "below the bevel";
  EXPECT_LE(Part<QLabel>(box, "LicenceLabel")->geometry().bottom(), 143);
  EXPECT_EQ(Part<QPushButton>(box, "Button1")->text(), QStringLiteral("O K"));
  EXPECT_EQ(Part<QPushButton>(box, "Button1")->geometry(), QRect(184, 112, 75, 25));
}

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    // Set before the window is built, because the window receives the speech factory through its
    // services.
    noSpeech.State.FailAgent = true;
    TMainServices services;
    services.SpeechFactory = &noSpeech;
    window = std::make_unique<TfrmMain>(testServices.Services(services));
  }
  // Members are destroyed in reverse order, so the window, declared last, goes before the services
  // and the speech factory it was given.
  TempDataFolder folder;
  fakespeech::FakeSpeechControls noSpeech;
  TTestServices testServices;
  TSettings& settings = testServices.settings;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(AboutBoxTest, ClosesByOkAndByTheCloseBoxAndComesBackUnchanged) {
  // The third round shows that the box also opens again after the close box was used.
  for (const bool byOk : {true, false, true}) {
    // The trigger returns while the box is still open, so the test can go on to examine it.
    Button(*window, "ToolButton31")->trigger();
    TfrmVersion* box = OpenAboutBox();
    ASSERT_TRUE(box);
    ExpectLayout(box);
    // Turns null when the box is destroyed, which a plain pointer would not show.
    QPointer<TfrmVersion> watch(box);
    if (byOk) {
      QTest::mouseClick(Part<QPushButton>(box, "Button1"), Qt::LeftButton);
      // The box can still be read here because its deletion is only queued.
      EXPECT_EQ(box->result(), QDialog::Accepted);
    } else {
      box->close();
    }
    // Released once it has closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(OpenAboutBox());
  }
}

// The about box and the help's first page describe the program in the same words.
TEST(AboutBox, TaglineIsTheHelpsWording) {
  // The path is joined from string literals, so the build must define the source folder macro as a
  // quoted string.
  QFile page(QStringLiteral(VANTOLO_SOURCE_DIR "/docs/help/index.html"));
  // Without this stop, a page that cannot be opened would read as empty and look like a wording
  // mismatch.
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(AboutTagline()));
}

}  // namespace
